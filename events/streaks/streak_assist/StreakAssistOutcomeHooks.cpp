/*
 * Connects the loss screens to the streak assist by filling three OutcomeHooks slots, and empties
 * them again on unregistering. The two reading slots look the manager up at each call, so it may
 * be created before or after registration.
 */
#include "events/streaks/streak_assist/StreakAssistOutcomeHooks.h"

#include <string>

#include "gameplay/level/StreakAssistHook.h"
#include "events/streaks/streak_assist/StreakAssistManager.h"
#include "level_flow/outcome/OutcomeHooks.h"

namespace {

// Checks for existence first, so a loss screen never creates a manager by asking.
const StreakAssistManager* Assist() {
    return StreakAssistManager::HasInstance() ? StreakAssistManager::Instance() : nullptr;
}

}  // namespace

void RegisterStreakAssistOutcomeHooks() {
    OutcomeHooks::gatherStreakAssist = [](LevelLossPreview::Inputs& in) {
        const StreakAssistManager* assist = Assist();
        in.streakAssistExists = assist != nullptr;
        if (assist) {
            in.streakAssistEnabled = assist->IsSystemEnabled();
            in.streakAssistLevel = assist->StreakLevel();
        }
    };
    OutcomeHooks::streakAssistBoosterSprite = [] {
        const StreakAssistManager* assist = Assist();
        return assist ? assist->BoosterStreakSprite() : std::string();
    };
    // Goes through the hook, so the loss reaches the manager only while it is listening.
    OutcomeHooks::streakAssistFailed = [] { StreakAssistHook::InvokeOnStreakAssistFailed(); };
}

void UnregisterStreakAssistOutcomeHooks() {
    OutcomeHooks::gatherStreakAssist = nullptr;
    OutcomeHooks::streakAssistBoosterSprite = nullptr;
    OutcomeHooks::streakAssistFailed = nullptr;
}
