/*
 * Lets the continue screen read the token multiplier, record a loss, leave the run and show the
 * lose popup of a nightmare level through four replaceable function hooks.
 */
#include "events/nightmare/NightmareOutcomeHooks.h"

#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "events/nightmare/ui/NightmareLosePopup.h"
#include "level_flow/outcome/OutcomeHooks.h"
#include "platform/engine/Debug.h"
#include "ui_kit/frames/FrameManager.h"

void RegisterNightmareOutcomeHooks() {
    OutcomeHooks::nightmareTokenMultiplier = [] { return DizivUdedaruveGameplay::GetTokenMultiplier(); };
    // The result and reason are fixed: 40 pieces with 12 left are tracked as (40, 12, lose,
    // out_of_hole).
    OutcomeHooks::nightmareTrackLoss = [](int32_t total, int32_t remain) {
        DizivUdedaruveTrackingService::TrackLevelEnd(total, remain, ResultType::lose, LoseType::out_of_hole);
    };
    OutcomeHooks::nightmareExitToHome = [] { DizivUdedaruveGameplay::ExitToHome(); };
    OutcomeHooks::nightmareShowLosePopup = [] {
        NightmareLosePopup::RegisterTemplates();
        FrameManager* frames = FrameManager::Instance();
        if (frames && frames->Push<NightmareLosePopup>()) return true;
        platform::Debug::LogError("[DizivUdedaruve] the nightmare lose popup could not be shown");
        // The caller is told of the failure and has to act on it; this hook does not go Home
        // itself.
        return false;
    };
}

void UnregisterNightmareOutcomeHooks() {
    OutcomeHooks::nightmareTokenMultiplier = nullptr;
    OutcomeHooks::nightmareTrackLoss = nullptr;
    OutcomeHooks::nightmareExitToHome = nullptr;
    OutcomeHooks::nightmareShowLosePopup = nullptr;
}
