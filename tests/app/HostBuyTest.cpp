// The host's `buy` command end to end: the tanglory binary on a fresh data directory, a buy button
// tapped at "Home", the embedded store scripted from the command line, the save read afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"

namespace {

constexpr const char* kCoins = "puzzle.tanglory.mirthwind.coin600";

using HostRun = host_test::RunResult;

HostRun Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

// The run's "purchase ..." lines, in order.
std::vector<std::string> PurchaseLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("purchase ", 0) == 0) lines.push_back(line);
    return lines;
}

// The "iap_purchase" events of the data directory's analytics journal, in order.
std::vector<platform::JsonDocument> PurchaseEvents(const std::filesystem::path& data) {
    std::vector<platform::JsonDocument> events;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto entry = platform::TryParseJson(line);
        if (entry && entry->is_object() && entry->value("name", "") == "iap_purchase") events.push_back((*entry)["params"]);
    }
    return events;
}

int SavedCoins(const std::filesystem::path& data) {
    auto store = platform::DeviceStore::Open(data);
    if (!store) return -1;
    auto record = platform::TryParseJson(store->GetString("new_game_data", ""));
    return record && record->is_object() ? record->value("coin", -1) : -1;
}

// Each line matches its pattern, and there are as many lines as patterns.
void ExpectLines(const std::vector<std::string>& lines, const std::vector<std::string>& patterns,
                 const std::string& out) {
    ASSERT_EQ(lines.size(), patterns.size()) << out;
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i]))) << lines[i] << "\n" << out;
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string kGranted = std::string("purchase ") + kCoins + R"(: route \d+, granted Coins 600)";

TEST(HostBuy, TheStoresAnswerDecidesWhatTheTapGrantsIntoTheSave) {
    struct Case {
        const char* answer;
        std::vector<std::string> lines;
        int coins;
    };
    const std::string head = std::string("purchase ") + kCoins + ": ";
    const std::vector<Case> cases = {
        {"success", {kGranted}, 600},
        // The same transaction delivered again grants nothing the second time.
        {"twice", {kGranted, head + R"(duplicate \(already granted\), granted nothing)"}, 600},
        {"fail", {head + R"(failed \(PaymentDeclined\))"}, 0},
        {"cancel", {head + R"(failed \(UserCancelled\))"}, 0},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const auto data = dir.path() / "save";
        const HostRun run = Tanglory(std::string("buy ") + kCoins + " --store-answer " + c.answer +
                                 " --coins 0 --seed 3 --log-level off --data-dir " + data.string());
        EXPECT_EQ(run.exitCode, 0) << c.answer << "\n" << run.out;
        // The tap is a player's: on the button at "Home", its label showing the store's price.
        EXPECT_NE(run.out.find(std::string("home: buy ") + kCoins + " ($"), std::string::npos) << run.out;
        ExpectLines(PurchaseLines(run.out), c.lines, run.out);
        EXPECT_EQ(SavedCoins(data), c.coins) << c.answer;
        // One purchase event per granted transaction, with the store's price and currency.
        const auto events = PurchaseEvents(data);
        ASSERT_EQ(events.size(), c.coins > 0 ? 1u : 0u) << c.answer;
        if (!events.empty()) {
            EXPECT_EQ(events[0].value("pack_name", ""), "coin_600") << events[0].dump();
            EXPECT_DOUBLE_EQ(events[0].value("price", 0.0), 1.99) << events[0].dump();
            EXPECT_EQ(events[0].value("currency", ""), "USD") << events[0].dump();
        }
    }
}

// A player further on meets the home flow's popups before the shop: they are answered as a player
// answers them (closed, the daily reward claimed), so the flow ends and the buy goes through.
TEST(HostBuy, ThePopupsTheHomeFlowOpensAreAnsweredBeforeTheBuy) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    const HostRun run = Tanglory(std::string("buy ") + kCoins +
                                 " --level 20 --remote purchase_bonus=true --remote daily_reward=true"
                                 " --start-time 2026-03-01T10:00:00+00:00 --seed 3 --log-level off --data-dir " +
                                 data.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("home flow: closed PurchaseBonusPopup"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("daily: day 1 "), std::string::npos) << run.out;
    ExpectLines(PurchaseLines(run.out), {kGranted}, run.out);
}

