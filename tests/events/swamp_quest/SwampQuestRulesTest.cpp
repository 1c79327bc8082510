// Swamp Quest's run rules: windows, deadlines and eliminations, status, clock rebasing, and whole
// runs to the prize and to an elimination, all on the built-in configuration unless a case says.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "events/swamp_quest/SwampQuestRules.h"
#include "platform/json/Record.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DayOfWeek;
using platform::TimeSpan;
using T = SwampQuestTime;

DateTime U(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}
TimeSpan Min(int m) { return TimeSpan::FromMinutes(m); }
TimeSpan Sec(int s) { return TimeSpan::FromSeconds(s); }

TEST(SwampQuestStateTest, StoredFormKeepsTheFieldOrderAndDefaults) {
    const std::string expected =
        "{\"runStartUtc\":0,\"stage\":1,\"milestoneIndex\":0,\"subProgress\":0,\"lastMilestoneUtc\":0,"
        "\"enteredLevelUtc\":0,\"coinSpent\":0,\"rvCount\":0,\"tier\":-1,\"winners\":0,\"n1\":0,\"seed\":0,"
        "\"result\":0,\"endUtc\":0,\"rewardClaimed\":false,\"loseAnimPending\":false,\"firstRunDone\":false,"
        "\"stage2TutorialShown\":false,\"stage2WindowStartUtc\":0,\"lastSeenNow\":0,\"participationIndex\":0,"
        "\"autoStartShownWindowUtc\":0,\"firstFeatureShowUtc\":0,\"introTutorialRunUtc\":0}";
    EXPECT_EQ(platform::JsonUtility::ToJson(SwampQuestState{}), expected);

    SwampQuestState s;
    s.runStartUtc = 4'102'444'800'123;  // beyond 32 bits
    s.result = SwampQuestResult::Lose;
    s.introTutorialRunUtc = 7;
    EXPECT_EQ(platform::JsonUtility::FromJson<SwampQuestState>(platform::JsonUtility::ToJson(s)), s);
    EXPECT_EQ(platform::JsonUtility::FromJson<SwampQuestState>("{\"stage\":2}").tier, -1);
}

TEST(SwampQuestTimeTest, UnixSecondsTruncateAndTimerTexts) {
    EXPECT_EQ(T::ToUnix(U(2026, 10, 26)), SwampQuestConfig::DefaultRealStartTimeUtc);
    EXPECT_EQ(T::ToUnix(U(2026, 10, 26).AddMilliseconds(999)), SwampQuestConfig::DefaultRealStartTimeUtc);
    // The kind does not move the instant: a local-marked value is read as UTC.
    EXPECT_EQ(T::ToUnix(DateTime(2026, 10, 26, 0, 0, 0, DateTimeKind::Local)), SwampQuestConfig::DefaultRealStartTimeUtc);
    EXPECT_EQ(T::FromUnix(SwampQuestConfig::DefaultRealStartTimeUtc), U(2026, 10, 26));
    EXPECT_EQ(T::FromUnix(INT64_MAX), DateTime::MaxValue().Date().AddSeconds(86399));

    const struct {
        TimeSpan span;
        const char* text;
    } cases[] = {
        {Sec(-5), "00:00"},
        {TimeSpan(0, 59, 59), "59:59"},
        {TimeSpan(1, 0, 5), "01:00:05"},
        {TimeSpan(27, 5, 9), "27:05:09"},
        {TimeSpan(2, 3, 4, 5), "51:04:05"},
    };
    for (const auto& c : cases) EXPECT_EQ(T::FormatTimer(c.span), c.text) << c.text;
}

// ---- windows ---------------------------------------------------------------------------------

