/*
 * Decides from plain dates and flags which step the album's season takes, and holds no state.
 * Decide first works out where now and the player's start date lie, then tests its rules from top
 * to bottom and returns the first match, so their order is part of the result. The two Resolve
 * methods pick the current season's limits by one flag.
 */
#include "events/cards/CardAlbumSeasonBranch.h"

namespace {

using platform::DateTime;

constexpr int64_t T(DateTime value) { return value.Ticks(); }

// The window tests on now: the start excluded, the end included.
constexpr bool InWindow(DateTime now, DateTime start, DateTime end) { return T(start) < T(now) && T(now) <= T(end); }

}  // namespace

const char* CardAlbumSeasonActionName(CardAlbumSeasonAction action) {
    switch (action) {
        case CardAlbumSeasonAction::None: return "None";
        case CardAlbumSeasonAction::StartFirstTime: return "StartFirstTime";
        case CardAlbumSeasonAction::ClaimReward: return "ClaimReward";
        case CardAlbumSeasonAction::EndOldSeason: return "EndOldSeason";
        case CardAlbumSeasonAction::EndNewSeason: return "EndNewSeason";
        case CardAlbumSeasonAction::SilentResetAndStart: return "SilentResetAndStart";
        case CardAlbumSeasonAction::ClaimLegacySeasonReward: return "ClaimLegacySeasonReward";
    }
    return "Unknown";
}

bool CardAlbumSeasonBranch::IsInSeasonRange(DateTime time, DateTime start, DateTime end) {
    return T(start) <= T(time) && T(time) < T(end);
}

CardAlbumSeasonAction CardAlbumSeasonBranch::Decide(const Input& in) {
    // With seasons of 100 to 200 and 200 to 300, now = 200 still lies in the old window, while a
    // start date of 200 already belongs to the new season.
    const bool inWindow = InWindow(in.now, in.oldStart, in.newEnd);
    const bool inOldWindow = InWindow(in.now, in.oldStart, in.oldEnd);
    const bool startedOld = IsInSeasonRange(in.timeStart, in.oldStart, in.oldEnd);
    const bool startedNew = IsInSeasonRange(in.timeStart, in.newStart, in.newEnd);
    const bool startedLegacy = IsInSeasonRange(in.timeStart, in.legacySeasonStart, in.legacySeasonEnd);
    const bool nowInSeason =
        IsInSeasonRange(in.now, in.oldStart, in.oldEnd) || IsInSeasonRange(in.now, in.newStart, in.newEnd);
    const bool eligible = in.reachLevelUnlock && inWindow;
    const bool neverStarted = T(in.timeStart) == T(DateTime::MinValue());

    using A = CardAlbumSeasonAction;
    if (!in.turnedOn) return A::None;
    // Needs no trusted clock, unlike the four rules that follow.
    if (eligible && !in.hasClaimFreeStart) return A::StartFirstTime;
    // Must precede the silent reset: a legacy start date outside both known seasons could match
    // that rule too, and the album would be reset without its payout.
    if (in.isTrustedTime && startedLegacy && eligible) return A::ClaimLegacySeasonReward;
    // nowInSeason is stricter than the window: with seasons of 100 to 200 and 210 to 300, now =
    // 205 is eligible but lies in no season, so nothing is reset in the gap.
    if (in.isTrustedTime && eligible && nowInSeason && !neverStarted && !startedOld && !startedNew)
        return A::SilentResetAndStart;
    // Does not ask for eligible, so a season also closes after the whole window has passed: a
    // start at 150 and now = 350 still give EndOldSeason.
    if (in.isTrustedTime && startedOld && T(in.now) > T(in.oldEnd)) return A::EndOldSeason;
    if (in.isTrustedTime && startedNew && T(in.now) > T(in.newEnd)) return A::EndNewSeason;
    // These two hold on an untrusted clock as well: the old season closes as soon as the clock has
    // left it, and a clock gone back into the old season after a start in the new one ends the new.
    if (startedOld && eligible && !inOldWindow) return A::EndOldSeason;
    if (eligible && inOldWindow && startedNew) return A::EndNewSeason;
    // Comes last, so rewards are offered only when no season has to be closed or reset first.
    if (eligible && in.hasReward) return A::ClaimReward;
    return A::None;
}

// Eight dates of one type stand in a row here, so two swapped arguments still compile and change
// the decision.
CardAlbumSeasonAction CardAlbumSeasonBranch::Decide(bool turnedOn, bool reachLevelUnlock, bool isTrustedTime,
                                                    bool hasClaimFreeStart, bool hasReward, DateTime now,
                                                    DateTime timeStart, DateTime oldStart, DateTime oldEnd,
                                                    DateTime newStart, DateTime newEnd, DateTime legacySeasonStart,
                                                    DateTime legacySeasonEnd) {
    Input input;
    input.turnedOn = turnedOn;
    input.reachLevelUnlock = reachLevelUnlock;
    input.isTrustedTime = isTrustedTime;
    input.hasClaimFreeStart = hasClaimFreeStart;
    input.hasReward = hasReward;
    input.now = now;
    input.timeStart = timeStart;
    input.oldStart = oldStart;
    input.oldEnd = oldEnd;
    input.newStart = newStart;
    input.newEnd = newEnd;
    input.legacySeasonStart = legacySeasonStart;
    input.legacySeasonEnd = legacySeasonEnd;
    return Decide(input);
}

DateTime CardAlbumSeasonBranch::ResolveCurrentSeasonStart(bool isEndOldSeason, DateTime oldStart, DateTime newStart) {
    return isEndOldSeason ? newStart : oldStart;
}

DateTime CardAlbumSeasonBranch::ResolveCurrentSeasonEnd(bool isEndOldSeason, DateTime oldEnd, DateTime newEnd) {
    const DateTime end = isEndOldSeason ? newEnd : oldEnd;
    if (T(end) < platform::TimeSpan::TicksPerSecond) return DateTime::MinValue();
    // An end of midnight on 1 January becomes 23:59:59 on 31 December.
    return end.AddTicks(-platform::TimeSpan::TicksPerSecond);
}
