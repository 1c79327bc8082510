#include "HostLeaderboard.h"

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "HostMix.h"
#include "HostSupport.h"
#include "boot/GameEntry.h"
#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/DizivUdedaruveBots.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveSchedule.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/ui/NightmareOfflinePopup.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"
#include "framework/events/CommonHook.h"
#include "framework/net/NetSettings.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/json/Json.h"
#include "platform/net/InProcessHttp.h"
#include "platform/services/detail/ServiceSupport.h"
#include "platform/services/leaderboard/LeaderboardServer.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"
#include "ui_kit/frames/FrameManager.h"

namespace tanglory {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTag = "[HostLeaderboard] ";

// Chosen: an access token lives an hour, as a web service's short-lived bearer tokens commonly do;
// a month's sessions, hours apart, each start with a refresh.
constexpr int64_t kAccessTokenLifetimeMs = 60 * 60 * 1000;

// Chosen: a loaded service refuses about one request in twelve as busy and one in twenty as
// rate-limited, and asks a rate-limited client to wait 5 s; a busy evening's share of refusals
// that a client with retries rides out.
constexpr uint64_t kBusyOneIn = 12;
constexpr uint64_t kRateLimitedOneIn = 20;
constexpr const char* kRetryAfterSeconds = "5";

// The front of a loaded service: it refuses a seeded share of the requests before the service
// sees them, as a busy front end sheds load. Main thread only (in-process answers run there).
struct ServiceLoad {
    uint64_t draws = 0;
    int64_t requests = 0;
    int busy = 0;
    int rateLimited = 0;

    explicit ServiceLoad(uint64_t seed) : draws(Mix(seed ^ 0x10AD5EEDull)) {}

    // The refusal of the next request, or none when the service is to handle it.
    std::optional<platform::HttpResponse> Refusal() {
        const uint64_t draw = NextDraw(draws);
        ++requests;
        int32_t status = 0;
        const char* code = nullptr;
        const char* message = nullptr;
        if (draw % kBusyOneIn == 0) {
            status = 503;
            code = "SERVICE_UNAVAILABLE";
            message = "the service is busy, try again later";
            ++busy;
        } else if ((draw >> 24) % kRateLimitedOneIn == 0) {
            status = 429;
            code = "RATE_LIMITED";
            message = "too many requests, slow down";
            ++rateLimited;
        } else {
            return std::nullopt;
        }
        platform::OrderedJson error = platform::OrderedJson::object();
        error["code"] = code;
        error["message"] = message;
        platform::OrderedJson body = platform::OrderedJson::object();
        body["error"] = std::move(error);
        platform::HttpResponse response =
            platform::InProcessHttp::Answer(status, platform::CompactText(body), "application/json; charset=utf-8");
        if (status == 429) response.headers.emplace_back("Retry-After", kRetryAfterSeconds);
        // The front's own request ids: the service never numbered what it never saw.
        response.headers.emplace_back("x-request-id", fmt::format("lb-edge-{}", requests));
        return response;
    }
};

// The key's form: a 7-character prefix ending in two underscores, then 42 base64url characters
// (31 random bytes).
constexpr const char* kKeyPrefix = "tglbk__";
constexpr size_t kKeyRandomBytes = 31;

std::string NewApiKey() {
    return std::string(kKeyPrefix) + platform::Base64UrlEncode(platform::SecureRandomBytes(kKeyRandomBytes));
}

// The key client and service share: the data directory's key file, written owner-only when
// there is none. A file that is there but refused is left alone (the user's to mend); the run
// then has a key of its own. Nothing here names the key.
std::string ApiKeyOf(const fs::path& dataDir) {
    const fs::path path = dataDir / NetSettings::kLeaderboardApiKeyFileName;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) {
        std::string key = NewApiKey();
        std::string why;
        if (!platform::detail::WritePrivateFile(path, key + "\n", &why))
            platform::Debug::LogError(std::string(kTag) + "the leaderboard API key file " + path.string() +
                                      " cannot be written (" + why + "): this run keeps its key in memory only");
        NetSettings::SetLeaderboardApiKey(key);
        return key;
    }
    if (NetSettings::LoadLeaderboardApiKeyFile(path)) return NetSettings::LeaderboardApiKey();
    // Refused, and logged by the loader naming the file.
    platform::Debug::LogWarning(std::string(kTag) + "the leaderboard API key file " + path.string() +
                                " is left as it is: this run uses a key of its own");
    std::string key = NewApiKey();
    NetSettings::SetLeaderboardApiKey(key);
    return key;
}

