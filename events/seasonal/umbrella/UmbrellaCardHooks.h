#pragma once
// What the umbrella missions ask of the card collection. The card collection sits beside this
// event and cannot be included from here, so the boot wiring installs the answers; unset, no
// season runs, no pack waits and no card is ever reported.
#include <cstdint>
#include <functional>

#include "platform/bus/Event.h"

struct UmbrellaCardHooks {
    // The card configuration's EventGetCard (cards obtained, as reported); null: none.
    static inline std::function<platform::Event<int32_t>*()> getCardEvent;
    // CardConfig.IsInEvent: a card season is running.
    static inline std::function<bool()> isInEvent;
    // A card pack waits to be opened (the presentation then runs its card-pack sequence).
    static inline std::function<bool()> hasPackWaiting;
    // CardConfig.CheckClaimReward: starts opening the waiting packs.
    static inline std::function<void()> checkClaimReward;

    static bool IsInEvent() { return isInEvent && isInEvent(); }
    static bool HasPackWaiting() { return hasPackWaiting && hasPackWaiting(); }
    static void CheckClaimReward() {
        if (checkClaimReward) checkClaimReward();
    }
};