// Every product the game sells, bought at Home with no offer, deal or pass session open: each one
// grants something, or is left unconfirmed (with an error line) for the store to refund or deliver
// again. None is confirmed having granted nothing.
TEST(HostBuy, EveryProductBoughtWithNoSessionOpenGrantsOrStaysUnconfirmed) {
    std::vector<std::string> products;
    {
        const auto catalogue =
            platform::TryParseJson(FileText(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "IAPProductCatalog.json"));
        ASSERT_TRUE(catalogue && catalogue->is_object());
        for (const auto& product : (*catalogue)["products"]) products.push_back(product.value("id", ""));
    }
    ASSERT_GT(products.size(), 90u);
    // A few runs at a time: each is a whole host run.
    constexpr size_t kParallel = 6;
    for (size_t first = 0; first < products.size(); first += kParallel) {
        std::vector<std::future<std::pair<std::string, HostRun>>> runs;
        std::vector<std::unique_ptr<test::TempDir>> dirs;
        for (size_t i = first; i < std::min(products.size(), first + kParallel); ++i) {
            dirs.push_back(std::make_unique<test::TempDir>());
            const std::string id = products[i];
            const std::string data = (dirs.back()->path() / "save").string();
            runs.push_back(std::async(std::launch::async, [id, data] {
                return std::make_pair(id, Tanglory("buy " + id + " --level 12 --seed 3 --log-level error --data-dir " + data));
            }));
        }
        for (size_t k = 0; k < runs.size(); ++k) {
            const auto [id, run] = runs[k].get();
            SCOPED_TRACE(id);
            EXPECT_EQ(run.exitCode, 0) << run.out;
            const std::vector<std::string> lines = PurchaseLines(run.out);
            ASSERT_EQ(lines.size(), 1u) << run.out;
            const std::string& line = lines[0];
            const bool granted = std::regex_match(line, std::regex(R"(purchase \S+: route \d+, granted .+)"));
            EXPECT_TRUE(granted || line == "purchase " + id + ": unresolved") << line;
            EXPECT_EQ(line.find("granted nothing"), std::string::npos) << line;
            // What the store holds after the run: the unresolved purchase, for the next launch.
            const std::string held = FileText(dirs[k]->path() / "save" / "store_purchases.json");
            if (!granted) {
                EXPECT_NE(run.out.find("left unconfirmed"), std::string::npos) << run.out;
                EXPECT_NE(held.find("\"transactionId\""), std::string::npos) << held;
            }
        }
    }
}

