#pragma once
// The tutorials behind the puzzle core's LevelTutorials seam. Installed at boot (wiring::Gameplay).
void InstallTutorialLevelSeam();
void UninstallTutorialLevelSeam();
