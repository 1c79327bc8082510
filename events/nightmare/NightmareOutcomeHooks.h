#pragma once
// The Nightmare level's part in the continue screen (level_flow/outcome/OutcomeHooks.h), filled at boot.
void RegisterNightmareOutcomeHooks();
void UnregisterNightmareOutcomeHooks();