TEST(SwampQuestWindowsTest, DefaultScheduleOpensOneDayWindowsOnMonWedFriSun) {
    const SwampQuestRules rules;
    const struct {
        DateTime now;
        std::optional<DateTime> current;
        std::optional<DateTime> next;
    } cases[] = {
        {U(2026, 10, 25, 12), std::nullopt, U(2026, 10, 26)},       // a Sunday before the first day
        {U(2026, 10, 26), U(2026, 10, 26), U(2026, 10, 28)},        // the first instant
        {U(2026, 10, 26, 23, 59, 59), U(2026, 10, 26), U(2026, 10, 28)},
        {U(2026, 10, 27, 9), std::nullopt, U(2026, 10, 28)},        // Tuesday
        {U(2026, 10, 30, 18), U(2026, 10, 30), U(2026, 11, 1)},     // Friday -> Sunday
        {U(2026, 11, 1, 1), U(2026, 11, 1), U(2026, 11, 2)},        // Sunday -> Monday
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules.GetCurrentWindowStart(c.now), c.current) << c.now.ToString("o");
        EXPECT_EQ(rules.GetNextWindowStart(c.now), c.next) << c.now.ToString("o");
    }
    // A run takes 600 minutes at either stage.
    for (int stage : {1, 2}) {
        SwampQuestState s;
        s.runStartUtc = T::ToUnix(U(2026, 10, 26));
        s.stage = stage;
        EXPECT_EQ(rules.GetRunEnd(s), U(2026, 10, 26, 10)) << stage;
    }
}

TEST(SwampQuestWindowsTest, ConfiguredSchedulesOverlapShiftAndRunDry) {
    SwampQuestConfig overlap;  // two-day windows from Monday and Tuesday: the later one wins
    overlap.scheduleDays = {DayOfWeek::Monday, DayOfWeek::Tuesday};
    overlap.realDurationDays = 2;
    EXPECT_EQ(SwampQuestRules(overlap).GetCurrentWindowStart(U(2026, 10, 27, 10)), U(2026, 10, 27));
    EXPECT_EQ(SwampQuestRules(overlap).GetCurrentWindowStart(U(2026, 10, 28, 23)), U(2026, 10, 27));

    SwampQuestConfig late;  // 25:00 after a Sunday midnight is a Monday: that is the day tested
    late.scheduleDays = {DayOfWeek::Monday};
    late.scheduleStartMinutes = 25 * 60;
    const SwampQuestRules lateRules(late);
    EXPECT_EQ(lateRules.GetNextWindowStart(U(2026, 10, 26)), U(2026, 11, 2, 1));
    EXPECT_EQ(lateRules.GetCurrentWindowStart(U(2026, 11, 2, 0, 30)), std::nullopt);
    EXPECT_EQ(lateRules.GetCurrentWindowStart(U(2026, 11, 2, 1, 30)), U(2026, 11, 2, 1));

    SwampQuestConfig none;
    none.scheduleDays.clear();
    EXPECT_EQ(SwampQuestRules(none).GetNextWindowStart(U(2026, 10, 26)), std::nullopt);
    EXPECT_EQ(SwampQuestRules(none).GetCurrentWindowStart(U(2026, 10, 26, 1)), std::nullopt);
}

TEST(SwampQuestWindowsTest, NextStartWaitsForTheCooldownAndTheNextWindow) {
    const SwampQuestRules rules;
    SwampQuestState lost;
    lost.runStartUtc = T::ToUnix(U(2026, 10, 26, 20));
    lost.result = SwampQuestResult::Lose;
    lost.endUtc = T::ToUnix(U(2026, 10, 26, 21));
    EXPECT_EQ(rules.GetNextStartTime(lost, U(2026, 10, 26, 21, 5)), U(2026, 10, 26, 21, 30));
    lost.endUtc = T::ToUnix(U(2026, 10, 26, 23, 50));  // cooldown ends on Tuesday
    EXPECT_EQ(rules.GetNextStartTime(lost, U(2026, 10, 26, 23, 55)), U(2026, 10, 28));
    EXPECT_EQ(rules.GetNextStartTime(SwampQuestState{}, U(2026, 10, 26, 5)), U(2026, 10, 26, 5));
}

// ---- deadlines -------------------------------------------------------------------------------

enum class Act { Enter, Win, Lose, Home };

struct Step {
    Act act;
    DateTime at;
};

