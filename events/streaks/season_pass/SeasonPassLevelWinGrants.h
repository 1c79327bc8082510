#pragma once
// The season passes' level-win grants: the Halloween pass's candies and the master pass's tokens
// (and, past its last stage, its bank).
// Registered at boot (wiring::Gameplay); unregistering takes them out again.
void RegisterSeasonPassLevelWinGrants();
void UnregisterSeasonPassLevelWinGrants();
