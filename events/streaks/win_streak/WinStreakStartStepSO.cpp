/*
 * Decides whether the home flow stops at the win streak and which of its two popups it opens.
 * OnCanExecute runs the gates, picks a Reason and stores it as the step's result; OnExecute reads
 * that reason back, so a check that answered yes has to come before the run. The helpers around
 * them turn a missing event, save or streak object into a plain no. The just-started flag, the
 * forced mark and the first-time popup flag are shared with other objects, and this step both
 * reads and consumes them.
 */
#include "events/streaks/win_streak/WinStreakStartStepSO.h"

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
#include "events/streaks/win_streak/ui/WinStreakUnlockPopup.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

FeatureData* WinStreakFeature() { return Metricove::Data().GetFeatureData(FeatureType::win_streak); }

// True only for a cycle the player has joined and that is running at this moment; a joined cycle
// that has ended still yields a snapshot, but isActiveNow turns it into a no. The order of the &&
// chain matters, because the snapshot holds nothing useful until TryGetJoinedSnapshot has returned
// true.
bool IsJoinedCycleActive() {
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    return cycles && cycles->TryGetJoinedSnapshot(WinStreakService::EventId, snapshot) && snapshot.isActiveNow;
}

bool HasStartedWinStreakBefore() {
    const GameData* record = GameData::Instance();
    return record && record->HasStartWinStreak();
}

bool IsForced() {
    const GameData* record = GameData::Instance();
    return record && record->HasForced(Feature::WinStreak);
}

}  // namespace

HomeFlowCategory WinStreakStartStepSO::CategoryForFlow() const {
    const WinStreakManager* manager = WinStreakManager::Existing();
    return manager && manager->IsHalloweenTheme() ? HomeFlowCategory::EventFeature : category;
}

// Answers whether the day's board is due. It can change state, because a yes may come from a claim
// made right here.
bool WinStreakStartStepSO::CanShowDailyBoard() {
    WinStreakManager* manager = WinStreakManager::Existing();
    if (!manager || !manager->IsWinStreakAvailable()) return false;
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    // These gates stay ahead of the claim: a player whose streak is not in the Win state, or who
    // has not completed the first-time part, must not use up the day's claim. They also apply to a
    // board already owed, which waits until they pass again.
    if (!payload || !payload->completeFirstTime || manager->State() != WinStreakState::Win) return false;
    // On the first check the field is false, the claim succeeds and the field becomes true; on the
    // next check the claim is skipped and the answer is still true. Calling TryClaimFirstWin
    // unconditionally would let its second answer overwrite the first.
    if (!dailyBoardOwed_) dailyBoardOwed_ = WinStreakService::TryClaimFirstWin();
    return dailyBoardOwed_;
}

bool WinStreakStartStepSO::OnCanExecute() {
    // The cycle is asked before the clock: a player who has not joined has no payload to check.
    if (!EventService::IsWinStreakEnabled() || !IsJoinedCycleActive()) return false;
    if (!WinStreakService::IsValidLoginTime()) return false;
    if (WinStreakManager* manager = WinStreakManager::Existing(); manager && manager->IsShowFirstTimePopupFlag()) {
        // The following step has just shown the board in this visit.
        manager->ConsumeShowFirstTimePopupFlag();
        return false;
    }
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    if (!payload) {
        platform::Debug::LogWarning("[WinStreakStartStepSO] - OnCanExecute: payload is null");
        return false;
    }
    if (WinStreakService::IsEventCompleted()) return false;

    // The three facts are read once, before any branch acts on them, so the whole choice below
    // rests on one consistent view.
    const bool show = WinStreakService::ShouldShowStartPopup();
    EventCycleManager* cycles = EventCycleManager::Instance();
    const bool justStarted = cycles && cycles->HasJustStartedFlag(WinStreakService::EventId);
    const bool startedBefore = HasStartedWinStreakBefore();
    if (show && justStarted) {
        // Marked before the split below, so the first-time and the rejoined form both get the
        // bypass. A returning player (startedBefore true) drops out of this branch and reaches the
        // ReJoined result at the end.
        if (IsForced()) MarkForceBypassThisCycle();
        if (!startedBefore) {
            // A first participation sets the index to 1 outright, while a rejoin counts up from
            // the stored value. Missing feature data skips only this bookkeeping, not the popup.
            if (FeatureData* feature = WinStreakFeature()) feature->ParticipationIndex = 1;
            return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
        }
    } else if (startedBefore || !show) {
        // Reached when no start popup is due, or when one is due to a returning player in a cycle
        // that did not just start. With show true, justStarted false and startedBefore true, the
        // outcome is the board or nothing, never the unlock popup.
        if (!CanShowDailyBoard()) return false;
        return SetResultOk(static_cast<int32_t>(Reason::FirstWinInDayClaimed));
    } else if (IsForced()) {
        // A start popup not yet shown in a cycle that did not just start.
        MarkForceBypassThisCycle();
    }
    if (FeatureData* feature = WinStreakFeature()) feature->IncreaseParticipationIndex();
    return SetResultOk(static_cast<int32_t>(Reason::ReJoined));
}

// The stored reason splits the run in two: the board for a claimed day, the unlock popup for the
// rest. In both, a missing frame manager or a popup that could not be made ends in
// MarkSkipShowCountThisRun, so a run that showed nothing is not counted as a showing.
platform::Routine WinStreakStartStepSO::OnExecute() {
    if (GameData* record = GameData::Instance(); record && record->HasForced(Feature::WinStreak))
        record->ClearForced(Feature::WinStreak);
    if (EventCycleManager* cycles = EventCycleManager::Instance();
        cycles && cycles->HasJustStartedFlag(WinStreakService::EventId))
        cycles->ConsumeJustStartedFlag(WinStreakService::EventId);

    FrameManager* frames = FrameManager::Instance();
    const auto reason = static_cast<Reason>(GetReason());
    if (reason == Reason::FirstWinInDayClaimed) {
        dailyBoardOwed_ = false;
        // Asked again although the check already looked, since the flag may have been raised
        // between the check and this run.
        if (WinStreakManager* manager = WinStreakManager::Existing(); manager && manager->IsShowFirstTimePopupFlag()) {
            manager->ConsumeShowFirstTimePopupFlag();
            co_return;
        }
        if (FeatureData* feature = WinStreakFeature()) feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
        if (!frames) {
            MarkSkipShowCountThisRun();
            co_return;
        }
        // The callback gets null when no popup came up. It captures this, so the step has to stay
        // alive while the coroutine is suspended here.
        co_await frames->PushAndWait<WinStreakPopup>(WinStreakPopupNames::CurrentBoard(), [this](WinStreakPopup* popup) {
            if (!popup) MarkSkipShowCountThisRun();
        });
        co_return;
    }
    // Only FirstTime selects the first-time form; any other reason that gets this far is treated
    // as a rejoin.
    const WinStreakUnlockDataEventType type = reason == Reason::FirstTime ? WinStreakUnlockDataEventType::FirstTime
                                                                          : WinStreakUnlockDataEventType::ReJoined;
    if (!frames) {
        MarkSkipShowCountThisRun();
        co_return;
    }
    // Without its template nothing shows: the start popup stays owed and the run's quota untouched.
    co_await frames->PushAndWait<WinStreakUnlockPopup>(WinStreakPopupNames::CurrentUnlock(),
                                                       [this, type](WinStreakUnlockPopup* popup) {
                                                           if (!popup) {
                                                               MarkSkipShowCountThisRun();
                                                               return;
                                                           }
                                                           popup->Init(type);
                                                           WinStreakService::MarkShownStartPopup();
                                                       });
}
