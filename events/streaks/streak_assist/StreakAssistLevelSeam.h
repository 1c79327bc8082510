#pragma once
// The streak assist's level-start bonuses (else the timed add-box bonus while it runs), granted
// once a level's intro has played. Installed at boot (wiring::Gameplay).
void InstallStreakAssistLevelSeam();
void UninstallStreakAssistLevelSeam();
