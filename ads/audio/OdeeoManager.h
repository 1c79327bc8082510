#pragma once
// The one driver of the audio-ad network: starts it (once, optionally after a delay of game
// time), creates the configured units, answers readiness, shows ads with optional reward
// callbacks and turns the network's notices into the manager's events. The network is reached
// through `OdeeoNetworkPort`, so the embedded network of the platform and test fakes plug in
// alike; the adapter forwards the network's notices to the Handle* operations, on the main thread.
//
// In the game the adapter `OdeeoNetworkAdapter` joins the platform's audio-ad network to the
// port; `AutoBootstrap` (run with the run-long services at boot) makes the driver component that
// steps `Update` each frame and forwards the application pause, and installs the slot registry,
// so the gameplay screen's slot makes the manager, which subscribes the game hooks.
//
// The activity blacklist is extended only where the network has one (Android builds); elsewhere
// it is skipped.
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
#include "ads/audio/OdeeoSettings.h"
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

    // The rest of the network, with harmless answers for networks (and fakes) that lack it.
    // The answer of Start subscribes and unsubscribes itself; the notice groups are subscribed
    // once each, when the first unit of the group is created.
    virtual void SubscribeAudioNotices() {}
    virtual void SubscribeDisplayNotices() {}
    virtual bool IsAdCached(const std::string&) const { return false; }
    virtual bool IsRectBlocked(const std::string&) const { return false; }
    virtual void SetIconSize(const std::string&, int32_t) {}
    // Pins the icon to a screen rectangle (x, y, width, height in pixels) of a canvas.
    virtual void LinkIconToRect(const std::string&, float, float, float, float, const std::string&, int32_t) {}
    // Banner codes: 1 top centre, 7 bottom centre.
    virtual void SetBannerPosition(const std::string&, int32_t) {}
    // false: the icon style, true: the banner style.
    virtual void SetRewardedPopUpBanner(const std::string&, bool) {}
    virtual void SetColors(const std::string&, const OdeeoColor&, const OdeeoColor&, const OdeeoColor&) {}
    virtual void SetIsChildDirected(bool) {}
    virtual void SetDoNotSell(bool) {}
    // The network's activity blacklist (Android); throws where the network has none.
    virtual std::set<std::string> ReadActivityBlacklist() const;
    virtual void WriteActivityBlacklist(const std::set<std::string>& entries);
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
    // The layout of a placement by id (position, size, pop-up style, colours); a placement
    // without one keeps the network's defaults.
    std::map<std::string, OdeeoPlacement> layouts;
    bool autoSendAppsFlyerId = false;
    bool sendIsChildDirected = false;
    bool isChildDirected = false;
    bool sendDoNotSell = false;
    bool doNotSell = false;
    // Info and warning lines of the feature.
    bool wrapperLogs = true;
    // The network's activity blacklist is extended at start (Android, where it exists).
    bool extendActivityBlacklist = false;
};

// The manager's options from the audio-ad settings: the resolved (build-configuration) app key
// and the active placements in list order.
OdeeoManagerOptions OdeeoOptionsFromSettings(const OdeeoSettings& settings);

class OdeeoManager {
  public:
    static constexpr const char* ObjectName = "[OdeeoManager]";
    // Full-screen activities of the ad networks the build carries, added to the network's
    // activity blacklist so that the audio icon never draws over them.
    static const std::vector<std::string>& ExtraNativeAdActivities();

    // Engine start: with a settings asset whose autoInitializeOnLaunch is on, the manager is
    // created on the platform's network and started. Always makes the run-long driver that
    // steps Update each frame and forwards the application pause (once per engine).
    static void AutoBootstrap();
    // The manager as the game makes it: on the platform's audio-ad network through the adapter,
    // with the options of the settings asset. Subscribes the game hooks.
    static OdeeoManager* CreateForGame();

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
    // One frame: the start delay runs on game time, the gate's interval on the unscaled step.
    void Update(float gameDeltaSeconds, float unscaledDeltaSeconds);
    void Update(float deltaSeconds) { Update(deltaSeconds, deltaSeconds); }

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
    // A display banner that did not load: a warning, then unavailable (no gate evaluation).
    void HandleDisplayLoadFailed(const std::string& placementId, const std::string& reason);
    void HandleMuted(const std::string& placementId, bool muted);
    void HandlePaused(const std::string& placementId, const std::string& reason, bool paused);

    std::string Diagnose();
    // Applies the layout of a created placement.
    void ApplyLayout(OdeeoAdKind kind, const std::string& placementId);
    // Pins the icon of a created placement to a screen rectangle, or places it at a spot.
    void LinkIconTo(const std::string& placementId, float x, float y, float width, float height,
                    const std::string& canvas, int32_t fallbackSpot);
    void SetIconPosition(const std::string& placementId, int32_t spot, int32_t offsetX, int32_t offsetY);
    void SetBannerPosition(const std::string& placementId, bool top);
    static std::string Mask(std::string_view key);

  private:
    class GateHost;
    friend class GateHost;
    OdeeoManager();
    void DoInitialize();
    void CreateUnits();
    void ExtendNativeAdActivityBlacklist();
    void ApplyRegulationFlags();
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
    bool audioCallbacksBound_ = false;
    bool displayCallbacksBound_ = false;
    // The manager's own network when made for the game (the adapter).
    std::unique_ptr<OdeeoNetworkPort> ownedNetwork_;
    bool hooked_ = false;
    std::unique_ptr<OdeeoGateHost> gateHost_;
    std::unique_ptr<OdeeoGate> gate_;

  public:
    ~OdeeoManager();
};
