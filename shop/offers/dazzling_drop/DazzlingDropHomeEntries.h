#pragma once
// The Dazzling Drop on the home screen: its button with its owed-spin dot in the left column, its
// join and its own start on a home entry, the button's refresh and its tap. Its switch is fixed
// off in the game, so the button shows only for a payload left on the device that its rule still
// serves (an owed spin).
#include "home/screen/HomeEntries.h"

// The entry's calls to the Drop's service.
class DazzlingDropHomeOps : public HomeEntrySeam<DazzlingDropHomeOps> {
  public:
    virtual bool IsDazzlingDropEnabled();
    // The home entry's start (switch, no payload, joined cycle, local now in its window).
    virtual void DazzlingDropTryInitOnHomeEnter();
    virtual bool DazzlingDropHasPayload();
    virtual bool DazzlingDropCanShow();
    // A spin is owed to the player (the payload's isFreeSpin).
    virtual bool DazzlingDropIsFreeSpin();
    virtual bool DazzlingDropIsValidLoginTime();
};

void RegisterDazzlingDropHomeEntries();
void UnregisterDazzlingDropHomeEntries();

// The button shows by CanShow, its dot while a spin is owed.
void CheckShowButtonDazzlingDrop(HomeFrame& frame);
// The tap: nothing without a payload, "not active" without CanShow, the clock warning on a clock
// set back, else the Drop's popup.
void OnClickDazzlingDrop(HomeFrame& frame);
