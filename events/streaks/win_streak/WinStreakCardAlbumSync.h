#pragma once
// The win streak follows the card album's season: when the album resets its season, the live
// payload's reward table (base or card-album) and its snapshot of owned rewards are brought in
// step. Registered at boot (wiring::Gameplay); unregistering takes the listener out again.
void RegisterWinStreakCardAlbumSync();
void UnregisterWinStreakCardAlbumSync();
