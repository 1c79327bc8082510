#pragma once
// The booster manager behind the puzzle core's LevelBoosters seam, and the boosters' buy popups
// the play area's buttons open. Installed at boot (wiring::Gameplay); uninstalling leaves the
// puzzle core without boosters.
void InstallBoosterLevelSeam();
void UninstallBoosterLevelSeam();
