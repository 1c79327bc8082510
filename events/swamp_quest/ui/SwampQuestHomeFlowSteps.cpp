/*
 * Two steps of the home flow that open this event's popups and wait for them to close. Each one
 * looks its event up by id in the check and again in the run, so a missing event simply ends the
 * step. The check stores its finding through SetResultOk, and the result step's run branches on
 * it. Marks kept on the event stop the two steps from both offering the start popup.
 */
#include "events/swamp_quest/ui/SwampQuestHomeFlowSteps.h"

#include <memory>

#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "events/swamp_quest/SwampQuestState.h"
#include "events/swamp_quest/ui/SwampQuestPopupLauncher.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"

// ---------------------------------------------------------------- start

SwampQuestStartStepSO::SwampQuestStartStepSO() {
    stepName = StepName;
}

// A null state is not forced, and neither is a player who has a run now or has finished a first
// one.
bool SwampQuestStartStepSO::IsForced(const SwampQuestState* state) {
    return state && !state->firstRunDone && !state->HasRun();
}

bool SwampQuestStartStepSO::OnCanExecute() {
    // Only on the way back from a level; a home entry at app start never runs it.
    HomeFlowManager* flow = HomeFlowManager::Instance();
    if (!flow || !flow->IsGameToHome()) return false;
    SwampQuestEvent* swampEvent = SwampQuestRegistry::Get(eventId);
    if (!swampEvent) return false;
    // The result step may already have opened the start popup; this keeps a second one from
    // following it.
    if (swampEvent->StartShownAfterLoseThisSession) return false;
    if (swampEvent->AutoStartShownThisWindow()) return false;
    if (swampEvent->Status() != SwampQuestStatus::Start) return false;
    return SetResultOk(0);
}

platform::Routine SwampQuestStartStepSO::OnExecute() {
    SwampQuestEvent* swampEvent = SwampQuestRegistry::Get(eventId);
    if (!swampEvent) co_return;
    // Read before the popup opens, because a run started from it would change the answer.
    const bool force = IsForced(swampEvent->State().get());
    // Marked before the wait, so a check made while the popup is still open already sees it as
    // shown.
    swampEvent->MarkAutoStartShown();
    SwampQuestPopupLauncher launcher(swampEvent);
    co_await launcher.OpenStartAndWait(force);
}

// ---------------------------------------------------------------- result

SwampQuestResultStepSO::SwampQuestResultStepSO() {
    stepName = StepName;
}

bool SwampQuestResultStepSO::OnCanExecute() {
    SwampQuestEvent* swampEvent = SwampQuestRegistry::Get(eventId);
    if (!swampEvent) return false;
    switch (swampEvent->Status()) {
        case SwampQuestStatus::RewardPending:
            return SetResultOk(static_cast<int32_t>(Reason::Reward));
        case SwampQuestStatus::LoseAnimPending:
            return SetResultOk(static_cast<int32_t>(Reason::LoseAnim));
        default:
            return false;
    }
}

platform::Routine SwampQuestResultStepSO::OnExecute() {
    SwampQuestEvent* swampEvent = SwampQuestRegistry::Get(eventId);
    if (!swampEvent) co_return;
    SwampQuestPopupLauncher launcher(swampEvent);
    // The reason found by the check picks the branch; the status itself is read again only after
    // the popups close, since they can move it on.
    const int32_t reason = GetReason();
    if (reason == static_cast<int32_t>(Reason::LoseAnim)) {
        co_await launcher.OpenMainAndWait(SwampQuestPresentation::LoseAnim);
        // After a lost run the start popup follows even when this window's own one was shown.
        if (swampEvent->Status() == SwampQuestStatus::Start)
            co_await OpenStartAfterResult(swampEvent, launcher);
    } else if (reason == static_cast<int32_t>(Reason::Reward)) {
        co_await launcher.RewardFlow();
        // Unlike the lose branch, this one respects the window's mark: with a start popup already
        // shown in this window, a won run ends here.
        if (swampEvent->Status() == SwampQuestStatus::Start && !swampEvent->AutoStartShownThisWindow())
            co_await OpenStartAfterResult(swampEvent, launcher);
    }
}

// The launcher is borrowed, so it must live until this routine ends; OnExecute keeps it in its own
// frame while it awaits.
platform::Routine SwampQuestResultStepSO::OpenStartAfterResult(SwampQuestEvent* swampEvent,
                                                               SwampQuestPopupLauncher& launcher) {
    if (!swampEvent) co_return;
    swampEvent->MarkStartShownAfterLose();
    swampEvent->MarkAutoStartShown();
    const bool force = SwampQuestStartStepSO::IsForced(swampEvent->State().get());
    co_await launcher.OpenStartAndWait(force);
}

void RegisterSwampQuestHomeFlowSteps() {
    HomeFlowSteps::Register<SwampQuestStartStepSO>(SwampQuestStartStepSO::StepName);
    HomeFlowSteps::Register<SwampQuestResultStepSO>(SwampQuestResultStepSO::StepName);
}
