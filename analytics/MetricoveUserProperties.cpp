// The analytics layer's user properties, the client-IP lookup behind "ip", the live-operations list
// of "current_liveops" and the two measurement events.
#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/Metricove.h"
#include "analytics/UserPropertySources.h"
#include "framework/net/HttpHelper.h"
#include "framework/net/NetSettings.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SystemInfo.h"
#include "platform/text/NumberFormat.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "remote_config/SDKManager.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"

namespace {

// The IP echo answers the address as plain text, not JSON.
struct IpEchoText {
    std::string text;
};

}  // namespace

// This specialization stands outside the unnamed namespace because it must be in the namespace
// where HttpJson is declared. Parse copies the body into its own string, since a view does not
// keep its text alive.
template <>
struct HttpJson<IpEchoText> {
    static IpEchoText Parse(std::string_view text) { return IpEchoText{std::string(text)}; }
    static std::string Write(const IpEchoText& value) { return value.text; }
};

namespace {

constexpr int kIpLookupTimeoutSeconds = 10;
// An IPv6 text is at most 45 characters.
constexpr size_t kMaxAddressLength = 45;

// What one run keeps beside the record: nothing of it is stored.
struct RunState {
    std::vector<std::pair<std::string, std::string>> propertyCache;
    bool fetchingIp = false;
    // Why the lookup was last skipped, so the reason is logged once and not before every event.
    std::string skippedIpReason;
};

RunState& Run() {
    static RunState state;
    return state;
}

// Replacing the whole state empties the property cache, so the next run sends each property once
// more, even one whose value is the same.
void ForgetRun() {
    Run() = RunState{};
}

// The initializer of a local static runs once, so however often this is called, the engine's
// destroyed event gets a single listener from here.
void WatchTheEngine() {
    static const bool watching = [] {
        platform::Engine::destroyed().Add(&ForgetRun);
        return true;
    }();
    (void)watching;
}

std::string Text(int32_t value) {
    return std::to_string(value);
}
std::string Text(float value) {
    return platform::ToString(value);
}

bool StartsWithHttps(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

// The echo's body, trimmed; empty when it is no IPv4 or IPv6 address text, so no page of a
// misconfigured endpoint becomes a user property or a stored value.
std::string AddressFrom(std::string_view body) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!body.empty() && space(body.front())) body.remove_prefix(1);
    while (!body.empty() && space(body.back())) body.remove_suffix(1);
    if (body.empty() || body.size() > kMaxAddressLength) return {};
    // One foreign character rejects the whole body: an HTML page fails at its first '<', and the
    // word "error" at its 'r'. The letters a to f pass because IPv6 groups are hexadecimal.
    for (char c : body)
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '.' && c != ':') return {};
    return std::string(body);
}

// The IP may be looked up and reported only with the player's consent to passing personal data,
// and only over https; the reason it may not, or "" when it may.
std::string IpBlockedReason(const std::string& url) {
    // A source that was never filled counts as no consent; testing it first also avoids calling an
    // empty std::function, which throws std::bad_function_call.
    if (!UserPropertySources::IsPiiPassingAllowed || !UserPropertySources::IsPiiPassingAllowed())
        return "the player has not consented to passing personal data";
    if (!StartsWithHttps(url)) return "the IP echo endpoint is not https";
    return {};
}

void LogIpSkippedOnce(const std::string& reason) {
    RunState& run = Run();
    // Just the last reason is kept, so a change of reason is logged again: missing consent before
    // ten events gives one line, and a non-https endpoint after that gives a second.
    if (run.skippedIpReason == reason) return;
    run.skippedIpReason = reason;
    platform::Debug::Log("[Metricove] No IP lookup and no \"ip\" property: " + reason + ".");
}

