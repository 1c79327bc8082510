#pragma once
// Where the chest drop attaches to the game, filled at boot: its level-result callbacks go on
// the level hooks once the first scene has loaded (ChestDropService::Bootstrap), and each showing
// of the home screen joins the day (the home chest-drop bar's join: the left-over session of an
// earlier run, the daily reset, the join).
void RegisterChestDropHooks();
void UnregisterChestDropHooks();
// The home screen's join, as each showing runs it.
void JoinChestDropOnHomeStart();
