#pragma once
// The nightmare leaderboard behind the puzzle core's LeaderboardLevels seam. Installed at boot
// (wiring::Gameplay).
void InstallNightmareLevelSeam();
void UninstallNightmareLevelSeam();
