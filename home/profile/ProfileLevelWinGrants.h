#pragma once
// The profile's level-win grant: avatars unlocked by the order level reached.
// Registered at boot (wiring::Gameplay); unregistering takes them out again.
void RegisterProfileLevelWinGrants();
void UnregisterProfileLevelWinGrants();
