#pragma once
// The win streak's level-win grant: the level that switches the streak on marks its popup.
// Registered at boot (wiring::Gameplay); unregistering takes them out again.
void RegisterWinStreakLevelWinGrants();
void UnregisterWinStreakLevelWinGrants();
