#pragma once
// Full-screen native ads that may follow a successful interstitial, rewarded video or in-level ad
// break. Two library ads form a two-step waterfall (a high-floor unit first, an automatic unit
// second); remote switches per trigger and a minimum level decide whether the follow-up may show.
// From the announce of an armed trigger to the end of the follow-up the manager holds the
// in-level audio ads and pauses the game's audio. It recovers when the library never reports the
// end of a show: the show ends after 5 s of real time when focus was never lost, and when focus
// comes back without a completion ("Another ad is showing" or a lost completion) the stuck
// library ad is replaced.
//
// The mediation manager calls, for each full-screen ad with a trigger: BeginPendingTrigger before
// it shows; OnFullscreenAdDisplayed while it shows; on success CanShowAfter, EndPendingTrigger with
// that answer and ShowFsnAd when it was true; on failure EndPendingTrigger(false).
//
// Main thread only. The library's callbacks arrive on its threads and wait in
// FsnAd::PendingCallbacks until the per-frame step (a run-long component made by InitializeFsnAd)
// or a regained focus drains them. The state is static, as every caller reaches it by name; a
// run's routines stop with its engine, and Reset() forgets everything (tests).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class FsnTrigger { AfterInter, AfterRewarded, AfterAdBreak };
const char* FsnTriggerName(FsnTrigger trigger);

class FsnAd;

// The four ad-unit ids. Ad-unit ids are not secrets; the defaults are harmless test ids.
struct FsnAdSettings {
    std::string iosHighFloorAdUnitId = "test-fsn-ios-highfloor";
    std::string iosAutoAdUnitId = "test-fsn-ios-auto";
    std::string androidHighFloorAdUnitId = "test-fsn-android-highfloor";
    std::string androidAutoAdUnitId = "test-fsn-android-auto";
};

class FsnAdManager {
  public:
    static constexpr double SHOW_DELAY_SEC = 0.3;
    static constexpr double SHOW_TIMEOUT_SEC = 5.0;
    static constexpr const char* ANOTHER_AD_SHOWING_ERROR = "Another ad is showing";
    static constexpr int32_t kCountdownSec = 5;

    // Starts the format once: nothing when a start already ran, no trigger is switched on, or
    // no-ads was bought. Applies the test-device ids and loads both slots.
    static void InitializeFsnAd();
    static bool IsAnyTriggerEnabled();
    static bool IsTriggerEnabled(FsnTrigger trigger);

    // A full-screen ad with this trigger is about to show at the level: arms (and pauses the game
    // audio) when a follow-up may come after it.
    static void BeginPendingTrigger(FsnTrigger trigger, int32_t currentLevel);
    // The mediation service's interstitial or rewarded ad is on screen.
    static void OnFullscreenAdDisplayed(const std::string& adUnitId);
    // The pending trigger is over; willShowFsn says whether a follow-up shows.
    static void EndPendingTrigger(bool willShowFsn);
    // Whether a follow-up may show now; when nothing is ready, starts the loads and answers false.
    static bool CanShowAfter(FsnTrigger trigger, int32_t currentLevel);
    static bool IsEligibleAndLoading(FsnTrigger trigger, int32_t currentLevel);
    static bool IsAdReady();
    // Shows the follow-up; onCompleted runs exactly once, at once when one is already showing.
    static void ShowFsnAd(const std::string& placement, std::function<void()> onCompleted);
    static bool IsShowing();

    // The per-frame step: drains the library's callbacks.
    static void Update();
    static void OnApplicationFocus(bool focused);

    static void LogAdImpression(const std::string& adSource, const std::string& adUnitId, double valueMicros,
                                const std::string& currencyCode);
    static std::string GetDebugStatus();
    static std::string HighFloorAdUnitId();
    static std::string AutoAdUnitId();

    static void SetSettings(FsnAdSettings settings);

    // ---- read side (tests, developer tools) ----
    // The mediation manager asked for the start (whether or not the format started).
    static bool IsInitialized();
    // The format started (InitializeFsnAd passed its checks).
    static bool IsStarted();
    static bool IsArmed();
    static bool IsOdeeoHeld();
    static bool IsGameAudioMuted();
    static int32_t ShowId();
    static const std::string& CurrentPlacement();
    // The sources of every audio-ad hold taken ("+source") and released ("-source"), in order.
    static const std::vector<std::string>& HoldJournal();
    // The wait of the latest retry, in seconds, per slot (0 before any).
    static double LastRetryDelay(bool highFloor);
    static int32_t RetryAttempt(bool highFloor);
    static std::shared_ptr<FsnAd> HighFloorAd();
    static std::shared_ptr<FsnAd> AutoAd();
    static const std::optional<FsnTrigger>& PendingTrigger();
    static int32_t PendingLevel();
    static int32_t BegunCount();
    static int32_t EndedCount();
    static void Reset();

  private:
    friend struct FsnAdManagerAccess;
    static void LoadHighFloorAd();
    static void LoadAutoAd();
    static void LoadSlot(bool highFloor);
    static void RetryLoad(bool highFloor, int32_t attempt);
    static void FinishShow(int32_t showId);
    static void ReplaceStuckAd(const std::shared_ptr<FsnAd>& stuckAd);
    static void HoldOdeeo(const std::string& source);
    static void ReleaseOdeeoHold(const std::string& source);
    static void MuteGameAudio();
    static void RestoreGameAudio();
    static bool Eligible(FsnTrigger trigger, int32_t currentLevel);
    static void EnsureDriver();
};

inline const char* FsnTriggerName(FsnTrigger trigger) {
    switch (trigger) {
        case FsnTrigger::AfterInter:
            return "AfterInter";
        case FsnTrigger::AfterRewarded:
            return "AfterRewarded";
        case FsnTrigger::AfterAdBreak:
            return "AfterAdBreak";
    }
    return "?";
}
