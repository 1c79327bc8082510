#pragma once
// The season pass on the home screen: the notice dot on its button, the pass-skin icons of the
// events' column, its services behind the screen's seam (home/screen/HomeSeasonPass.h) and the
// answer for its session payload.

void RegisterMasterPassHomeEntries();
void UnregisterMasterPassHomeEntries();
