/*
 * Loads the persisted cycle window and the payload, asks the schedule for its window at the
 * present moment, and lets TokenCollectionEventCycleMigrationBranch decide whether that window
 * replaces the stored one. Nothing is written before the decision, so every early return leaves
 * the records untouched. Once the stored version has reached the configured one, a further run
 * decides None.
 */
#include "events/seasonal/TokenCollectionEventCycleMigrationStep.h"

#include <memory>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "events/seasonal/TokenCollectionMigrationBranches.h"
#include "events/seasonal/TokenCollectionService.h"
#include "platform/engine/Exceptions.h"
#include "platform/time/DateTime.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"

void TokenCollectionEventCycleMigrationStep::Migrate() {
    const GameData* record = GameData::Instance();
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!record || !cycles || !EventService::IsTokenCollectionEnabled() || record->Level() < UnlockLevel ||
        !EventService::HasJoined(EventIds::TokenCollection)) {
        return;
    }

    platform::DateTime persistedStart;
    platform::DateTime persistedEnd;
    int32_t persistedVersion = 0;
    const bool persisted =
        EventService::TryGetCycleWindow(EventIds::TokenCollection, persistedStart, persistedEnd, persistedVersion);
    std::shared_ptr<TokenPayload> payload = TokenCollectionService::FindPayload();
    // Leaves before the schedule is consulted, so a player with nothing to move does not meet the
    // exception below.
    if (!payload && !persisted) return;

    platform::DateTime now = platform::DateTime::Now();
    platform::DateTime start;
    platform::DateTime end;
    int32_t configuredVersion = 0;
    if (!cycles->TryGetConfiguredCycleWindowAt(EventIds::TokenCollection, now, start, end, configuredVersion))
        throw platform::InvalidOperationException(
            "Token Collection cycle config is missing during event cycle migration.");
    // A schedule that computes in UTC answers its window in UTC; date-times compare by their
    // ticks, so now is brought to the same clock.
    if (start.Kind() == platform::DateTimeKind::Utc) now = now.ToUniversalTime();

    // The two literal true arguments are the feature switch and the join, both already checked by
    // the guard at the top. A stored version 1 against a configured 2 can move; 2 against 2
    // cannot.
    const auto action = TokenCollectionEventCycleMigrationBranch::Decide(
        true, record->Level(), UnlockLevel, true, payload != nullptr, persisted, persistedVersion, configuredVersion,
        now, start, end);
    if (action != TokenCollectionEventCycleMigrationAction::ForceToConfiguredCycle) return;

    EventService::SetCycleWindow(EventIds::TokenCollection, start, end, configuredVersion);
    // Saved only when the flag really changes; a payload without pre-start access is not
    // rewritten.
    if (payload && payload->allowPreStartAccess) {
        payload->allowPreStartAccess = false;
        TokenCollectionService::SavePayload(payload);
    }
}