// A returning buyer: the piggy bank bought at the first price in one session, then in the next
// session (two weeks on, the bank's weeks alternating) at the repeat price. The second buy is granted,
// confirmed to the store and unlocks that session's bank under the repeat price's pack name. The
// purchase pays no coins itself: the bank's stage claims do.
TEST(HostBuy, AReturningBuyerBuysTheNextPiggyBankAtTheRepeatPrice) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    const std::string common = " --level 30 --remote piggy_bank=true --seed 3 --log-level error --data-dir " +
                               data.string();
    // The coins the run's daily rewards and welcome-back gifts paid ("daily: day 1 +50 coins";
    // two weeks away, the second session opens with "welcome back: long day 1 +150 coins, …").
    const auto dailyCoins = [](const std::string& out) {
        int coins = 0;
        const std::regex daily(R"((?:daily:|welcome back: \w+) day \d+ \+(\d+) coins)");
        for (auto it = std::sregex_iterator(out.begin(), out.end(), daily); it != std::sregex_iterator(); ++it)
            coins += std::stoi((*it)[1].str());
        return coins;
    };
    int coins = 0;
    struct Buy {
        const char* product;
        const char* startTime;
        const char* packName;
        double price;
    };
    const Buy buys[] = {{"puzzle.tanglory.mirthwind.piggybank1", "2026-03-10T10:00:00+00:00", "piggy_bank_1", 4.99},
                        {"puzzle.tanglory.mirthwind.piggybank2", "2026-03-24T10:00:00+00:00", "piggy_bank_2", 9.99}};
    for (size_t i = 0; i < std::size(buys); ++i) {
        const Buy& buy = buys[i];
        SCOPED_TRACE(buy.product);
        const HostRun run = Tanglory(std::string("buy ") + buy.product + " --start-time " + buy.startTime +
                                     (i == 0 ? " --coins 0" : "") + common);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(run.out.find("home flow: PiggyBankStepSO"), std::string::npos) << run.out;  // a session is open
        ExpectLines(PurchaseLines(run.out),
                    {std::string("purchase ") + buy.product + ": route 7, granted by the piggy bank's stage claims"},
                    run.out);
        coins += dailyCoins(run.out);
        EXPECT_EQ(SavedCoins(data), coins) << run.out;
        EXPECT_EQ(run.out.find("left unconfirmed"), std::string::npos) << run.out;
        EXPECT_EQ(FileText(data / "store_purchases.json").find("\"transactionId\""), std::string::npos);

        const auto events = PurchaseEvents(data);
        ASSERT_EQ(events.size(), i + 1) << run.out;
        EXPECT_EQ(events.back().value("pack_name", ""), buy.packName) << events.back().dump();
        EXPECT_DOUBLE_EQ(events.back().value("price", 0.0), buy.price) << events.back().dump();

        auto store = platform::DeviceStore::Open(data);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("piggy_bank_iap_count"), static_cast<int32_t>(i + 1));
        const auto payload = platform::TryParseJson(store->GetString("event_piggy_bank"));
        ASSERT_TRUE(payload && payload->is_object());
        EXPECT_EQ(payload->value("iAPBoughtCount", 0), 1) << payload->dump();
        EXPECT_EQ(payload->value("iapName", ""), buy.packName) << payload->dump();
    }
}

TEST(HostBuy, APendingPaymentIsGrantedOnceAtTheNextLaunch) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    const std::string common = " --coins 0 --seed 3 --log-level off --data-dir " + data.string();
    HostRun run = Tanglory(std::string("buy ") + kCoins + " --store-answer pending" + common);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    ExpectLines(PurchaseLines(run.out), {std::string("purchase ") + kCoins + ": pending"}, run.out);
    EXPECT_EQ(SavedCoins(data), 0);

    // The approval comes with the next start of the store, whatever the run does.
    run = Tanglory("boot --log-level off --after-scene-seconds 1 --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    ExpectLines(PurchaseLines(run.out), {kGranted}, run.out);
    EXPECT_EQ(SavedCoins(data), 600);

    run = Tanglory("boot --log-level off --after-scene-seconds 1 --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(PurchaseLines(run.out).empty()) << run.out;
    EXPECT_EQ(SavedCoins(data), 600);
}

TEST(HostBuy, AProductTheStoreDoesNotSellOrABadAnswerExitsWithTwoBeforeTheSaveIsTouched) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    HostRun run = Tanglory("buy puzzle.tanglory.mirthwind.nosuchpack --data-dir " + data.string(), 60);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find("tanglory: buy: unknown product 'puzzle.tanglory.mirthwind.nosuchpack'"),
              std::string::npos)
        << run.out;
    run = Tanglory(std::string("buy ") + kCoins + " --store-answer later --data-dir " + data.string(), 60);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    run = Tanglory("buy --data-dir " + data.string(), 60);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_FALSE(std::filesystem::exists(data));
}

