#include "HostSimulate.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <initializer_list>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "HostMix.h"
#include "HostNewPhone.h"
#include "HostSupport.h"
#include "HostVisits.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/rollback/EventCycleRollbackCoordinator.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/cards/CardConfig.h"
#include "events/cards/stamp_card/StampCardSchedule.h"
#include "events/cards/stamp_card/StampCardTime.h"
#include "home/screen/HomeFrame.h"
#include "notifications/LocalNotificationOpenTracking.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/Services.h"
#include "platform/services/gameops/EmbeddedGameOpsService.h"
#include "platform/services/store/ProductButton.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/store/DataDirLock.h"
#include "platform/store/DeviceStoreSync.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPManager.h"
#include "ui_kit/frames/FrameBase.h"

#ifdef TANGLORY_COVERAGE
extern "C" void __gcov_dump(void);
#endif

namespace tanglory {

std::optional<SimulateOptions::Spend> ParseSpend(std::string_view text) {
    if (text == "none") return SimulateOptions::Spend::None;
    if (text == "small") return SimulateOptions::Spend::Small;
    if (text == "whale") return SimulateOptions::Spend::Whale;
    return std::nullopt;
}

ClockShift PlanClock(int day, int slot) {
    if (slot != 0) return ClockShift::Right;
    if (day == 1 || day == 15) return ClockShift::BackOneDay;
    if (day == 7) return ClockShift::ForwardOneDay;
    return ClockShift::Right;
}

std::optional<SimulateOptions::Ads> ParseAds(std::string_view text) {
    if (text == "watch") return SimulateOptions::Ads::Watch;
    if (text == "skip") return SimulateOptions::Ads::Skip;
    return std::nullopt;
}

std::optional<SimulateOptions::Network> ParseNetwork(std::string_view text) {
    if (text == "online") return SimulateOptions::Network::Online;
    if (text == "flaky") return SimulateOptions::Network::Flaky;
    return std::nullopt;
}

SessionNetwork PlanNetwork(SimulateOptions::Network network, uint32_t seed, size_t index) {
    if (network == SimulateOptions::Network::Online || index == 0) return SessionNetwork::Online;
    const uint64_t draw = Mix((uint64_t(seed) << 32) ^ uint64_t(index) ^ 0x0FF11AE5ull);
    if (draw % kOfflineLaunchOneIn == 0) return SessionNetwork::Offline;
    if ((draw >> 16) % kNetworkLossOneIn == 0) return SessionNetwork::LostAfterFirstLevel;
    return SessionNetwork::Online;
}

std::optional<SimulateOptions::Install> ParseInstall(std::string_view text) {
    if (text == "organic") return SimulateOptions::Install::Organic;
    if (text == "campaign") return SimulateOptions::Install::Campaign;
    return std::nullopt;
}

std::optional<SimulateOptions::AdGroup> ParseAdGroup(std::string_view text) {
    if (text == "main") return SimulateOptions::AdGroup::Main;
    if (text == "classic") return SimulateOptions::AdGroup::Classic;
    return std::nullopt;
}

namespace {

namespace fs = std::filesystem;
using Counts = std::map<std::string, int64_t>;

const char* SpendName(SimulateOptions::Spend spend) {
    switch (spend) {
        case SimulateOptions::Spend::None: return "none";
        case SimulateOptions::Spend::Small: return "small";
        case SimulateOptions::Spend::Whale: return "whale";
    }
    return "none";
}

// The paid installs a campaign player comes from: campaigns the live answer's rules
// ("all_campaign_info") place by their network, by their name or by their id, and one no rule
// names, which gets the default segment. The campaign ids are chosen.
struct CampaignInstall {
    const char* mediaSource;
    const char* campaign;
    const char* campaignId;
};
constexpr CampaignInstall kCampaignInstalls[] = {
    {"googleadwords_int", "Blended Tier1 Installs", "20871000001"},
    {"Facebook Ads", "IAP AEO Purchase", "120210000000002"},
    {"tapjoy_int", "Offerwall Level 30", "tj_30001"},
    {"unityads_int", "IAP-ROAS US", "ua_7002"},
    {"mintegral_int", "IAA Global Installs", "mt_501"},
};

const CampaignInstall& DrawCampaignInstall(uint32_t seed) {
    return kCampaignInstalls[Mix(uint64_t(seed) ^ 0xCA3B'A16Dull) % std::size(kCampaignInstalls)];
}

// What the attribution service delivers after a launch's boot: the install's attribution, the
// first launch flagged as the install's first.
std::vector<std::pair<std::string, std::string>> CampaignConversion(const CampaignInstall& install, bool firstLaunch) {
    return {{"af_status", "Non-organic"},
            {"is_first_launch", firstLaunch ? "true" : "false"},
            {"media_source", install.mediaSource},
            {"campaign", install.campaign},
            {"campaign_id", install.campaignId}};
}

// About one session in six, a player leaves one of its levels partway from the in-level settings
// (a level going badly, or called away): Home or a fresh retry, as the session's seed draws.
constexpr uint64_t kSettingsQuitOneIn = 6;
std::map<int, bool> PlanSettingsQuits(uint64_t sessionSeed, int levels) {
    const uint64_t draw = Mix(sessionSeed ^ 0x5E771A65ull);
    if (levels <= 0 || draw % kSettingsQuitOneIn != 0) return {};
    const int level = int((draw >> 8) % uint64_t(levels)) + 1;
    return {{level, ((draw >> 20) & 1) == 0}};
}

// About one session in five, a player short of room taps a locked box place in one of its levels.
constexpr uint64_t kLockedBoxTapOneIn = 5;
std::set<int> PlanLockedBoxTaps(uint64_t sessionSeed, int levels) {
    const uint64_t draw = Mix(sessionSeed ^ 0xB0C5ull);
    if (levels <= 0 || draw % kLockedBoxTapOneIn != 0) return {};
    return {int((draw >> 8) % uint64_t(levels)) + 1};
}

// The local minutes after midnight of a day's sessions.
std::vector<int> SlotMinutes(int perDay) {
    switch (perDay) {
        case 1: return {8 * 60};
        case 2: return {8 * 60, 19 * 60};
        case 3: return {8 * 60, 12 * 60, 19 * 60};
        default: break;
    }
    std::vector<int> slots;
    for (int i = 0; i < perDay; ++i) slots.push_back(8 * 60 + i * (14 * 60) / (perDay - 1));
    return slots;
}

struct Session {
    platform::DateTime utc;
    std::string local;  // "yyyy-MM-dd HH:mm" on the start's offset
    int day = 0;        // from the start's local date
    int slot = 0;       // the session's place among the day's slots
};

// Whether the store catalogue's list price (USD) of the product is at most cap: a product the
// catalogue does not sell is not.
bool ListPriceWithin(const std::string& productId, double cap) {
    const platform::ProductCatalogItem* item = platform::ProductCatalog::LoadDefault().Find(productId);
    return item && item->googlePrice <= platform::Decimal(cap);
}

// The start of the stamp-card window open at the moment (below 1: none), on the card seasons'
// calendar with the shipped configuration's weeks; a purchase on the window's first day of the run
// fills its card (PlanVisits).
int64_t StampCardWindowStartAt(platform::DateTime utc) {
    static const std::vector<int32_t> weeks = [] {
        std::ifstream in(platform::Resources::DefaultRoot() / "Configs" / "StampCardConfigSO.json");
        const nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
        std::vector<int32_t> read;
        if (config.is_object() && config.contains("activeWeeks") && config["activeWeeks"].is_array())
            for (const auto& week : config["activeWeeks"])
                if (week.is_number_integer()) read.push_back(week.get<int32_t>());
        return read;
    }();
    const StampCardSeasonWindow seasons[] = {
        {CardConfigSO::SeasonOldStart(), CardConfigSO::SeasonOldEnd(), "old"},
        {CardConfigSO::SeasonNewStart(), CardConfigSO::SeasonNewEnd(), "new"},
    };
    for (const StampCardSeasonWindow& season : seasons) {
        if (!season.Contains(utc)) continue;
        StampCardWindow window;
        if (StampCardSchedule::TryGetActiveWindow(season, weeks, utc, window)) return window.StartUtc().Ticks();
    }
    return 0;
}

std::vector<Session> Sessions(const SimulateOptions& options, platform::DateTime startUtc, platform::TimeSpan offset) {
    std::vector<Session> sessions;
    const int64_t startLocal = startUtc.Ticks() + offset.Ticks();
    const int64_t day0 = startLocal - startLocal % platform::TimeSpan::TicksPerDay;
    const std::vector<int> slots = SlotMinutes(options.sessionsPerDay);
    const auto away = [&options](int day) {
        return options.awayDays > 0 && day >= options.awayFrom - 1 && day < options.awayFrom - 1 + options.awayDays;
    };
    for (int day = 0; day < options.days; ++day)
        for (int slot = 0; size_t(slot) < slots.size() && !away(day); ++slot) {
            const int64_t local = day0 + day * platform::TimeSpan::TicksPerDay + slots[size_t(slot)] * platform::TimeSpan::TicksPerMinute;
            if (local < startLocal) continue;
            sessions.push_back({platform::DateTime(local - offset.Ticks(), platform::DateTimeKind::Utc),
                                platform::DateTime(local).ToString("yyyy-MM-dd HH:mm"), day, slot});
        }
    return sessions;
}

std::string StripCopySuffix(std::string name) {
    static constexpr std::string_view copySuffix = "(Clone)";
    if (name.ends_with(copySuffix)) name.resize(name.size() - copySuffix.size());
    return name;
}

// The patterns a session's lines and popups are read by. Compiling them is most of what reading
// costs, so the parent compiles them once before its first launch and every child has them.
struct Patterns {
    std::regex levelLine{R"(^level \d+ \(id \d+\): (won|lost) )"};
    // Any level's end, the event's own levels too, with its game time in tenths of a second.
    std::regex levelTime{R"(^level [^:]+: (?:won|lost) in \d+ taps, (\d+)\.(\d) s)"};
    std::regex keyLine{R"(^key \d+/\d+$)"};
    std::regex offerBuyLine{R"(^offer: buy (\S+) \((\w+)\)$)"};
    std::regex failedLine{R"(^purchase \S+: failed \((\w+)\)$)"};
    std::regex offerName{"(Offer|Pack|Deal|Iap|IAP|Bundle|Sale)"};
};
const Patterns& ReadingPatterns() {
    static const Patterns patterns;
    return patterns;
}

// An offer: a popup that sells something (a store product button in it), or one its name calls so.
bool IsOffer(FrameBase& frame, const std::string& name) {
    // The loss popups sell through their banners; they are the level's end, not an offer shown.
    if (name == "ContinuePopup" || name == "LosePopup") return false;
    // Nor is a purchase's own answer (its success presentation, its failure notice).
    if (name.find("Success") != std::string::npos || name.find("Failed") != std::string::npos) return false;
    if (!frame.gameObject().GetComponentsInChildren<platform::ProductButton>(true).empty()) return true;
    if (!frame.gameObject().GetComponentsInChildren<ButtonIAPSupport>(true).empty()) return true;
    return std::regex_search(name, ReadingPatterns().offerName);
}

// The running totals of the whole simulation, kept in the progress state between sessions.
struct Totals {
    int64_t sessions = 0, won = 0, lost = 0, coinsEarned = 0, coinsSpent = 0, dailyClaims = 0, keys = 0;
    Counts purchases, storeDelivered, ads, eventsJoined, eventRewards, offersShown, offersBought, homeSteps,
        popups, earnedBySource, visits, background;
    // The launches with the device clock moved ("set back", "set forward"), and the rollback's
    // rewrites of an event towards trusted time ("started", "completed", and by event id).
    Counts clock, rollbacks;
    // Failed purchases by the store's reason; the last day a purchase was granted and the last week a
    // purchase failed in (-1: none), which the spender's rules go by.
    Counts purchasesFailed;
    // What the phone had scheduled at each launch's end: "exits", "exits planned", "scheduled" and
    // the scheduled notifications by tier.
    Counts notifications;
    // The gift codes' outcomes: "redeemed" and the message terms of the refused ones.
    Counts giftCodes;
    // --network flaky: the launches without network ("offline", "lost"), and the requests that met
    // none ("unreached leaderboard", "unreached gift codes") or were answered without it
    // ("answered offline gift codes": a stand-in that answers a phone without network is a fault),
    // and the requests the loaded leaderboard service refused ("leaderboard busy", "leaderboard
    // rate-limited").
    Counts network;
    int64_t lastBuyDay = -1, lastFailedWeek = -1;
    // The game time of every level played, in tenths of a second.
    int64_t levelTenths = 0;
    // Joins seen (event id and cycle start), so a join kept in the save is counted once.
    std::set<std::string> joins;
};

nlohmann::json ToJson(const Totals& t) {
    nlohmann::json j = {{"sessions", t.sessions},       {"won", t.won},
            {"lost", t.lost},               {"coinsEarned", t.coinsEarned},
            {"coinsSpent", t.coinsSpent},   {"dailyClaims", t.dailyClaims},
            {"keys", t.keys},               {"purchases", t.purchases},
            {"storeDelivered", t.storeDelivered}, {"ads", t.ads},
            {"eventsJoined", t.eventsJoined}, {"eventRewards", t.eventRewards},
            {"offersShown", t.offersShown}, {"offersBought", t.offersBought},
            {"homeSteps", t.homeSteps},     {"popups", t.popups},
            {"earnedBySource", t.earnedBySource}, {"joins", t.joins},
            {"visits", t.visits},           {"clock", t.clock},
            {"rollbacks", t.rollbacks}, {"background", t.background},
            {"purchasesFailed", t.purchasesFailed}, {"notifications", t.notifications},
            {"giftCodes", t.giftCodes},
            {"lastBuyDay", t.lastBuyDay},   {"lastFailedWeek", t.lastFailedWeek},
            {"levelTenths", t.levelTenths}};
    // Only a flaky month has any: an online month's state stays as it was.
    if (!t.network.empty()) j["network"] = t.network;
    return j;
}

bool FromJson(const nlohmann::json& j, Totals& t) {
    try {
        t.sessions = j.at("sessions");
        t.won = j.at("won");
        t.lost = j.at("lost");
        t.coinsEarned = j.at("coinsEarned");
        t.coinsSpent = j.at("coinsSpent");
        t.dailyClaims = j.at("dailyClaims");
        t.keys = j.at("keys");
        t.purchases = j.at("purchases").get<Counts>();
        t.storeDelivered = j.at("storeDelivered").get<Counts>();
        t.ads = j.at("ads").get<Counts>();
        t.eventsJoined = j.at("eventsJoined").get<Counts>();
        t.eventRewards = j.at("eventRewards").get<Counts>();
        t.offersShown = j.at("offersShown").get<Counts>();
        t.offersBought = j.at("offersBought").get<Counts>();
        t.homeSteps = j.at("homeSteps").get<Counts>();
        t.popups = j.at("popups").get<Counts>();
        t.earnedBySource = j.at("earnedBySource").get<Counts>();
        t.joins = j.at("joins").get<std::set<std::string>>();
        // A state kept before the menu visits were counted has none.
        t.visits = j.value("visits", Counts{});
        // Nor the moved clocks, before those were planned.
        t.clock = j.value("clock", Counts{});
        t.rollbacks = j.value("rollbacks", Counts{});
        t.background = j.value("background", Counts{});
        // Nor one kept before failed purchases were: none failed, none counted.
        t.purchasesFailed = j.value("purchasesFailed", Counts{});
        // Nor one kept before the schedule was.
        t.notifications = j.value("notifications", Counts{});
        // Nor one kept before the gift codes' outcomes were.
        t.giftCodes = j.value("giftCodes", Counts{});
        t.network = j.value("network", Counts{});
        t.lastBuyDay = j.value("lastBuyDay", int64_t(-1));
        t.lastFailedWeek = j.value("lastFailedWeek", int64_t(-1));
        // Nor one kept before the levels' time was: the time counts from the resume on.
        t.levelTenths = j.value("levelTenths", int64_t(0));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

nlohmann::json OptionsJson(const SimulateOptions& o) {
    nlohmann::json options = {
        {"days", o.days},           {"sessionsPerDay", o.sessionsPerDay}, {"levelsPerSession", o.levelsPerSession},
        {"awayFrom", o.awayFrom},    {"awayDays", o.awayDays},
        {"spend", SpendName(o.spend)}, {"ads", o.ads == SimulateOptions::Ads::Watch ? "watch" : "skip"},
        {"seed", o.seed},           {"start", o.start}, {"level", o.level ? nlohmann::json(*o.level) : nlohmann::json()},
        {"coins", o.coins ? nlohmann::json(*o.coins) : nlohmann::json()}};
    // Kept only when flaky, so a run saved before the option resumes as online.
    if (o.network == SimulateOptions::Network::Flaky) options["network"] = "flaky";
    // Only a campaign install is written: an organic run's state stays as runs before the option kept it.
    if (o.install == SimulateOptions::Install::Campaign) options["install"] = "campaign";
    // Only a run with a move writes it, as the install above.
    if (o.newPhoneOn > 0) options["newPhoneOn"] = o.newPhoneOn;
    if (o.deleteSaveOn > 0) options["deleteSaveOn"] = o.deleteSaveOn;
    // Only another group than the live answer's, as the install above.
    if (o.adGroup == SimulateOptions::AdGroup::Classic) options["adGroup"] = "classic";
    return options;
}

int64_t Sum(const Counts& counts) {
    int64_t total = 0;
    for (const auto& [key, count] : counts) total += count;
    return total;
}

// "a 3, b 1" (or "none").
std::string List(const Counts& counts) {
    std::string text;
    for (const auto& [key, count] : counts) text += (text.empty() ? "" : ", ") + fmt::format("{} {}", key, count);
    return text.empty() ? "none" : text;
}

// One session's view of the game: subscribed while its engine runs.
class SessionWatch : public HostObserver {
  public:
    SessionWatch(Totals& totals, bool sessionLines, std::optional<int> killAfterLevels, bool lateServer)
        : totals_(totals), sessionLines_(sessionLines), killAfterLevels_(killAfterLevels), lateServer_(lateServer) {}
    ~SessionWatch() override { Unsubscribe(); }

    void Started() override {
        subscribed_ = true;
        FrameBase::OnFrameShown.Add(shown_);
        IAPManager::PurchaseProcessed.Add(purchased_);
        ResourceEvents::OnResource.Add(resource_);
        platform::Services::EmbeddedStore().PurchaseCompleted().Add(delivered_);
        adsBefore_ = platform::Services::EmbeddedMediation().ShownAds().size();
        // The engine's own time server (the services are made per engine): its first answers fail.
        if (lateServer_)
            platform::Services::EmbeddedGameOps().Script().FailNext(
                "the network is not up yet", platform::EmbeddedGameOpsService::kHealthOperation, kLateServerFailures);
    }

    void Scheduled(const std::vector<platform::ScheduledNotification>& notifications) override {
        ++totals_.notifications["exits"];
        if (!notifications.empty()) ++totals_.notifications["exits planned"];
        totals_.notifications["scheduled"] += int64_t(notifications.size());
        for (const auto& notification : notifications) {
            const auto decoded = LocalNotificationOpenTracking::TryDecodePayload(notification.intentData);
            ++totals_.notifications[std::string("tier ") + (decoded ? ToString(decoded->tier) : "unknown")];
        }
    }

    void Unreached(int leaderboard, int giftCodes, int giftCodesAnsweredOffline) override {
        totals_.network["unreached leaderboard"] += leaderboard;
        totals_.network["unreached gift codes"] += giftCodes;
        totals_.network["answered offline gift codes"] += giftCodesAnsweredOffline;
    }

    void LeaderboardRefused(int busy, int rateLimited) override {
        totals_.network["leaderboard busy"] += busy;
        totals_.network["leaderboard rate-limited"] += rateLimited;
    }

    void Ending(bool failed, const std::string& where) override {
        failed_ = failed;
        where_ = where;
        const auto& shown = platform::Services::EmbeddedMediation().ShownAds();
        for (size_t k = adsBefore_; k < shown.size(); ++k) {
            if (!shown[k].displayed) continue;
            ++adsShown_;
            ++totals_.ads[(shown[k].format == "INTER" ? "interstitial " : shown[k].format == "REWARDED" ? "rewarded " : shown[k].format + " ") +
                          (shown[k].placement.empty() ? std::string("(none)") : shown[k].placement)];
        }
        // The home screen joins every enabled event once the player's level unlocks it, whatever its
        // window: the index says the player is registered, not that the event ran. An event counts
        // as joined in this session when it is joined and its cycle is on at the session's end (or it
        // has no cycle window of its own).
        EventCycleManager* cycles = EventCycleManager::Instance();
        for (const EventCycleUserState& event : EventIndexStorage::Snapshot().eventCycles) {
            if (!event.joined) continue;
            UserEventCycleSnapshot cycle;
            if (cycles && cycles->TryGetJoinedSnapshot(event.eventId, cycle) && !cycle.isActiveNow) continue;
            if (totals_.joins.insert(event.eventId + "@" + std::to_string(event.currentCycleStartTicks)).second)
                ++totals_.eventsJoined[event.eventId];
        }
        if (const GameData* data = GameData::Instance()) {
            level_ = data->Level();
            coins_ = data->Coin();
            hearts_ = data->Heart();
        }
        Unsubscribe();
    }

    // A line the session's host printed.
    void Line(const std::string& line) {
        if (sessionLines_) lines_.push_back(line);
        const Patterns& patterns = ReadingPatterns();
        std::smatch match;
        // Each pattern is anchored at its first word: a line that does not start so is not tried.
        if (line.rfind("level ", 0) == 0 && std::regex_search(line, match, patterns.levelTime))
            totals_.levelTenths += std::stoll(match[1]) * 10 + std::stoll(match[2]);
        if (line.rfind("level ", 0) == 0 && std::regex_search(line, match, patterns.levelLine)) {
            ++(match[1] == "won" ? totals_.won : totals_.lost);
            ++levelsPlayed_;
            if (killAfterLevels_ && levelsPlayed_ >= *killAfterLevels_) {
                // As a kill -9: nothing more is written, the save stands where the session left it.
                std::fflush(stdout);
                std::_Exit(137);
            }
        } else if (line.rfind("home flow: ", 0) == 0) {
            // A step's line may carry what it decided after a comma ("…EndStepSO, end case a").
            const size_t comma = line.find(',', 11);
            const std::string step = line.substr(11, comma == std::string::npos ? std::string::npos : comma - 11);
            if (step.rfind("closed ", 0) != 0) ++totals_.homeSteps[step];
        } else if (line.rfind("daily: day ", 0) == 0 && line.find(" +") != std::string::npos) {
            ++totals_.dailyClaims;
        } else if (line.rfind("visit: ", 0) == 0) {
            // "visit: shop home_shop" counts a shop visit, "visit: shop buy <product>" a shop buy,
            // "visit: pack tooltip <type>" a look at the card-pack tooltip.
            const std::string rest = line.substr(7);
            const std::string kind = rest.substr(0, rest.find(' '));
            // "visit: gift_code +100 coins, +1 AddSlot" granted; "visit: gift_code INVALID_CODE, tooltip
            // "..."" refused.
            if (kind == "gift_code" && rest.size() > 10)
                ++totals_.giftCodes[rest[10] == '+' ? std::string("redeemed")
                                                    : rest.substr(10, rest.find_first_of(" ,", 10) - 10)];
            ++totals_.visits[rest.rfind("shop buy ", 0) == 0       ? std::string("shop buy")
                             : rest.rfind("pack tooltip ", 0) == 0 ? std::string("pack tooltip")
                                                                   : kind];
        } else if (line.rfind("background: ", 0) == 0) {
            CountBackgroundLine(line, totals_.background);
        } else if (line.rfind("rollback started: ", 0) == 0) {
            ++totals_.rollbacks["started"];
        } else if (line.rfind("rollback completed: ", 0) == 0) {
            // "rollback completed: <event id> from ...".
            const std::string rest = line.substr(20);
            ++totals_.rollbacks["completed"];
            ++totals_.rollbacks["completed " + rest.substr(0, rest.find(' '))];
        } else if (line.rfind("offer: buy ", 0) == 0 && std::regex_match(line, match, patterns.offerBuyLine)) {
            tapped_ = {match[1], match[2]};
        } else if (line.rfind("purchase ", 0) == 0 && std::regex_match(line, match, patterns.failedLine)) {
            ++totals_.purchasesFailed[match[1]];
        } else if (line.rfind("key ", 0) == 0 && std::regex_match(line, patterns.keyLine)) {
            ++totals_.keys;
        } else if (line.rfind("tanglory: ", 0) == 0) {
            lastError_ = line.substr(10);
        } else if (line.rfind("new phone: restored ", 0) == 0 || line.rfind("delete save: ", 0) == 0) {
            notes_.push_back(line);
        }
    }

    bool Failed() const { return failed_; }
    const std::string& Where() const { return where_; }
    const std::string& LastError() const { return lastError_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    // The lines the simulation prints under the session line whatever --session-lines says.
    const std::vector<std::string>& Notes() const { return notes_; }

    std::string SessionLine() const {
        std::string popups;
        for (size_t k = 0; k < popupOrder_.size();) {
            size_t run = 1;
            while (k + run < popupOrder_.size() && popupOrder_[k + run] == popupOrder_[k]) ++run;
            popups += (popups.empty() ? "" : ", ") + popupOrder_[k] + (run > 1 ? fmt::format(" x{}", run) : "");
            k += run;
        }
        return fmt::format("level {}, coins {}, hearts {}, ads {}, purchases {}, popups {}", level_, coins_, hearts_,
                           adsShown_, purchases_, popups.empty() ? "none" : popups);
    }

  private:
    void Unsubscribe() {
        if (!subscribed_) return;
        subscribed_ = false;
        FrameBase::OnFrameShown.Remove(shown_);
        IAPManager::PurchaseProcessed.Remove(purchased_);
        ResourceEvents::OnResource.Remove(resource_);
        platform::Services::EmbeddedStore().PurchaseCompleted().Remove(delivered_);
    }

    struct Offer {
        platform::Ref<FrameBase> frame;
        std::string name;
    };

    void Shown(FrameBase* frame) {
        if (!frame || platform::detail::IsA<HomeFrame>(*frame)) return;
        const std::string name = StripCopySuffix(frame->gameObject().name());
        popupOrder_.push_back(name);
        ++totals_.popups[name];
        if (IsOffer(*frame, name)) {
            ++totals_.offersShown[name];
            std::erase_if(offers_, [frame](const Offer& o) { return !o.frame || o.frame.Get() == frame; });
            offers_.push_back({platform::Ref<FrameBase>(frame), name});
        }
    }

    // The offer a purchase was made from: the last shown offer still on screen that sells the
    // product, else the last one on screen; none when the purchase came from elsewhere.
    std::string OfferOf(const std::string& productId) const {
        std::string any;
        for (auto it = offers_.rbegin(); it != offers_.rend(); ++it) {
            FrameBase* frame = it->frame.Get();
            if (!frame || !frame->gameObject().activeInHierarchy()) continue;
            for (auto* button : frame->gameObject().GetComponentsInChildren<platform::ProductButton>(true))
                if (button->productId == productId) return it->name;
            if (any.empty()) any = it->name;
        }
        return any;
    }

    void Purchased(const IAPManager::PurchaseReport& report) {
        if (report.outcome != "granted") return;
        ++purchases_;
        ++totals_.purchases[report.productId];
        std::string offer = OfferOf(report.productId);
        // An offer that hid with the tap (the VIP pass's popup) is the one its buy line named.
        if (offer.empty() && tapped_.first == report.productId) offer = tapped_.second;
        if (!offer.empty()) ++totals_.offersBought[offer];
    }

    void Resource(const ResourceEvent& event) {
        if (event.type == ResourceType::currency && event.name == "coin") {
            (event.earn ? totals_.coinsEarned : totals_.coinsSpent) += event.amount;
        }
        if (!event.earn || event.amount <= 0) return;
        const std::string source = (event.reason.empty() ? std::string("(none)") : event.reason) + "/" +
                                   (event.placement.empty() ? std::string("(none)") : event.placement);
        totals_.earnedBySource[source + " " + event.name] += event.amount;
        // What an event the player is in paid out: an earn whose reason or placement names it.
        for (const auto& [id, count] : totals_.eventsJoined)
            if (event.reason.find(id) != std::string::npos || event.placement.find(id) != std::string::npos)
                totals_.eventRewards[id + " " + event.name] += event.amount;
    }

    Totals& totals_;
    bool sessionLines_;
    std::optional<int> killAfterLevels_;
    bool lateServer_ = false;
    bool subscribed_ = false;
    bool failed_ = false;
    std::string where_, lastError_;
    std::vector<std::string> lines_, notes_;
    size_t adsBefore_ = 0;
    int adsShown_ = 0, purchases_ = 0, levelsPlayed_ = 0;
    int32_t level_ = 0, coins_ = 0, hearts_ = 0;
    std::vector<std::string> popupOrder_;
    std::vector<Offer> offers_;
    // The product and popup of the last "offer: buy <product> (<popup>)" line.
    std::pair<std::string, std::string> tapped_;
    platform::Delegate<FrameBase*> shown_{[this](FrameBase* frame) { Shown(frame); }};
    platform::Delegate<const IAPManager::PurchaseReport&> purchased_{
        [this](const IAPManager::PurchaseReport& report) { Purchased(report); }};
    platform::Delegate<const ResourceEvent&> resource_{[this](const ResourceEvent& event) { Resource(event); }};
    platform::Delegate<const platform::StoreProduct&> delivered_{
        [this](const platform::StoreProduct& product) { ++totals_.storeDelivered[product.definition.id]; }};
};

void PrintSummary(const Totals& t, const SimulateOptions& o) {
    Print(fmt::format("summary: {} days, {} sessions, spend {}, ads {}, seed {}{}", o.days, t.sessions, SpendName(o.spend),
                      o.ads == SimulateOptions::Ads::Watch ? "watch" : "skip", o.seed,
                      o.adGroup == SimulateOptions::AdGroup::Classic ? ", ad group classic" : ""));
    Print(fmt::format("summary levels: {} won, {} lost", t.won, t.lost));
    Print(fmt::format("summary level time: {}.{} game seconds", t.levelTenths / 10, t.levelTenths % 10));
    Print(fmt::format("summary coins: {} earned, {} spent", t.coinsEarned, t.coinsSpent));
    Print(fmt::format("summary purchases: {} ({}); store delivered {}", Sum(t.purchases), List(t.purchases),
                      Sum(t.storeDelivered)));
    if (o.spend != SimulateOptions::Spend::None)
        Print(fmt::format("summary purchases failed: {} ({})", Sum(t.purchasesFailed), List(t.purchasesFailed)));
    int64_t interstitials = 0, rewarded = 0;
    for (const auto& [key, count] : t.ads) {
        if (key.rfind("interstitial ", 0) == 0) interstitials += count;
        if (key.rfind("rewarded ", 0) == 0) rewarded += count;
    }
    Print(fmt::format("summary ads: {} interstitial, {} rewarded ({})", interstitials, rewarded, List(t.ads)));
    Print(fmt::format("summary events joined: {} ({})", t.eventsJoined.size(), List(t.eventsJoined)));
    Print(fmt::format("summary event rewards: {}", List(t.eventRewards)));
    Print(fmt::format("summary offers shown: {} ({})", t.offersShown.size(), List(t.offersShown)));
    Print(fmt::format("summary offers bought: {} ({})", Sum(t.offersBought), List(t.offersBought)));
    Print(fmt::format("summary daily reward: {} claimed", t.dailyClaims));
    Print(fmt::format("summary keys: {} collected", t.keys));
    Print(fmt::format("summary visits: {}", List(t.visits)));
    {
        Counts refused = t.giftCodes;
        const int64_t redeemed = refused.contains("redeemed") ? refused.at("redeemed") : 0;
        refused.erase("redeemed");
        Print(fmt::format("summary gift codes: {} redeemed, {} refused ({})", redeemed, Sum(refused), List(refused)));
    }
    {
        // The tiers show which of the game's sources reached the schedule; fillers fill the rest.
        Counts tiers;
        for (const auto& [key, n] : t.notifications)
            if (key.rfind("tier ", 0) == 0) tiers[key.substr(5)] = n;
        const auto get = [&t](const char* key) { return t.notifications.contains(key) ? t.notifications.at(key) : 0; };
        Print(fmt::format("summary notifications: {} of {} exits planned, {} scheduled ({})", get("exits planned"),
                          get("exits"), get("scheduled"), List(tiers)));
    }
    Print(BackgroundSummary(t.background));
    if (o.network == SimulateOptions::Network::Flaky) {
        const auto count = [&t](const char* key) { return t.network.contains(key) ? t.network.at(key) : int64_t(0); };
        const auto refused = t.purchasesFailed.find("PurchasingUnavailable");
        Print(fmt::format("summary network: launches offline {}, lost after the first level {}; unreached: "
                          "leaderboard {}, gift codes {}; answered without network: gift codes {}; purchases "
                          "refused for no network {}; leaderboard refused: busy {}, rate-limited {}",
                          count("offline"), count("lost"), count("unreached leaderboard"), count("unreached gift codes"),
                          count("answered offline gift codes"),
                          refused == t.purchasesFailed.end() ? int64_t(0) : refused->second, count("leaderboard busy"),
                          count("leaderboard rate-limited")));
    }
    {
        const auto count = [](const Counts& counts, const std::string& key) {
            return counts.contains(key) ? counts.at(key) : int64_t(0);
        };
        Counts completedBy;
        for (const auto& [key, n] : t.rollbacks)
            if (key.rfind("completed ", 0) == 0) completedBy[key.substr(10)] = n;
        Print(fmt::format("summary clock: sessions with the device clock set back 1 day {}, set forward 1 day {}; "
                          "rollbacks {} started, {} completed ({})",
                          count(t.clock, "set back"), count(t.clock, "set forward"), count(t.rollbacks, "started"),
                          count(t.rollbacks, "completed"), List(completedBy)));
    }
    // The meta game's parts at a glance: whether each showed up, by the names the counts above hold.
    auto seen = [&t](std::initializer_list<std::string_view> words) {
        auto has = [&](const Counts& counts) {
            for (const auto& [key, count] : counts) {
                std::string lower = key;
                std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
                for (std::string_view word : words)
                    if (count > 0 && lower.find(word) != std::string::npos) return true;
            }
            return false;
        };
        return has(t.eventsJoined) || has(t.popups) || has(t.homeSteps) || has(t.earnedBySource);
    };
    auto yes = [](bool b) { return b ? "yes" : "no"; };
    Print(fmt::format("summary features: interstitials {}, rewarded ads {}, events {}, offers {}, daily reward {}, "
                      "pass {}, piggy bank {}, keys {}",
                      yes(interstitials > 0), yes(rewarded > 0), t.eventsJoined.size(), t.offersShown.size(),
                      yes(t.dailyClaims > 0), yes(seen({"master_pass", "masterpass"})), yes(seen({"piggy"})),
                      yes(t.keys > 0 || seen({"key"}))));
    Print(fmt::format("summary home flow steps: {} ({})", t.homeSteps.size(), List(t.homeSteps)));
    Print(fmt::format("summary popups: {} ({})", t.popups.size(), List(t.popups)));
    Print(fmt::format("summary earned by source: {}", List(t.earnedBySource)));
}

// The seeded device: the ids a phone draws once for its data directory (the device id, the
// messaging token) written before the first launch, so two runs of one seed are one device.
// A later phone of the same player (phone 1, 2 ...) draws ids of its own.
bool SeedDevice(const fs::path& data, uint32_t seed, std::string* error, uint64_t phone = 0) {
    auto hex = [](uint64_t& state, int digits) {
        std::string text;
        while (int(text.size()) < digits) {
            state = Mix(state);
            text += fmt::format("{:016x}", state);
        }
        return text.substr(0, digits);
    };
    uint64_t state = Mix((0xD1CEull << 32 | seed) ^ (phone << 56));
    std::error_code ec;
    fs::create_directories(data, ec);
    if (ec) {
        *error = "cannot make " + data.string() + ": " + ec.message();
        return false;
    }
    const std::string deviceId = hex(state, 32);
    const std::string token = hex(state, 64);
    std::ofstream(data / "device_id", std::ios::binary) << deviceId << '\n';
    std::ofstream(data / "messaging_token", std::ios::binary) << token << '\n';
    if (!fs::exists(data / "device_id", ec) || !fs::exists(data / "messaging_token", ec)) {
        *error = "cannot write the device's ids in " + data.string();
        return false;
    }
    return true;
}

// ---- progress on disk

bool IsOwnEntry(const fs::path& entry) {
    const std::string name = entry.filename().string();
    return name.rfind(kSimulateProgressFolder, 0) == 0 || name == platform::DataDirLock::FileName;
}

bool CopyFolder(const fs::path& from, const fs::path& to, bool skipOwn, std::string* error) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) {
        *error = "cannot make " + to.string() + ": " + ec.message();
        return false;
    }
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        if (skipOwn && IsOwnEntry(entry.path())) continue;
        fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) {
            *error = "cannot copy " + entry.path().string() + ": " + ec.message();
            return false;
        }
    }
    if (ec) {
        *error = "cannot read " + from.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool WriteText(const fs::path& path, const std::string& text, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// The copy of the save after a finished session, with the state, put in place by one rename.
bool WriteProgress(const fs::path& data, const nlohmann::json& state, std::string* error) {
    const fs::path folder = data / kSimulateProgressFolder;
    const fs::path fresh = data / (std::string(kSimulateProgressFolder) + ".new");
    const fs::path old = data / (std::string(kSimulateProgressFolder) + ".old");
    std::error_code ec;
    fs::remove_all(fresh, ec);
    fs::remove_all(old, ec);
    if (!CopyFolder(data, fresh / "save", true, error)) return false;
    // The state last: a ".new" folder with its state is complete.
    if (!WriteText(fresh / "state.json", state.dump(1) + "\n", error)) return false;
    if (fs::exists(folder, ec)) {
        fs::rename(folder, old, ec);
        if (ec) {
            *error = "cannot move " + folder.string() + " aside: " + ec.message();
            return false;
        }
    }
    fs::rename(fresh, folder, ec);
    if (ec) {
        *error = "cannot rename " + fresh.string() + ": " + ec.message();
        return false;
    }
    fs::remove_all(old, ec);
    return true;
}

// The progress folder a resume goes on from: the committed one, or a complete ".new" one a kill
// left between its two renames.
std::optional<fs::path> ProgressFolder(const fs::path& data) {
    std::error_code ec;
    for (const std::string suffix : {"", ".new", ".old"}) {
        const fs::path folder = data / (std::string(kSimulateProgressFolder) + suffix);
        if (fs::exists(folder / "state.json", ec) && fs::is_directory(folder / "save", ec)) return folder;
    }
    return std::nullopt;
}

// The data directory back as the progress folder's copy has it: what a cut session left goes.
bool RestoreSave(const fs::path& data, const fs::path& progress, std::string* error) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data, ec)) {
        if (IsOwnEntry(entry.path())) continue;
        fs::remove_all(entry.path(), ec);
        if (ec) {
            *error = "cannot remove " + entry.path().string() + ": " + ec.message();
            return false;
        }
    }
    return CopyFolder(progress / "save", data, false, error);
}

// What a session's launch answers its parent.
struct SessionResult {
    int code = 1;
    std::string line;  // the session line's tail
    std::vector<std::string> lines, notes;
    std::string where, lastError;
    nlohmann::json totals;
};

// A child that answered in full and is left to finish its exit while the parent keeps the
// session's progress: its address space goes down on its own time, not the run's. Reaped before
// the next launch (whose data-directory lock the old one must have let go) and at the run's end.
class PendingChild {
  public:
    PendingChild() = default;
    PendingChild(const PendingChild&) = delete;
    PendingChild& operator=(const PendingChild&) = delete;
    ~PendingChild() { Reap(); }

    // RunSession reaps the previous child before it forks the next one.
    void Hold(pid_t child) { child_ = child; }
    void Reap() {
        if (child_ <= 0) return;
        int status = 0;
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
    }

  private:
    pid_t child_ = -1;
};

// One session as a launch of its own: a child process forked from this one, which has run no game
// (the game keeps some state for the life of a process, as an app does: a launch in the same
// process would find the previous session's). The child plays, then answers the session's result
// and the totals it added to through a pipe. It dies with its parent (a kill -9 of the run ends it
// too, so a resumed run never meets it in the data directory). None when the child answered
// nothing: *error says why, empty for the kill --kill-after-sessions asked for.
std::optional<SessionResult> RunSession(HostOptions run, const Totals& before, bool sessionLines, bool killHere,
                                        bool lateServer, PendingChild& pending, std::string* error) {
    error->clear();
    pending.Reap();
    int fds[2];
    if (::pipe(fds) != 0) {
        *error = std::string("no pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        *error = std::string("no fork: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(fds[0]);
        // The simulation's data directory is scratch: a kill keeps every finished save (the kernel
        // holds it) and --resume goes on from the progress copy, so the launch's saves do not wait
        // for the disk. A launch's save waited four to six times (its open and its checkpoints);
        // on a shared, busy disk that was up to 0.4 s a launch, seconds of a month's wall time.
        platform::SetDeviceStoresDurable(false);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) std::_Exit(137);
        Totals totals = before;
        SessionWatch watch(totals, sessionLines, killHere ? std::optional<int>(1) : std::nullopt, lateServer);
        run.observer = &watch;
        SetPrintCapture([&watch](const std::string& line) { watch.Line(line); });
        // The rollback's operation ids are saved: the session's seed draws them, so a month repeats.
        EventCycleRollbackCoordinator::SeedOperationIds(Mix(*run.transactionSeed));
        const int code = RunHost(run);
        SetPrintCapture({});
        const nlohmann::json answer{{"code", code},           {"line", watch.SessionLine()}, {"lines", watch.Lines()},
                                    {"notes", watch.Notes()}, {"where", watch.Where()},
                                    {"lastError", watch.LastError()}, {"totals", ToJson(totals)}};
        const std::string text = answer.dump();
        size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(fds[1], text.data() + written, text.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) std::_Exit(1);
            written += size_t(n);
        }
        ::close(fds[1]);
        // No exit handlers: they belong to the parent's run.
#ifdef TANGLORY_COVERAGE
        __gcov_dump();  // the handler that would write the session's line counts does not run
#endif
        std::_Exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[65536];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSessionWallBoundSeconds);
    bool hung = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{fds[0], POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&wait, 1, int(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            hung = true;
            ::kill(child, SIGKILL);
            break;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, size_t(n));
    }
    ::close(fds[0]);
    const nlohmann::json answer = hung ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
    // A whole answer is the child's last act: its exit status says nothing more, and its exit
    // runs on while the parent goes on. Anything less needs the status.
    int status = 0;
    if (answer.is_object()) {
        pending.Hold(child);
    } else {
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (hung) {
        *error = fmt::format("the launch did not answer within {} s of wall time and was ended", kSessionWallBoundSeconds);
        return std::nullopt;
    }
    if (!answer.is_object()) {
        if (killHere && WIFEXITED(status) && WEXITSTATUS(status) == 137) return std::nullopt;
        *error = WIFSIGNALED(status) ? fmt::format("the launch died of signal {}", WTERMSIG(status))
                                     : fmt::format("the launch ended with exit {} and no answer",
                                                   WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return std::nullopt;
    }
    SessionResult result;
    try {
        result.code = answer.at("code");
        result.line = answer.at("line");
        result.lines = answer.at("lines").get<std::vector<std::string>>();
        result.notes = answer.at("notes").get<std::vector<std::string>>();
        result.where = answer.at("where");
        result.lastError = answer.at("lastError");
        result.totals = answer.at("totals");
    } catch (const std::exception& e) {
        *error = std::string("the launch's answer cannot be read: ") + e.what();
        return std::nullopt;
    }
    return result;
}

}  // namespace

int RunSimulate(const HostOptions& base, const SimulateOptions& options) {
    const fs::path data = base.dataDir;
    std::string error;
    const auto startUtc = ParseStartTime(options.start, &error);
    // The offset the sessions' local times are on: the start's own ("Z" is UTC).
    std::optional<platform::TimeSpan> offset;
    if (startUtc)
        offset = options.start.ends_with("Z") ? std::optional<platform::TimeSpan>(platform::TimeSpan::Zero())
                                              : ParseTimeZoneOffset(std::string_view(options.start).substr(options.start.size() - 6), &error);
    if (!startUtc || !offset) {
        Print("simulate: --start-time: " + error);
        return 2;
    }
    const std::vector<Session> sessions = Sessions(options, *startUtc, *offset);
    if (sessions.empty()) {
        Print("simulate: no session falls within the days asked");
        return 2;
    }
    // The move to a new phone: the first session on or after its day (the old phone's last is the
    // one before it).
    std::optional<size_t> newPhoneIndex;
    if (options.newPhoneOn > 0) {
        for (size_t k = 0; k < sessions.size() && !newPhoneIndex; ++k)
            if (sessions[k].day >= options.newPhoneOn - 1) newPhoneIndex = k;
        if (!newPhoneIndex || *newPhoneIndex == 0) {
            Print(fmt::format("simulate: --new-phone-on {}: {}", options.newPhoneOn,
                              newPhoneIndex ? "the first session is the install itself; a move needs a session on "
                                              "the old phone before it"
                                            : "no session falls on or after that day"));
            return 2;
        }
    }

    // The erase of the saved game: the first session on or after its day (the one before signs in).
    std::optional<size_t> deleteIndex;
    if (options.deleteSaveOn > 0) {
        for (size_t k = 0; k < sessions.size() && !deleteIndex; ++k)
            if (sessions[k].day >= options.deleteSaveOn - 1) deleteIndex = k;
        const char* refused = !deleteIndex        ? "no session falls on or after that day"
                              : *deleteIndex == 0 ? "the first session is the install itself; the erase needs a "
                                                    "session before it to sign in"
                              : newPhoneIndex     ? "a run erases its saved game or moves to a new phone, not both"
                                                  : nullptr;
        if (refused) {
            Print(fmt::format("simulate: --delete-save-on {}: {}", options.deleteSaveOn, refused));
            return 2;
        }
    }

    Totals totals;
    size_t next = 0;
    std::error_code ec;
    if (options.resume) {
        const auto progress = ProgressFolder(data);
        if (!progress) {
            Print("simulate: --resume: " + data.string() + " holds no finished session of a simulation to go on from");
            return 2;
        }
        std::ifstream in(*progress / "state.json", std::ios::binary);
        const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
        if (!state.is_object() || !state.contains("options") || !state.contains("totals") ||
            !state.contains("nextSession") || !state["nextSession"].is_number_unsigned() ||
            !FromJson(state["totals"], totals)) {
            Print("simulate: --resume: " + (*progress / "state.json").string() + " cannot be read");
            return 2;
        }
        if (state["options"] != OptionsJson(options)) {
            Print("simulate: --resume: the options differ from the run being resumed (" + state["options"].dump() + ")");
            return 2;
        }
        next = state["nextSession"].get<size_t>();
        if (next > sessions.size()) {
            Print("simulate: --resume: the state's session count does not fit the options");
            return 2;
        }
        if (!RestoreSave(data, *progress, &error)) {
            Print("simulate: --resume: " + error);
            return 1;
        }
        if (*progress != data / kSimulateProgressFolder) {
            // A kill between the renames: the folder found becomes the committed one.
            fs::remove_all(data / kSimulateProgressFolder, ec);
            fs::rename(*progress, data / kSimulateProgressFolder, ec);
        }
    } else if (fs::exists(data, ec) && !fs::is_empty(data, ec)) {
        Print("simulate: " + data.string() +
              " is not empty; a simulation starts in an empty data directory (or goes on with --resume)");
        return 2;
    } else if (!SeedDevice(data, options.seed, &error)) {
        Print("simulate: " + error);
        return 1;
    }

    // Once here rather than in every session's child.
    platform::PrepareCrypto();
    ReadingPatterns();
    // The built-in text tables are read once a process, from the folder a launch finds for itself:
    // read here, every child has them. A run on another resource folder leaves them to the child.
    if (base.resources.empty()) platform::LocalizationManager::Instance();
    // Each stamp-card window's first day in the run (by the window's start ticks); a resumed run
    // finds the same days again from the sessions before its first.
    std::map<int64_t, int> stampCardDays;
    for (size_t index = 0; index < next; ++index)
        if (const int64_t window = StampCardWindowStartAt(sessions[index].utc); window > 0 && !stampCardDays.count(window))
            stampCardDays[window] = sessions[index].day;
    const CampaignInstall* campaign =
        options.install == SimulateOptions::Install::Campaign ? &DrawCampaignInstall(options.seed) : nullptr;
    if (campaign && next == 0)
        Print(fmt::format("install: campaign \"{}\" of {} (campaign id {})", campaign->campaign, campaign->mediaSource,
                          campaign->campaignId));
    PendingChild pending;
    for (size_t index = next; index < sessions.size(); ++index) {
        const Session& session = sessions[index];
        HostOptions run = base;
        run.playLevels = options.levelsPerSession;
        if (options.adGroup == SimulateOptions::AdGroup::Classic) run.remoteGroupFile = kClassicAdGroupFile;
        run.swampRaceLevels = kSwampRaceLevels;
        // The time server keeps the true time; the device clock is moved on the plan's days.
        const ClockShift shift = PlanClock(session.day, session.slot);
        const platform::TimeSpan day = platform::TimeSpan::FromDays(1);
        run.startTime = shift == ClockShift::BackOneDay      ? session.utc - day
                        : shift == ClockShift::ForwardOneDay ? session.utc + day
                                                             : session.utc;
        run.trustedNow = session.utc;
        if (!run.timeZone) run.timeZone = *offset;
        const uint64_t mixed = Mix((uint64_t(options.seed) << 32) ^ uint64_t(index));
        run.seed = static_cast<uint32_t>(mixed);
        run.transactionSeed = Mix(mixed);
        // The spender's rules (HostSimulate.h): whale buys in every session; small buys cheap offers in
        // its first days, one purchase a day; the week's first buy tap fails.
        const bool small = options.spend == SimulateOptions::Spend::Small;
        const bool buys = options.spend == SimulateOptions::Spend::Whale ||
                          (small && session.day < options.smallBuyingDays && totals.lastBuyDay != session.day);
        const int64_t week = session.day / 7;
        if (buys) {
            run.playStoreAnswer = StoreAnswer::Success;
            if (small) {
                run.playSpending.priceCap = options.smallPriceCap;
                run.playSpending.purchaseLimit = 1;
            }
            // The season pass, when its activate popup opens: the small spender's purchase of the
            // season is the premium track, the whale's the ultimate one (with its stage skip).
            run.playSpending.passTrack = small ? PlaySpending::PassTrack::Premium : PlaySpending::PassTrack::Ultimate;
            if (totals.lastFailedWeek < week)
                run.playSpending.firstBuyAnswer = week % 2 == 0 ? StoreAnswer::Fail : StoreAnswer::Cancel;
        }
        run.playBuysHomeOffers = buys;
        run.playBuysAnyOffer = buys;
        // The home screen's menus a player opens now and then (HostVisits.h).
        // The run's first day inside each stamp-card window: a paying player buys the card-treasures package.
        const int64_t window = StampCardWindowStartAt(session.utc);
        if (window > 0 && !stampCardDays.count(window)) stampCardDays[window] = session.day;
        const bool stampCardDay = window > 0 && stampCardDays[window] == session.day;
        // The package is a purchase like any other: bought only in a session that buys, within its cap.
        const bool buysCardTreasures =
            stampCardDay && buys && (!small || ListPriceWithin(kCardTreasuresProduct, options.smallPriceCap));
        run.visits = PlanVisits(session.day, session.slot, options.sessionsPerDay,
                                options.spend == SimulateOptions::Spend::Whale, buysCardTreasures);
        // The whale's shop buy is the card the seed draws among the page's coin cards and bundles.
        if (run.visits->shopBuy) {
            run.visits->shopDraw = Mix(mixed ^ 0x5409CA2Dull) | 1;
            run.visits->shopBundle = false;
        }
        // A move to a new phone (HostNewPhone.h): the player saves its progress to the cloud on the
        // old phone's last launch, and restores it in the new install's first.
        const bool newPhone = newPhoneIndex && index == *newPhoneIndex;
        const bool lastOnOldPhone = newPhoneIndex && index + 1 == *newPhoneIndex;
        if (lastOnOldPhone) {
            run.visits->account = true;
            // A player about to move does not end the old phone's last launch on a purchase's
            // delivery (its cloud push would go unsent with the phone): the day's home-screen buy
            // is the launch's only one.
            run.visits->cardTreasuresLeaving = false;
        }
        run.newPhoneRestore = newPhone;
        // The erase of the saved game (HostDeleteSave.h): the session before signs in at the
        // save-progress popup; the day's first erases, and visits no menu (below).
        const bool deletesSave = deleteIndex && index == *deleteIndex;
        const bool signsInToDelete = deleteIndex && index + 1 == *deleteIndex;
        if (signsInToDelete) run.visits->account = true;
        // The promotional code redeemed on a day the seed draws, a failing try later (HostVisits.h),
        // against the stand-in service every session answers with keys of its own.
        PlanGiftCodes(*run.visits, session.day, options.seed);
        run.giftCodeService = Mix(mixed ^ 0x61F7C0DEull);
        // Once a run, the first screen with a card-pack cell a finger reaches (a popup of the home
        // flow, or a shop page on the guaranteed packs' days) has the cell tapped and its tooltip read.
        run.visits->packTooltip = !totals.visits.count("pack tooltip");
        run.visits->shopPackTooltip = run.visits->shop && run.visits->packTooltip;
        // A player who watches ads spends one on each profile visit toward the avatar sold for them.
        run.visits->profileAd = run.visits->profile && options.ads == SimulateOptions::Ads::Watch;
        // One profile visit in two, by the seed, the player looks at an avatar sold for coins and buys
        // it when its coins reach well past the price.
        run.visits->profileCoins = run.visits->profile && Mix(mixed ^ 0xA7A7C011ull) % 2 == 0;
        // One profile visit in three, by the seed, the same look at a frame sold for coins; in half the
        // sessions, by the seed, a player short of the price taps it anyway (the game opens the shop).
        run.visits->profileFrameCoins = run.visits->profile && Mix(mixed ^ 0xF7A3C011ull) % 3 == 0;
        run.visits->coinsShortTap = Mix(mixed ^ 0x5C0175A9ull) % 2 == 0;
        // Every other session, by the seed, a player who closed a rotation pack's popup unbought looks
        // for the offer in the shop afterwards (VisitPlan::rotationShop).
        run.visits->rotationShop = Mix(mixed ^ 0x5E0F7A11ull) % 2 == 0;
        // One session in four, by the seed, the player reads the no-ads bundle's information bubble.
        run.visits->noAdsInfo = Mix(mixed ^ 0x0AD5B0B1ull) % 4 == 0;
        // One session in two, by the seed, a player the ad-choice prompt meets looks at the no-ads
        // offers before going on with advertisements.
        run.visits->adChoiceOffers = Mix(mixed ^ 0xADC401CEull) % 2 == 0;
        // Now and then, by the seed, the player swipes the continue popup's offer banners (HostBanners.h).
        run.bannerSwipe = Mix(mixed ^ 0xBA22E125ull);
        // One session in four, by the seed, the player taps the Swamp Quest main screen's bubbles;
        // the seed also picks the anchor and whether a second leaf re-targets.
        run.visits->swampTooltip = Mix(mixed ^ 0x5A3B7001ull) % 4 == 0 ? Mix(mixed ^ 0x5A3B7002ull) | 1 : 0;
        // The pick-your-poison pack's picks: the seed orders them; one session in three, a player who
        // is not buying picks to see what it would hold.
        run.visits->pickYourPoisonDraw = Mix(mixed ^ 0x9D1C0001ull);
        run.visits->pickYourPoisonLook = Mix(mixed ^ 0x9D1C0002ull) % 3 == 0;
        // One session in three each, by the seed, the player taps a win-streak chest on the board
        // (the seed picks which) and the Thanksgiving dish, and reads their tooltips.
        run.chestTooltip = Mix(mixed ^ 0xC4E57001ull) % 3 == 0 ? Mix(mixed ^ 0xC4E57002ull) | 1 : 0;
        run.dishTooltip = Mix(mixed ^ 0xD15A7001ull) % 3 == 0 ? 1 : 0;
        // One session in four, by the seed, the player taps one of the home screen's offer buttons,
        // the seed picking which, and reads the popup it opens before closing it.
        run.visits->homeOffer = Mix(mixed ^ 0x40FFE201ull) % 4 == 0 ? Mix(mixed ^ 0x40FFE202ull) | 1 : 0;
        // One album visit in two, by the seed, the player taps a card of the set's page (HostCardsLook.h).
        run.visits->albumCard = run.visits->album && Mix(mixed ^ 0xCA2D1001ull) % 2 == 0 ? Mix(mixed ^ 0xCA2D1002ull) | 1 : 0;
        // One session in four inside a stamp-card window, by the seed, the player taps the home
        // screen's stamp card button to see the card (HostCardsLook.h).
        run.visits->stampCard = window > 0 && Mix(mixed ^ 0x57A3C001ull) % 4 == 0;
        // A player who came to erase the game starts it again from the tutorial, where the menus
        // of a seasoned player's visits are not open yet.
        if (deletesSave) {
            run.visits = VisitPlan{};
            run.deleteSaveCloseOnce = Mix(mixed ^ 0xDE1E7E5Aull) % kDeleteCloseOneIn == 0;
        }
        // Now and then the phone goes to the background mid-session and comes back (HostBackground.h).
        run.background = PlanBackground(index);
        run.settingsQuits = PlanSettingsQuits(mixed, options.levelsPerSession);
        run.lockedBoxTaps = PlanLockedBoxTaps(mixed, options.levelsPerSession);
        // A player uses the boosters the daily reward and the offers gave when a level is nearly lost.
        run.playUsesBoosters = true;
        // The phone's network (--network flaky): none at this launch, or lost after its first level.
        // The move's two launches have network: the sign-in needs it.
        const SessionNetwork network = newPhone || lastOnOldPhone || deletesSave || signsInToDelete
                                           ? SessionNetwork::Online
                                           : PlanNetwork(options.network, options.seed, index);
        if (network == SessionNetwork::Offline) run.offline = true;
        if (network == SessionNetwork::LostAfterFirstLevel) run.networkLostAfterLevels = 1;
        // A weak network's player meets a loaded leaderboard service, busy or rate-limiting now and then.
        if (options.network == SimulateOptions::Network::Flaky) run.leaderboardLoadSeed = Mix(mixed ^ 0x1EADB0A2ull);
        // --level and --coins set the player of the first launch only; later ones go on from the save.
        if (index > 0) {
            run.level.reset();
            run.coins.reset();
        }
        run.rewarded = options.ads == SimulateOptions::Ads::Watch ? RewardedChoice::Always : RewardedChoice::Never;
        // The new phone's install is a first launch too.
        if (campaign) run.conversionData = CampaignConversion(*campaign, index == 0 || newPhone);
        // The session's bounds: the gap to the next session (or kSessionBoundSeconds) and frames.
        double bound = kSessionBoundSeconds;
        if (index + 1 < sessions.size())
            bound = std::min(bound, (sessions[index + 1].utc - session.utc).TotalSeconds());
        run.seconds = bound;
        run.frames = options.sessionFrames.value_or(kSessionBaseFrames +
                                                    kSessionFramesPerLevel * (options.levelsPerSession + kSwampRaceLevels));
        const bool killHere = options.killAfterSessions && int(index) == *options.killAfterSessions;
        const int number = int(index) + 1;
        // The move's line is printed with the session's (a launch cut short prints neither).
        std::string moveLine;
        if (newPhone) {
            pending.Reap();  // the old phone's last launch has let go of its files
            const auto removed = RemoveDeviceData(data, &IsOwnEntry, &error);
            if (!removed || !SeedDevice(data, options.seed, &error, 1)) {
                Print("simulate: the move to a new phone: " + error);
                return 1;
            }
            std::string names;
            for (const std::string& name : *removed) names += (names.empty() ? "" : ", ") + name;
            moveLine = fmt::format("new phone: day {}, a fresh install; gone with the old phone: {}", session.day + 1,
                                   names.empty() ? "nothing" : names);
        }
        const std::optional<SessionResult> result = RunSession(run, totals, options.sessionLines, killHere,
                                                                 shift != ClockShift::Right, pending, &error);
        if (!result) {
            if (error.empty()) {
                // The session was killed as asked (--kill-after-sessions): so is the run.
                std::fflush(stdout);
                std::_Exit(137);
            }
            if (!moveLine.empty()) Print(moveLine);
            Print(fmt::format("simulate: stalled in session {} at the launch: {}", number, error));
            return 1;
        }
        const char* clockText = shift == ClockShift::BackOneDay      ? "; clock: device set back 1 day"
                                : shift == ClockShift::ForwardOneDay ? "; clock: device set forward 1 day"
                                                                     : "";
        const char* networkText = network == SessionNetwork::Offline               ? "; network: offline"
                                  : network == SessionNetwork::LostAfterFirstLevel ? "; network: lost after level 1"
                                                                                   : "";
        if (!moveLine.empty()) Print(moveLine);
        Print(fmt::format("session {} {}: {}{}{}{}", number, session.local, result->line, clockText, networkText,
                          newPhone ? "; new phone" : deletesSave ? "; save deleted" : ""));
        for (const std::string& line : result->notes) Print(line);
        for (const std::string& line : result->lines) Print("  | " + line);
        if (result->code != 0) {
            Print(fmt::format("simulate: stalled in session {} at {}{} (the session's bounds: {} frames, {:g} s)", number,
                              result->where.empty() ? std::string("boot") : result->where,
                              result->lastError.empty() ? "" : ": " + result->lastError, *run.frames, *run.seconds));
            return 1;
        }
        const int64_t boughtBefore = Sum(totals.purchases), failedBefore = Sum(totals.purchasesFailed);
        if (!FromJson(result->totals, totals)) {
            Print(fmt::format("simulate: session {} answered no readable counts", number));
            return 1;
        }
        if (Sum(totals.purchases) > boughtBefore) totals.lastBuyDay = session.day;
        if (Sum(totals.purchasesFailed) > failedBefore) totals.lastFailedWeek = week;
        ++totals.sessions;
        if (shift == ClockShift::BackOneDay) ++totals.clock["set back"];
        if (shift == ClockShift::ForwardOneDay) ++totals.clock["set forward"];
        if (network == SessionNetwork::Offline) ++totals.network["offline"];
        if (network == SessionNetwork::LostAfterFirstLevel) ++totals.network["lost"];
        const nlohmann::json state{{"options", OptionsJson(options)}, {"nextSession", index + 1}, {"totals", ToJson(totals)}};
        if (!WriteProgress(data, state, &error)) {
            Print("simulate: the progress cannot be kept: " + error);
            return 1;
        }
        if (options.killAfterSessions && number == *options.killAfterSessions && index + 1 == sessions.size()) {
            pending.Reap();  // the launch has let go of the data directory when the run is seen to die
            std::fflush(stdout);
            std::_Exit(137);
        }
    }
    PrintSummary(totals, options);
    return 0;
}

}  // namespace tanglory
