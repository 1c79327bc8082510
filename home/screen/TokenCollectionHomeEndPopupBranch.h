#pragma once
// The home screen's two pure decisions about the token collection's end popup: whether the end of
// the current cycle is to be watched (and whether it has already passed), and whether the main
// home is ready to show a popup.
#include <cstdint>

#include "platform/time/DateTime.h"

class TokenCollectionHomeEndPopupBranch {
  public:
    // False when the switch is off, the level is below the unlock level, there is no joined
    // snapshot or the end popup was already shown. Otherwise alreadyExpired = the cycle finished
    // by time or now is at or past its end, and the answer is true in that case; else true while
    // the cycle is active and its end still ahead, false otherwise. alreadyExpired is false
    // whenever the answer is false.
    static bool CanWatchEndPopup(bool enabled, int32_t level, int32_t unlockLevel, bool hasSnapshot,
                                 bool joined, bool endPopupShown, bool isActiveNow, bool isFinishedByTime,
                                 platform::DateTime cycleEndLocal, platform::DateTime nowLocal,
                                 bool& alreadyExpired);

    // The home screen is active and enabled, the menu bar is on its Home page and not moving, no
    // token-collection popup is open and no home flow runs.
    static bool IsMainHomeReady(bool homeActiveAndEnabled, bool menuOnHomePage, bool menuContentMoving,
                                bool tokenCollectionPopupActive, bool homeFlowRunning);
};
