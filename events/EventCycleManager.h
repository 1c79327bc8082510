#pragma once
// The hub of the live-ops events: it registers every configured event, decides which clock each
// event runs on, joins the player and answers the snapshot of an event's current window. One
// live component, kept across scene loads; a second one destroys its own object.
//
// The remote lifecycle tables and their look-ups are inherited from EventCycleRemoteLifecycles,
// so callers write EventCycleManager::FindCycleRemote and the like.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "events/EventCycleConfigSO.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "events/EventDeadlineScheduler.h"
#include "events/UserEventCycleSnapshot.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/TimeSpan.h"

class CycleSchedule;
struct TokenPayload;

// The ids whose just-started flag also survives a restart (kept in GameData.cachedJustStartFlag).
struct CachedJustStartFlagDefine {
    static const std::set<std::string>& JustStartFlagCachedAllowList();
};

// What the manager needs of the trusted-time provider: whether one is present, whether it has
// trusted time, and its current value. The production source reads the scene's TrustTimeProvider;
// tests install their own.
class EventTrustTimeSource {
  public:
    virtual ~EventTrustTimeSource() = default;
    virtual bool IsPresent() = 0;
    virtual bool IsTrusted() = 0;
    // Only asked when present: the provider's time (its fallback time while not yet trusted).
    virtual platform::DateTimeOffset Now() = 0;
};

class EventCycleManager : public platform::Behaviour, public EventCycleRemoteLifecycles {
  public:
    // The live manager, or none before it was created.
    static EventCycleManager* Instance() { return instance_.Get(); }
    static bool HasInstance() { return static_cast<bool>(instance_); }

    // The event configurations; set before the component wakes (the boot loads
    // "Configs/EventCycleDatabaseSO").
    platform::Ref<EventCycleDatabaseSO> database;

    // The event's current time: trusted time when its configuration asks for it and a provider
    // exists, else device UTC for schedules that compute in UTC, else device-local time.
    static platform::DateTime GetNowForEvent(const std::string& eventId);

    // True when the id has a configuration; the first call records the player as joined.
    virtual bool EnsureJoined(const std::string& eventId);
    // The configured or stored window of any configured event, joined or not.
    virtual bool GetSnapshot(const std::string& eventId, UserEventCycleSnapshot& snapshot);
    // As GetSnapshot, but only for events the player has joined (no index entry is added).
    virtual bool TryGetJoinedSnapshot(const std::string& eventId, UserEventCycleSnapshot& snapshot);
    // The next cycle start after now (or the current start when it lies ahead).
    bool TryGetUpcomingCycleStart(const std::string& eventId, platform::DateTime& upcoming);
    // The window the configuration gives for the time, ignoring stored windows.
    bool TryGetConfiguredCycleWindowAt(const std::string& eventId, platform::DateTime time,
                                       platform::DateTime& start, platform::DateTime& end,
                                       int32_t& scheduleVersion);

    // The configuration registered under the id, or none.
    std::shared_ptr<EventCycleConfigSO> FindConfig(const std::string& eventId) const;
    // The registered ids, sorted.
    std::vector<std::string> ConfiguredEventIds() const;

    // Just-started flags: raised when a cycle starts, read and consumed by the home flow.
    void RiserJustStartedFlag(const std::string& eventId);
    bool HasJustStartedFlag(const std::string& eventId) const;
    bool ConsumeJustStartedFlag(const std::string& eventId);
    void MarkCycleJustStartedFromRollback(const std::string& eventId);

    // The trusted-time source; none restores the production source. The caller keeps it alive.
    static void SetTrustTimeSource(EventTrustTimeSource* source);

    void Awake() override;
    void OnDestroy() override;

  private:
    struct Window {
        platform::DateTime start;
        platform::DateTime end;
    };

    static platform::DateTime GetNow(const std::string& eventId);
    const EventCycleConfigSO* FindUsableConfig(const std::string& eventId) const;
    bool TryGetSnapshot(const std::string& eventId, const EventCycleConfigSO& config,
                        UserEventCycleSnapshot& snapshot);
    static void NormalizeCycleWindow(const CycleSchedule& schedule, platform::DateTime& start,
                                     platform::DateTime& end);
    bool ResolveTokenCollectionPreStartAccess(const std::string& eventId, const EventCycleConfigSO& config,
                                              platform::DateTime now, platform::DateTime& start,
                                              platform::DateTime& end, bool stored) const;

    void RegisterConfigurations();
    void OnRemoteConfigFetched(bool success);

