#pragma once
// The hard-level kits on the home screen: their four buttons in the left column (two looks of
// each kit) and the refresh that shows the running kit's button in its look.
class HomeFrame;

void RegisterHardLevelKitHomeEntries();
void UnregisterHardLevelKitHomeEntries();

// Shows the button of each running kit in the look it was offered in, the other hidden; a kit
// bought today, not begun or past its time hides both. (Also after a kit popup and a purchase.)
void CheckShowHardLevelKitButtons(HomeFrame& frame);
