/*
 * Fills home's pre-level hook with the streak-assist flow; the hook returns true once it has
 * started the flow and false without a manager.
 */
#include "events/streaks/streak_assist/StreakAssistHomeHooks.h"

#include "events/streaks/streak_assist/StreakAssistManager.h"
#include "home/HomeFeatureHooks.h"

void RegisterStreakAssistHomeHooks() {
    HomeFeatureHooks::runPreLevelFlow = [] {
        // Asked first because Instance() would make a manager where there is none.
        if (!StreakAssistManager::HasInstance()) return false;
        StreakAssistManager* manager = StreakAssistManager::Instance();
        if (!manager) return false;
        manager->RunStreakAssistFlow();
        return true;
    };
}
