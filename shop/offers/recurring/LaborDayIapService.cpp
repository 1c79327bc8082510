/*
 * Checks the switch first, then asks the cycle manager, and compares times last; a missing manager
 * or window answers false, so an unfilled snapshot is never read.
 */
#include "shop/offers/recurring/LaborDayIapService.h"

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "platform/time/DateTime.h"

bool LaborDayIapService::IsTriggerLaborDay() {
    if (!EventService::IsLaborDayIapEnabled()) return false;
    EventCycleManager* manager = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    if (!manager || !manager->GetSnapshot(EventId, snapshot)) return false;
    const platform::DateTime now = platform::DateTime::Now();
    return now >= snapshot.cycleStartLocal && now <= snapshot.cycleEndLocal;
}