struct DeadlineCase {
    const char* name;
    std::vector<Step> steps;
    SwampQuestPresentation lastAnswer;
    SwampQuestResult result;
    std::optional<DateTime> endAt;  // elimination time
    int32_t milestone;
    std::optional<DateTime> entered;
};

// A run from 01:00: the first deadline is 03:00.
TEST(SwampQuestDeadlineTest, LevelEventsBeforeAndAfterTheDeadline) {
    const SwampQuestRules rules;
    const DateTime start = U(2026, 10, 26, 1);
    const DateTime d = U(2026, 10, 26, 3);
    const DateTime before = d - Min(30);
    const DateTime after = d + Min(10);
    using P = SwampQuestPresentation;
    using R = SwampQuestResult;
    const DeadlineCase cases[] = {
        {"enter before", {{Act::Enter, before}}, P::None, R::None, std::nullopt, 0, before},
        {"enter after, no level: out at the deadline", {{Act::Enter, after}}, P::None, R::Lose, d, 0, std::nullopt},
        {"enter after with a level in progress keeps the older mark",
         {{Act::Enter, before}, {Act::Enter, after}}, P::None, R::None, std::nullopt, 0, before},
        {"win before", {{Act::Win, before}}, P::Jump, R::None, std::nullopt, 1, std::nullopt},
        {"win after, not entered: out at the deadline", {{Act::Win, after}}, P::LoseAnim, R::Lose, d, 0, std::nullopt},
        {"entered a second before, won after: cleared",
         {{Act::Enter, d - Sec(1)}, {Act::Win, after}}, P::Jump, R::None, std::nullopt, 1, std::nullopt},
        {"lose before: only the mark goes", {{Act::Enter, before}, {Act::Lose, before + Min(5)}}, P::None, R::None,
         std::nullopt, 0, std::nullopt},
        {"entered before, lost after: out at the loss", {{Act::Enter, before}, {Act::Lose, after}}, P::LoseAnim,
         R::Lose, after, 0, std::nullopt},
        {"home before, level left: the run goes on", {{Act::Enter, before}, {Act::Home, before + Min(5)}}, P::None,
         R::None, std::nullopt, 0, std::nullopt},
        {"home after, level entered before: out at home entry", {{Act::Enter, before}, {Act::Home, after}}, P::None,
         R::Lose, after, 0, std::nullopt},
        {"home after, no level: out at the deadline", {{Act::Home, after}}, P::None, R::Lose, d, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SwampQuestState s;
        rules.StartRun(s, start, 5);
        P last = P::None;
        for (const auto& step : c.steps) {
            switch (step.act) {
                case Act::Enter: rules.EnterLevel(s, step.at); last = P::None; break;
                case Act::Win: last = rules.WinLevel(s, step.at); break;
                case Act::Lose: last = rules.LoseLevel(s, step.at); break;
                case Act::Home: rules.HomeEnter(s, step.at); last = P::None; break;
            }
        }
        EXPECT_EQ(last, c.lastAnswer) << c.name;
        EXPECT_EQ(s.result, c.result) << c.name;
        EXPECT_EQ(s.loseAnimPending, c.result == R::Lose) << c.name;
        EXPECT_EQ(s.endUtc, c.endAt ? T::ToUnix(*c.endAt) : 0) << c.name;
        EXPECT_EQ(s.milestoneIndex, c.milestone) << c.name;
        EXPECT_EQ(s.enteredLevelUtc, c.entered ? T::ToUnix(*c.entered) : 0) << c.name;
    }
}

TEST(SwampQuestDeadlineTest, TheNextDeadlineCountsFromTheWinAndLevelsOutsideARunChangeNothing) {
    const SwampQuestRules rules;
    SwampQuestState s;
    rules.StartRun(s, U(2026, 10, 26, 1), 5);
    rules.EnterLevel(s, U(2026, 10, 26, 2, 59, 59));
    ASSERT_EQ(rules.WinLevel(s, U(2026, 10, 26, 3, 10)), SwampQuestPresentation::Jump);
    EXPECT_EQ(rules.GetMilestoneDeadline(s), U(2026, 10, 26, 5, 10));

    const SwampQuestState none;
    for (auto copy : {none}) {
        rules.EnterLevel(copy, U(2026, 10, 26, 4));
        EXPECT_EQ(rules.WinLevel(copy, U(2026, 10, 26, 4)), SwampQuestPresentation::None);
        EXPECT_EQ(rules.LoseLevel(copy, U(2026, 10, 26, 4)), SwampQuestPresentation::None);
        rules.HomeEnter(copy, U(2026, 10, 27));
        EXPECT_FALSE(rules.ApplyTimeouts(copy, U(2026, 10, 27)));
        SwampQuestRules::AddCoinSpent(copy, 50);
        SwampQuestRules::AddRewarded(copy);
        SwampQuestRules::Rebase(copy, -TimeSpan::FromHours(2));
        EXPECT_EQ(copy, none);
    }
}

TEST(SwampQuestDeadlineTest, MissingOrShortMilestoneListsClampAndSumWhatExists) {
    SwampQuestConfig cfg;
    cfg.milestones1 = {10, 20};
    cfg.milestones2.clear();
    const SwampQuestRules rules(cfg);
    EXPECT_EQ(rules.MilestoneMinutes(1, 7), 20);
    EXPECT_EQ(rules.MilestoneMinutes(1, -3), 10);
    EXPECT_EQ(rules.MilestoneMinutes(2, 0), 0);
    SwampQuestState s;
    s.runStartUtc = T::ToUnix(U(2026, 10, 26));
    EXPECT_EQ(rules.GetRunEnd(s), U(2026, 10, 26, 0, 30));
    s.stage = 2;
    EXPECT_EQ(rules.GetRunEnd(s), U(2026, 10, 26));
}

TEST(SwampQuestDeadlineTest, CoinsAndAdsCountOnlyWhileCollecting) {
    const SwampQuestRules rules;
    SwampQuestState s;
    rules.StartRun(s, U(2026, 10, 26, 1), 5);
    SwampQuestRules::AddCoinSpent(s, 300);
    SwampQuestRules::AddCoinSpent(s, -50);
    SwampQuestRules::AddCoinSpent(s, 0);
    SwampQuestRules::AddRewarded(s);
    EXPECT_EQ(s.coinSpent, 300);
    EXPECT_EQ(s.rvCount, 1);
    SwampQuestState big = s;
    SwampQuestRules::AddCoinSpent(big, INT32_MAX);  // saturates instead of wrapping negative
    EXPECT_EQ(big.coinSpent, INT32_MAX);

    SwampQuestState won = s;
    won.milestoneIndex = 8;
    won.result = SwampQuestResult::Win;
    SwampQuestState lost = s;
    SwampQuestRules::Eliminate(lost, U(2026, 10, 26, 2));
    for (SwampQuestState* done : {&won, &lost}) {
        const SwampQuestState before = *done;
        SwampQuestRules::AddCoinSpent(*done, 10);
        SwampQuestRules::AddRewarded(*done);
        EXPECT_EQ(*done, before);
    }
}

// ---- stage 2 ---------------------------------------------------------------------------------

TEST(SwampQuestStageTest, AStage1WinInsideTheWindowLeadsToStage2) {
    const SwampQuestRules rules;
    const DateTime now = U(2026, 10, 26, 23);
    const struct {
        const char* name;
        DateTime runStart;
        int32_t stage;
        SwampQuestResult result;
        int expected;
    } cases[] = {
        {"won, ends inside the window", U(2026, 10, 26, 13), 1, SwampQuestResult::Win, 2},
        {"won, ends exactly at the window end", U(2026, 10, 26, 14), 1, SwampQuestResult::Win, 2},
        {"won, ends after the window end", U(2026, 10, 26, 15), 1, SwampQuestResult::Win, 1},
        {"lost", U(2026, 10, 26, 1), 1, SwampQuestResult::Lose, 1},
        {"won in an earlier window", U(2026, 10, 25, 1), 1, SwampQuestResult::Win, 1},
    };
    for (const auto& c : cases) {
        SwampQuestState s;
        s.runStartUtc = T::ToUnix(c.runStart);
        s.stage = c.stage;
        s.result = c.result;
        EXPECT_EQ(rules.ResolveStageForNewRun(s, now), c.expected) << c.name;
    }
    EXPECT_EQ(rules.ResolveStageForNewRun(SwampQuestState{}, now), 1);
    EXPECT_EQ(rules.ResolveStageForNewRun(SwampQuestState{}, U(2026, 10, 27, 5)), 1);  // no window

    // Once stage 2 started in a window, every later run in it is stage 2, even after a loss.
    SwampQuestState s;
    s.stage2WindowStartUtc = T::ToUnix(U(2026, 10, 26));
    s.runStartUtc = T::ToUnix(U(2026, 10, 26, 15));
    s.stage = 2;
    s.result = SwampQuestResult::Lose;
    EXPECT_EQ(rules.ResolveStageForNewRun(s, now), 2);
    EXPECT_EQ(rules.ResolveStageForNewRun(s, U(2026, 10, 28, 1)), 1);
}

TEST(SwampQuestStageTest, Stage2Milestones4And8NeedTwoWins) {
    const SwampQuestRules rules;
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(rules.LevelsRequired(2, i), (i == 3 || i == 7) ? 2 : 1) << i;
        EXPECT_EQ(rules.LevelsRequired(1, i), 1) << i;
    }
    SwampQuestState s;
    s.stage2WindowStartUtc = T::ToUnix(U(2026, 10, 26));
    DateTime now = U(2026, 10, 26, 1);
    rules.StartRun(s, now, 9);
    ASSERT_EQ(s.stage, 2);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(rules.WinLevel(s, now += Min(5)), SwampQuestPresentation::Jump);
    const DateTime deadline = rules.GetMilestoneDeadline(s);
    EXPECT_EQ(rules.WinLevel(s, now += Min(5)), SwampQuestPresentation::HalfProgress);
    EXPECT_EQ(s.milestoneIndex, 3);
    EXPECT_EQ(s.subProgress, 1);
    EXPECT_EQ(rules.GetMilestoneDeadline(s), deadline);
    EXPECT_EQ(rules.WinLevel(s, now += Min(5)), SwampQuestPresentation::Jump);
    EXPECT_EQ(s.milestoneIndex, 4);
    EXPECT_EQ(s.subProgress, 0);
}