// The event window in Unix ms (both 0 when the lifecycle gives none: the service never runs it).
struct ServedEvent {
    std::string eventId;
    int64_t startMs = 0;
    int64_t endMs = 0;
    bool operator==(const ServedEvent&) const = default;
};

ServedEvent CurrentEvent(const std::string& lifecycle) {
    ServedEvent event;
    event.eventId = DizivUdedaruveService::CurrentLbEventId();
    platform::DateTime start, end;
    if (DizivUdedaruveSchedule::TryGetWindowUtc(lifecycle, start, end)) {
        event.startMs = start.ToUnixTimeMilliseconds();
        event.endMs = end.ToUnixTimeMilliseconds();
    }
    return event;
}

}  // namespace

struct LeaderboardHost::Impl {
    fs::path dataDir;
    bool offline = false;
    std::string previousKey;
    std::string apiKey;
    std::optional<std::string> origin;
    bool offlineRegistered = false;
    // The lifecycle text and the event last served (or tried); none before the first Poll.
    std::optional<std::string> lifecycle;
    // The remote source the lifecycle text was read from, when its key has a row: while it
    // stays, the text does.
    std::optional<CV_Data::ReadSource> lifecycleSource;
    std::optional<ServedEvent> served;
    std::shared_ptr<platform::LeaderboardServer> server;
    std::optional<uint64_t> tokenSeed;
    // A loaded service's front (a load seed given), and whether its handler answers the origin.
    std::shared_ptr<ServiceLoad> load;
    bool loadRegistered = false;
    int64_t serviceOffsetMs = 0;
    // The requests the game sent while the phone had no network (none reached the service).
    std::shared_ptr<int> unreached = std::make_shared<int>(0);

    // A phone without network reaches no server: every request fails as an unresolvable host
    // does, before any answer.
    void Unreachable() {
        offline = true;
        server.reset();
        loadRegistered = false;  // the handler below takes the origin over
        const std::string base = NetSettings::LeaderboardBaseUrl();
        const std::string host = platform::InProcessHttp::HostOf(base).value_or(*origin);
        offlineRegistered = platform::InProcessHttp::Register(
            *origin, [host, count = unreached](const platform::HttpRequest&) {
                ++*count;
                platform::HttpResponse response;
                response.result = platform::HttpResult::ConnectionError;
                response.error = "Could not resolve host: " + host;
                return platform::Task<platform::HttpResponse>::FromResult(std::move(response));
            });
    }

    void Serve(const ServedEvent& event) {
        served = event;
        // The state is in the directory: the next service reads what this one wrote.
        server.reset();
        if (loadRegistered) {
            platform::InProcessHttp::Unregister(*origin);
            loadRegistered = false;
        }
        platform::LeaderboardServerConfig config;
        config.apiKey = apiKey;
        config.eventId = event.eventId;
        config.eventStartMs = event.startMs;
        config.eventEndMs = event.endMs;
        config.groupSize = DizivUdedaruveBots::GroupSize;
        // The service keeps true time whatever the phone's clock says: a phone set back a day sends
        // an access token its own clock still trusts and hears ACCESS_TOKEN_EXPIRED.
        config.clock = [offset = serviceOffsetMs] {
            return platform::DeviceClock::UtcNow().ToUnixTimeMilliseconds() + offset;
        };
        config.accessTtlMs = kAccessTokenLifetimeMs;
        config.dataDirectory = dataDir;
        // A run replayed from a fixed seed hands out the same tokens, so its state repeats.
        config.tokenSeed = tokenSeed;
        try {
            server = std::make_shared<platform::LeaderboardServer>(std::move(config));
        } catch (const std::exception& e) {
            platform::Debug::LogError(std::string(kTag) + "the leaderboard service cannot start: " + e.what());
            return;
        }
        if (!(load ? StartLoaded() : server->StartInProcess(*origin))) {
            platform::Debug::LogError(std::string(kTag) + "the leaderboard service cannot answer " + *origin);
            server.reset();
            return;
        }
        platform::Debug::Log(fmt::format("{}leaderboard service at {} for event {}, window {}..{} (Unix ms)", kTag,
                                         *origin, event.eventId, event.startMs, event.endMs));
    }

