/*
 * Gathers the joined cycle's snapshot and the payload's end-popup flag, has
 * TokenCollectionLegacyMigrationBranch choose an action, and carries it out. Only the switch
 * changes anything, and a payload may still be absent when it is reached.
 */
#include "events/seasonal/TokenCollectionLegacyMigrationStep.h"

#include <memory>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/TokenCollectionMigrationBranches.h"
#include "events/seasonal/TokenCollectionService.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"

void TokenCollectionLegacyMigrationStep::Migrate() {
    const GameData* record = GameData::Instance();
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    // The order matters: the manager is tested before it is asked for the snapshot, and the code
    // below dereferences the record freely.
    if (!record || !cycles || !cycles->TryGetJoinedSnapshot(EventIds::TokenCollection, snapshot)) return;

    std::shared_ptr<TokenPayload> payload = TokenCollectionService::FindPayload();
    // The snapshot's window is in the event's clock, so "before the start" is asked in that clock.
    const bool preStart =
        snapshot.isActiveNow && EventCycleManager::GetNowForEvent(EventIds::TokenCollection) < snapshot.cycleStartLocal;
    // A missing payload counts as an end popup not yet shown, so suppression can be chosen without
    // one.
    const bool endPopupShown = payload && payload->endPopupShown;

    switch (TokenCollectionLegacyMigrationBranch::Decide(EventService::IsTokenCollectionEnabled(), record->Level(),
                                                         UnlockLevel, snapshot.joined, payload != nullptr,
                                                         endPopupShown, snapshot.isActiveNow,
                                                         snapshot.isFinishedByTime, preStart)) {
        case TokenCollectionLegacyMigrationAction::SuppressLegacyPopup: {
            // Suppression needs somewhere to keep its flags, so a payload is obtained when none
            // was found.
            if (!payload) payload = TokenCollectionService::GetPayload();
            payload->allowPreStartAccess = false;
            payload->firstOpenPopup = true;
            // Also keeps the step from repeating itself: with this flag set, Decide no longer
            // chooses suppression.
            payload->endPopupShown = true;
            TokenCollectionService::SavePayload(payload);
            break;
        }
        case TokenCollectionLegacyMigrationAction::InitActivePayload:
            TokenCollectionService::InitPayload();
            break;
        case TokenCollectionLegacyMigrationAction::None:
            break;
    }
}
