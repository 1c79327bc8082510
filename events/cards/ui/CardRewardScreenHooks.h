#pragma once
// What the card collection's reward screens lend the screens below them, filled at boot: the
// profile's badge information popup gets the turnable 3D badge and the locked badges' texts
// (HomeFeatureHooks), the album tiles get the set reward popup.
#include <string>

#include "player_data/record/ProfileTypes.h"

void RegisterCardRewardScreenHooks();
// Unsets them (the unwiring, tests).
void UnregisterCardRewardScreenHooks();

// The locked badge's tooltip: how to earn it, and its height (taller for the grand badges).
struct LockedBadgeTooltip {
    const char* term = "";
    float height = 0.f;
};
LockedBadgeTooltip LockedBadgeTooltipFor(BadgeType type);
