#pragma once
// The win popup and the continue popup the puzzle core opens at the end of a level. Installed at
// boot (wiring::Gameplay).
void InstallOutcomeLevelSeam();
void UninstallOutcomeLevelSeam();
