#pragma once
// The in-level audio ads facade. The level-end notice the scene change sends, the level-result
// notice of the lose popup and the level-exit notices of the in-level settings are here; they go
// to the audio-ad manager, which comes with the audio ads. Until then the first two do nothing
// and the exit notices are only counted, so the settings' request/cancel pairing can be checked.
#include <cstdint>
#include <string>
#include <string_view>

class OdeeoAds {
  public:
    static void NotifyLevelEnded() {}
    static void NotifyLevelResultShown() {}
    // Full-screen ads opening and closing and ad-break closes: the audio-ad manager that reacts
    // to them comes with the audio ads; until then they do nothing. The text names the ad
    // ("INT <network>", "RW <network>", ...); killAudio asks to stop a playing audio ad at once.
    static void NotifyFullscreenAdOpened(const std::string& /*adName*/, bool /*killAudio*/ = false) {}
    static void NotifyFullscreenAdClosed(const std::string& /*adName*/) {}
    static void NotifyAdBreakClosed() {}

    // The player asked to leave the level (home or retry), and the settings popup showing again
    // in the level, which cancels any such request.
    static void NotifyLevelExitRequested() { ++exitRequested_; }
    static void NotifyLevelExitCancelled() { ++exitCancelled_; }

    // Display-ad notices of the banner and MREC units (a click or expansion, a collapse, a
    // refresh of which audio ads may show). The audio-ad manager is not built: they do nothing.
    static void NotifyAdClickedOrExpanded(std::string_view /*reason*/) {}
    static void NotifyAdCollapsed(std::string_view /*reason*/) {}
    static void RefreshAdsVisibility() {}
    // The audio-ad settings for an expanded banner. Without the audio ads nothing plays, so
    // there is nothing to suspend or kill: both answer false.
    static bool SuspendOnBannerExpand() { return false; }
    static bool KillOnBannerExpand() { return false; }

    static int32_t ExitRequestedCount() { return exitRequested_; }
    static int32_t ExitCancelledCount() { return exitCancelled_; }
    // Forgets the counts (a new engine, tests).
    static void ResetCounts() { exitRequested_ = exitCancelled_ = 0; }

  private:
    static inline int32_t exitRequested_ = 0;
    static inline int32_t exitCancelled_ = 0;
};