    std::map<std::string, std::shared_ptr<EventCycleConfigSO>> configById_;
    std::set<std::string> justStartedFlags_;
    // The deadline scheduler (EventDeadlineScheduler on the same object) is _scheduler, below.
    bool subscribed_ = false;

    static inline platform::Ref<EventCycleManager> instance_;

    // ---- home-entry processing, deadlines and server time (EventCycleManagerHome.cpp,
    // EventCycleManagerDeadlines.cpp) ----
  public:
    // Moves a joined event's window forward on a home entry (see EventCycleManagerHome.cpp);
    // initPayload makes the feature's payload of a new cycle. skipLegacyCycleProcessing: only
    // the rollback layer's part runs.
    void ProcessCycleOnHomeEnter(const std::string& eventId, std::function<void()> initPayload = {},
                                 bool skipLegacyCycleProcessing = false);
    // Re-arms every running joined event's deadline; sends EventDeadlinesRebuiltEvent.
    void RebuildAllDeadlines();
    // Asks the timestamp service once (nothing after a success, nor while a request runs).
    void SyncServerTime();
    bool IsFetchingServerTime() const { return _serverTimeRoutine.IsRunning(); }
    // The deadline scheduler on this object (made with the manager); none before it is enabled.
    EventDeadlineScheduler* Scheduler() const { return _scheduler.Get(); }

    static constexpr const char* kServerTimePath = "/services/v1/timestamp";
    static constexpr int kServerTimeTimeoutSeconds = 10;
    // Answers before this instant (2026-01-01 00:00:00 UTC, before this build) are refused.
    static constexpr int64_t kBuildDateUnixSeconds = 1767225600;
    // The timestamp service's reply: Unix seconds.
    struct TimestampData {
        int64_t timestamp = 0;
    };
    // The service's time (zero until received) and the engine's real time when it came. Shown
    // and logged only: no event clock and no trusted decision reads them.
    static inline platform::DateTime utcDateTimeServer;
    static inline float lastEngineTimeServerSync = 0;
    // The service's address (scheme and host); empty: NetSettings::GameOpsBaseUrl(). Only https
    // is asked, or plain http to this machine.
    static void SetServerTimeBaseUrl(std::string baseUrl);
    static std::string ServerTimeUrl();
    // Forgets the received time and the address (tests; the values are process-wide).
    static void ResetServerTime();
    // Reads a reply body; false with the reason for text that does not read or a time out of
    // bounds (not positive, before the build date, past the last date-time).
    static bool TryReadServerTimestamp(const std::string& body, platform::DateTime& utc, std::string& error);

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool TryInitializeTokenCollectionFirstJoinGapWindow(const std::string& eventId, const EventCycleConfigSO& cfg,
                                                        platform::DateTime now,
                                                        const std::function<void()>& initPayload);
    static bool ShouldInitializeTokenCollectionFirstJoinGrace(platform::DateTime now, platform::DateTime end,
                                                              const TokenPayload* payload);
    bool EnsureWindowInitialized(const std::string& eventId, const EventCycleConfigSO& cfg, platform::DateTime now);
    bool TryRestartTokenCollectionCycleAfterGrace(const std::string& eventId, platform::DateTime now,
                                                  platform::DateTime start, platform::DateTime end,
                                                  const std::function<void()>& initPayload);
    void ClearTokenCollectionPreStartAccessIfStarted(const std::string& eventId, platform::DateTime now,
                                                     platform::DateTime start);
    bool TryProcessRevertTimeNewCycle(const std::string& eventId, const EventCycleConfigSO& cfg,
                                      platform::DateTime now, platform::DateTime storedStart,
                                      platform::DateTime storedEnd, const std::function<void()>& initPayload);
    static bool ShouldBypassRevertTimeBranchForTokenCollectionGrace(const std::string& eventId,
                                                                   platform::DateTime now,
                                                                   platform::DateTime storedStart);
    static bool AdvanceWindow(platform::DateTime& start, platform::DateTime& end, const EventCycleConfigSO& cfg,
                              platform::DateTime now);
    void HandleCycleStarted(const std::string& eventId);
    // A new cycle's common end: the feature's initialiser, the just-started flag, the window update.
    void AnnounceNewCycle(const std::string& eventId, const std::function<void()>& initPayload);

    void SyncDeadline(const std::string& eventId);
    void OnSchedulerExpired(std::string eventId);
    void OnFocusChanged(bool hasFocus);
    static bool IsSyncServerTime();
    platform::Routine GetServerTime();

    platform::Ref<EventDeadlineScheduler> _scheduler;
    bool _deadlineSubscribed = false;
    platform::RoutineHandle _serverTimeRoutine;
};