TEST(HostBuy, ABundlesPopupShowsItsTitleAndItemsAndItsCloseFliesTenCoinsIntoTheBar) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    const HostRun run =
        Tanglory("buy puzzle.tanglory.mirthwind.beginnerbundle --coins 0 --seed 3 --log-level off --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // Granted first, then presented: the title, the items as they popped in (the legacy placement
    // puts the hearts left of the coins), and at the tap the ten coin icons whatever the amount,
    // the bar counting to the record's balance.
    ExpectLines(host_test::LinesStarting(run.out, {"purchase ", "success popup", "coins flew: "}),
                {R"(purchase puzzle\.tanglory\.mirthwind\.beginnerbundle: route \d+, )"
                 "granted Coins 1000, HeartTime 60, AddSlot 1, Clean 1, MagicBox 1",
                 "success popup: [A-Z_ ]+",
                 "success popup items: HeartTime 60, Coins 1000, AddSlot 1, Clean 1, MagicBox 1",
                 "coins flew: 10, coin bar: 1000"},
                run.out);
    EXPECT_EQ(SavedCoins(data), 1000);
}

TEST(HostBuy, ASevenDayVipPassGivesItsDailyGiftThroughTheHomeFlowOnceOnTheNextUtcDay) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    host_test::SavedPlayerAt(data, 12);
    const std::string common = " --seed 3 --log-level off --data-dir " + data.string();
    const std::string pack = "puzzle.tanglory.mirthwind.noadsvippass7d";
    HostRun run = Tanglory("buy " + pack + " --coins 0 --start-time 2026-03-01T10:00:00Z" + common);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The purchase carries the first day's gift: six are left, none before the next UTC day.
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\nvip pass: 7 days until 2026-03-08 10:00:\d\d UTC, 6 gifts left\n)")))
        << run.out;
    const int bought = SavedCoins(data);

    // Just past midnight UTC the flow's step grants the day's gift and presents it.
    const std::string nextDay = "play --levels 1 --start-time 2026-03-02T00:00:30Z" + common;
    run = Tanglory(nextDay, 600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto lines =
        host_test::LinesStarting(run.out, {"home flow: NoAdsVipPassDailyStepSO", "vip gift: ", "home: Play"});
    EXPECT_EQ(lines, (std::vector<std::string>{"home flow: NoAdsVipPassDailyStepSO",
                                               "vip gift: +100 coins, +3 RvTicket (5 left)", "home: Play"}))
        << run.out;
    EXPECT_NE(run.out.find("coins flew: 10, coin bar: " + std::to_string(bought + 100) + "\n"), std::string::npos)
        << run.out;
    auto record = host_test::SavedRecord(data);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value("vipPassGiftsRemaining", -1), 5);

    // The same UTC day again: nothing more to claim.
    run = Tanglory("play --levels 1 --start-time 2026-03-02T20:00:00Z" + common, 600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("NoAdsVipPassDailyStepSO"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("vip gift: "), std::string::npos) << run.out;
    record = host_test::SavedRecord(data);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value("vipPassGiftsRemaining", -1), 5);
}

}  // namespace

namespace {

// The pass record the run saved, or null.
platform::JsonDocument PassPayload(const std::filesystem::path& data) {
    auto store = platform::DeviceStore::Open(data);
    if (!store) return {};
    auto payload = platform::TryParseJson(store->GetString("event_master_pass", ""));
    return payload ? *payload : platform::JsonDocument{};
}

}  // namespace

