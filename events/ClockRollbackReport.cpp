/*
 * The flag is set before the event is sent, so a repeated call stops at the first check.
 */
#include "events/ClockRollbackReport.h"

#include "ads/RuzIRE.h"
#include "player_data/record/GameData.h"

void ClockRollbackReport::SendOnce() {
    GameData* record = GameData::Instance();
    if (!record || record->IsDoneLogTimeSkipper()) return;
    record->SetIsDoneLogTimeSkipper(true);
    RuzIRE::AddTrackingEventFirebase(EventName);
}
