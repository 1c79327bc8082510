#include "events/nightmare/NightmareOutcomeHooks.h"

#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "level_flow/outcome/OutcomeHooks.h"

void RegisterNightmareOutcomeHooks() {
    OutcomeHooks::nightmareTokenMultiplier = [] { return DizivUdedaruveGameplay::GetTokenMultiplier(); };
    OutcomeHooks::nightmareTrackLoss = [](int32_t total, int32_t remain) {
        DizivUdedaruveTrackingService::TrackLevelEnd(total, remain, ResultType::lose, LoseType::out_of_hole);
    };
    OutcomeHooks::nightmareExitToHome = [] { DizivUdedaruveGameplay::ExitToHome(); };
}

void UnregisterNightmareOutcomeHooks() {
    OutcomeHooks::nightmareTokenMultiplier = nullptr;
    OutcomeHooks::nightmareTrackLoss = nullptr;
    OutcomeHooks::nightmareExitToHome = nullptr;
}