// ---- status ----------------------------------------------------------------------------------

TEST(SwampQuestStatusTest, StatusFollowsTheRecordThenTheWindow) {
    const SwampQuestRules rules;
    using S = SwampQuestStatus;
    using R = SwampQuestResult;
    const DateTime inWindow = U(2026, 10, 26, 12);
    const DateTime outside = U(2026, 10, 27, 12);
    // Runs start at 01:00 and end at 11:00; a win cools down to 12:00, a loss at 11:00 to 11:30.
    const struct {
        const char* name;
        bool hasRun;
        R result;
        bool claimed;
        bool losePending;
        DateTime now;
        bool rcOn;
        int32_t level;
        bool seen;
        S expected;
    } cases[] = {
        {"no run, in a window", false, R::None, false, false, inWindow, true, 13, false, S::Start},
        {"no run, switch off", false, R::None, false, false, inWindow, false, 13, false, S::Hidden},
        {"no run, at the unlock level", false, R::None, false, false, inWindow, true, 12, false, S::Hidden},
        {"no run, no window", false, R::None, false, false, outside, true, 13, false, S::Hidden},
        {"running whatever the switch and window", true, R::None, false, false, outside, false, 1, false, S::Running},
        {"loss not shown", true, R::Lose, false, true, outside, false, 1, false, S::LoseAnimPending},
        {"win before its end", true, R::Win, false, false, U(2026, 10, 26, 10, 59), true, 13, false,
         S::WaitingRunEnd},
        {"win at its end", true, R::Win, false, false, U(2026, 10, 26, 11), false, 1, false, S::RewardPending},
        {"claimed win in cooldown, seen", true, R::Win, true, false, U(2026, 10, 26, 11, 30), true, 13, true,
         S::Finished},
        {"claimed win in cooldown, after a restart", true, R::Win, true, false, U(2026, 10, 26, 11, 30), true, 13,
         false, S::Cooldown},
        {"claimed win, cooldown over", true, R::Win, true, false, inWindow, true, 13, true, S::Start},
        {"shown loss in cooldown", true, R::Lose, false, false, U(2026, 10, 26, 11, 29), true, 13, false,
         S::Cooldown},
        {"shown loss, cooldown over, no window", true, R::Lose, false, false, outside, true, 13, false, S::Hidden},
    };
    for (const auto& c : cases) {
        SwampQuestState s;
        if (c.hasRun) {
            s.runStartUtc = T::ToUnix(U(2026, 10, 26, 1));
            s.result = c.result;
            s.rewardClaimed = c.claimed;
            s.loseAnimPending = c.losePending;
            s.endUtc = T::ToUnix(U(2026, 10, 26, 11));
        }
        EXPECT_EQ(rules.GetStatus(s, c.now, c.rcOn, c.level, c.seen), c.expected) << c.name;
    }
}

