#pragma once
// The one driver of the audio-ad network: starts it (once, optionally after a delay of game
// time), creates the configured units, answers readiness, shows ads with optional reward
// callbacks and turns the network's notices into the manager's events. The network is reached
// through `OdeeoNetworkPort`, so the embedded network of the platform and test fakes plug in
// alike; the adapter forwards the network's notices to the Handle* operations, on the main thread.
//
// Lacks (the audio ads are not finished): nothing creates an adapter from the platform's audio-ad
// network to `OdeeoNetworkPort` or calls Update each frame, the game hooks (level, lose, scene,
// remote fetch, segment) are not subscribed, and the unit layout, icon pinning, activity
// blacklist, regulation flags and most of the diagnostics dump are missing. So no audio ad plays
// in the game yet; tests drive the manager through a fake port.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/audio/OdeeoBridge.h"
#include "ads/audio/OdeeoGate.h"
#include "ads/audio/OdeeoTypes.h"
#include "platform/bus/Event.h"

// What the manager needs of the audio-ad network.
class OdeeoNetworkPort {
  public:
    virtual ~OdeeoNetworkPort() = default;
    // 0 none, 1 info, 2 debug.
    virtual void SetLogLevel(int32_t level) = 0;
    // The answer comes back through HandleStartSucceeded / HandleStartFailed.
    virtual void Start(const std::string& appKey) = 0;
    virtual void CreateUnit(OdeeoAdKind kind, const std::string& placementId) = 0;
    virtual bool PlacementExists(const std::string& placementId) const = 0;
    virtual bool IsAdAvailable(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
    // The network closes the ad with the reason "AdRemovedByDev".
    virtual void Remove(const std::string& placementId) = 0;
    virtual void Load(const std::string& placementId) = 0;
    virtual void TrackRewardedOffer(const std::string& placementId) = 0;
    virtual bool AnyAudioAdPlaying() const = 0;
    // Percent; -1 when it cannot be read.
    virtual int32_t DeviceVolume() const = 0;
    virtual void Suspend(const std::string& placementId) = 0;
    virtual void Resume(const std::string& placementId) = 0;
    // The network's own application-pause entry.
    virtual void ApplicationPause(bool paused) = 0;
    // Icon anchor codes 0-8 with pixel offsets.
    virtual void SetIconPosition(const std::string& placementId, int32_t spot, int32_t offsetX, int32_t offsetY) = 0;
};

// The manager's share of the audio-ad settings.
struct OdeeoManagerOptions {
    // From build configuration; never logged in full.
    std::string appKey;
    float initDelaySeconds = 0.0f;
    // 0 none, 1 info, 2 debug.
    int32_t sdkLogLevel = 1;
    bool skipResumeAdsOnClick = true;
    // A gate that finds audio ads permitted starts the network when it is not started.
    bool autoInitializeWhenGateOpens = true;
    OdeeoReportSwitches reporting;
    // Placements created at start, in order.
    std::vector<std::pair<OdeeoAdKind, std::string>> placements;
};

class OdeeoSettings;
// The manager's options from the audio-ad settings: the resolved (build-configuration) app key
// and the active placements in list order.
OdeeoManagerOptions OdeeoOptionsFromSettings(const OdeeoSettings& settings);

class OdeeoManager {
  public:
    static constexpr const char* ObjectName = "[OdeeoManager]";

    struct RewardRequest {
        std::function<void(float)> OnReward;
        std::function<void()> OnFailed;
        bool Rewarded = false;
    };

    // The instance, created when missing; none while the application quits.
    static OdeeoManager* Instance();
    static bool Exists() { return instance_ != nullptr; }
    // Ends the instance (application end, tests).
    static void Destroy();
    static void SetQuitting(bool quitting) { quitting_ = quitting; }
    // Forgets the instance, the quit flag and every event handler (a new engine, tests).
    static void ResetStatics();

    static inline platform::Event<> OnInitialized;
    static inline platform::Event<int32_t, const std::string&> OnInitializationFailed;
    static inline platform::Event<const std::string&, bool> OnAdAvailabilityChanged;
    static inline platform::Event<const std::string&> OnAdShown;
    static inline platform::Event<const std::string&> OnAdClosed;
    static inline platform::Event<const std::string&> OnAdClicked;
    static inline platform::Event<const OdeeoImpressionInfo&> OnAdImpression;

