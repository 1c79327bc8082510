#include "devtools/DizivUdedaruveDebugAccounts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbHttp.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "framework/net/NetSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/json/Json.h"
#include "platform/net/InProcessHttp.h"
#include "player_data/record/ProfileTypes.h"

namespace {

using Accounts = DizivUdedaruveDebugAccounts;
using Response = DizivUdedaruveLbHttpResponse;

constexpr int32_t kMaxLevel = 100000;
constexpr const char* kNoGroupKey = "(không có group_id)";
constexpr const char* kEllipsis = "…";
// LbHttp answers every exchange within its own time-out; this only bounds a wait whose answer
// can no longer come.
constexpr double kAnswerBoundSeconds = DizivUdedaruveLbHttp::TimeoutSeconds + 5.0;

struct State {
    std::string baseUrl = Accounts::kDefaultBaseUrl;
    bool running = false;
    bool cancel = false;
    std::string progress;
    // Tells the live run from one a reset has forgotten.
    uint64_t generation = 0;
};
State& S() {
    static State state;
    return state;
}

// The outcome of one account.
struct AccountResult {
    int32_t Level = 0;
    std::optional<std::string> Error;
    std::optional<std::string> GroupId;
    int32_t Wins = 0;
};

// The API key, should a service echo it, shown as "…".
std::string WithoutKey(std::string text) {
    const std::string& key = NetSettings::LeaderboardApiKey();
    if (key.empty()) return text;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        text.replace(at, key.size(), kEllipsis);
    }
    return text;
}