TEST(SwampQuestStatusTest, IconVisibility) {
    using S = SwampQuestStatus;
    const struct {
        S status;
        bool on;
        bool off;
    } cases[] = {
        {S::Hidden, false, false},         {S::Start, true, false},          {S::Running, true, true},
        {S::WaitingRunEnd, true, true},    {S::RewardPending, true, false},  {S::LoseAnimPending, true, false},
        {S::Finished, true, false},        {S::Cooldown, false, false},      {static_cast<S>(42), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SwampQuestRules::IsIconVisible(c.status, true), c.on) << static_cast<int>(c.status);
        EXPECT_EQ(SwampQuestRules::IsIconVisible(c.status, false), c.off) << static_cast<int>(c.status);
    }
}

// ---- clock -----------------------------------------------------------------------------------

SwampQuestState RecordSeenAt(DateTime seen) {
    SwampQuestState s;
    const int64_t base = T::ToUnix(seen);
    s.runStartUtc = base - 3600;
    s.introTutorialRunUtc = base - 3600;
    s.lastMilestoneUtc = base - 600;
    s.enteredLevelUtc = base - 60;
    s.endUtc = 0;  // unset times stay unset
    s.stage2WindowStartUtc = base - 7200;
    s.autoStartShownWindowUtc = base - 7200;
    s.firstFeatureShowUtc = base - 9000;
    s.lastSeenNow = base;
    return s;
}