// The URL is taken by value because the coroutine can go on after its caller has returned; a
// reference to the caller's string would dangle by then.
platform::Routine LookUpIp(std::string url) {
    // Cleared however the request ends, a stopped routine included, so a later refresh may try again.
    struct ClearFlag {
        ~ClearFlag() { Run().fetchingIp = false; }
    } clearFlag;
    auto onSuccess = [](ApiResponse<IpEchoText> answer) {
        const std::string address = answer.data ? AddressFrom(answer.data->text) : std::string();
        if (address.empty()) {
            platform::Debug::LogWarning("[Metricove] The IP echo answered no address (status " +
                                        std::to_string(answer.status) + ").");
            return;
        }
        // Stored in the record first, so later refreshes report the address without another
        // request; the property is then set at once rather than at the next event.
        Metricove::Data().IP = address;
        Metricove::SaveData();
        Metricove::SetUserPropertyCached("ip", address);
    };
    // Nothing is stored on failure, so once the flag is cleared the next property refresh starts a
    // new lookup.
    auto onError = [](ErrorResponse error) {
        platform::Debug::LogWarning("[Metricove] IP lookup failed: " + error.error + " (" + error.error_code + ")");
    };
    co_await HttpHelper::Get<IpEchoText, ErrorResponse>(std::move(url), "", onSuccess, onError,
                                                        kIpLookupTimeoutSeconds);
}

// "ip": the stored address, or a lookup when none is stored and none runs.
void RefreshIpProperty() {
    const std::string url = NetSettings::IpEchoUrl();
    // The block is tested before the stored address, so an address looked up under an earlier
    // consent is not reported again once consent is gone.
    const std::string blocked = IpBlockedReason(url);
    if (!blocked.empty()) {
        LogIpSkippedOnce(blocked);
        return;
    }
    const std::string& stored = Metricove::Data().IP;
    if (!stored.empty()) {
        Metricove::SetUserPropertyCached("ip", stored);
        return;
    }
    RunState& run = Run();
    if (run.fetchingIp) return;
    Metricove* host = Metricove::Instance();
    if (!host) return;  // the run is ending
    // Set before the routine starts: ClearFlag resets it at the end, and setting it afterwards
    // could leave it on for good if the routine finished at once.
    run.fetchingIp = true;
    host->StartCoroutine(LookUpIp(url));
}

}  // namespace

// Level-gated features come first, in the order of the pushes and not by level: level 14 gives
// daily_reward, halloween_pinata, and level 25 gives daily_reward, key_collection, chain_offer,
// halloween_pinata. Without a record the level counts as 0 and no gated feature is listed.
std::string MetricoveData::GetCurrentLiveOps() const {
    std::vector<int32_t> features;
    const GameData* record = GameData::Instance();
    const int32_t level = record ? record->Level() : 0;
    if (level >= 10) {
        features.push_back(static_cast<int32_t>(FeatureType::daily_reward));
        if (level >= 15) {
            features.push_back(static_cast<int32_t>(FeatureType::key_collection));
            if (level >= 25) features.push_back(static_cast<int32_t>(FeatureType::chain_offer));
        }
        if (level >= 13) features.push_back(static_cast<int32_t>(FeatureType::halloween_pinata));
    }
    UserPropertySources::LiveOps().ForEach([&](const std::string&, const UserPropertySources::LiveOpsSource& source) {
        if (const std::optional<FeatureType> running = source()) features.push_back(static_cast<int32_t>(*running));
    });

    std::string text;
    for (size_t i = 0; i < features.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(features[i]);
    }
    return text;
}

// Sends a property only when its value differs from the last one set in this run, which keeps the
// refresh before every event cheap. An empty key is ignored. Exceptions from the Firebase call end
// here in an error log, so callers need no handling of their own.
void Metricove::SetUserPropertyCached(const std::string& key, const std::string& value) {
    if (key.empty()) return;
    WatchTheEngine();
    auto& cache = Run().propertyCache;
    auto entry = std::find_if(cache.begin(), cache.end(), [&](const auto& kv) { return kv.first == key; });
    if (entry != cache.end()) {
        if (entry->second == value) return;
        entry->second = value;
    } else {
        cache.emplace_back(key, value);
    }
    try {
        FirebaseManager::SetUserProperty(key, value);
    } catch (const std::exception& e) {
        platform::Debug::LogError("[SetUserPropertyCached] Error setting key " + key + ": " + e.what());
    } catch (...) {
        platform::Debug::LogError("[SetUserPropertyCached] Error setting key " + key + ": unknown error");
    }
}

