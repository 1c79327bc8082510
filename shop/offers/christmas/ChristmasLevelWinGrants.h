#pragma once
// The winter-trinket mini-game's level-win grant (its switch is off: it only says why).
// Registered at boot (wiring::Gameplay); unregistering takes them out again.
void RegisterChristmasLevelWinGrants();
void UnregisterChristmasLevelWinGrants();