TEST(SwampQuestClockTest, StepsBackOverAMinuteShiftTheRunTimes) {
    const SwampQuestRules rules;
    const DateTime seen = U(2026, 10, 26, 5);
    const struct {
        const char* name;
        DateTime now;
        bool shifted;
        int64_t shift;
        int64_t lastSeen;
    } cases[] = {
        {"30 s back: ignored", seen - Sec(30), false, 0, T::ToUnix(seen)},
        {"60 s back: ignored", seen - Sec(60), false, 0, T::ToUnix(seen)},
        {"61 s back", seen - Sec(61), true, -61, T::ToUnix(seen) - 61},
        {"2 h back", seen - TimeSpan::FromHours(2), true, -7200, T::ToUnix(seen) - 7200},
        {"half a second on: the same second", seen + TimeSpan::FromMilliseconds(500), false, 0, T::ToUnix(seen)},
        {"1 h on: only last seen", seen + TimeSpan::FromHours(1), false, 0, T::ToUnix(seen) + 3600},
    };
    for (const auto& c : cases) {
        const SwampQuestState before = RecordSeenAt(seen);
        SwampQuestState s = before;
        EXPECT_EQ(SwampQuestClock::ObserveAndRebaseAt(s, rules, c.now), c.shifted) << c.name;
        SwampQuestState expected = before;
        expected.runStartUtc += c.shift;
        expected.introTutorialRunUtc += c.shift;
        expected.lastMilestoneUtc += c.shift;
        expected.enteredLevelUtc += c.shift;
        expected.lastSeenNow = c.lastSeen;
        EXPECT_EQ(s, expected) << c.name;
    }
    SwampQuestState fresh;
    EXPECT_FALSE(SwampQuestClock::ObserveAndRebaseAt(fresh, rules, seen));
    EXPECT_EQ(fresh.lastSeenNow, T::ToUnix(seen));
}

