/*
 * Decides when the home flow shows the token collection's start and end popups, and shows them. In
 * both steps OnCanExecute tests the event switch, the joined cycle snapshot and a mark in the
 * saved payload, and OnExecute pushes the same popup class, set up differently, and waits for it.
 * The payload marks firstOpenPopup and endPopupShown are what keep a popup from coming back.
 */
#include "events/seasonal/TokenCollectionStepSO.h"

#include <functional>
#include <memory>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/TokenCollectionCycleState.h"
#include "events/TokenPayload.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/seasonal/ui/TokenCollectionUnlockPopup.h"
#include "home/flow/HomeFlowSteps.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

constexpr const char* kEventId = "token_collection";

// Answers false without a cycle manager, so neither step can run then.
bool TryGetJoinedSnapshot(UserEventCycleSnapshot& snapshot) {
    EventCycleManager* cycles = EventCycleManager::Instance();
    return cycles && cycles->TryGetJoinedSnapshot(kEventId, snapshot);
}

}  // namespace

// ---------------------------------------------------------------- start

bool TokenCollectionStepSO::OnCanExecute() {
    if (!EventService::IsTokenCollectionEnabled()) return false;
    // The pre-start period counts as active: the popup may show before the real cycle begins.
    UserEventCycleSnapshot snapshot;
    if (!TryGetJoinedSnapshot(snapshot) || !snapshot.isActiveNow) return false;
    // Uses the lookup that never creates a payload: without a stored one the start popup does not
    // show.
    const std::shared_ptr<TokenPayload> payload = TokenCollectionService::FindPayload();
    if (!payload || payload->firstOpenPopup) return false;
    // Only reads the forced flag. It is cleared in OnExecute, so it survives a check that is not
    // followed by a run.
    if (const GameData* record = GameData::Instance(); record && record->HasForced(Feature::KeyCollection))
        MarkForceBypassThisCycle();
    return SetResultOk(0);
}

platform::Routine TokenCollectionStepSO::OnExecute() {
    // The just-started flag and the forced flag are both used up before the frame manager is
    // looked at, whether or not a popup appears.
    if (EventCycleManager* cycles = EventCycleManager::Instance()) cycles->ConsumeJustStartedFlag(kEventId);
    if (GameData* record = GameData::Instance(); record && record->HasForced(Feature::KeyCollection))
        record->ClearForced(Feature::KeyCollection);
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    // Named before the wait: a temporary with a destructor inside a co_await expression is not safe
    // with every compiler.
    // Called with none when the popup cannot be made (the wait then ends at once).
    std::function<void(TokenCollectionUnlockPopup*)> onPushed = [](TokenCollectionUnlockPopup* popup) {
        // With no popup there is no hide action either, so firstOpenPopup stays unset and the step
        // remains eligible.
        if (!popup) return;
        popup->Init(true);
        // Marked when the popup hides (Play hides it too), on the record saved by then.
        popup->SetActionHide([](FrameBase*) {
            if (const std::shared_ptr<TokenPayload> payload = TokenCollectionService::FindPayload()) {
                payload->firstOpenPopup = true;
                TokenCollectionService::SavePayload(payload);
            }
        });
    };
    platform::Routine shown = frames->PushAndWait<TokenCollectionUnlockPopup>(std::move(onPushed));
    co_await std::move(shown);
}

// ---------------------------------------------------------------- end

bool TokenCollectionEndStepSO::OnCanExecute() {
    if (!EventService::IsTokenCollectionEnabled()) return false;
    UserEventCycleSnapshot snapshot;
    // Only an end by time counts here. Completing all stages early does not bring up the end popup
    // while the cycle is still running.
    if (!TryGetJoinedSnapshot(snapshot) || !snapshot.isFinishedByTime) return false;
    const std::shared_ptr<TokenPayload> payload = TokenCollectionService::GetPayload();
    if (!payload || payload->endPopupShown) return false;
    TokenCollectionCycleState state = TokenCollectionCycleState::Unavailable;
    if (!TokenCollectionService::TryGetCyclePresentationState(state)) return false;
    // Lets through just the two ended states, so the result below has to tell only those apart.
    if (state != TokenCollectionCycleState::EndedIncomplete && state != TokenCollectionCycleState::EndedComplete)
        return false;
    // The result carries the outcome over to OnExecute, which reads it back through GetReason: 1
    // for complete, 0 for incomplete.
    return SetResultOk(state == TokenCollectionCycleState::EndedComplete ? 1 : 0);
}

platform::Routine TokenCollectionEndStepSO::OnExecute() {
    const bool completed = GetReason() == 1;
    // Saved before the popup opens: an interrupted showing never repeats.
    if (const std::shared_ptr<TokenPayload> payload = TokenCollectionService::GetPayload()) {
        payload->endPopupShown = true;
        TokenCollectionService::SavePayload(payload);
    }
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    // The flag is captured by value, so the callback does not depend on this routine's local
    // variable.
    std::function<void(TokenCollectionUnlockPopup*)> onPushed = [completed](TokenCollectionUnlockPopup* popup) {
        if (popup) popup->InitEnd(completed);
    };
    platform::Routine shown = frames->PushAndWait<TokenCollectionUnlockPopup>(std::move(onPushed));
    co_await std::move(shown);
}

// Has to run before a flow looks these steps up by name; each is registered under its own
// StepName.
void RegisterTokenCollectionHomeFlowSteps() {
    HomeFlowSteps::Register<TokenCollectionEndStepSO>(TokenCollectionEndStepSO::StepName);
    HomeFlowSteps::Register<TokenCollectionStepSO>(TokenCollectionStepSO::StepName);
}
