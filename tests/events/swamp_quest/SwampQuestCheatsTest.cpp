// The developer moves of a Swamp Quest run on the built-in configuration (windows every Monday,
// Wednesday, Friday and Sunday from 00:00 UTC for one day): one table of moves from a prepared
// record, each with what it answers and what the record shows after.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/swamp_quest/SwampQuestDebugCheats.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;
using Cheats = SwampQuestDebugCheats;
using T = SwampQuestTime;

// Wednesday 28 October 2026 (a window day) and the Tuesday before it (no window).
const DateTime kInWindow{2026, 10, 28, 9, 0, 0, DateTimeKind::Utc};
const DateTime kNoWindow{2026, 10, 27, 9, 0, 0, DateTimeKind::Utc};
// Above the built-in unlock level of 12, so the level does not hold back the statuses checked
// here.
constexpr int32_t kLevel = 30;

// Fixes the level and both flags, so that within this test the status depends on the record and
// the time alone.
SwampQuestStatus StatusAt(const SwampQuestRules& rules, const SwampQuestState& state, DateTime now) {
    return rules.GetStatus(state, now, true, kLevel, false);
}

TEST(SwampQuestCheatsTest, MovesOnPreparedRuns) {
    const SwampQuestRules rules;
    // Records to start from.
    const auto running = [&](int32_t stage) {
        // Starts the run at 08:30, half an hour before most moves of the table, so a time set by
        // the move differs from the start time.
        SwampQuestState s;
        Cheats::ForceStart(rules, s, kInWindow - TimeSpan::FromMinutes(30), stage, 1234);
        return s;
    };
    const auto won = [&] {
        SwampQuestState s = running(1);
        // EXPECT rather than ASSERT, because a googletest ASSERT returns without a value and this
        // lambda has to return the record.
        EXPECT_TRUE(Cheats::JumpTo(rules, s, kInWindow - TimeSpan::FromMinutes(20), 8));
        return s;
    };
    const auto claimed = [&] {
        SwampQuestState s = won();
        // Sets the flag directly on a won record. Together with a time after the run's end this
        // gives the cooldown that the SkipCooldown cases start from.
        s.rewardClaimed = true;
        return s;
    };

    // One row of the table: a record builder, the time of the move, the move, the expected answer
    // and a check. The builder runs when the row does, so no row sees a record changed by another.
    struct Case {
        const char* what;
        std::function<SwampQuestState()> from;
        DateTime now;
        // The move; none for the ones that answer nothing.
        std::function<std::optional<bool>(SwampQuestState&, DateTime)> move;
        // Three values matter: true for a move carried out, false for one refused, and none for a
        // move that returns nothing.
        std::optional<bool> answer;
        std::function<void(const SwampQuestState& before, const SwampQuestState& after, DateTime now)> check;
    };
    // The lambdas hold rules and the builders by reference, so the table must not outlive this
    // test body.
    const std::vector<Case> cases = {
        {"ForceStart stage 2 outside any window", [] { return SwampQuestState{}; }, kNoWindow,
         [&](SwampQuestState& s, DateTime now) -> std::optional<bool> {
             // On a Tuesday there is no window to belong to, so the window start stays 0, yet the
             // run starts and its status is Running.
             Cheats::ForceStart(rules, s, now, 2, 99);
             return std::nullopt;
         },
         std::nullopt,
         [&](const SwampQuestState&, const SwampQuestState& s, DateTime now) {
             EXPECT_EQ(s.stage, 2);
             EXPECT_EQ(s.stage2WindowStartUtc, 0);
             EXPECT_EQ(s.runStartUtc, T::ToUnix(now));
             EXPECT_EQ(s.seed, 99);
             EXPECT_EQ(StatusAt(rules, s, now), SwampQuestStatus::Running);
         }},
        {"ForceStart with any other stage is stage 1", [&] { return running(2); }, kInWindow,
         [&](SwampQuestState& s, DateTime now) -> std::optional<bool> {
             // The record already holds a stage 2 run. Starting again replaces it, and the unknown
             // stage 7 falls back to 1.
             Cheats::ForceStart(rules, s, now, 7, 5);
             return std::nullopt;
         },
         std::nullopt,
         [](const SwampQuestState&, const SwampQuestState& s, DateTime) {
             EXPECT_EQ(s.stage, 1);
             EXPECT_EQ(s.milestoneIndex, 0);
         }},
        {"JumpTo 3 clears three milestones now", [&] { return running(1); }, kInWindow,
         [&](SwampQuestState& s, DateTime now) -> std::optional<bool> {
             // The target is the index of the next milestone to play: 3 means that milestones 0, 1
             // and 2 are done, with no partial wins carried over.
             return Cheats::JumpTo(rules, s, now, 3);
         },
         true,
         [](const SwampQuestState&, const SwampQuestState& s, DateTime now) {
             EXPECT_EQ(s.milestoneIndex, 3);
             EXPECT_EQ(s.subProgress, 0);
             EXPECT_EQ(s.lastMilestoneUtc, T::ToUnix(now));
             EXPECT_EQ(s.result, SwampQuestResult::None);
         }},
        {"JumpTo 8 wins a stage-2 run whose last milestone needs two wins", [&] { return running(2); },
         kInWindow,
         [&](SwampQuestState& s, DateTime now) -> std::optional<bool> {
             return Cheats::JumpTo(rules, s, now, 8);
         },
         true,
         [&](const SwampQuestState&, const SwampQuestState& s, DateTime now) {
             // Confirms the premise first: milestone 7 of stage 2 takes two wins, so a jump that
             // counted one win per milestone would stop short of index 8.
             ASSERT_EQ(rules.LevelsRequired(2, 7), 2);
             EXPECT_EQ(s.result, SwampQuestResult::Win);
             EXPECT_EQ(s.milestoneIndex, 8);
             EXPECT_GE(s.tier, 0);
             EXPECT_GT(s.winners, 0);
             // A win ends at the run's planned end and not at the moment of the last milestone,
             // which is why the status is still waiting.
             EXPECT_EQ(s.endUtc, T::ToUnix(rules.GetRunEnd(s)));
             EXPECT_EQ(StatusAt(rules, s, now), SwampQuestStatus::WaitingRunEnd);
         }},
        {"JumpTo past 8 is 8", [&] { return running(1); }, kInWindow,
         [&](SwampQuestState& s, DateTime now) -> std::optional<bool> {
             return Cheats::JumpTo(rules, s, now, 40);
         },
         true,
         [](const SwampQuestState&, const SwampQuestState& s, DateTime) {
             EXPECT_EQ(s.result, SwampQuestResult::Win);
         }},
        {"JumpTo on a finished run", won, kInWindow,
         [&](SwampQuestState& s, DateTime now) -> std::optional<bool> {
             // A refused move must leave the record exactly as it was, so the check compares it
             // whole with the copy taken before.
             return Cheats::JumpTo(rules, s, now, 2);
         },
         false,
         [](const SwampQuestState& before, const SwampQuestState& s, DateTime) { EXPECT_EQ(s, before); }},
        {"Lose eliminates a running run now", [&] { return running(2); }, kInWindow,
         [&](SwampQuestState& s, DateTime now) -> std::optional<bool> { return Cheats::Lose(rules, s, now); },
         true,
         [&](const SwampQuestState&, const SwampQuestState& s, DateTime now) {
             EXPECT_EQ(s.result, SwampQuestResult::Lose);
             // Unlike a win, a loss ends the run at once: the end is the time of the move.
             EXPECT_EQ(s.endUtc, T::ToUnix(now));
             EXPECT_EQ(StatusAt(rules, s, now), SwampQuestStatus::LoseAnimPending);
         }},
        {"Lose on a finished run", won, kInWindow,
         [&](SwampQuestState& s, DateTime now) -> std::optional<bool> { return Cheats::Lose(rules, s, now); },
         false,
         [](const SwampQuestState& before, const SwampQuestState& s, DateTime) { EXPECT_EQ(s, before); }},
        {"AddScore on a running run", [&] { return running(1); }, kInWindow,
         [&](SwampQuestState& s, DateTime) -> std::optional<bool> {
             // The three calls add 300 coins and 2 views, then a negative amount that changes
             // nothing, then INT32_MAX views. 2 + INT32_MAX would overflow, so the counter stops
             // at INT32_MAX.
             Cheats::AddScore(rules, s, 300, 2);
             Cheats::AddScore(rules, s, -50, 0);
             Cheats::AddScore(rules, s, 0, INT32_MAX);
             return std::nullopt;
         },
         std::nullopt,
         [&](const SwampQuestState&, const SwampQuestState& s, DateTime) {
             EXPECT_EQ(s.coinSpent, 300);
             EXPECT_EQ(s.rvCount, INT32_MAX);
         }},
        {"AddScore on a finished run", won, kInWindow,
         [&](SwampQuestState& s, DateTime) -> std::optional<bool> {
             Cheats::AddScore(rules, s, 900, 20);
             return std::nullopt;
         },
         std::nullopt,
         [](const SwampQuestState& before, const SwampQuestState& s, DateTime) { EXPECT_EQ(s, before); }},
        {"EndRunNow on a won run waiting for its end", won, kInWindow,
         [&](SwampQuestState& s, DateTime now) -> std::optional<bool> {
             // Checks the starting status inside the move, so the later RewardPending is known to
             // come from EndRunNow and not from the prepared record.
             EXPECT_EQ(StatusAt(rules, s, now), SwampQuestStatus::WaitingRunEnd);
             return Cheats::EndRunNow(rules, s, now);
         },
         true,
         [&](const SwampQuestState& before, const SwampQuestState& s, DateTime now) {
             EXPECT_EQ(StatusAt(rules, s, now), SwampQuestStatus::RewardPending);
             EXPECT_EQ(rules.GetRunEnd(s), now);
             // Start and end move back by the same number of seconds, so the run keeps its length
             // while its end lands on now.
             EXPECT_EQ(before.runStartUtc - s.runStartUtc, before.endUtc - s.endUtc);
         }},
        {"EndRunNow without a run", [] { return SwampQuestState{}; }, kInWindow,
         [&](SwampQuestState& s, DateTime now) -> std::optional<bool> {
             return Cheats::EndRunNow(rules, s, now);
         },
         false,
         [](const SwampQuestState& before, const SwampQuestState& s, DateTime) { EXPECT_EQ(s, before); }},
        {"SkipCooldown after a claimed win starts again inside a window", claimed,
         kInWindow + TimeSpan::FromHours(10),
         [&](SwampQuestState& s, DateTime now) -> std::optional<bool> {
             // The time is 19:00 on the same Wednesday: the window is still open and the cooldown
             // still runs, so there is something to skip and a new run can be offered afterwards.
             EXPECT_EQ(StatusAt(rules, s, now), SwampQuestStatus::Cooldown);
             return Cheats::SkipCooldown(rules, s, now);
         },
         true,
         [&](const SwampQuestState&, const SwampQuestState& s, DateTime now) {
             EXPECT_EQ(StatusAt(rules, s, now), SwampQuestStatus::Start);
             EXPECT_LE(rules.GetCooldownEnd(s), now);
         }},
        {"SkipCooldown on a running run", [&] { return running(1); }, kInWindow,
         [&](SwampQuestState& s, DateTime now) -> std::optional<bool> {
             return Cheats::SkipCooldown(rules, s, now);
         },
         false,
         [](const SwampQuestState& before, const SwampQuestState& s, DateTime) { EXPECT_EQ(s, before); }},
        {"SkipCooldown when it already ended", claimed, kInWindow + TimeSpan::FromDays(3),
         [&](SwampQuestState& s, DateTime now) -> std::optional<bool> {
             // Three days on the cooldown is over by itself. The move answers false and does not
             // shift the record any further.
             return Cheats::SkipCooldown(rules, s, now);
         },
         false,
         [](const SwampQuestState& before, const SwampQuestState& s, DateTime) { EXPECT_EQ(s, before); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwampQuestState state = c.from();
        // The copy is taken before the move, since the move changes the record in place and the
        // checks need both.
        const SwampQuestState before = state;
        EXPECT_EQ(c.move(state, c.now), c.answer);
        c.check(before, state, c.now);
    }
}

TEST(SwampQuestCheatsTest, ShiftBackRoundsUpToWholeSeconds) {
    SwampQuestState s;
    s.runStartUtc = 1000;
    s.lastMilestoneUtc = 1100;
    s.stage2WindowStartUtc = 900;
    // Zero and negative shifts are refused, so this move cannot push a run into the future.
    EXPECT_FALSE(Cheats::ShiftBack(SwampQuestRules(), s, TimeSpan(0)));
    EXPECT_FALSE(Cheats::ShiftBack(SwampQuestRules(), s, TimeSpan::FromSeconds(-5)));
    EXPECT_EQ(s.runStartUtc, 1000);
    // 10,001 ms count as 11 seconds: 1000 becomes 989 and 1100 becomes 1089. Rounding down to 10
    // would stop a millisecond short of the asked shift.
    EXPECT_TRUE(Cheats::ShiftBack(SwampQuestRules(), s, TimeSpan::FromMilliseconds(10'001)));
    EXPECT_EQ(s.runStartUtc, 989);
    EXPECT_EQ(s.lastMilestoneUtc, 1089);
    EXPECT_EQ(s.stage2WindowStartUtc, 900);  // window times stay
}

TEST(SwampQuestCheatsTest, ProjectedTierFollowsTheScoresAndResetClearsThem) {
    const SwampQuestRules rules;
    SwampQuestState s;
    EXPECT_EQ(Cheats::ProjectedTier(rules, s), SwampQuestTier::C);
    s.coinSpent = 801;  // coin score 8, weighted 16
    EXPECT_EQ(Cheats::ProjectedTier(rules, s), SwampQuestTier::S);
    // 201 coins score 2 and weigh 4, which is tier A. The 16 views below add 8, and the total of
    // 12 reaches S again, so both scores count toward one sum.
    s.coinSpent = 201;  // 2 * 2 = 4
    EXPECT_EQ(Cheats::ProjectedTier(rules, s), SwampQuestTier::A);
    s.rvCount = 16;  // + 8
    EXPECT_EQ(Cheats::ProjectedTier(rules, s), SwampQuestTier::S);
    // Clears the two counters that the tier is projected from.
    Cheats::ResetScore(s);
    EXPECT_EQ(s.coinSpent, 0);
    EXPECT_EQ(s.rvCount, 0);
}

}  // namespace