std::string Trim(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// The host a base address reaches, as the network sees it: scheme and host in lower case, the
// scheme's default port dropped, path and query left out (every path of the release host is the
// release service).
std::string ComparableOrigin(std::string url) {
    url = Trim(url);
    if (auto origin = platform::InProcessHttp::OriginOf(url)) return *origin;
    while (!url.empty() && url.back() == '/') url.pop_back();
    std::transform(url.begin(), url.end(), url.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return url;
}

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string FourDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

// The name of a uniformly chosen member of an enumeration whose members number 0, 1, 2, ...
template <class E>
std::string RandomEnumName(bool (*isDefined)(int32_t), std::string_view (*nameOf)(E)) {
    int32_t count = 0;
    while (isDefined(count)) ++count;
    if (count == 0) return {};
    return std::string(nameOf(static_cast<E>(platform::Random::Range(0, count))));
}
template <class E>
std::string RandomEnumName();
template <>
std::string RandomEnumName<AvatarType>() {
    return RandomEnumName<AvatarType>(IsDefinedAvatarType, AvatarTypeName);
}
template <>
std::string RandomEnumName<FrameType>() {
    return RandomEnumName<FrameType>(IsDefinedFrameType, FrameTypeName);
}

std::string NewUuid() {
    return platform::Guid::NewGuid().ToString();
}

// An Android build says "android"; every other player (the iPhone, the desktop, headless) "ios".
const char* PlatformName() {
    return platform::Application::platform() == platform::RuntimePlatform::Android ? "android" : "ios";
}

// One request, sent again after retryable failures (at most 1 + MaxRetries sends, waiting
// RateLimitWaitSeconds × n of real time after the n-th failure); `out` gets the last answer.
platform::Routine Send(std::string baseUrl, std::string method, std::string path, platform::OrderedJson body,
                       DizivUdedaruveLbHeaders headers, Response& out) {
    struct Slot {
        bool done = false;
        Response response;
    };
    int counter = 0;
    for (;;) {
        auto slot = std::make_shared<Slot>();
        DizivUdedaruveLbHttp::SendTo(baseUrl, method, path, body, &headers, [slot](const Response& response) {
            slot->response = response;
            slot->done = true;
        });
        const double sent = platform::Time::realtimeSinceStartupAsDouble();
        platform::WaitUntil answered{[&slot, sent] {
            return slot->done || platform::Time::realtimeSinceStartupAsDouble() - sent >= kAnswerBoundSeconds;
        }};
        co_await answered;
        if (!slot->done) slot->response.NetworkError = true;
        out = slot->response;
        if (!DizivUdedaruveLbResult::IsRetryable(DizivUdedaruveLbHttp::MapError(out))) co_return;
        co_await platform::WaitForSecondsRealtime{Accounts::RateLimitWaitSeconds *
                                                  static_cast<float>(counter + 1)};
        ++counter;
        if (counter > Accounts::MaxRetries) co_return;
    }
}

std::string Bearer(const std::string& token) {
    return "Bearer " + token;
}

// Registers one installation, joins it at result.Level and posts its wins; result says how far it got.
platform::Routine CreateAccount(std::string baseUrl, int32_t maxWins, int32_t tokensPerWin,
                                AccountResult& result) {
    Response answer;

    platform::OrderedJson token = platform::OrderedJson::object();
    token["installation_id"] = NewUuid();
    token["platform"] = PlatformName();
    token["app_version"] =
        platform::Application::version().empty() ? std::string("0") : platform::Application::version();
    // Headers are named before the co_await: a braced list inside it is miscompiled by GCC 12.
    DizivUdedaruveLbHeaders keyHeader;
    keyHeader.emplace_back("X-Api-Key", NetSettings::LeaderboardApiKey());
    co_await Send(baseUrl, "POST", "/v1/auth/token", std::move(token), std::move(keyHeader), answer);
    std::string accessToken;
    if (answer.IsSuccess() && answer.Json)
        accessToken = platform::TryGetString(*answer.Json, "access_token").value_or("");
    if (accessToken.empty()) {
        result.Error = "auth " + Accounts::Describe(answer);
        co_return;
    }

    const std::string event = "/v1/events/" +
                              DizivUdedaruveLbHttp::EscapeDataString(DizivUdedaruveLbHttpApi::EventId()) +
                              "/nightmare";
    platform::OrderedJson join = platform::OrderedJson::object();
    join["level"] = result.Level;
    platform::OrderedJson profile = platform::OrderedJson::object();
    profile["name"] = std::string(Accounts::NamePrefix) + FourDigits(platform::Random::Range(0, 10000));
    profile["avatar"] = RandomEnumName<AvatarType>();
    profile["frame"] = RandomEnumName<FrameType>();
    join["profile"] = std::move(profile);
    DizivUdedaruveLbHeaders auth;
    auth.emplace_back("Authorization", Bearer(accessToken));
    co_await Send(baseUrl, "POST", event + "/join", std::move(join), auth, answer);
    if (!answer.IsSuccess()) {
        result.Error = "join " + Accounts::Describe(answer);
        co_return;
    }
    if (answer.Json) result.GroupId = platform::TryGetString(*answer.Json, "group_id");
    // Range's upper end is exclusive; the largest count cannot be one more.
    const int32_t wins =
        platform::Random::Range(0, std::min(maxWins, std::numeric_limits<int32_t>::max() - 1) + 1);

    for (int32_t w = 0; w < wins; ++w) {
        if (S().cancel) co_return;
        const std::string levelId = "nm_" + TwoDigits(platform::Random::Range(1, 51));
        platform::OrderedJson attempt = platform::OrderedJson::object();
        attempt["level_id"] = levelId;
        DizivUdedaruveLbHeaders attemptHeaders = auth;
        attemptHeaders.emplace_back("Idempotency-Key", NewUuid());
        co_await Send(baseUrl, "POST", event + "/attempts", std::move(attempt), std::move(attemptHeaders),
                      answer);
        const std::optional<int64_t> seq =
            answer.Json ? platform::TryGetInt64(*answer.Json, "seq") : std::nullopt;
        if (!answer.Json || !answer.IsSuccess() || !seq || *seq <= 0) {
            result.Error = "attempts " + Accounts::Describe(answer);
            co_return;
        }
        platform::OrderedJson complete = platform::OrderedJson::object();
        complete["result"] = "win";
        complete["level_id"] = levelId;
        complete["tokens"] = tokensPerWin;
        complete["duration_ms"] = Accounts::FakeDurationMs;
        co_await Send(baseUrl, "POST", event + "/attempts/" + std::to_string(*seq) + "/complete",
                      std::move(complete), auth, answer);
        if (!answer.IsSuccess()) {
            result.Error = "complete " + Accounts::Describe(answer);
            co_return;
        }
        ++result.Wins;
    }
}

std::string Join(const std::vector<int32_t>& levels) {
    std::string out;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i) out += ", ";
        out += std::to_string(levels[i]);
    }
    return out;
}