    // The loaded service answers the origin: its front first, then the service.
    bool StartLoaded() {
        loadRegistered = platform::InProcessHttp::Register(
            *origin, [front = load, weak = std::weak_ptr<platform::LeaderboardServer>(server)](
                         const platform::HttpRequest& request) {
                if (auto refusal = front->Refusal())
                    return platform::Task<platform::HttpResponse>::FromResult(std::move(*refusal));
                if (auto live = weak.lock()) return live->AnswerAsync(request);
                return platform::Task<platform::HttpResponse>::FromException(
                    std::make_exception_ptr(std::runtime_error("the leaderboard service is gone")));
            });
        return loadRegistered;
    }
};

LeaderboardHost::LeaderboardHost(fs::path dataDir, bool offline, std::optional<uint64_t> tokenSeed,
                                 int64_t serviceOffsetMs, std::optional<uint64_t> loadSeed)
    : impl_(std::make_unique<Impl>()) {
    Impl& impl = *impl_;
    if (loadSeed) impl.load = std::make_shared<ServiceLoad>(*loadSeed);
    impl.tokenSeed = tokenSeed;
    impl.serviceOffsetMs = serviceOffsetMs;
    impl.dataDir = std::move(dataDir);
    impl.offline = offline;
    impl.previousKey = NetSettings::LeaderboardApiKey();
    try {
        impl.apiKey = ApiKeyOf(impl.dataDir);
    } catch (const std::exception& e) {
        // No secure random bytes: no key can be made, and the service is not started.
        platform::Debug::LogError(std::string(kTag) + "no leaderboard API key: " + e.what());
    }
    const std::string& base = NetSettings::LeaderboardBaseUrl();
    impl.origin = platform::InProcessHttp::OriginOf(base);
    if (!impl.origin) {
        platform::Debug::LogError(std::string(kTag) + "the leaderboard base URL " + base +
                                  " is no http(s) URL: nothing answers it");
        return;
    }
    if (offline) {
        impl.Unreachable();
        return;
    }
    // From the first frame on, on the built-in lifecycle: the remote configuration is read once the
    // game has made it (reading it earlier would make it out of the boot's order).
    if (!impl.apiKey.empty()) impl.Serve(CurrentEvent(DizivUdedaruveService::DefaultLifecycle));
}

LeaderboardHost::~LeaderboardHost() {
    Impl& impl = *impl_;
    impl.server.reset();
    if (impl.offlineRegistered || impl.loadRegistered) platform::InProcessHttp::Unregister(*impl.origin);
    NetSettings::SetLeaderboardApiKey(impl.previousKey);
}

void LeaderboardHost::LoseNetwork() {
    Impl& impl = *impl_;
    if (impl.offline || !impl.origin) return;
    impl.Unreachable();
}

int LeaderboardHost::Unreached() const {
    return *impl_->unreached;
}

int LeaderboardHost::RefusedBusy() const {
    return impl_->load ? impl_->load->busy : 0;
}

int LeaderboardHost::RefusedRateLimited() const {
    return impl_->load ? impl_->load->rateLimited : 0;
}

void LeaderboardHost::Poll() {
    Impl& impl = *impl_;
    if (impl.offline || !impl.origin || impl.apiKey.empty()) return;
    if (!FirebaseManager::Exists() || !FirebaseManager::IsRemoteConfigReady()) return;
    // The lifecycle is read again only when the remote rows or the store changed (a key without a
    // row is read, and its warning logged, every time), and parsed again only when its text
    // changed; the event id is one stored read.
    const CV_Data::ReadSource source = CV_Data::CurrentSource();
    if (impl.served && impl.lifecycleSource == source &&
        impl.served->eventId == DizivUdedaruveService::CurrentLbEventId())
        return;
    std::string lifecycle = DizivUdedaruveService::GetLifecycleJson();
    FirebaseManager* manager = FirebaseManager::Instance();
    const bool hasRow = manager && manager->GetRemoteConfigData(DizivUdedaruveService::LifecycleRemoteKey);
    impl.lifecycleSource = hasRow ? std::optional<CV_Data::ReadSource>(source) : std::nullopt;
    if (impl.served && impl.lifecycle == lifecycle &&
        impl.served->eventId == DizivUdedaruveService::CurrentLbEventId())
        return;
    const ServedEvent event = CurrentEvent(lifecycle);
    impl.lifecycle = std::move(lifecycle);
    if (impl.served && *impl.served == event) return;
    impl.Serve(event);
}

