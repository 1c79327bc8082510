#pragma once
// The seasonal events' level-win grants: the key tokens of the token collection and the anniversary's
// pickaxes. Registered at boot (wiring::Gameplay); unregistering takes them out again.
void RegisterSeasonalLevelWinGrants();
void UnregisterSeasonalLevelWinGrants();
