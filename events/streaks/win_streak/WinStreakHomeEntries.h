#pragma once
// The win streak on the home screen: its two buttons (plain and Halloween-themed) at the end of the
// right column, their set-up when the screen is made, the streak's join and its cycle processing
// on a home entry, the button refreshes of the show (among the buttons and again right after the
// pre-popup phase) and the progression animation after the avatar update.
#include "home/screen/HomeEntries.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class WinStreakHomeBtn;

// The entry's calls to the streak's service and manager.
class WinStreakHomeOps : public HomeEntrySeam<WinStreakHomeOps> {
  public:
    // The event is on and the player has joined it.
    virtual bool IsWinStreakEnabled();
    // The service's own join (it checks its own switch).
    virtual void WinStreakEnsureJoinEvent();
    virtual void WinStreakStoreOldPayloadIfNotInCycleWindow();
    virtual void WinStreakInitPayload();
    virtual void WinStreakTouchLastValidLoginTime();
    // WinStreakManager exists and uses its Halloween theme.
    virtual bool WinStreakIsHalloweenTheme();
};

// The screen's two win-streak buttons, on the screen's own object (set by the template, or by a
// test that builds a screen by hand).
class WinStreakHomeButtons : public platform::Behaviour {
  public:
    platform::Ref<WinStreakHomeBtn> normal;
    platform::Ref<WinStreakHomeBtn> halloween;

    // The screen's buttons, or none.
    static WinStreakHomeButtons* Of(HomeFrame& frame);
};

void RegisterWinStreakHomeEntries();
void UnregisterWinStreakHomeEntries();

// The Halloween-themed button when the win-streak manager exists and uses the Halloween theme,
// else the normal one; the inactive one is the other.
WinStreakHomeBtn* ActiveWinStreakHomeBtn(HomeFrame& frame);
WinStreakHomeBtn* InactiveWinStreakHomeBtn(HomeFrame& frame);
// The inactive button hides, the active one decides itself.
void CheckShowButtonWinStreak(HomeFrame& frame);