// Clears the running flag should the runner go before the run ends (its frame destroyed).
struct RunGuard {
    uint64_t generation;
    bool finished = false;
    ~RunGuard() {
        if (finished || S().generation != generation || !S().running) return;
        S().running = false;
        S().cancel = false;
        platform::Debug::LogWarning("[DizivUdedaruve] Debug accounts: the run was ended before its summary");
    }
};

platform::Routine RunRoutine(int32_t count, int32_t levelMin, int32_t levelMax, int32_t maxWins,
                             int32_t tokensPerWin, std::string baseUrl, uint64_t generation) {
    RunGuard guard{generation};

    // The player's own group, when the game's client can tell within its bounded wait.
    auto state = std::make_shared<std::optional<DizivUdedaruveLbResult>>();
    DizivUdedaruveLbApi::Current().GetState([state](const DizivUdedaruveLbResult& r) { *state = r; });
    std::function<bool()> answered = [state] { return state->has_value(); };
    platform::Routine wait = DizivUdedaruveLbApi::WaitUntilDone(std::move(answered));
    co_await std::move(wait);
    std::optional<std::string> playerGroup;
    if (state->has_value() && (*state)->IsOk() && !(*state)->GroupId.empty()) playerGroup = (*state)->GroupId;

    int32_t created = 0, sameGroup = 0, failsInRow = 0;
    int64_t totalWins = 0;
    std::string lastError;
    std::map<std::string, std::vector<int32_t>> groups;

    for (int32_t i = 0; i < count && !S().cancel; ++i) {
        const int32_t level = Accounts::GetSpreadLevel(i, count, levelMin, levelMax);
        S().progress = "Đang tạo account " + std::to_string(i + 1) + "/" + std::to_string(count) +
                       " (level " + std::to_string(level) + ")... (xong " + std::to_string(created) + ")";
        AccountResult result;
        result.Level = level;
        co_await CreateAccount(baseUrl, maxWins, tokensPerWin, result);
        if (result.Error) {
            lastError = "account " + std::to_string(i + 1) + " (level " + std::to_string(level) +
                        "): " + *result.Error;
            platform::Debug::LogWarning("[DizivUdedaruve] Debug account " + lastError);
            if (++failsInRow >= Accounts::MaxConsecutiveFails) break;
            continue;
        }
        failsInRow = 0;
        ++created;
        totalWins += result.Wins;
        if (playerGroup && result.GroupId && *result.GroupId == *playerGroup) ++sameGroup;
        const std::string key =
            result.GroupId && !result.GroupId->empty() ? *result.GroupId : std::string(kNoGroupKey);
        groups[key].push_back(level);
        platform::Debug::Log("[DizivUdedaruve] Debug account " + std::to_string(created) + ": level " +
                             std::to_string(level) + " → group " + key + ", " + std::to_string(result.Wins) +
                             " lượt thắng");
    }

    DizivUdedaruveLeaderboardView::InvalidateCache();

    std::string summary;
    if (S().cancel) {
        summary = "Đã dừng. ";
    } else if (failsInRow >= Accounts::MaxConsecutiveFails) {
        summary = "Dừng sớm sau " + std::to_string(Accounts::MaxConsecutiveFails) + " lỗi liên tiếp. ";
    } else {
        summary = "Xong. ";
    }
    summary += "Tạo " + std::to_string(created) + "/" + std::to_string(count) + " account (level " +
               std::to_string(levelMin) + "–" + std::to_string(levelMax) + "), tổng " +
               std::to_string(totalWins) + " lượt thắng";
    if (playerGroup) {
        summary += "\nGroup của user: " + *playerGroup + " (cùng group: " + std::to_string(sameGroup) + "/" +
                   std::to_string(created) + ")";
    } else {
        summary += "\nGroup của user: chưa join / không lấy được";
    }
    for (const auto& [key, levels] : groups) {
        summary += "\n• " + key + " (" + std::to_string(levels.size()) + "): level " + Join(levels);
    }
    if (!lastError.empty()) summary += "\n<color=#F87171>Lỗi gần nhất: " + lastError + "</color>";

    guard.finished = true;
    if (S().generation != generation) co_return;  // reset meanwhile: nothing of this run is kept
    S().progress = std::move(summary);
    S().cancel = false;
    S().running = false;
}

}  // namespace