TEST(SwampQuestClockTest, AClockSetBackKeepsDeadlinesAndCooldowns) {
    const SwampQuestRules rules;
    DateTime now = U(2026, 10, 26, 1);
    SwampQuestState s;
    rules.StartRun(s, now, 3);
    SwampQuestClock::ObserveAndRebaseAt(s, rules, now + Min(30));
    const TimeSpan left = rules.GetMilestoneDeadline(s) - (now + Min(30));
    now = now + Min(30) - TimeSpan::FromHours(2);
    ASSERT_TRUE(SwampQuestClock::ObserveAndRebaseAt(s, rules, now));
    EXPECT_EQ(rules.GetMilestoneDeadline(s) - now, left);
    EXPECT_FALSE(rules.ApplyTimeouts(s, now + left - Sec(1)));

    SwampQuestState lost = s;
    SwampQuestRules::Eliminate(lost, now);
    lost.loseAnimPending = false;
    ASSERT_TRUE(SwampQuestClock::ObserveAndRebaseAt(lost, rules, now - TimeSpan::FromHours(3)));
    EXPECT_EQ(rules.GetCooldownEnd(lost), now - TimeSpan::FromHours(3) + Min(30));

    // Delta seconds truncate toward zero.
    SwampQuestState t = s;
    SwampQuestRules::Rebase(t, -TimeSpan::FromMilliseconds(90'700));
    EXPECT_EQ(t.runStartUtc, s.runStartUtc - 90);
}

TEST(SwampQuestClockTest, ARestartWithTheDeviceBehindShiftsNothingOnTheTrustedClock) {
    const SwampQuestRules rules;
    const DateTime trusted = U(2026, 10, 26, 5);
    // The device reads two hours behind, but the event's source answers trusted time, which only
    // moves forward: the stored times stay where they were.
    SwampQuestState s = RecordSeenAt(trusted);
    const SwampQuestState before = s;
    DateTime source = trusted + Sec(5);
    const SwampQuestClock clock([&source] { return DateTime::SpecifyKind(source, DateTimeKind::Unspecified); });
    EXPECT_FALSE(clock.ObserveAndRebase(s, rules));
    EXPECT_EQ(s.runStartUtc, before.runStartUtc);
    EXPECT_EQ(s.lastSeenNow, before.lastSeenNow + 5);
    EXPECT_EQ(clock.Now().Kind(), DateTimeKind::Utc);
}

// ---- whole runs ------------------------------------------------------------------------------

TEST(SwampQuestRunTest, AStage1RunToThePrizeThenStage2) {
    const SwampQuestRules rules;
    SwampQuestState s;
    s.firstRunDone = true;
    s.participationIndex = 4;
    s.lastSeenNow = 77;
    DateTime now = U(2026, 10, 26, 0, 10);
    ASSERT_EQ(rules.GetStatus(s, now, true, 20, false), SwampQuestStatus::Start);
    rules.StartRun(s, now, 1234);
    EXPECT_EQ(s.stage, 1);
    EXPECT_EQ(s.n1, rules.Tables().RunN1(1234));
    EXPECT_TRUE(s.firstRunDone);
    EXPECT_EQ(s.participationIndex, 4);
    EXPECT_EQ(s.lastSeenNow, 77);
    EXPECT_EQ(s.stage2WindowStartUtc, 0);

    SwampQuestRules::AddCoinSpent(s, 900);
    for (int i = 0; i < 16; ++i) SwampQuestRules::AddRewarded(s);
    for (int i = 0; i < 7; ++i) {
        rules.EnterLevel(s, now += Min(5));
        ASSERT_EQ(rules.WinLevel(s, now += Min(5)), SwampQuestPresentation::Jump) << i;
    }
    rules.EnterLevel(s, now += Min(5));
    ASSERT_EQ(rules.WinLevel(s, now += Min(5)), SwampQuestPresentation::UserFinalJump);
    EXPECT_EQ(s.result, SwampQuestResult::Win);
    EXPECT_EQ(s.tier, static_cast<int32_t>(SwampQuestTier::S));
    EXPECT_EQ(s.winners, rules.Tables().RunWinners(1234, SwampQuestTier::S));
    EXPECT_EQ(s.endUtc, T::ToUnix(U(2026, 10, 26, 10, 10)));  // fixed at the start, not the pace
    SwampQuestRules::AddCoinSpent(s, 100);
    EXPECT_EQ(s.coinSpent, 900);
    EXPECT_EQ(rules.WinLevel(s, now), SwampQuestPresentation::None);

    EXPECT_EQ(rules.GetStatus(s, U(2026, 10, 26, 10, 9), true, 20, false), SwampQuestStatus::WaitingRunEnd);
    EXPECT_EQ(rules.GetStatus(s, U(2026, 10, 26, 10, 10), true, 20, false), SwampQuestStatus::RewardPending);
    EXPECT_EQ(rules.GetRewardPerWinner(s), (2000 + s.winners - 1) / s.winners);
    s.rewardClaimed = true;
    EXPECT_EQ(rules.GetStatus(s, U(2026, 10, 26, 11), true, 20, true), SwampQuestStatus::Finished);
    now = U(2026, 10, 26, 11, 10);
    ASSERT_EQ(rules.GetStatus(s, now, true, 20, true), SwampQuestStatus::Start);

    rules.StartRun(s, now, 99);
    EXPECT_EQ(s.stage, 2);
    EXPECT_EQ(s.stage2WindowStartUtc, T::ToUnix(U(2026, 10, 26)));
    EXPECT_EQ(s.tier, -1);
    EXPECT_FALSE(s.rewardClaimed);
    EXPECT_EQ(rules.GetTotalReward(s), 4000);
}

TEST(SwampQuestRunTest, ARunToAnEliminationThenCooldownAndTheNextWindow) {
    const SwampQuestRules rules;
    SwampQuestState s;
    DateTime now = U(2026, 10, 26, 9);
    rules.StartRun(s, now, 7);
    ASSERT_EQ(rules.WinLevel(s, now += Min(100)), SwampQuestPresentation::Jump);  // 10:40
    ASSERT_EQ(rules.WinLevel(s, now += Min(100)), SwampQuestPresentation::Jump);  // 12:20
    const DateTime deadline = now + Min(120);
    EXPECT_FALSE(rules.ApplyTimeouts(s, deadline - Sec(1)));
    ASSERT_TRUE(rules.ApplyTimeouts(s, deadline + Min(7)));
    EXPECT_EQ(s.endUtc, T::ToUnix(deadline));
    EXPECT_EQ(s.milestoneIndex, 2);
    EXPECT_EQ(rules.GetStatus(s, deadline + Min(7), true, 20, false), SwampQuestStatus::LoseAnimPending);
    EXPECT_FALSE(rules.ApplyTimeouts(s, deadline + Min(8)));  // once

    s.loseAnimPending = false;
    EXPECT_EQ(rules.GetStatus(s, deadline + Min(29), true, 20, false), SwampQuestStatus::Cooldown);
    EXPECT_EQ(rules.GetStatus(s, deadline + Min(30), true, 20, false), SwampQuestStatus::Start);
    EXPECT_EQ(rules.GetNextStartTime(s, deadline), deadline + Min(30));
    EXPECT_EQ(rules.GetRewardPerWinner(s), 2000);  // no winners rolled: the whole total
}

}  // namespace
