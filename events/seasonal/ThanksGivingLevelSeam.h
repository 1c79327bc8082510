#pragma once
// Thanksgiving's counts of a won level: a hard level and a level won at the first try. Installed
// at boot (wiring::Gameplay).
void InstallThanksGivingLevelSeam();
void UninstallThanksGivingLevelSeam();
