// The returning-player gift's rules on plain states: visits and returns, tiers, daily steps, the
// lapse count and its analytics value, and the remote tier settings.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "events/seasonal/welcome_back/WelcomeBackRemoteConfig.h"
#include "events/seasonal/welcome_back/WelcomeBackRules.h"
#include "platform/json/Record.h"

namespace {

// Checks the gift rules as plain functions on a WelcomeBackState value, with times passed in as
// UTC seconds, so no engine, clock or store is set up. The state carries the data between calls:
// BeginVisit records an absence in it, ResolveReturn turns that record into a tier and a cycle,
// Claim moves the cycle on one step, and LapseValue reads the outcome as text. The calls run in
// that order because ResolveReturn is given no time of its own. Many tests are tables whose text
// column names the row that failed. The last test covers the parser that supplies the tier
// settings.
constexpr int64_t kDay = 86400;
// An exact multiple of kDay, so adding anything from 0 to 86399 stays on UTC day 20600 and
// subtracting one second falls on day 20599.
constexpr int64_t kMidnight = 20'600 * kDay;  // 00:00:00 UTC
constexpr int64_t kHour = 3600;

// With both settings on, 7 to 13 whole days away earn the short tier and 14 or more the long one.
const WelcomeBackRemoteConfig kShort{true, 7};
const WelcomeBackRemoteConfig kLong{true, 14};

// A player known to the rules whose last activity was at `lastActive`.
WelcomeBackState LastActiveAt(int64_t lastActive) {
    WelcomeBackState state;
    // A default state lets BeginVisit measure the first absence from the legacy login; a state
    // built here already counts as known, and the legacy login is ignored.
    state.version = 1;
    state.lastActiveUtc = lastActive;
    state.lastActiveTrusted = true;
    return state;
}

// Serialises the state so that two states can be compared in one check: a refused claim must leave
// the same text as before it.
std::string Text(const WelcomeBackState& state) {
    return platform::JsonUtility::ToJson(state);
}

bool IsCycleId(const std::string& id) {
    // The length test also turns down the empty id of a state that has no cycle.
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Builds a state in the middle of a cycle without going through a visit. The fixed lapse of 5 is
// the first number LapseValue prints; the last activity and the tracking counters keep their
// defaults.
WelcomeBackState Cycle(std::string cycleId, WelcomeBackTier tier, int32_t claimed, int64_t lastClaimUtc) {
    WelcomeBackState state;
    state.lapseDays = 5;
    state.cycleId = std::move(cycleId);
    state.tier = tier;
    state.claimedSteps = claimed;
    state.lastClaimUtc = lastClaimUtc;
    return state;
}

// The value reads days, step, claimed-today flag. With two of three steps claimed today it stays
// on step 2 with flag 1; with one claimed yesterday it names the next step, 2, with flag 0. A
// finished cycle shows step 0 once the claim's UTC day is over. With nothing claimed the flag is 0
// whatever the last claim time says.
TEST(WelcomeBackRulesTest, TheLapseValueNamesTheDaysTheStepAndWhetherItWasClaimedToday) {
    using T = WelcomeBackTier;
    const int64_t noon = kMidnight + kDay / 2;
    struct Case {
        const char* what;
        WelcomeBackState state;
        int64_t now;
        const char* value;
    };
    const Case cases[] = {
        {"claimed today", Cycle("c1", T::Long, 2, kMidnight + 60), noon, "5_2_1"},
        {"claimed yesterday, steps left", Cycle("c1", T::Long, 1, kMidnight - 60), noon, "5_2_0"},
        {"a new cycle", Cycle("c1", T::Long, 0, 0), noon, "5_1_0"},
        {"nothing claimed yet though the last claim is today", Cycle("c1", T::Long, 0, noon), noon, "5_1_0"},
        {"long tier all claimed", Cycle("c1", T::Long, 3, kMidnight - kDay), noon, "5_0_0"},
        {"short tier all claimed", Cycle("c1", T::Short, 1, kMidnight - kDay), noon, "5_0_0"},
        {"short tier claimed today", Cycle("c1", T::Short, 1, noon - 1), noon, "5_1_1"},
        {"no cycle id", Cycle("", T::Long, 1, noon), noon, "5_0_0"},
        {"tier none", Cycle("c1", T::None, 1, noon), noon, "5_0_0"},
        {"tier none, nothing claimed", Cycle("c1", T::None, 0, 0), noon, "5_0_0"},
        {"the last second of the claim's UTC day", Cycle("c1", T::Long, 1, kMidnight), kMidnight + kDay - 1,
         "5_1_1"},
        {"the first second of the next UTC day", Cycle("c1", T::Long, 1, kMidnight + kDay - 1), kMidnight + kDay,
         "5_2_0"},
    };
    for (const Case& c : cases) EXPECT_EQ(WelcomeBackRules::LapseValue(c.state, c.now), c.value) << c.what;

    WelcomeBackState longLapse = Cycle("c1", T::Long, 0, 0);
    longLapse.lapseDays = 1234567;
    EXPECT_EQ(WelcomeBackRules::LapseValue(longLapse, noon), "1234567_1_0") << "no grouping marks";
    EXPECT_EQ(WelcomeBackRules::StepCount(T::Long), 3);
    EXPECT_EQ(WelcomeBackRules::StepCount(T::Short), 1);
    // The step count alone does not tell whether there is a gift: tier None also counts 1, yet
    // LapseValue gives "5_0_0" for it, so the tier and the cycle id have to be looked at too.
    EXPECT_EQ(WelcomeBackRules::StepCount(T::None), 1);
}

// A visit followed by the resolution the service runs after it, with the tier settings of the
// moment: the absence decides the tier, Long tested first.
TEST(WelcomeBackRulesTest, AVisitAfterAnAbsenceOpensTheTierItEarns) {
    using T = WelcomeBackTier;
    // An absence is counted in full 24-hour days, unlike the lapse, which counts UTC dates. From
    // day 100 at 12:00 to day 107 at 00:00:01 the date moves by 7 but only 6 full days have
    // passed, so no tier opens; at 12:00 on day 107 exactly 7 have passed and the short tier does.
    const int64_t day100Noon = 100 * kDay + 12 * kHour;
    const int64_t now = kMidnight + 10 * kHour;
    const WelcomeBackState fresh;
    struct Case {
        const char* what;
        WelcomeBackState before;
        int64_t legacy;
        int64_t now;
        WelcomeBackRemoteConfig shortConfig;
        WelcomeBackRemoteConfig longConfig;
        WelcomeBackTier tier;
        int32_t offlineDays;
    };
    // A tier that is switched off is skipped rather than ending the search, so 20 days with the
    // long tier off still earn the short one and keep offlineDays at 20. A previous activity that
    // lies in the future earns nothing and leaves offlineDays at 0, not negative.
    const Case cases[] = {
        {"6.5 days", LastActiveAt(day100Noon), 0, 107 * kDay + 1, kShort, kLong, T::None, 0},
        {"7 days", LastActiveAt(day100Noon), 0, 107 * kDay + 12 * kHour, kShort, kLong, T::Short, 7},
        {"13 days and 23 hours", LastActiveAt(now - 14 * kDay + kHour), 0, now, kShort, kLong, T::Short, 13},
        {"14 days", LastActiveAt(now - 14 * kDay), 0, now, kShort, kLong, T::Long, 14},
        {"20 days, long tier off", LastActiveAt(now - 20 * kDay), 0, now, kShort, {false, 14}, T::Short, 20},
        {"20 days, both tiers off", LastActiveAt(now - 20 * kDay), 0, now, {false, 7}, {false, 14}, T::None, 0},
        {"3 days, remote short tier of 2", LastActiveAt(now - 3 * kDay), 0, now, {true, 2}, kLong, T::Short, 3},
        {"a short long tier wins over the short one", LastActiveAt(now - 3 * kDay), 0, now, {true, 2}, {true, 3},
         T::Long, 3},
        {"first visit, legacy login 30 days back", fresh, now - 30 * kDay, now, kShort, kLong, T::Long, 30},
        {"first visit, legacy login in the future", fresh, now + 30 * kDay, now, kShort, kLong, T::None, 0},
        {"first visit, no legacy login", fresh, 0, now, kShort, kLong, T::None, 0},
        {"known player: the legacy login counts no more", LastActiveAt(now - kDay), now - 30 * kDay, now, kShort,
         kLong, T::None, 0},
        {"the clock behind the last activity", LastActiveAt(now + 30 * kDay), 0, now, kShort, kLong, T::None, 0},
    };
    for (const Case& c : cases) {
        WelcomeBackState state = c.before;
        // BeginVisit takes the legacy login, the visit time, the device's local time and the trust
        // flag. It also moves lastActiveUtc to the visit, so the absence survives only as the
        // pending pair that ResolveReturn then uses up.
        WelcomeBackRules::BeginVisit(state, c.legacy, c.now, c.now, true);
        WelcomeBackRules::ResolveReturn(state, c.shortConfig, c.longConfig);
        EXPECT_EQ(state.tier, c.tier) << c.what;
        EXPECT_EQ(state.HasCycle(), c.tier != T::None) << c.what;
        EXPECT_EQ(state.offlineDays, c.offlineDays) << c.what;
        if (c.tier != T::None) {
            EXPECT_TRUE(IsCycleId(state.cycleId)) << c.what << ": " << state.cycleId;
        }
        EXPECT_EQ(state.claimedSteps, 0) << c.what;
        EXPECT_EQ(state.pendingReturnUtc, 0) << c.what << ": resolved, kept or discarded";
        EXPECT_EQ(state.lastActiveUtc, c.now) << c.what << ": the visit is the last activity";
        EXPECT_EQ(state.version, 1) << c.what;
        // EnsureTrackingCycle is the call that raises this counter, so it is still 0 in rows that
        // opened a tier.
        EXPECT_EQ(state.participationIndex, 0) << c.what << ": opening a cycle counts nothing";
    }
}

TEST(WelcomeBackRulesTest, TheFirstVisitIsMeasuredFromTheLegacyLoginAndLaterOnesFromTheLastActivity) {
    const int64_t now = kMidnight + 10 * kHour;
    WelcomeBackState state;
    WelcomeBackRules::BeginVisit(state, now - 2 * kDay, now, now, false);
    EXPECT_EQ(state.debugPreviousActivityUtc, now - 2 * kDay);
    EXPECT_TRUE(state.debugPreviousActivityUsesLegacy);
    EXPECT_FALSE(state.debugPreviousActivityTrusted);
    EXPECT_EQ(state.debugVisitStartedUtc, now);
    EXPECT_EQ(state.pendingPreviousUtc, now - 2 * kDay);
    EXPECT_EQ(state.pendingReturnUtc, now);
    EXPECT_EQ(state.lapseDays, 2);
    EXPECT_FALSE(state.lastActiveTrusted);

    // Two days earn no tier, so this discards the first return. Without it the pending slot would
    // still be taken and the next visit would be queued behind it, leaving pendingPreviousUtc at
    // two days before now.
    WelcomeBackRules::ResolveReturn(state, kShort, kLong);
    WelcomeBackRules::TouchActivity(state, now + kHour, true);
    // The legacy login passed here is 40 days old, enough for the long tier, so using it by
    // mistake would show in every value checked below except the lapse, which was already counted
    // on this UTC day.
    WelcomeBackRules::BeginVisit(state, now - 40 * kDay, now + 2 * kHour, now + 2 * kHour, true);
    EXPECT_EQ(state.debugPreviousActivityUtc, now + kHour);
    EXPECT_FALSE(state.debugPreviousActivityUsesLegacy);
    EXPECT_TRUE(state.debugPreviousActivityTrusted);
    EXPECT_EQ(state.pendingPreviousUtc, now + kHour) << "one hour away, measured from the last activity";
    EXPECT_EQ(state.lapseDays, 2) << "computed already today";
}

// The service resolves after each visit, but a visit whose resolution did not run (a crash, an
// asset missing) leaves its return pending; the next visit queues behind it.
TEST(WelcomeBackRulesTest, AQueuedReturnThatEarnsATierOpensItAndClearsEveryReturn) {
    const int64_t t = kMidnight + 10 * kHour;
    WelcomeBackState state = LastActiveAt(t - 2 * kDay);
    // The local times are 7 and 9 seconds ahead and the trust flags differ, so a swap of the two
    // clocks, or a flag shared between the two returns, would show.
    WelcomeBackRules::BeginVisit(state, 0, t, t + 7, true);
    WelcomeBackRules::BeginVisit(state, 0, t + 15 * kDay, t + 15 * kDay + 9, false);
    EXPECT_EQ(state.pendingPreviousUtc, t - 2 * kDay);
    EXPECT_EQ(state.pendingReturnUtc, t);
    EXPECT_EQ(state.pendingReturnLocalUtc, t + 7);
    EXPECT_TRUE(state.pendingReturnTrusted);
    // Has to stop the test on failure, since the next line indexes the list. The reference taken
    // there is valid only until ResolveReturn empties the list.
    ASSERT_EQ(state.laterOfflineReturns.size(), 1u);
    const WelcomeBackReturn& queued = state.laterOfflineReturns[0];
    // The first visit moved the last activity to t, so the queued absence starts there and lasts
    // 15 days, not 17.
    EXPECT_EQ(queued.previousUtc, t);
    EXPECT_EQ(queued.returnUtc, t + 15 * kDay);
    EXPECT_EQ(queued.returnLocalUtc, t + 15 * kDay + 9);
    EXPECT_FALSE(queued.trusted);

    // The first return, 2 days, earns nothing, so the queued one is tried next; its 15 days reach
    // the long minimum of 14.
    EXPECT_TRUE(WelcomeBackRules::ResolveReturn(state, kShort, kLong));
    EXPECT_EQ(state.tier, WelcomeBackTier::Long);
    EXPECT_EQ(state.offlineDays, 15);
    EXPECT_EQ(state.pendingPreviousUtc, 0);
    EXPECT_EQ(state.pendingReturnUtc, 0);
    EXPECT_EQ(state.pendingReturnLocalUtc, 0);
    EXPECT_TRUE(state.laterOfflineReturns.empty());
    // A leftover true here does not mean that a return is waiting; pendingReturnUtc being non-zero
    // does.
    EXPECT_TRUE(state.pendingReturnTrusted) << "clearing the returns keeps the trust flag";
    EXPECT_FALSE(WelcomeBackRules::ResolveReturn(state, kShort, kLong)) << "nothing pending any more";

    // Absences of 2 and 3 days both miss the minimum of 7. ResolveReturn still returns true, so
    // its result says that the state changed, not that a cycle opened; HasCycle answers that.
    WelcomeBackState shortOnes = LastActiveAt(t - 2 * kDay);
    WelcomeBackRules::BeginVisit(shortOnes, 0, t, t, true);
    WelcomeBackRules::BeginVisit(shortOnes, 0, t + 3 * kDay, t + 3 * kDay, true);
    EXPECT_TRUE(WelcomeBackRules::ResolveReturn(shortOnes, kShort, kLong)) << "discarding changes the state";
    EXPECT_FALSE(shortOnes.HasCycle());
    EXPECT_EQ(shortOnes.pendingReturnUtc, 0);
    EXPECT_TRUE(shortOnes.laterOfflineReturns.empty());
}

TEST(WelcomeBackRulesTest, AnAbsenceDuringACycleOpensNothingAndIsNotKeptButOneAfterItOpensTheNext) {
    const int64_t t = kMidnight + 10 * kHour;
    WelcomeBackState state = LastActiveAt(t - 20 * kDay);
    WelcomeBackRules::BeginVisit(state, 0, t, t, true);
    WelcomeBackRules::ResolveReturn(state, kShort, kLong);
    ASSERT_EQ(state.tier, WelcomeBackTier::Long);
    // Copied, because the later ResolveReturn writes a new id into the state.
    const std::string first = state.cycleId;
    EXPECT_TRUE(WelcomeBackRules::EnsureTrackingCycle(state));
    EXPECT_FALSE(WelcomeBackRules::EnsureTrackingCycle(state)) << "a cycle counts once";
    EXPECT_EQ(state.participationIndex, 1);
    ASSERT_TRUE(WelcomeBackRules::Claim(state, first, 1, t));

    // One step of three is claimed, so the cycle is still running. The 30 days away are neither
    // pending nor queued, yet the last activity moves on, so finishing the cycle later cannot
    // bring this absence back.
    WelcomeBackRules::BeginVisit(state, 0, t + 30 * kDay, t + 30 * kDay, true);
    EXPECT_EQ(state.pendingReturnUtc, 0);
    EXPECT_TRUE(state.laterOfflineReturns.empty());
    EXPECT_EQ(state.lastActiveUtc, t + 30 * kDay);
    EXPECT_FALSE(WelcomeBackRules::ResolveReturn(state, kShort, kLong));
    EXPECT_EQ(state.cycleId, first);

    ASSERT_TRUE(WelcomeBackRules::Claim(state, first, 2, t + 30 * kDay));
    ASSERT_TRUE(WelcomeBackRules::Claim(state, first, 3, t + 31 * kDay));
    EXPECT_FALSE(state.IsActive());
    // The absence runs from the last claim, at t plus 31 days, because a claim counts as activity:
    // 39 - 31 = 8 days, the short tier. Measured from the previous visit it would have been 9.
    WelcomeBackRules::BeginVisit(state, 0, t + 39 * kDay, t + 39 * kDay, true);
    EXPECT_TRUE(WelcomeBackRules::ResolveReturn(state, kShort, kLong));
    EXPECT_EQ(state.tier, WelcomeBackTier::Short);
    EXPECT_EQ(state.offlineDays, 8);
    EXPECT_EQ(state.claimedSteps, 0);
    EXPECT_EQ(state.lastClaimUtc, 0);
    EXPECT_TRUE(IsCycleId(state.cycleId));
    EXPECT_NE(state.cycleId, first);
    // Opening a cycle resets claimedSteps and lastClaimUtc only for the new cycle; this counter
    // still holds the three claims of the first one.
    EXPECT_EQ(state.trackingStageIndex, 3) << "the tracking counters go on across cycles";
    EXPECT_TRUE(WelcomeBackRules::EnsureTrackingCycle(state));
    EXPECT_EQ(state.participationIndex, 2);
}

TEST(WelcomeBackRulesTest, EachNextStepOpensOnALaterUtcDayThanTheLastClaim) {
    WelcomeBackState state = Cycle("c1", WelcomeBackTier::Long, 0, 0);
    const int64_t beforeMidnight = kMidnight + kDay - 60;  // 23:59 UTC
    const int64_t midnight = kMidnight + kDay;
    struct Claim {
        const char* what;
        int64_t at;
        int32_t available;  // before the claim
        int32_t step;
        bool claimed;
    };
    // The rows share one state and must run in this order. Step 1 is claimed at 23:59:00, step 2
    // is refused at 23:59:59 and accepted at 00:00:00, only 60 seconds after the first claim,
    // while step 3 is still refused 23 hours later because the UTC day is the same.
    const Claim claims[] = {
        {"the first step at once", beforeMidnight, 1, 1, true},
        {"the same day", beforeMidnight + 59, 0, 2, false},
        {"one minute later, past midnight", midnight, 2, 2, true},
        {"the same step twice the same day", midnight + kHour, 0, 2, false},
        {"the next step the same day", midnight + 23 * kHour, 0, 3, false},
        {"the next day", midnight + kDay, 3, 3, true},
        {"the cycle is complete", midnight + 5 * kDay, 0, 4, false},
    };
    for (const Claim& c : claims) {
        EXPECT_EQ(WelcomeBackRules::AvailableStep(state, c.at), c.available) << c.what;
        // Taken after AvailableStep and before Claim, so a difference can come only from the
        // claim.
        const std::string before = Text(state);
        EXPECT_EQ(WelcomeBackRules::Claim(state, "c1", c.step, c.at), c.claimed) << c.what;
        if (c.claimed) {
            EXPECT_EQ(state.claimedSteps, c.step) << c.what;
            EXPECT_EQ(state.lastClaimUtc, c.at) << c.what;
            EXPECT_EQ(state.lastActiveUtc, c.at) << c.what << ": a claim is activity";
            EXPECT_TRUE(state.lastActiveTrusted) << c.what;
        } else {
            EXPECT_EQ(Text(state), before) << c.what << ": a refused claim changes nothing";
        }
    }
    // Seven attempts, three accepted: refused claims do not count.
    EXPECT_EQ(state.trackingStageIndex, 3);
}

TEST(WelcomeBackRulesTest, AClaimOfAnotherCycleOrStepIsRefusedAndTheStageCounterNeverGoesBack) {
    const int64_t noon = kMidnight + 12 * kHour;
    struct Refused {
        const char* what;
        WelcomeBackState state;
        std::string cycle;
        int32_t step;
    };
    // Each row is refused for its own reason. The steps ahead and behind follow a claim made a day
    // earlier, so the one-a-day rule would let them through and only the step number is wrong. In
    // the row without a cycle the empty id passed in equals the state's, so matching ids are not
    // enough.
    const Refused refused[] = {
        {"another cycle", Cycle("c1", WelcomeBackTier::Long, 0, 0), "c2", 1},
        {"step 0", Cycle("c1", WelcomeBackTier::Long, 0, 0), "c1", 0},
        {"a step ahead", Cycle("c1", WelcomeBackTier::Long, 1, noon - kDay), "c1", 3},
        {"a step behind", Cycle("c1", WelcomeBackTier::Long, 1, noon - kDay), "c1", 1},
        {"no cycle", Cycle("", WelcomeBackTier::Long, 0, 0), "", 1},
        {"tier none", Cycle("c1", WelcomeBackTier::None, 0, 0), "c1", 1},
        {"a short cycle's second step", Cycle("c1", WelcomeBackTier::Short, 1, noon - kDay), "c1", 2},
    };
    for (const Refused& c : refused) {
        WelcomeBackState state = c.state;
        EXPECT_FALSE(WelcomeBackRules::Claim(state, c.cycle, c.step, noon)) << c.what;
        EXPECT_EQ(Text(state), Text(c.state)) << c.what;
    }

    struct Counted {
        const char* what;
        int32_t trackingBefore;
        int32_t trackingAfter;
    };
    // Step 2 after step 1: the counter follows the claims, or stays ahead when it already was.
    const Counted counted[] = {{"in step", 1, 2}, {"behind the claims", 0, 2}, {"ahead of them", 5, 6}};
    // One more than the larger of the counter and the steps already claimed: with one step
    // claimed, 1 gives 2, 0 also gives 2, and 5 gives 6.
    for (const Counted& c : counted) {
        WelcomeBackState state = Cycle("c1", WelcomeBackTier::Long, 1, noon - kDay);
        state.trackingStageIndex = c.trackingBefore;
        ASSERT_TRUE(WelcomeBackRules::Claim(state, "c1", 2, noon)) << c.what;
        EXPECT_EQ(state.trackingStageIndex, c.trackingAfter) << c.what;
    }
}

// A player back after 15 days claims the three gifts of a long cycle on three days running.
TEST(WelcomeBackRulesTest, TheLapseValueFollowsALongCycleDayByDay) {
    const int64_t day0 = kMidnight + 10 * kHour;
    WelcomeBackState state = LastActiveAt(day0 - 15 * kDay);
    WelcomeBackRules::BeginVisit(state, 0, day0, day0, true);
    WelcomeBackRules::ResolveReturn(state, kShort, kLong);
    ASSERT_EQ(state.tier, WelcomeBackTier::Long);
    const std::string cycle = state.cycleId;
    EXPECT_EQ(WelcomeBackRules::LapseValue(state, day0), "15_1_0");
    ASSERT_TRUE(WelcomeBackRules::Claim(state, cycle, 1, day0 + kHour));
    EXPECT_EQ(WelcomeBackRules::LapseValue(state, day0 + kHour), "15_1_1");

    // 08:00 on the next UTC day, 22 hours after the visit and 21 after the claim. That is less
    // than a full day, yet the lapse becomes 1 and step 2 opens, because both go by the date.
    const int64_t day1 = day0 + kDay - 2 * kHour;
    // LapseValue prints the stored lapse and does not compute it, so the day's activity has to be
    // recorded first; otherwise the value would still begin with 15.
    WelcomeBackRules::TouchActivity(state, day1, true);
    EXPECT_EQ(WelcomeBackRules::LapseValue(state, day1), "1_2_0");
    ASSERT_TRUE(WelcomeBackRules::Claim(state, cycle, 2, day1 + kHour));
    EXPECT_EQ(WelcomeBackRules::LapseValue(state, day1 + kHour), "1_2_1");

    const int64_t day2 = day0 + 2 * kDay;
    WelcomeBackRules::TouchActivity(state, day2, true);
    ASSERT_TRUE(WelcomeBackRules::Claim(state, cycle, 3, day2));
    EXPECT_EQ(WelcomeBackRules::LapseValue(state, day2), "1_3_1");

    const int64_t day3 = day0 + 3 * kDay;
    WelcomeBackRules::TouchActivity(state, day3, true);
    EXPECT_EQ(WelcomeBackRules::LapseValue(state, day3), "1_0_0");
    const int64_t day6 = day0 + 6 * kDay;
    // The last activity was on day 3, so the lapse is 3. The step stays 0, since touching activity
    // opens no new cycle.
    WelcomeBackRules::TouchActivity(state, day6, true);
    EXPECT_EQ(WelcomeBackRules::LapseValue(state, day6), "3_0_0") << "the new lapse";
}

TEST(WelcomeBackRulesTest, TheLapseIsComputedOncePerUtcDayAndIsOneAfterPlayingThroughMidnight) {
    const int64_t noon = kMidnight + 12 * kHour;
    // A state whose lapse was already counted on lapseDay. The cases pass 9, which no real gap in
    // the table gives, so a kept count can be told from a new one.
    auto counted = [](int64_t lastActive, int64_t lapseDay, int32_t lapse) {
        WelcomeBackState state = LastActiveAt(lastActive);
        state.lapseInitialized = true;
        state.lapseDayUtc = lapseDay;
        state.lapseDays = lapse;
        return state;
    };
    const int64_t today = noon / kDay;
    struct Case {
        const char* what;
        WelcomeBackState state;
        int64_t now;
        bool continuous;
        bool changed;
        int32_t lapse;
    };
    // The continuous flag turns the lapse into 1 only when an earlier day was already counted; on
    // the first count the real gap of 4 stands. With no activity recorded, or one in the future,
    // the lapse is 0 rather than some 20600 days or a negative number.
    const Case cases[] = {
        {"first count", LastActiveAt(noon - 4 * kDay), noon, false, true, 4},
        {"first count, continuous play counts nothing extra", LastActiveAt(noon - 4 * kDay), noon, true, true, 4},
        {"whole days, not 24 hours", LastActiveAt(kMidnight - 1), kMidnight, false, true, 1},
        {"counted already today", counted(noon - 4 * kDay, today, 9), noon, false, false, 9},
        {"counted today, continuous", counted(noon - 4 * kDay, today, 9), noon, true, false, 9},
        {"a new day", counted(noon - 4 * kDay, today - 1, 9), noon, false, true, 4},
        {"through midnight", counted(noon - 4 * kDay, today - 1, 9), noon, true, true, 1},
        {"no activity yet", counted(0, today - 1, 9), noon, false, true, 0},
        {"the last activity in the future", counted(noon + kDay, today - 1, 9), noon, false, true, 0},
    };
    for (const Case& c : cases) {
        WelcomeBackState state = c.state;
        // The result tells whether the lapse was counted anew, not whether its number differs.
        EXPECT_EQ(WelcomeBackRules::RefreshLapse(state, c.now, c.continuous), c.changed) << c.what;
        EXPECT_EQ(state.lapseDays, c.lapse) << c.what;
        EXPECT_TRUE(state.lapseInitialized) << c.what;
        EXPECT_EQ(state.lapseDayUtc, c.now / kDay) << c.what;
        EXPECT_EQ(state.lastActiveUtc, c.state.lastActiveUtc) << c.what << ": only the lapse moves";
    }

    WelcomeBackState state = counted(noon - 4 * kDay, today - 1, 9);
    // The gap has to be measured before the last activity moves: from noon four days ago it gives
    // 4, while the other order would give 0. The second call finds today already counted and moves
    // only the activity.
    WelcomeBackRules::TouchActivity(state, noon, true);
    WelcomeBackRules::TouchActivity(state, noon + kHour, true);
    EXPECT_EQ(state.lapseDays, 4) << "the day's first activity measures the gap; later ones leave it";
    EXPECT_EQ(state.lastActiveUtc, noon + kHour);
}

TEST(WelcomeBackRulesTest, DaysBefore1970FallOnTheirOwnUtcDay) {
    // A quotient rounded toward zero would put 1969-12-31 23:59:59 on day 0 with 1970-01-01.
    WelcomeBackState state = Cycle("c1", WelcomeBackTier::Long, 1, -1);
    EXPECT_EQ(WelcomeBackRules::AvailableStep(state, 0), 2);
    // -86399 lies on day -1, which runs from -86400 to -1, together with the claim at -1, so the
    // next step is still closed. In the check above, time 0 begins day 0 and opens step 2.
    EXPECT_EQ(WelcomeBackRules::AvailableStep(state, -kDay + 1), 0);
}

TEST(WelcomeBackRulesTest, ANewCycleIdIs32LowercaseHexDigitsAndNeverRepeats) {
    // A set drops duplicates, so a repeated id would leave fewer than 200 entries.
    std::set<std::string> ids;
    for (int i = 0; i < 200; ++i) {
        const std::string id = WelcomeBackRules::NewCycleId();
        EXPECT_TRUE(IsCycleId(id)) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 200u);
}

TEST(WelcomeBackRemoteConfigTest, OnlyAJsonBoolAndAnIntegerDayCountInRangeReplaceTheSettings) {
    // Nine days appears in no row, so a kept setting cannot be mistaken for a parsed one. A row
    // that gives only one valid field must return this value whole, not mix the two.
    const WelcomeBackRemoteConfig previous{true, 9};
    struct Case {
        const char* raw;
        WelcomeBackRemoteConfig expected;
    };
    // The day count may run from 1 to 36500, both included. 7.0 is refused although it is whole,
    // and so is a number too large for 64 bits. Spaces around the object are accepted, but an
    // object wrapped in a JSON string is not.
    const Case cases[] = {
        {R"({"enabled": true, "min_offline_days": 7})", {true, 7}},
        {R"({"enabled": false, "min_offline_days": 36500})", {false, 36500}},
        {R"( {"min_offline_days": 1, "enabled": true} )", {true, 1}},
        {R"({"enabled": "true", "min_offline_days": 7})", previous},
        {R"({"enabled": 1, "min_offline_days": 7})", previous},
        {R"({"enabled": true, "min_offline_days": 0})", previous},
        {R"({"enabled": true, "min_offline_days": -7})", previous},
        {R"({"enabled": true, "min_offline_days": 36501})", previous},
        {R"({"enabled": true, "min_offline_days": 99999999999999999999})", previous},
        {R"({"enabled": true, "min_offline_days": 7.0})", previous},
        {R"({"enabled": true, "min_offline_days": 7.5})", previous},
        {R"({"enabled": true, "min_offline_days": "7"})", previous},
        {R"({"enabled": true})", previous},
        {R"({"min_offline_days": 7})", previous},
        {R"({"enabled": null, "min_offline_days": 7})", previous},
        {R"([true, 7])", previous},
        {R"("{\"enabled\": true, \"min_offline_days\": 7}")", previous},
        {R"({"enabled": true, "min_offline_days": 7)", previous},
        {"7", previous},
        {"not json", previous},
        {"", previous},
        {" \t\n ", previous},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WelcomeBackRemoteConfig::ParseOrKeep(c.raw, previous), c.expected) << c.raw;

    // Differs from previous in both fields, so the round trip passes only if ToJson writes text
    // that the parser accepts, rather than falling back to the kept value.
    const WelcomeBackRemoteConfig off{false, 21};
    EXPECT_EQ(WelcomeBackRemoteConfig::ParseOrKeep(off.ToJson(), previous), off) << off.ToJson();
}

}  // namespace
