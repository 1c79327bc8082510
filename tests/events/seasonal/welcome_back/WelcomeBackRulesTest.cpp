// The returning-player gift's rules on plain states: visits and returns, tiers, daily steps, the
// lapse count and its analytics value, and the remote tier settings.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "events/seasonal/welcome_back/WelcomeBackRules.h"

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kMidnight = 20'600 * kDay;  // 00:00:00 UTC

WelcomeBackState Cycle(std::string cycleId, WelcomeBackTier tier, int32_t claimed, int64_t lastClaimUtc) {
    WelcomeBackState state;
    state.lapseDays = 5;
    state.cycleId = std::move(cycleId);
    state.tier = tier;
    state.claimedSteps = claimed;
    state.lastClaimUtc = lastClaimUtc;
    return state;
}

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
    EXPECT_EQ(WelcomeBackRules::StepCount(T::None), 1);
}

}  // namespace
