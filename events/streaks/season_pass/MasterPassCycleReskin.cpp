/*
 * Moves a running, joined cycle to another pass skin when the configured window now resolves to
 * one. Reconcile holds the shared checks and the order of steps, while the caller's decide and
 * apply hold the rule and the change to the record.
 */
#include "events/streaks/season_pass/MasterPassCycleReskin.h"

#include <string>

#include "events/EventCycleManager.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "remote_config/CV_Data.h"

bool MasterPassCycleReskin::Reconcile(const char* remoteConfigKey, DecideFn decide, ApplyFn apply) {
    MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!payload) return false;
    EventCycleManager* cycles = EventCycleManager::Instance();
    // A cycle that ran out waits for its end popup to settle it in the skin it was played in.
    if (!cycles || MasterPassService::IsPendingEndSessionSettlement(payload)) return false;
    const bool remoteEnabled = CV_Data::GetBoolData(remoteConfigKey);
    if (!remoteEnabled) return false;
    UserEventCycleSnapshot joined;
    // The snapshot's contents are not used; it only proves that the player joined the cycle.
    if (!cycles->TryGetJoinedSnapshot(MasterPassService::EventId, joined)) return false;
    platform::DateTime start, end;
    int32_t scheduleVersion = 0;
    if (!cycles->TryGetConfiguredCycleWindowAt(MasterPassService::EventId, platform::DateTime::Now(), start, end,
                                               scheduleVersion))
        return false;
    const MasterPassConfigManagement* management = MasterPassConfigManagement::Instance();
    if (!management) return false;
    // This can be -1 when no skin takes the window, so decide has to handle that value.
    const int32_t resolved = management->GetEventIdByDateTime(start, end);
    // Copied before apply, which may overwrite the record's eventId; the log line still needs the
    // old one.
    const int32_t previous = payload->eventId;
    if (!decide(previous, remoteEnabled, resolved)) return false;
    apply(payload, resolved);
    // Saved before the profile change is announced, so listeners that read the record find the new
    // skin.
    MasterPassService::SavePayload(payload);
    platform::Debug::Log("master_pass: the running cycle takes pass skin " + std::to_string(resolved) +
                         " (was " + std::to_string(previous) + ")");
    GameConst::InvokeChangeProfile({});
    return true;
}
