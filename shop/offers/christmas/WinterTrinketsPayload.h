#pragma once
// The winter trinkets mini-game's saved record (event "christmas_minigame"), shared by the
// Christmas service that creates it, the home screen's end check and pickaxe collection, the
// mini-game's screens, the level code that hands out pickaxes and the event countdown. Kept by
// the event payload storage: one cached instance per run.
#include <cstdint>

#include "platform/json/Record.h"

struct WinterTrinketsPayload {
    // Set when the record is created.
    bool isInitialized = false;
    // The mini-game session is under way; set when the record is created.
    bool startedSession = false;
    // The session is over (set by the home screen's end check); lets a new session be created.
    bool endedSession = false;
    // The player has opened the board.
    bool startedMinigame = false;
    // Latest device time recorded, unix seconds.
    int64_t lastLoginUnixTime = 0;
    // End of the event's cycle window, unix seconds.
    int64_t endEventUnixTime = 0;
    // Every stage of the board has been cleared.
    bool finishSession = false;
    // True from creation until the board's hand hint is first dismissed.
    bool isNewFirstStage = false;

    // The recorded time has reached the window's end, less a 3-second margin.
    bool EndSessionByTime() const { return lastLoginUnixTime >= endEventUnixTime - 3; }
    // The device clock stands behind the latest recorded time (set back since the last home
    // showing). The pickaxe collection drops the pickaxes waiting from the last level when this
    // holds, so a clock turned back cannot be used to collect them against an older session.
    // Note the direction: the offer payloads' login test answers the opposite (now not behind).
    bool IsClockBehindLastLogin(int64_t nowUnixSeconds) const { return nowUnixSeconds < lastLoginUnixTime; }
};
PLATFORM_RECORD(WinterTrinketsPayload, isInitialized, startedSession, endedSession, startedMinigame,
                lastLoginUnixTime, endEventUnixTime, finishSession, isNewFirstStage)
