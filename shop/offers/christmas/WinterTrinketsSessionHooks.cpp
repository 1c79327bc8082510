/*
 * Connects the Winter Trinkets board to the Christmas service by filling the hooks of
 * WinterTrinketsSession. The board's questions are answered from the stored record or by the
 * service. The hooks that change the record fetch it, set a flag and save it at once, and they
 * skip that write when there is no record.
 */
#include "shop/offers/christmas/WinterTrinketsSessionHooks.h"

#include <memory>
#include <optional>

#include "events/EventService.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsSession.h"
#include "player_data/cloud/EventIds.h"
#include "shop/offers/christmas/ChristmasHomeEntries.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/WinterTrinketsPayload.h"

namespace {

// The hooks that write use this shared pointer, which SavePayload takes; the state hook needs only
// the service's read-only pointer.
std::shared_ptr<WinterTrinketsPayload> Payload() {
    return EventService::FindPayload<WinterTrinketsPayload>(EventIds::ChristmasMinigame);
}

}  // namespace

void RegisterWinterTrinketsSessionHooks() {
    WinterTrinketsSession::Hooks& hooks = WinterTrinketsSession::Installed();
    hooks.isSwitchOn = [] { return ChristmasIapService::IsMinigameSwitchOn(); };
    // Builds a new state on each call, so the end-of-time test reflects the record at that moment.
    // No record gives nullopt, which differs from a state whose flags are all false.
    hooks.state = []() -> std::optional<WinterTrinketsSessionState> {
        const WinterTrinketsPayload* payload = ChristmasIapService::FindMinigamePayload();
        if (!payload) return std::nullopt;
        return WinterTrinketsSessionState{payload->startedSession, payload->endedSession, payload->startedMinigame,
                                          payload->finishSession, payload->EndSessionByTime(),
                                          payload->isNewFirstStage};
    };
    hooks.canShow = [] { return ChristmasIapService::CanShowChristmasMinigame(); };
    hooks.startMinigame = [] {
        // The started flag is saved before the set-up call, which runs even without a record.
        if (const auto payload = Payload()) {
            payload->startedMinigame = true;
            ChristmasIapService::SavePayload(payload);
        }
        ChristmasIapService::SetUpChristmasMinigameData();
    };
    hooks.refreshHomeButtons = [](HomeFrame& home) { CheckShowButtonChristmas(home); };
    hooks.checkEndStage = [] { return ChristmasIapService::CheckEndStageMiniGame(); };
    hooks.isEndStage = [] { return ChristmasIapService::IsEndStageMinigame(); };
    hooks.isFirstTime = [] { return ChristmasIapService::IsFirstTimeChristmasMinigame(); };
    hooks.doneFirstTime = [] { ChristmasIapService::DoneFristTimeChristmasMiniGame(); };
    hooks.clearNewFirstStage = [] {
        const auto payload = Payload();
        // Once the flag is cleared, later calls return here and cause no further save.
        if (!payload || !payload->isNewFirstStage) return;
        payload->isNewFirstStage = false;
        ChristmasIapService::SavePayload(payload);
    };
    hooks.finishSession = [] {
        if (const auto payload = Payload()) {
            payload->finishSession = true;
            ChristmasIapService::SavePayload(payload);
        }
    };
    hooks.checkEndSession = [](HomeFrame& home) { CheckChristmasMinigameEndSession(home); };
}

void UnregisterWinterTrinketsSessionHooks() { WinterTrinketsSession::Clear(); }
