#pragma once
// The album's season decision: what the home flow, the menu bar and the card configuration do with
// the player's album on this visit (start it, hand out its rewards, close a finished season, reset
// an album of no known season, or pay out a legacy season). Pure: a function of its arguments.
//
// Dates are compared as calendar date-times (ticks; the kind is ignored). Two kinds of test meet
// here and must not be mixed up: the window tests on `now` exclude the start and include the end
// (oldStart < now <= end), the range tests on a date include the start and exclude the end.
#include <cstdint>

#include "platform/time/DateTime.h"

enum class CardAlbumSeasonAction : int32_t {
    None = 0,
    // The player may start the album (start popup and tutorial).
    StartFirstTime = 1,
    // The running album has packs to open or rewards to claim.
    ClaimReward = 2,
    // The old season the player played has ended.
    EndOldSeason = 3,
    // The new season the player played has ended, or the clock reads a time before it.
    EndNewSeason = 4,
    // The album belongs to no known season: reset it without popups and start again.
    SilentResetAndStart = 5,
    // The album belongs to the legacy season: hand out its rewards, then start again.
    ClaimLegacySeasonReward = 6,
};

// "None", "StartFirstTime", ... ("Unknown" for a value outside the enumeration).
const char* CardAlbumSeasonActionName(CardAlbumSeasonAction action);

class CardAlbumSeasonBranch {
  public:
    // Everything the decision reads, in the order of Decide's arguments.
    struct Input {
        bool turnedOn = false;
        bool reachLevelUnlock = false;
        bool isTrustedTime = false;
        bool hasClaimFreeStart = false;
        bool hasReward = false;
        platform::DateTime now;
        // When the player started the album; the minimum date when never.
        platform::DateTime timeStart = platform::DateTime::MinValue();
        platform::DateTime oldStart;
        platform::DateTime oldEnd;
        platform::DateTime newStart;
        platform::DateTime newEnd;
        platform::DateTime legacySeasonStart;
        platform::DateTime legacySeasonEnd;
    };

    // start <= time < end.
    static bool IsInSeasonRange(platform::DateTime time, platform::DateTime start, platform::DateTime end);

    // The first of the ten rules that holds.
    static CardAlbumSeasonAction Decide(const Input& input);
    static CardAlbumSeasonAction Decide(bool turnedOn, bool reachLevelUnlock, bool isTrustedTime,
                                        bool hasClaimFreeStart, bool hasReward, platform::DateTime now,
                                        platform::DateTime timeStart, platform::DateTime oldStart,
                                        platform::DateTime oldEnd, platform::DateTime newStart,
                                        platform::DateTime newEnd, platform::DateTime legacySeasonStart,
                                        platform::DateTime legacySeasonEnd);

    // newStart once the old season has ended, else oldStart.
    static platform::DateTime ResolveCurrentSeasonStart(bool isEndOldSeason, platform::DateTime oldStart,
                                                        platform::DateTime newStart);
    // The current season's end minus one second (the last second shown as still running); the
    // minimum date when the end is less than a second after it.
    static platform::DateTime ResolveCurrentSeasonEnd(bool isEndOldSeason, platform::DateTime oldEnd,
                                                      platform::DateTime newEnd);
};
