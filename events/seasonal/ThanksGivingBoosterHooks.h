#pragma once
// Thanksgiving counts the boosters used in levels (level_flow/boosters/BoosterManager.h's
// onBoosterUsed), filled at boot.
void RegisterThanksGivingBoosterHooks();
void UnregisterThanksGivingBoosterHooks();
