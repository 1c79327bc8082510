#pragma once
// Everything the nightmare leaderboard event shows on the home screen outside its own popups.
// The start side joins the player, reveals the nightmare slots on the level path, presents the
// start and tutorial popups and opens the board; the end side fetches the final rank, shows the
// final board and the end rewards and completes the event; the per-visit bookkeeping decides
// whether an end may run by itself in this home visit and whether a running one must give up
// because the player left home. The icon's tap enters through OpenLeaderboard.
//
// Flows are routines stepped once per frame by their caller (a home-flow step, the level path,
// the icon); a flow ends early by stopping and never raises an error to its caller. All state
// here lasts one application run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "shop/BigRewardType.h"
#include "shop/presentation/CustomItemInfo.h"
#include "ui_kit/rewards/Reward.h"

class LevelHome;
class PurchaseSuccessPopup;

class DizivUdedaruveHomeStarter {
  public:
    // ---- start side ----
    static constexpr float StartWaitSeconds = 3.f;
    static constexpr float TooltipSeconds = 3.f;
    static constexpr const char* OfflineText = "You need an internet connection!";
    static constexpr const char* MismatchTerm = "EVENT_MISMATCH_DATE_TIME";

    // The device reports internet reachability of any kind; no request is made.
    static bool IsOnline();
    // Joins through the service with the player's level; true when the player joined.
    static bool Join();
    static platform::Routine RunStart();
    // True when the board may open now; otherwise shows a tooltip (the given text when offline
    // or before trusted time, the localized mismatch term outside the window) and returns false.
    static bool CanOpenLeaderboardElseTooltip(const char* noInternetTooltip);
    static platform::Routine PlayReveal();
    static platform::Routine WaitBeforeStartPopup();
    static platform::Routine WaitBlockingHomeInput(std::function<bool()> isDone, float timeoutSeconds);
    static platform::Routine PlayTokenFly();
    static void RefreshHome();
    static void RefreshIcon();
    static LevelHome* FindLevelHome();

    // ---- end side ----
    static constexpr float EndWaitSeconds = 5.f;
    static constexpr float RewardPopupTimeout = 8.f;
    static constexpr const char* RewardReason = "liveops_free";
    static constexpr const char* NoInternetTerm = "NM_TOOLTIP_NO_INTERNET";

    // The snapshot an end flow takes when it starts, to tell whether the player left home.
    struct EndWaitGuard {
        int32_t PlayPressCount = 0;
        int32_t HomeVisit = 0;
        int32_t FramesActive = 0;
        static EndWaitGuard Capture();
    };

    static platform::Routine RunEnd();
    static platform::Routine RunEndFromClick();
    static platform::Routine RunEndOnce();
    static bool IsRunningEnd();
    static bool IsChangingScene();
    static bool CanAutoRunEnd();
    static bool IsAutoEndBlockedThisVisit();
    static bool IsEndDeferredThisVisit();
    // Counts a Play press and defers the automatic end for this visit.
    static void NotifyPlayPressed();
    // Resets the per-visit marks and listens, once, for scene-change requests. Runs once at
    // start-up, before the first scene loads.
    static void RegisterSceneChange();
    static void OnChangeSceneRequested(const std::string& scene);
    static int32_t CurrentHomeVisit();

    static std::vector<Reward> GrantMilestoneRewards(const std::vector<int32_t>* thresholds);
    static void GrantAndShowMilestoneRewards(const std::vector<int32_t>& thresholds);
    static std::vector<Reward> GetMilestoneRewardsPreview(const std::vector<int32_t>* thresholds);
    static platform::Routine ShowEndRewardPopup(std::vector<Reward> rewards, BigRewardType type, int32_t rank,
                                                std::function<void()> grant);
    static bool HasCardPack(const std::vector<Reward>& rewards);
    static void OpenCardPacksAfterFlow();
    static void OpenDeferredCardPacks();
    static platform::Routine WaitRewardPopupDone(PurchaseSuccessPopup* popup, std::function<bool()> isDone);
    static void UnlockFrameRewards(const std::vector<Reward>& rewards, const std::string& placement);
    static std::vector<CustomItemInfo> BuildProfileRewardItems(const std::vector<Reward>& rewards);
    static bool HasLeftHome(const EndWaitGuard& guard);
    static bool StopIfLeftHome(const EndWaitGuard& guard);
    static platform::Routine WaitEndData(std::function<bool()> isDone, EndWaitGuard guard);

    // ---- the icon's tap ----
    static void OpenLeaderboard();
    static bool TryRunEndFromClick();

    // Presses of the home Play button since start-up (tests and the host read it).
    static int32_t PlayPressCount() { return _playPressCount; }
    static bool EndFailedOnServer() { return _endFailedOnServer; }

  private:
    static inline int32_t _playPressCount = 0;
    static inline int32_t _endDeferredVisit = -1;
    static inline int32_t _endRunningVisit = -1;
    static inline int32_t _sceneChangeVisit = -1;
    static inline bool _endFailedOnServer = false;
    friend struct DizivUdedaruveHomeStarterTestAccess;
};
