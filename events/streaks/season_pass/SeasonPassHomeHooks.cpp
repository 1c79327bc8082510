/*
 * Fills two HomeFeatureHooks callbacks that look the pass record up anew at each call; without a
 * record they answer false and 0.
 */
#include "events/streaks/season_pass/SeasonPassHomeHooks.h"

#include "events/streaks/season_pass/MasterPassService.h"
#include "home/HomeFeatureHooks.h"

void RegisterSeasonPassHomeHooks() {
    HomeFeatureHooks::passSessionRunning = [] {
        const MasterPassPayload* payload = MasterPassService::FindPayload();
        return payload && payload->startedSession && !payload->endedSession;
    };
    HomeFeatureHooks::passSkin = [] {
        const MasterPassPayload* payload = MasterPassService::FindPayload();
        return payload ? payload->eventId : 0;
    };
}