// A player past level 19 meets the month's pass at Home: the start step shows the unlock popup and
// Play starts the season. The premium pass bought then grants the shipped stage-zero premium reward
// (hearts filled to 8, 500 coins, the golden frame), marks stage zero claimed and shows the pass's
// own success popup with those items; a second pass product adds nothing.
TEST(HostBuy, ThePremiumPassGrantsItsStageZeroRewardsAndShowsThePassSuccessPopup) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    const std::string common = " --level 25 --remote masterpass_event=true --start-time 2026-03-10T10:00:00+00:00"
                               " --seed 3 --log-level error --data-dir " +
                               data.string();
    const std::string premium = "puzzle.tanglory.mirthwind.puzzle.premiumpass";
    const HostRun run = Tanglory("buy " + premium + common);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("home flow: MasterPassStartStepSO"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("master pass: play"), std::string::npos) << run.out;
    ExpectLines(PurchaseLines(run.out), {"purchase " + premium + ": route 4, granted HeartBonus 3, Frame 9, Coins 500"}, run.out);
    EXPECT_NE(run.out.find("\nsuccess popup items: HeartBonus 8, Coins 500, Frame 9\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("left unconfirmed"), std::string::npos) << run.out;

    const auto pass = PassPayload(data);
    ASSERT_TRUE(pass.is_object()) << run.out;
    EXPECT_EQ(pass.value("eventId", -1), 0) << "the season holding March 1 wears the main pass";
    EXPECT_TRUE(pass.value("startedSession", false)) << pass.dump();
    EXPECT_TRUE(pass.value("purchasePremiumPass", false)) << pass.dump();
    EXPECT_EQ(pass["premiumStageClaimed"].dump(), "[0]") << pass.dump();
    const int coins = SavedCoins(data);

    // The ultimate pass of the same season: nothing more to give, left for the store to refund.
    const HostRun again = Tanglory("buy puzzle.tanglory.mirthwind.puzzle.ultimatepass" + common);
    EXPECT_EQ(again.exitCode, 0) << again.out;
    EXPECT_NE(again.out.find("left unconfirmed"), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find("success popup items"), std::string::npos) << again.out;
    EXPECT_EQ(SavedCoins(data), coins);
    EXPECT_EQ(PassPayload(data).value("tokens", -1), 0);
}

// Won levels past level 19 earn the started season's tokens; below, the season waits.
TEST(HostBuy, WonLevelsPastLevelNineteenEarnPassTokens) {
    struct Case {
        int level;
        bool earns;
    };
    for (const Case c : {Case{20, true}, Case{12, false}}) {
        SCOPED_TRACE(c.level);
        test::TempDir dir;
        const auto data = dir.path() / "save";
        const HostRun run = Tanglory("play --levels 3 --remote masterpass_event=true --level " +
                                     std::to_string(c.level) + " --start-time 2026-03-10T10:00:00+00:00 --seed 3 --log-level error --data-dir " +
                                     data.string());
        EXPECT_EQ(run.exitCode, 0) << run.out;
        const auto pass = PassPayload(data);
        ASSERT_TRUE(pass.is_object()) << run.out;
        EXPECT_EQ(pass.value("startedSession", false), c.earns) << pass.dump();
        if (c.earns)
            EXPECT_GT(pass.value("tokens", 0), 0) << pass.dump();
        else
            EXPECT_EQ(pass.value("tokens", -1), 0) << pass.dump();
    }
}

// A season the player joined below level 20 and so never started gives way to the next one: the
// season of 16 February to 16 March, joined on 10 March, is replaced at the first home visit of
// April, where the pass end step finds the season to 13 April and makes its record.
TEST(HostBuy, ASeasonNeverStartedGivesWayToTheNextSeason) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    const std::string common =
        " --level 12 --remote masterpass_event=true --tz +00:00 --seed 3 --log-level error --data-dir " + data.string();
    struct Visit {
        const char* startTime;
        int64_t seasonEnd;
    };
    for (const Visit v : {Visit{"2026-03-10T10:00:00+00:00", 1773619200}, Visit{"2026-04-10T10:00:00+00:00", 1776038400}}) {
        SCOPED_TRACE(v.startTime);
        const HostRun run = Tanglory(std::string("play --levels 1 --start-time ") + v.startTime + common);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        const auto pass = PassPayload(data);
        ASSERT_TRUE(pass.is_object()) << run.out;
        EXPECT_EQ(pass.value("endEventUnixTime", int64_t{0}), v.seasonEnd) << pass.dump();
        EXPECT_TRUE(pass.value("joinedSession", false)) << pass.dump();
        EXPECT_FALSE(pass.value("startedSession", true)) << pass.dump();
    }
}
