/*
 * Fills two LevelPopups callbacks so that each call passes a count of 1 to the service;
 * uninstalling empties both, whoever set them.
 */
#include "events/seasonal/ThanksGivingLevelSeam.h"

#include "events/seasonal/ThanksGivingService.h"
#include "gameplay/level/LevelPopups.h"

void InstallThanksGivingLevelSeam() {
    LevelPopups::onHardLevelWon = [] { ThanksGivingService::OnCompleteHardLevel(1); };
    LevelPopups::onFirstTryWin = [] { ThanksGivingService::OnWinLevelFirstTry(1); };
}

void UninstallThanksGivingLevelSeam() {
    LevelPopups::onHardLevelWon = nullptr;
    LevelPopups::onFirstTryWin = nullptr;
}
