#pragma once
// The analytics-and-remote-values backend manager.
//
// Backend bridge: on the manager's first frame the analytics backend checks its dependencies.
// Unavailable: a warning, and the bridge stays unready for the run (events queue up to the cap
// and are then dropped and counted, user properties stay pending, no fetch, no session events,
// onFirebaseInitSuccess is never raised). Available: IsReady turns true, the ad-revenue trackers
// record the session start (SDKManager::OnBackendReadyForTrackers), the session time-out is set
// to 30 minutes, the first fetch cycle starts, the messaging handlers are attached, the six
// session timers start, everything held is flushed, and onFirebaseInitSuccess is raised once.
// IsReady turns true before the flush, so what initialisation sends goes ahead of the queue.
//
// Remote values: the default table, the fetch -> activate -> copy cycle and the "fetched"
// notifications start-up and the feature managers wait on.
//
// Cycle: fetch with a cache age of zero, check the fetch information, activate, then copy every
// table key into the device store (STRING as text, BOOLEAN as 1/0, NUMBER truncated toward zero
// to a 32-bit integer), each row in its own guard. At the end, success or failure:
// IsRemoteConfigReady is set, OnRemoteConfigFetchedForCampaign is raised, the ads configuration
// is refreshed, (after a copy) the ad-revenue trackers are told, and OnRemoteConfigFetched is
// raised last. After a failure the device copies of earlier runs stay in force.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/bases/CV_Singleton.h"
#include "platform/bus/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"
#include "platform/services/analytics/AnalyticsService.h"
#include "platform/services/messaging/MessagingService.h"
#include "remote_config/CV_RemoteConfig.h"

class FirebaseManager : public CV_Singleton<FirebaseManager> {
  public:
    // False at start; true from the first completed cycle on, whether it succeeded or not.
    static bool IsRemoteConfigReady() { return isRemoteConfigReady_; }
    // Raised first at each completion (campaign segmentation only); true when values were copied.
    static inline platform::Event<bool> OnRemoteConfigFetchedForCampaign;
    // Raised last at each completion; true when values were copied, false after a failure.
    static inline platform::Event<bool> OnRemoteConfigFetched;
    // Raised once per run, after the flush of what was held at readiness. Never raised again:
    // code that may subscribe late checks IsReady first.
    static inline platform::Event<> onFirebaseInitSuccess;
    // Whether the backend may be called. False until its dependency check passed; never reset
    // within a run.
    static bool IsReady() { return isReady_; }

    // An event held until readiness; Parameters absent for an event sent without any.
    struct PendingFirebaseEvent {
        std::string Log;
        std::optional<std::vector<platform::AnalyticsParameter>> Parameters;
    };
    static constexpr int32_t PendingEventCap = 200;

    // Sends the event, or holds it while not ready (a copy of the parameters, up to the cap; the
    // surplus is counted and reported at the flush). A refused send is a warning, never retried.
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const std::vector<platform::AnalyticsParameter>& parameters);
    // Ignored when the name or the value is empty. Held while not ready (a later value for the
    // same name replaces the earlier one); otherwise sent.
    static void SetUserProperty(std::string_view name, std::string_view value);

    // Raised with the value of every "user_lapse" actually sent; the boot hands it to the
    // welcome-back diagnostics trail.
    static inline platform::Event<const std::string&> OnUserLapsePropertySent;
    // Set by the analytics layer: refreshes its "user_lapse" user property at readiness. Empty
    // (no analytics layer yet): nothing is refreshed. Never creates the layer.
    static inline std::function<void()> RefreshUserLapseProperty;

    // Attaches the cloud-messaging handlers once; later calls do nothing.
    void SubscribeMessaging();
    // Waits (at most 5 s) for the notification permission, then subscribes if it was granted;
    // a second start while one waits ends at once. Nothing in the game starts it.
    platform::Routine SubscribeWhenGranted();

    // Held state, for tests and diagnostics.
    const std::vector<PendingFirebaseEvent>& PendingEvents() const { return _listTempEventFirebase; }
    int32_t DroppedPendingEventCount() const { return _droppedPendingEventCount; }
    const std::vector<std::pair<std::string, std::string>>& PendingUserProperties() const {
        return _pendingUserProperties;
    }

    // The ad-revenue trackers' hand-over, installed by them: called before a copy to take their
    // "before" configurations; the function it answers is called after the copy to apply the
    // change. Empty: nothing is handed over.
    static inline std::function<std::function<void()>()> CaptureAdRevenueTracking;

    // The table is loaded when the manager is created, so reads work from the first frame. The
    // manager is kept across scene loads: every remote-value read goes through it, and a
    // destroyed one would leave the rest of the run without remote values.
    void Awake() override;
    // The first frame: the backend's dependency check.
    void Start() override;

    // The row whose VariableName equals the key (exact comparison), or nullptr.
    const RemoteConfigData* GetRemoteConfigData(std::string_view key) const;
    const CV_RemoteConfig* Table() const { return remoteConfigData_.Get(); }

    // Starts one more fetch cycle.
    void FetchRemoteData();
    // The cycle as a task, for callers that wait on it.
    static platform::Task<> RunFetchCycle();

  private:
    static platform::Task<> CheckDependencies();
    static FirebaseManager* HolderForPending();
    void OnDependenciesAvailable();
    void Initialise();
    void Flush();
    void StartSessionTimers();
    platform::Routine SessionTimer(float minutes, std::string label);
    static void SendEvent(std::string_view name, const std::vector<platform::AnalyticsParameter>& parameters);
    static void SendUserProperty(std::string_view name, std::string_view value);
    // Static: they only log, so a service that outlives the manager calls nothing dangling.
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const platform::RemoteMessage& message);

    static void ForgetRun();
    void LoadTable();
    static void CompleteAfterCopy(const std::function<void()>& applyTracking);
    static void CompleteAfterFailure();
    static void RefreshAdsConfig();
    static bool CopyValues(std::function<void()>& applyTracking);

    platform::Ref<CV_RemoteConfig> remoteConfigData_;
    static inline bool isRemoteConfigReady_ = false;
    static inline bool isReady_ = false;
    static inline bool checkStarted_ = false;

    std::vector<PendingFirebaseEvent> _listTempEventFirebase;
    int32_t _droppedPendingEventCount = 0;
    // Insertion order is the flush order; a repeated name keeps its place and takes the value.
    std::vector<std::pair<std::string, std::string>> _pendingUserProperties;
    bool _messagingSubscribed = false;
    bool _waitingForPermission = false;
};