// ---- the Nightmare lines

namespace {

// What the service answered for the last accepted completion. Shared with the callbacks in
// flight, which may outlive the lines.
struct Completion {
    std::string levelId;
    int32_t awarded = 0;
    int32_t rank = 0;
};

// The client in use, with the completions it answers remembered for the accepted line: every
// call goes on to the client it wraps, unchanged.
class WatchedLbApi final : public IDizivUdedaruveLbApi {
  public:
    explicit WatchedLbApi(IDizivUdedaruveLbApi& inner) : inner_(inner) {}

    const std::optional<Completion>& Last() const { return *last_; }

    void GetState(Callback onDone) override { inner_.GetState(std::move(onDone)); }
    void Join(const DizivUdedaruveLbPlayer& player, int32_t level, Callback onDone) override {
        inner_.Join(player, level, std::move(onDone));
    }
    void GetBoard(Callback onDone) override { inner_.GetBoard(std::move(onDone)); }
    void StartAttempt(const std::string& levelId, const std::string& key, Callback onDone) override {
        inner_.StartAttempt(levelId, key, std::move(onDone));
    }
    void CompleteAttempt(int32_t seq, bool win, const std::string& levelId, int32_t tokens, int64_t durationMs,
                         Callback onDone) override {
        inner_.CompleteAttempt(seq, win, levelId, tokens, durationMs,
                               [last = last_, levelId, onDone = std::move(onDone)](const DizivUdedaruveLbResult& r) {
                                   if (r.IsOk()) *last = Completion{levelId, r.TokensAwarded, r.Rank};
                                   if (onDone) onDone(r);
                               });
    }
    void GetResult(Callback onDone) override { inner_.GetResult(std::move(onDone)); }
    void UpdateProfile(const DizivUdedaruveLbPlayer& player, Callback onDone) override {
        inner_.UpdateProfile(player, std::move(onDone));
    }

  private:
    IDizivUdedaruveLbApi& inner_;
    std::shared_ptr<std::optional<Completion>> last_ = std::make_shared<std::optional<Completion>>();
};

// The confirmation is asked with trusted time: an online join waits this long for it.
constexpr double kTrustedTimeWaitSeconds = 10.0;

bool TrustedTimeKnown() {
    if (!TrustTimeProvider::Exists()) return false;
    const TrustTimeProvider* provider = TrustTimeProvider::Instance();
    return provider && provider->IsTrusted();
}

std::string GroupOf(const std::shared_ptr<DizivUdedaruvePayload>& payload) {
    return payload && !payload->groupId.empty() ? payload->groupId : std::string("none");
}

void ReportConfirmation(bool confirmed) {
    if (confirmed)
        Print("nightmare: joined, group " + GroupOf(DizivUdedaruveService::FindPayload()));
    else
        Print("nightmare: joined on the device, the service did not confirm it");
}

// Why CanJoin refuses at the level (the player is not joined).
std::string WhyNoJoin(int32_t level) {
    if (!DizivUdedaruveService::IsEnabled()) return "the event is switched off";
    if (!DizivUdedaruveService::IsActive()) return "the event is not running by its clock";
    if (!DizivUdedaruveService::IsUnlocked(level)) return fmt::format("level {} does not unlock it", level);
    return "the event refused the join";
}

void Join() {
    const GameData* record = GameData::Instance();
    const int32_t level = record ? record->Level() : 0;
    const bool online = DizivUdedaruveGameplay::IsOnlineNow();
    if (const auto payload = DizivUdedaruveService::FindPayload(); payload && payload->joined) {
        if (payload->joinConfirmed) {
            Print("nightmare: already joined, group " + GroupOf(payload));
        } else if (!DizivUdedaruveService::TryConfirmProvisionalJoin(ReportConfirmation)) {
            Print("nightmare: already joined on the device, not confirmed" + std::string(online ? "" : " (offline)"));
        }
        return;
    }
    if (!DizivUdedaruveService::StartFromHomeFlow(level, online, ReportConfirmation)) {
        Print(std::string("tanglory: --join: ") + DizivUdedaruveService::EventId + ": " + WhyNoJoin(level));
        return;
    }
    if (!online) Print("nightmare: joined on the device, not confirmed (offline)");
}

}  // namespace

