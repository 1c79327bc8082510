#pragma once
// The nightmare leaderboard event's share in home, installed at boot: the level path's source
// (LevelHomeNightmare's default), the Play road (a nightmare attempt when the event puts one next,
// its offline popup), leaving a nightmare level from the settings, and the profile's copy to the
// leaderboard, the last three as HomeFeatureHooks.
void RegisterNightmareHomeHooks();