const std::string& DizivUdedaruveDebugAccounts::BaseUrl() {
    return S().baseUrl;
}

void DizivUdedaruveDebugAccounts::SetBaseUrl(std::string baseUrl) {
    S().baseUrl = baseUrl.empty() ? std::string(kDefaultBaseUrl) : std::move(baseUrl);
}

void DizivUdedaruveDebugAccounts::Run(int32_t count, int32_t levelMin, int32_t levelMax, int32_t maxWins,
                                      int32_t tokensPerWin) {
    State& s = S();
    if (count < 1 || s.running) return;
    const std::string baseUrl = s.baseUrl;
    if (ComparableOrigin(baseUrl) == ComparableOrigin(NetSettings::ReleaseLeaderboardBaseUrl())) {
        s.progress =
            "Refused: " + baseUrl + " is the release leaderboard; test accounts go to a staging address only";
        platform::Debug::LogError("[DizivUdedaruve] Debug accounts: " + s.progress);
        return;
    }
    if (!platform::Engine::Current()) {
        s.progress = "Refused: no engine is running, so no request could be answered";
        platform::Debug::LogError("[DizivUdedaruve] Debug accounts: " + s.progress);
        return;
    }
    if (count > MaxAccountsPerRun) {
        platform::Debug::LogWarning("[DizivUdedaruve] Debug accounts: " + std::to_string(count) +
                                    " asked, cut to " + std::to_string(MaxAccountsPerRun) + " per run");
        count = MaxAccountsPerRun;
    }
    levelMin = std::clamp(levelMin, 0, kMaxLevel);
    levelMax = std::clamp(levelMax, 0, kMaxLevel);
    if (levelMin > levelMax) std::swap(levelMin, levelMax);
    maxWins = std::max(maxWins, 0);
    tokensPerWin = std::max(tokensPerWin, 0);
    s.running = true;
    s.cancel = false;
    DizivUdedaruveLbRunner::Run(
        RunRoutine(count, levelMin, levelMax, maxWins, tokensPerWin, baseUrl, s.generation));
}

void DizivUdedaruveDebugAccounts::Cancel() {
    if (S().running) S().cancel = true;
}

bool DizivUdedaruveDebugAccounts::IsRunning() {
    return S().running;
}

const std::string& DizivUdedaruveDebugAccounts::Progress() {
    return S().progress;
}

int32_t DizivUdedaruveDebugAccounts::GetSpreadLevel(int32_t index, int32_t count, int32_t levelMin,
                                                    int32_t levelMax) {
    if (count < 2) return levelMin;
    const float product =
        static_cast<float>(index) * static_cast<float>(static_cast<int64_t>(levelMax) - levelMin);
    const float step = std::nearbyint(product / static_cast<float>(static_cast<int64_t>(count) - 1));
    const double level = static_cast<double>(step) + levelMin;
    return static_cast<int32_t>(std::clamp(level, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

std::string DizivUdedaruveDebugAccounts::Describe(const DizivUdedaruveLbHttpResponse& response) {
    if (response.NetworkError) return "lỗi mạng";
    std::string message;
    // Read from the text in the service's own member order (the parsed answer keeps its members
    // sorted by name), so "details" reads as the service wrote it.
    std::optional<platform::OrderedJson> body;
    if (response.Json && response.RawText) body = platform::TryParseOrderedJson(*response.RawText);
    if (body && body->is_object()) {
        const auto error = body->find("error");
        if (error != body->end() && error->is_object()) {
            const auto text = error->find("message");
            if (text != error->end() && text->is_string()) message = text->get<std::string>();
            const auto details = error->find("details");
            if (details != error->end() && !details->is_null())
                message += " " + platform::CompactText(*details);
        }
    }
    std::string text = std::to_string(response.Status) + " " + response.Code.value_or("");
    if (!message.empty()) text += ": " + Trim(message);
    return WithoutKey(std::move(text));
}

void DizivUdedaruveDebugAccounts::ResetForTests() {
    State& s = S();
    s.baseUrl = kDefaultBaseUrl;
    s.running = false;
    s.cancel = false;
    s.progress.clear();
    ++s.generation;
}
