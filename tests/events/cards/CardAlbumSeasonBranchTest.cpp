// The album's season decision as a table over the season calendar: the order of the ten rules,
// the window tests on now (start excluded, end included) against the range tests on a date (start
// included, end excluded), the trusted clock, and the season end shown one second early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/cards/CardAlbumSeasonBranch.h"
#include "platform/time/DateTime.h"

namespace {

using platform::DateTime;
using A = CardAlbumSeasonAction;

// Left-out time parts mean midnight, so D(2026, 10, 1) is the exact instant 2026-10-01 00:00:00.
// The boundary rows depend on this: one second or one tick on either side of such a value changes
// the answer.
DateTime D(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime(y, mo, d, h, mi, s); }

// The shipped calendar: legacy 15 June - 1 August, old to 1 October, new to 1 December 2026.
const DateTime LegacyStart = D(2026, 6, 15), OldStart = D(2026, 8, 1), OldEnd = D(2026, 10, 1),
               NewStart = D(2026, 10, 1), NewEnd = D(2026, 12, 1);

// Starting point of every row: an album begun on 5 August with the clock at 10 August, both inside
// the old season, on a trusted clock. hasReward is not set here, so it keeps the struct's own
// default, and the row that edits nothing expects None.
CardAlbumSeasonBranch::Input Base() {
    CardAlbumSeasonBranch::Input in;
    in.turnedOn = true;
    in.reachLevelUnlock = true;
    in.isTrustedTime = true;
    // Has to be true for the later rules to be reached. When it is false, with the level reached
    // and now inside the old season, the answer is StartFirstTime even if a reward waits.
    in.hasClaimFreeStart = true;
    in.now = D(2026, 8, 10);
    in.timeStart = D(2026, 8, 5);
    in.oldStart = OldStart;
    in.oldEnd = OldEnd;
    in.newStart = NewStart;
    in.newEnd = NewEnd;
    in.legacySeasonStart = LegacyStart;
    // The legacy season ends at the very instant the old one starts. Since ranges leave out their
    // end, an album started at 1 August 00:00 counts as old and not as legacy.
    in.legacySeasonEnd = OldStart;
    return in;
}

struct Case {
    const char* name;
    // A plain function pointer takes only lambdas that capture nothing. The rows can still use
    // OldStart, NewEnd and the others because those constants live at namespace scope.
    void (*edit)(CardAlbumSeasonBranch::Input&);
    A expected;
};

TEST(CardAlbumSeasonBranchTest, TheFirstRuleThatHoldsGivesTheAnswer) {
    using In = CardAlbumSeasonBranch::Input;
    // Several rows set flags that would satisfy more than one rule, which pins the order and not
    // just each rule alone. Boundaries come in pairs: with now at the old end a waiting reward is
    // still claimed, and one second later the answer is EndOldSeason.
    const std::vector<Case> cases = {
        {"switched off, whatever else", [](In& in) { in.hasClaimFreeStart = false; in.hasReward = true; in.turnedOn = false; }, A::None},
        {"only the switch", [](In& in) {
             in = In{};
             // In{} has just wiped the baseline, so the switch and the six season dates are put
             // back by hand. The other flags, now and timeStart stay at the struct's defaults.
             in.turnedOn = true;
             in.oldStart = OldStart; in.oldEnd = OldEnd; in.newStart = NewStart; in.newEnd = NewEnd;
             in.legacySeasonStart = LegacyStart; in.legacySeasonEnd = OldStart;
         }, A::None},
        {"just after the old start, free start not taken, other flags aside", [](In& in) {
             // One second is enough to enter the window, as only the start instant itself is
             // excluded. The waiting reward and the July start date would lead to other actions,
             // yet the untaken free start is answered first.
             in.now = OldStart.AddSeconds(1); in.hasClaimFreeStart = false; in.hasReward = true;
             in.timeStart = D(2026, 7, 1);
         }, A::StartFirstTime},
        {"free start not taken, below the level", [](In& in) { in.hasClaimFreeStart = false; in.reachLevelUnlock = false; }, A::None},
        {"now at the old start is outside the window", [](In& in) { in.now = OldStart; in.hasClaimFreeStart = false; in.hasReward = true; }, A::None},
        {"rewards waiting in the old season", [](In& in) { in.hasReward = true; }, A::ClaimReward},
        {"nothing waiting in the old season", [](In&) {}, A::None},
        {"now at the old end is still the old season", [](In& in) { in.now = OldEnd; in.hasReward = true; }, A::ClaimReward},
        {"now at the old end, untrusted", [](In& in) { in.now = OldEnd; in.hasReward = true; in.isTrustedTime = false; }, A::ClaimReward},
        {"a second after the old end, trusted (rule 5)", [](In& in) { in.now = OldEnd.AddSeconds(1); }, A::EndOldSeason},
        {"a second after the old end, untrusted (rule 7)", [](In& in) { in.now = OldEnd.AddSeconds(1); in.isTrustedTime = false; }, A::EndOldSeason},
        {"old season long over, below the level, trusted", [](In& in) { in.now = D(2026, 12, 20); in.reachLevelUnlock = false; }, A::EndOldSeason},
        {"old season long over, untrusted: no longer eligible", [](In& in) { in.now = D(2026, 12, 20); in.isTrustedTime = false; }, A::None},
        {"never started, inside a season, trusted: no silent reset", [](In& in) { in.timeStart = DateTime::MinValue(); }, A::None},
        {"never started with rewards", [](In& in) { in.timeStart = DateTime::MinValue(); in.hasReward = true; }, A::ClaimReward},
        {"started before any season, now in the old one", [](In& in) { in.timeStart = D(2025, 3, 1); }, A::SilentResetAndStart},
        {"started before any season, now in the new one", [](In& in) { in.timeStart = D(2025, 3, 1); in.now = D(2026, 11, 1); }, A::SilentResetAndStart},
        {"started before any season, untrusted", [](In& in) { in.timeStart = D(2025, 3, 1); in.isTrustedTime = false; in.hasReward = true; }, A::ClaimReward},
        {"started before any season, now at the new end (outside every range)", [](In& in) { in.timeStart = D(2025, 3, 1); in.now = NewEnd; }, A::None},
        {"started in the legacy season, trusted", [](In& in) { in.timeStart = D(2026, 7, 1); in.hasReward = true; }, A::ClaimLegacySeasonReward},
        {"started at the legacy start", [](In& in) { in.timeStart = LegacyStart; }, A::ClaimLegacySeasonReward},
        {"started in the legacy season, untrusted", [](In& in) { in.timeStart = D(2026, 7, 1); in.isTrustedTime = false; in.hasReward = true; }, A::ClaimReward},
        {"started in the legacy season, below the level", [](In& in) { in.timeStart = D(2026, 7, 1); in.reachLevelUnlock = false; }, A::None},
        {"started at the old end belongs to the new season", [](In& in) { in.timeStart = OldEnd; in.now = D(2026, 11, 1); in.hasReward = true; }, A::ClaimReward},
        {"new season, after its end, trusted (rule 6)", [](In& in) { in.timeStart = D(2026, 10, 5); in.now = NewEnd.AddSeconds(1); }, A::EndNewSeason},
        {"new season, after its end, untrusted", [](In& in) { in.timeStart = D(2026, 10, 5); in.now = NewEnd.AddSeconds(1); in.isTrustedTime = false; in.hasReward = true; }, A::None},
        {"new season, now at its end", [](In& in) { in.timeStart = D(2026, 10, 5); in.now = NewEnd; in.hasReward = true; }, A::ClaimReward},
        {"new season, clock back in the old one (rule 8)", [](In& in) { in.timeStart = D(2026, 10, 5); in.now = D(2026, 9, 1); in.isTrustedTime = false; }, A::EndNewSeason},
        {"new season, clock back before every season", [](In& in) { in.timeStart = D(2026, 10, 5); in.now = D(2026, 7, 1); in.hasReward = true; }, A::None},
    };
    for (const Case& c : cases) {
        // Built anew for each row, so one row's edits cannot reach the next.
        CardAlbumSeasonBranch::Input in = Base();
        c.edit(in);
        const A got = CardAlbumSeasonBranch::Decide(in);
        EXPECT_EQ(got, c.expected) << c.name << ": got " << CardAlbumSeasonActionName(got) << ", expected "
                                   << CardAlbumSeasonActionName(c.expected);
        // The flat form reads its arguments in the same order.
        EXPECT_EQ(CardAlbumSeasonBranch::Decide(in.turnedOn, in.reachLevelUnlock, in.isTrustedTime, in.hasClaimFreeStart,
                                                in.hasReward, in.now, in.timeStart, in.oldStart, in.oldEnd, in.newStart,
                                                in.newEnd, in.legacySeasonStart, in.legacySeasonEnd),
                  got)
            << c.name;
    }
}

TEST(CardAlbumSeasonBranchTest, RangesHoldTheirStartAndTheCurrentSeasonEndsASecondEarly) {
    EXPECT_TRUE(CardAlbumSeasonBranch::IsInSeasonRange(OldStart, OldStart, OldEnd));
    EXPECT_FALSE(CardAlbumSeasonBranch::IsInSeasonRange(OldEnd, OldStart, OldEnd));
    // The excluded end is exact to the tick: the last tick before 1 October still belongs to the
    // old season.
    EXPECT_TRUE(CardAlbumSeasonBranch::IsInSeasonRange(OldEnd.AddTicks(-1), OldStart, OldEnd));

    // The flag picks the season: false takes the old end, true the new one. One second then comes
    // off, so 1 October 00:00:00 is shown as 30 September 23:59:59.
    EXPECT_EQ(CardAlbumSeasonBranch::ResolveCurrentSeasonEnd(false, OldEnd, NewEnd), D(2026, 9, 30, 23, 59, 59));
    EXPECT_EQ(CardAlbumSeasonBranch::ResolveCurrentSeasonEnd(true, OldEnd, NewEnd), D(2026, 11, 30, 23, 59, 59));
    // MinValue has no earlier second to step back to, so it must come back unchanged.
    EXPECT_EQ(CardAlbumSeasonBranch::ResolveCurrentSeasonEnd(false, DateTime::MinValue(), NewEnd), DateTime::MinValue())
        << "an unset end does not underflow";
    // Starts are handed back as they are; the one-second shift applies to ends alone.
    EXPECT_EQ(CardAlbumSeasonBranch::ResolveCurrentSeasonStart(false, OldStart, NewStart), OldStart);
    EXPECT_EQ(CardAlbumSeasonBranch::ResolveCurrentSeasonStart(true, OldStart, NewStart), NewStart);
}

}  // namespace