    void SetNetwork(OdeeoNetworkPort* network) { network_ = network; }
    void SetOptions(OdeeoManagerOptions options) { options_ = std::move(options); }
    const OdeeoManagerOptions& Options() const { return options_; }

    bool Initialized() const { return initialized_; }
    bool Initializing() const { return initializing_; }
    void BeginInitialize();
    // One frame of game time (the start delay runs on it).
    void Update(float gameDeltaSeconds);

    bool IsUnitCreated(const std::string& placementId) const { return createdUnits_.count(placementId) > 0; }
    bool IsAvailable(const std::string& placementId) const;
    bool Show(const std::string& placementId, std::function<void(float)> onReward = {},
              std::function<void()> onFailed = {});
    void Remove(const std::string& placementId);
    void LoadAd(const std::string& placementId);
    void TrackRewardedOffer(const std::string& placementId);
    bool AnyAudioAdPlaying() const;
    bool HasPendingReward(const std::string& placementId) const { return pendingRewards_.count(placementId) > 0; }

    // The show gate's entries: other ads covering the game, level phases, tickets.
    void PushOtherFullscreenAd(const std::string& source, bool killPlayingInstead);
    void PopOtherFullscreenAd(const std::string& source);
    int32_t OtherFullscreenAdDepth() const { return gate_->OtherFullscreenAdDepth(); }
    void NotifyAdBreakClosed();
    // Tickets handed to the gate so far.
    int32_t AdBreakTickets() const { return adBreakTickets_; }
    void NotifyLevelStarted() { gate_->NotifyLevelStarted(); }
    void NotifyLevelEnded() { gate_->NotifyLevelEnded(); }
    void NotifyLevelResultShown() { gate_->NotifyLevelResultShown(); }
    void NotifyLevelExitRequested() { gate_->NotifyLevelExitRequested(); }
    void NotifyLevelExitCancelled() { gate_->NotifyLevelExitCancelled(); }
    void ForwardSdkPause(bool paused, const std::string& source) { gate_->ForwardSdkPause(paused, source); }
    void OnApplicationPause(bool paused) { gate_->OnApplicationPause(paused); }
    void RefreshAdsVisibility() { gate_->RefreshAdsVisibility(); }
    void HideAllAudioAds() { gate_->HideAllAudioAds(); }
    void SuspendAll() { gate_->SuspendAll(); }
    void ResumeAll() { gate_->ResumeAll(); }
    void KillAll() { gate_->KillAll(); }
    OdeeoGate& Gate() { return *gate_; }
    int64_t FrameCount() const { return frame_; }

    // Network notices.
    void HandleStartSucceeded();
    void HandleStartFailed(int32_t errorCode, const std::string& message);
    void HandleAvailability(const std::string& placementId, bool available);
    void HandleShow(const std::string& placementId);
    void HandleShowFailed(const std::string& placementId, const std::string& reason, const std::string& description);
    void HandleClose(const std::string& placementId, const std::string& reason);
    void HandleClick(const std::string& placementId);
    // Data absent: the record carries only the placement id.
    void HandleImpression(const std::string& placementId, const std::optional<OdeeoImpressionInfo>& data);
    void HandleReward(const std::string& placementId, float amount);

    std::string Diagnose();
    static std::string Mask(std::string_view key);

  private:
    class GateHost;
    friend class GateHost;
    OdeeoManager();
    void DoInitialize();
    void CreateUnits();
    void FailPendingReward(const std::string& placementId);
    void Info(const std::string& message) const;
    void Warn(const std::string& message) const;

    static inline std::unique_ptr<OdeeoManager> instance_;
    static inline bool quitting_ = false;

    OdeeoNetworkPort* network_ = nullptr;
    OdeeoManagerOptions options_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::optional<float> initDelayLeft_;
    std::set<std::string> createdUnits_;
    std::set<std::string> playing_;
    std::map<std::string, RewardRequest> pendingRewards_;
    int32_t adBreakTickets_ = 0;
    int64_t frame_ = 0;
    std::unique_ptr<OdeeoGateHost> gateHost_;
    std::unique_ptr<OdeeoGate> gate_;

  public:
    ~OdeeoManager();
};
