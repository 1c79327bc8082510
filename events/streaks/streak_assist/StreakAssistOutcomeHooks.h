#pragma once
// The streak assist's part in the loss screens (level_flow/outcome/OutcomeHooks.h), filled at boot.
void RegisterStreakAssistOutcomeHooks();
void UnregisterStreakAssistOutcomeHooks();
