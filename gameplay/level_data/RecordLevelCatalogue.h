#pragma once
// Hands the level catalogue and the level order's loop arithmetic to the player record and
// analytics below (player_data/record/LevelCatalogue.h); the boot calls it.
void RegisterRecordLevelCatalogue();
void UnregisterRecordLevelCatalogue();