struct NightmareLines::Impl {
    bool joinPending = false;
    std::optional<double> joinWaitSince;
    WatchedLbApi api{DizivUdedaruveLbApi::Current()};
    DizivUdedaruveRunStatus status = DizivUdedaruveAttempt::CurrentRunStatus();
    // The level id of the run in play (the last nightmare level loaded).
    std::string runLevel = DizivUdedaruveGameplay::GetLevelId(0);

    void LevelStarted() {
        if (!TempData::IsNightmareLevel) return;
        int32_t index = 0;
        // Without a run in progress the level manager returns home instead of loading one.
        if (!DizivUdedaruveService::TryGetInProgressNightmare(index)) return;
        runLevel = DizivUdedaruveGameplay::GetLevelId(index);
        Print(fmt::format("nightmare: level {} (run {})", runLevel, index));
    }

    void StatusChanged() {
        const DizivUdedaruveRunStatus now = DizivUdedaruveAttempt::CurrentRunStatus();
        if (now == status) return;
        const DizivUdedaruveRunStatus before = status;
        status = now;
        if (now == DizivUdedaruveRunStatus::Accepted) {
            const std::optional<Completion>& last = api.Last();
            Print(fmt::format("nightmare: attempt {} accepted, +{}, rank {} of {}", last ? last->levelId : runLevel,
                              last ? last->awarded : 0, last ? last->rank : 0, DizivUdedaruveBots::GroupSize));
        } else if (now == DizivUdedaruveRunStatus::Dropped) {
            Print(fmt::format("nightmare: attempt {} dropped{}", runLevel,
                              before == DizivUdedaruveRunStatus::OfflineWin ? " (offline)" : ""));
        }
    }

    platform::Delegate<> levelStarted{this, &Impl::LevelStarted};
    platform::Delegate<> statusChanged{this, &Impl::StatusChanged};
};

NightmareLines::NightmareLines(bool join) : impl_(std::make_unique<Impl>()) {
    impl_->joinPending = join;
    DizivUdedaruveLbApi::SetCurrent(&impl_->api);
    CommonHook::RegisterOnStartLevel(impl_->levelStarted);
    DizivUdedaruveAttempt::Changed.Add(impl_->statusChanged);
}

NightmareLines::~NightmareLines() {
    DizivUdedaruveAttempt::Changed.Remove(impl_->statusChanged);
    CommonHook::UnregisterOnStartLevel(impl_->levelStarted);
    DizivUdedaruveLbApi::SetCurrent(nullptr);
}

void NightmareLines::Poll() {
    Impl& impl = *impl_;
    // A status set without the queue's notification is seen here.
    impl.StatusChanged();
    if (!impl.joinPending) return;
    // As --level: once the boot has loaded the save.
    GameEntry* entry = BootEntry();
    if (!entry || !entry->IsStartRoutineDone() || !GameData::Instance() || !platform::Engine::CurrentStore()) return;
    if (DizivUdedaruveGameplay::IsOnlineNow() && !TrustedTimeKnown()) {
        const double now = platform::Time::unscaledTimeAsDouble();
        if (!impl.joinWaitSince) impl.joinWaitSince = now;
        if (now - *impl.joinWaitSince < kTrustedTimeWaitSeconds) return;
    }
    impl.joinPending = false;
    Join();
}

bool TakeNightmareOfflineOk() {
    FrameManager* frames = FrameManager::Instance();
    NightmareOfflinePopup* popup = frames ? frames->CheckShowingFrame<NightmareOfflinePopup>() : nullptr;
    if (!popup) return false;
    platform::Button* ok = popup->btnOk.Get();
    // Its show animation first: the tap lands once the button shows. Once taken (the action goes
    // with the tap), the popup is on its way out.
    if (!ok || !ok->gameObject().activeInHierarchy() || !popup->onOk) return true;
    Print("nightmare: offline popup: OK");
    ok->Press();
    return true;
}

}  // namespace tanglory
