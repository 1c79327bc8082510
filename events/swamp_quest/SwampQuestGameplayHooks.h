#pragma once
// Connects the game's level, home, coin and rewarded-ad signals to every live Swamp Quest event
// (SwampQuestRegistry::All, in order). The boot calls Bootstrap once after the first scene has
// loaded; nothing else in the game calls it. Static, without state; main thread only.
//
// The handlers add no guard of their own: a failure in one event's handler ends that signal's
// loop and reaches whoever raised the signal (a throw at level start fails that level's load and
// sends the player home). Every raiser runs inside a part of the frame that catches and logs
// (lifecycle calls, routines, bus deliveries, tween and main-thread callbacks, and pointer
// handlers, which catch standard exceptions: all this code throws), the home-start hook logs and
// lets the home screen go on, and no raiser is a noexcept function or a destructor, so nothing
// escapes the frame loop.
#include <string>

#include "framework/events/GameConst.h"
#include "framework/events/LevelModeType.h"

class SwampQuestGameplayHooks {
  public:
    // Removes each handler from its source and adds it again: calling it twice leaves exactly
    // one subscription each.
    static void Bootstrap();
    // Removes every handler (tests, and the boot's unwiring).
    static void Shutdown();

    static void OnStartLevel();
    static void OnLose();
    static void OnHomeStart();
    // Whatever the level mode.
    static void OnWinLevel(LevelModeType levelMode);
    // Spending only: a change that is not an addition, with a delta other than 0, counts its size.
    static void OnChangeCoin(ChangeCoinArgs args);
    // Whatever the placement.
    static void OnRewarded(const std::string& placement);
};
