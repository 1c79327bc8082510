#pragma once
// The win streak's part in what a loss would cost (level_flow/outcome/OutcomeHooks.h), filled at boot.
void RegisterWinStreakOutcomeHooks();
void UnregisterWinStreakOutcomeHooks();
