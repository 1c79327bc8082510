/*
 * Decides from the passed values alone, with no stored state and no clock of its own.
 */
#include "home/screen/TokenCollectionHomeEndPopupBranch.h"

bool TokenCollectionHomeEndPopupBranch::CanWatchEndPopup(bool enabled, int32_t level, int32_t unlockLevel,
                                                         bool hasSnapshot, bool joined, bool endPopupShown,
                                                         bool isActiveNow, bool isFinishedByTime,
                                                         platform::DateTime cycleEndLocal,
                                                         platform::DateTime nowLocal, bool& alreadyExpired) {
    // Written before the first return, so the caller never reads a leftover value.
    alreadyExpired = false;
    if (!enabled || level < unlockLevel || !hasSnapshot || !joined || endPopupShown) return false;
    // The end instant already counts as expired: with an end of 12:00:00, a now of 12:00:00 enters
    // here, while 11:59:59 goes on to the last test. isActiveNow plays no part here, so an
    // inactive cycle past its end still answers true.
    if (isFinishedByTime || nowLocal >= cycleEndLocal) {
        alreadyExpired = true;
        return true;
    }
    return isActiveNow && nowLocal < cycleEndLocal;
}

bool TokenCollectionHomeEndPopupBranch::IsMainHomeReady(bool homeActiveAndEnabled, bool menuOnHomePage,
                                                        bool menuContentMoving,
                                                        bool tokenCollectionPopupActive,
                                                        bool homeFlowRunning) {
    return homeActiveAndEnabled && menuOnHomePage && !menuContentMoving && !tokenCollectionPopupActive &&
           !homeFlowRunning;
}
