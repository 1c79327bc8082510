#pragma once
// The in-level audio ads facade: game code, the other ad formats, the scene change and the
// mediation manager call it; it forwards to the audio-ad manager. It keeps only the hold counter
// (full-screen native ads about to follow a full-screen ad), the ad-break ticket held back
// during a hold, and the counts of the in-level settings' exit notices.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ads/audio/OdeeoTypes.h"

class OdeeoManager;

class OdeeoAds {
  public:
    // The manager (created when missing; none while quitting) and the existing one only.
    static OdeeoManager* Manager();
    static OdeeoManager* ExistingManager();
    static constexpr bool SdkPresent() { return true; }
    static bool IsInitialized();
    static bool IsAnyAudioAdPlaying();
    static bool CanShowAudioAds();
    static std::string BlockReason();
    static void Initialize();
    static std::string Diagnose();

    static void NotifyLevelStarted();
    static void NotifyLevelEnded();
    static void NotifyLevelResultShown();
    // Full-screen ads opening and closing. The text names the ad ("INT <network>", "RW
    // <network>", ...); killAudio asks to stop a playing audio ad at once.
    static void NotifyFullscreenAdOpened(const std::string& adName, bool killAudio = false);
    static void NotifyFullscreenAdClosed(const std::string& adName);
    // An in-level ad break closed: the ticket of the after-ad-break mode, held back while a hold
    // is open and given once when the last hold ends.
    static void NotifyAdBreakClosed();
    static void BeginHold(const std::string& source);
    static void EndHold(const std::string& source);
    static int32_t HoldDepth() { return holdDepth_; }
    static bool AdBreakClosedPending() { return adBreakClosedPending_; }

    // The player asked to leave the level (home or retry), and the settings popup showing again
    // in the level, which cancels any such request.
    static void NotifyLevelExitRequested();
    static void NotifyLevelExitCancelled();

    // Display-ad notices of the banner and MREC units (a click or expansion, a collapse, a
    // refresh of which audio ads may show). The refresh goes only to a manager that exists: the
    // mediation manager's start must not create one (and the backend it asks) on its own.
    static void NotifyAdClickedOrExpanded(std::string_view reason);
    static void NotifyAdCollapsed(std::string_view reason);
    static void RefreshAdsVisibility();
    // Whether covering ads suspend audio (the switch the covering notices obey) and whether a
    // banner expansion counts as one. Banner expansion stays off until the audio settings carry
    // their banner switches: nothing is suspended or killed for it.
    static bool SuspendOnBannerExpand() { return false; }
    static bool KillOnBannerExpand() { return false; }
    static inline bool AutoSuspendOnOtherFullscreenAd = true;

    // By kind: the first configured placement of the kind in the audio-ad settings. A kind
    // without one is never ready, and its Show warns and calls onFailed at once.
    static bool IsReady(OdeeoAdKind kind);
    static bool Show(OdeeoAdKind kind, std::function<void(float)> onReward = {}, std::function<void()> onFailed = {});
    static void Hide(OdeeoAdKind kind);

    // Shows by placement id; onFailed runs whenever nothing is shown.
    static bool IsAdAvailable(const std::string& placementId);
    static bool ShowAd(const std::string& placementId, std::function<void(float)> onReward = {},
                       std::function<void()> onFailed = {});
    static void RemoveAd(const std::string& placementId);

    static int32_t ExitRequestedCount() { return exitRequested_; }
    static int32_t ExitCancelledCount() { return exitCancelled_; }
    // Forgets the counts (a new engine, tests).
    static void ResetCounts() { exitRequested_ = exitCancelled_ = 0; }
    // Forgets the counts, the holds and the held-back ticket.
    static void ResetStatics();

  private:
    static inline int32_t exitRequested_ = 0;
    static inline int32_t exitCancelled_ = 0;
    static inline int32_t holdDepth_ = 0;
    static inline bool adBreakClosedPending_ = false;
};
