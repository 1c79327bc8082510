/*
 * Decides whether the streak board should open by itself on the home screen, and opens it.
 * OnCanExecute first requires a joined, active cycle with a valid login time and a payload, then
 * tries the first-win case before the changed-streak case. OnExecute updates the payload's
 * first-time flag, the session and the retry flag before it waits on the popup, so that state is
 * already spent while the board is open.
 */
#include "events/streaks/win_streak/WinStreakFollowingStepSO.h"

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakPayLoad.h"
#include "events/streaks/win_streak/WinStreakPopupNames.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

bool HasStartedWinStreakBefore() {
    const GameData* record = GameData::Instance();
    return record && record->HasStartWinStreak();
}

}  // namespace

bool WinStreakFollowingStepSO::OnCanExecute() {
    if (!EventService::IsWinStreakEnabled()) return false;
    // The cycle is asked before the clock: a player who has not joined has no payload to check.
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    if (!cycles || !cycles->TryGetJoinedSnapshot(WinStreakService::EventId, snapshot) || !snapshot.isActiveNow)
        return false;
    if (!WinStreakService::IsValidLoginTime()) return false;
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    if (!payload) {
        platform::Debug::LogWarning("[WinStreakFollowingStepSO] - OnCanExecute: payload is null");
        return false;
    }
    const HomeFlowManager* flow = HomeFlowManager::Instance();
    const bool gameToHome = flow && flow->CurrentTrigger() == HomeFlowTrigger::GameToHome;
    const WinStreakManager* manager = WinStreakManager::Existing();
    // Without a manager the state is None, which rules out the first-win case, and the streak
    // values come from the payload.
    const WinStreakState state = manager ? manager->State() : WinStreakState::None;
    const int32_t previous = manager ? manager->PrevStreakLevel() : payload->previousStreak;
    const int32_t streak = manager ? manager->StreakLevel() : payload->currentStreak;

    // Tested before the completed-event and zero-streak checks below, which could refuse it. A
    // first win from 0 to 1 returns here; once completeFirstTime is set, the same values are
    // refused further down because previous is 0.
    if (gameToHome && !payload->completeFirstTime && state == WinStreakState::Win && streak != 0) {
        if (!HasStartedWinStreakBefore()) MarkForceBypassThisCycle();
        return SetResultOk(static_cast<int32_t>(Reason::FinishedFirstGame));
    }
    if (WinStreakService::IsEventCompleted()) return false;

    // Below the maximum streak this is true even when both values match. At the maximum they must
    // differ: previous 10 and streak 10 there give false.
    const bool changed = (manager && !manager->IsAtMaxStreak()) || previous != streak;
    bool afterGame = false;
    if (gameToHome && state == WinStreakState::Lose)
        afterGame = changed;
    else if (gameToHome && state == WinStreakState::Win && manager && manager->IsRetry())
        afterGame = changed;
    if (!(WinStreakService::IsSessionNotCompleted() || afterGame) || previous == 0) return false;

    if (!HasStartedWinStreakBefore()) MarkForceBypassThisCycle();
    return SetResultOk(static_cast<int32_t>(Reason::LostGame));
}

platform::Routine WinStreakFollowingStepSO::OnExecute() {
    if (WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad()) {
        // Set for either reason, so a board shown after a loss also uses up the first-win case.
        payload->completeFirstTime = true;
        WinStreakService::SavePayLoad(payload);
    }
    WinStreakService::ConsumeSession();
    if (WinStreakManager* manager = WinStreakManager::Existing()) {
        manager->ResetRetryFlag();
        manager->RaiseShowFirstTimePopupFlag();
    }
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::win_streak))
        feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    FrameManager* frames = FrameManager::Instance();
    if (!frames) {
        MarkSkipShowCountThisRun();
        co_return;
    }
    // A null popup gets the same mark as a missing frame manager above.
    co_await frames->PushAndWait<WinStreakPopup>(WinStreakPopupNames::CurrentBoard(), [this](WinStreakPopup* popup) {
        if (!popup) MarkSkipShowCountThisRun();
    });
}
