#pragma once
// Where the chest drop attaches to the game, filled at boot: its level-result callbacks go on
// the level hooks once the first scene has loaded (ChestDropService::Bootstrap). The day is
// joined by the home screen's chest-drop bar when it is enabled (ui/ChestDropHomeEntries.h).
void RegisterChestDropHooks();
void UnregisterChestDropHooks();
// The bar's join: the left-over session of an earlier run, the daily reset, the join.
void JoinChestDropOnHomeStart();
