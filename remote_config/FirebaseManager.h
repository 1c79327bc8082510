#pragma once
// The analytics-and-remote-values backend manager. This is its remote-values side: the default
// table, the fetch -> activate -> copy cycle and the "fetched" notifications start-up and the
// feature managers wait on. The backend bridge (readiness, events, user properties) comes with
// the analytics layer, which also starts the first fetch cycle.
//
// Cycle: fetch with a cache age of zero, check the fetch information, activate, then copy every
// table key into the device store (STRING as text, BOOLEAN as 1/0, NUMBER truncated toward zero
// to a 32-bit integer), each row in its own guard. At the end, success or failure:
// IsRemoteConfigReady is set, OnRemoteConfigFetchedForCampaign is raised, the ads configuration
// is refreshed, (after a copy) the ad-revenue trackers are told, and OnRemoteConfigFetched is
// raised last. After a failure the device copies of earlier runs stay in force.
#include <functional>
#include <string_view>

#include "framework/bases/CV_Singleton.h"
#include "platform/bus/Event.h"
#include "platform/engine/Task.h"
#include "remote_config/CV_RemoteConfig.h"

class FirebaseManager : public CV_Singleton<FirebaseManager> {
  public:
    // False at start; true from the first completed cycle on, whether it succeeded or not.
    static bool IsRemoteConfigReady() { return isRemoteConfigReady_; }
    // Raised first at each completion (campaign segmentation only); true when values were copied.
    static inline platform::Event<bool> OnRemoteConfigFetchedForCampaign;
    // Raised last at each completion; true when values were copied, false after a failure.
    static inline platform::Event<bool> OnRemoteConfigFetched;
    // Raised once when the analytics backend reports ready. The backend bridge that raises it
    // comes with the analytics layer; until then nothing does, and code waiting for it waits.
    static inline platform::Event<> onFirebaseInitSuccess;

    // The ad-revenue trackers' hand-over, installed by them: called before a copy to take their
    // "before" configurations; the function it answers is called after the copy to apply the
    // change. Empty: nothing is handed over.
    static inline std::function<std::function<void()>()> CaptureAdRevenueTracking;

    // The table is loaded when the manager is created, so reads work from the first frame. The
    // manager is kept across scene loads: every remote-value read goes through it, and a
    // destroyed one would leave the rest of the run without remote values.
    void Awake() override;

    // The row whose VariableName equals the key (exact comparison), or nullptr.
    const RemoteConfigData* GetRemoteConfigData(std::string_view key) const;
    const CV_RemoteConfig* Table() const { return remoteConfigData_.Get(); }

    // Starts one more fetch cycle.
    void FetchRemoteData();
    // The cycle as a task, for callers that wait on it.
    static platform::Task<> RunFetchCycle();

  private:
    static void ForgetRun();
    void LoadTable();
    static void CompleteAfterCopy(const std::function<void()>& applyTracking);
    static void CompleteAfterFailure();
    static void RefreshAdsConfig();
    static bool CopyValues(std::function<void()>& applyTracking);

    platform::Ref<CV_RemoteConfig> remoteConfigData_;
    static inline bool isRemoteConfigReady_ = false;
};