// Leaves "user_lapse" as it was last sent when there is no record, the lapse is not yet
// initialized or no source is set.
void Metricove::RefreshWelcomeBackUserProperty() {
    GameData* record = GameData::Instance();
    if (!record || !record->WelcomeBack().lapseInitialized || !UserPropertySources::UserLapse) return;
    SetUserPropertyCached("user_lapse", UserPropertySources::UserLapse());
}

std::string Metricove::GetUserTier() {
    const UserSegmentTier tier = UserSegmentUtils::CurrentSegmentTier();
    if (tier == UserSegmentTier::SS) return "S+";
    return std::string(ToString(tier));
}

std::string Metricove::GetUserScoring() {
    const std::optional<float> score =
        UserPropertySources::UserScoring ? UserPropertySources::UserScoring() : std::nullopt;
    return score ? Text(*score) : "0";
}

void Metricove::SetUserProperty() {
    // Runs before every event: a failure here is logged and must not keep the event from going.
    try {
        RefreshWelcomeBackUserProperty();

        MetricoveData& data = Data();
        // Comes before the properties are read because "active_days_n" below takes ActiveDay from
        // the same data.
        data.CheckActiveDay();
        const GameData* record = GameData::Instance();

        SetUserPropertyCached("current_level", Text(data.CurrentLevel));
        SetUserPropertyCached("balance_coin_n", Text(record ? record->Coin() : 0));
        SetUserPropertyCached("win_streak_n", Text(data.StreakCache.WinStreak()));
        SetUserPropertyCached("lose_streak_n", Text(data.StreakCache.LoseStreak()));
        SetUserPropertyCached("current_liveops", data.GetCurrentLiveOps());
        SetUserPropertyCached("chip_info", platform::SystemInfo::processorType());
        // This may only start a lookup, whose answer arrives later; the event being prepared can
        // then go out without "ip", and a following one carries it.
        RefreshIpProperty();
        SetUserPropertyCached("iap_count_n", Text(data.IAPCount));
        SetUserPropertyCached("active_days_n", Text(data.ActiveDay));
        SetUserPropertyCached("user_segment", std::string(ToString(UserSegmentUtils::CurrentSegmentType())));
        SetUserPropertyCached("user_tier", GetUserTier());
        SetUserPropertyCached("user_scoring", GetUserScoring());
        SetUserPropertyCached("highest_purchase", Text(UserSegmentData::HighestRevenueIAP()));
        SetUserPropertyCached("total_purchase", Text(UserSegmentData::TotalRevenueIAP()));
        SetUserPropertyCached("average_purchase", Text(UserSegmentData::AvgRevenueIAP()));
        SetUserPropertyCached("most_recent_purchase", Text(UserSegmentData::LastestRevenueIAP()));
        SetUserPropertyCached("ecpm_first_inter", platform::ToString(data.GetECPMInter(1)));
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[Metricove] SetUserProperty failed: ") + e.what());
    }
}

bool Metricove::IsFetchingIp() {
    return Run().fetchingIp;
}

// The reference is to live state: a later SetUserPropertyCached may move the entries, and the
// engine's destroyed event empties the vector, so copy what must last.
const std::vector<std::pair<std::string, std::string>>& Metricove::UserPropertyCache() {
    WatchTheEngine();
    return Run().propertyCache;
}

std::string Metricove::FormatVector(const glm::vec3& value) {
    auto f3 = [](float v) { return platform::ToString(v, "F3"); };
    return "(" + f3(value.x) + ", " + f3(value.y) + ", " + f3(value.z) + ")";
}

void Metricove::PushEventFirstSessionClick(glm::vec2 position) {
    SDKManager::AddTrackingEvent("first_session_click",
                                 TrackingParameters{{"x_coordinate", position.x}, {"y_coordinate", position.y}});
}
