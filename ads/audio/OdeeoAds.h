#pragma once
// The in-level audio ads facade: game code, the other ad formats, the scene change and the
// mediation manager call it; it forwards to the audio-ad manager. It keeps only the hold counter
// (full-screen native ads about to follow a full-screen ad), the ad-break ticket held back
// during a hold, and the counts of the in-level settings' exit notices.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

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
    // Whether a banner expansion counts as a covering ad (the settings' covering switch and
    // suspendOnBannerExpand both on) and whether it kills rather than suspends
    // (suspendInsteadOfKillOnBannerExpand off).
    static bool SuspendOnBannerExpand();
    static bool KillOnBannerExpand();
    // Covering notices are obeyed only while this and the settings' autoSuspendOnOtherFullscreenAd
    // are on (tests switch it off).
    static inline bool AutoSuspendOnOtherFullscreenAd = true;

    // Layout of a kind's unit: the icon at an anchor with pixel offsets, pinned to a screen
    // rectangle (x, y, width, height) of a canvas, or the banner at the top or bottom centre.
    static void SetIconPosition(OdeeoIconSpot anchor, int32_t offsetX, int32_t offsetY,
                                OdeeoAdKind kind = OdeeoAdKind::AudioIcon);
    static void SetBannerPosition(OdeeoBannerSpot anchor, OdeeoAdKind kind = OdeeoAdKind::AudioBanner);
    static void TrackRewardedOffer(OdeeoAdKind kind);
    // Attribution ids for the network; SetAppsFlyerId also stops the automatic sending, even
    // with an empty id.
    static void SetAppsFlyerId(const std::string& appsFlyerId);
    static void SetAdjustId(const std::string& adjustId);
    static void SetExtendedUserId(const std::string& partner, const std::string& uuid);
    static void SetIsChildDirected(bool isChild);
    static void SetDoNotSell(bool doNotSell);
    // Passed to the network only when not empty.
    static void SetPublisherUserId(const std::string& userId);
    static void SetDoNotSellPrivacyString(const std::string& privacyString);

    // By kind: the first configured placement of the kind in the audio-ad settings. A kind
    // without one is never ready, and its Show warns and calls onFailed at once.
    static bool IsReady(OdeeoAdKind kind);
    static bool Show(OdeeoAdKind kind, std::function<void(float)> onReward = {}, std::function<void()> onFailed = {});
    static void Hide(OdeeoAdKind kind);

    // The same by kind, named.
    static bool IsIconReady() { return IsReady(OdeeoAdKind::AudioIcon); }
    static bool ShowIcon() { return Show(OdeeoAdKind::AudioIcon); }
    static void HideIcon() { Hide(OdeeoAdKind::AudioIcon); }
    static bool IsBannerReady() { return IsReady(OdeeoAdKind::AudioBanner); }
    static bool ShowBanner() { return Show(OdeeoAdKind::AudioBanner); }
    static void HideBanner() { Hide(OdeeoAdKind::AudioBanner); }
    static bool IsRewardedIconReady() { return IsReady(OdeeoAdKind::RewardedAudioIcon); }
    static bool ShowRewardedIcon(std::function<void(float)> onReward, std::function<void()> onFailed) {
        return Show(OdeeoAdKind::RewardedAudioIcon, std::move(onReward), std::move(onFailed));
    }
    static bool IsRewardedBannerReady() { return IsReady(OdeeoAdKind::RewardedAudioBanner); }
    static bool ShowRewardedBanner(std::function<void(float)> onReward, std::function<void()> onFailed) {
        return Show(OdeeoAdKind::RewardedAudioBanner, std::move(onReward), std::move(onFailed));
    }
    static bool IsDisplayBannerReady() { return IsReady(OdeeoAdKind::DisplayBanner); }
    static void LoadDisplayBanner();
    static bool ShowDisplayBanner() { return Show(OdeeoAdKind::DisplayBanner); }
    static void HideDisplayBanner() { Hide(OdeeoAdKind::DisplayBanner); }
    static void HideAllAudioAds();
    static void SuspendAll();
    static void ResumeAll();
    static void KillAll();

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
