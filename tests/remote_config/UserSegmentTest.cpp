/*
 * Feeds purchases, watched ads, login days and coin spends into the player's metrics and checks
 * the segment, tier, waits and averages that come out. The metrics live in the device store and in
 * values remembered by the kit, the daily spends in GameData, and the current segment and tier in
 * static state, so each kind needs its own reset. Day-based results depend on the device clock and
 * the local zone, which the tests set by hand. Tests that move the clock to record something must
 * move it back to the day they want to read from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/kit/KitVariableRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::LogType;
using platform::TimeSpan;

// The player's metrics on a device in UTC+7, its clock set by the test.
class UserSegmentTest : public ::testing::Test {
  protected:
    // Zone and clock are fixed before the engine starts, so nothing reads the real time. Level 20
    // lies above the new-player limit, which lets purchases decide the segment unless a test sets
    // another level. The listener is added last, so the setup itself is not counted in changes.
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        SetLocalNow(DateTime(2026, 3, 10, 12, 0, 0));
        StartEngine();
        GameData::Install(GameData::CreateGameData());
        Record().level = 20;
        UserSegmentData::OnChangeData.Add(onChange);
    }
    // The listener captures this fixture and must be gone before the fixture is. The segment, the
    // tier and the averages guard are static: NewUser and F are the values the change log test
    // expects to start from, and a guard left set would keep an earlier test's averages.
    void TearDown() override {
        UserSegmentData::OnChangeData.Remove(onChange);
        UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::NewUser);
        UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::F);
        UserSegmentUtils::SetIsSetUpAvgCoinSpend(false);
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // Kept apart from SetUp so that a test can start a second engine on the same data directory.
    void StartEngine() {
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "revive_ad_coin_threshold", "Type": 2, "DefaultValue": "[4,5,6]"})");
    }
    // The device clock at that local wall-clock time of UTC+7.
    static void SetLocalNow(DateTime local) {
        // Noon local becomes 05:00 UTC. The seven hours must match the zone installed in SetUp,
        // and the result is marked as UTC because that is what the clock takes.
        platform::DeviceClock::SetUtcNow(
            DateTime::SpecifyKind(local - TimeSpan::FromHours(7), platform::DateTimeKind::Utc));
    }
    static GameData& Record() { return *GameData::Instance(); }
    platform::DeviceStore& Store() { return *engine->Store(); }
    static void Purchases(const std::vector<float>& prices) {
        for (float price : prices) UserSegmentData::LogPurchase(price);
    }
    // Every metric back to nothing: the stored keys and the values the kit remembers.
    void ClearMetrics() {
        // Both resets are needed: with the store emptied alone, a remembered total from the
        // previous row could still be read.
        Store().DeleteAll();
        KitVariableRegistry::ResetAll();
    }
    static void Ads(int count) {
        for (int i = 0; i < count; ++i) UserSegmentData::LogWatchAdReward();
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    // Counts the raised change events. The delegate is a member so that teardown can remove the
    // same one that was added.
    int changes = 0;
    platform::Delegate<> onChange{[this] { ++changes; }};
};

// The level is decided first, then purchases, then ads per login day. Ten ads over two days give 5
// and make an AdAddict, nine give 4.5 and do not, and zero days must not divide. Payers rise
// either by one large purchase or by their total: five at 5 reach 25 and give PayerDolphin, five
// at 4.99 make 24.95 and stay PayerMinnow.
TEST_F(UserSegmentTest, SegmentRulesOnSinglePrecisionBounds) {
    struct Case {
        const char* name;
        int32_t level;
        std::vector<float> purchases;
        int ads;
        int loginDays;
        UserSegmentType expected;
    };
    // The bounds have to be compared as floats. 9.99f is about 9.98999977, slightly below the
    // double 9.99, so a bound held in double would turn the 9.99 row into PayerMinnow.
    const Case cases[] = {
        {"level 15 with purchases is still new", 15, {100.f}, 0, 1, UserSegmentType::NewUser},
        {"level 16 and no purchase", 16, {}, 9, 2, UserSegmentType::NonSpend},
        {"five rewarded ads a login day", 16, {}, 10, 2, UserSegmentType::AdAddict},
        {"no login day yet: no ads per day", 16, {}, 10, 0, UserSegmentType::NonSpend},
        {"one purchase of 29.99", 16, {29.99f}, 0, 1, UserSegmentType::PayerDolphin},
        {"one purchase of 30.00", 16, {30.00f}, 0, 1, UserSegmentType::PayerWhale},
        {"one purchase of 9.99", 16, {9.99f}, 0, 1, UserSegmentType::PayerDolphin},
        {"one purchase of 9.98", 16, {9.98f}, 0, 1, UserSegmentType::PayerMinnow},
        {"small purchases reaching 25", 16, {5.f, 5.f, 5.f, 5.f, 5.f}, 0, 1, UserSegmentType::PayerDolphin},
        {"small purchases short of 25",
         16,
         {4.99f, 4.99f, 4.99f, 4.99f, 4.99f},
         0,
         1,
         UserSegmentType::PayerMinnow},
        {"dolphin-sized purchases reaching 50",
         16,
         {10.f, 10.f, 10.f, 10.f, 10.f},
         0,
         1,
         UserSegmentType::PayerWhale},
        {"purchases ignore the ad count", 16, {1.99f}, 50, 1, UserSegmentType::PayerMinnow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearMetrics();
        Record().level = c.level;
        Purchases(c.purchases);
        Ads(c.ads);
        // Login days are added directly, without moving the clock from day to day.
        for (int day = 0; day < c.loginDays; ++day) UserSegmentData::NewDay();
        EXPECT_EQ(UserSegmentUtils::GetUserSegment(), c.expected);
    }
}

// The tier comes from total divided by count, not from the highest price: 4 and 6 average 5 and
// give B, 10 and 20 average 15 and give S. No purchases and purchases of zero both end at F. The
// upper end of S is inclusive, so 25 is still S and 25.01 is SS.
TEST_F(UserSegmentTest, TierFollowsTheAveragePurchasePrice) {
    struct Case {
        std::vector<float> purchases;
        UserSegmentTier expected;
    };
    const Case cases[] = {
        {{}, UserSegmentTier::F},      {{0.f, 0.f}, UserSegmentTier::F}, {{0.99f}, UserSegmentTier::D},
        {{2.99f}, UserSegmentTier::D}, {{3.f}, UserSegmentTier::C},      {{4.f, 6.f}, UserSegmentTier::B},
        {{10.f}, UserSegmentTier::A},  {{14.99f}, UserSegmentTier::A},   {{10.f, 20.f}, UserSegmentTier::S},
        {{25.f}, UserSegmentTier::S},  {{25.01f}, UserSegmentTier::SS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.purchases));
        ClearMetrics();
        Purchases(c.purchases);
        EXPECT_EQ(UserSegmentUtils::GetUserSegmentTier(), c.expected);
    }
}

TEST_F(UserSegmentTest, MetricChangesRaiseTheEventAndUpdatesLogOnlyChanges) {
    UserSegmentData::LogWatchAdReward();
    UserSegmentData::LogWatchAdInter();
    UserSegmentData::LogPurchase(4.99f);
    UserSegmentData::UpdateLastPurchasedDate();  // no count changes
    // One event each for the two ads and the purchase; the date update raises none.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(UserSegmentData::TotalAdRewardWatched(), 1);
    EXPECT_EQ(UserSegmentData::TotalAdInterWatched(), 1);

    platform::ScopedLogCapture log;
    UserSegmentUtils::UpdateUserSegmentType();
    UserSegmentUtils::UpdateUserSegmentTier();
    // A single purchase of 4.99 is both the total and the average, which gives PayerMinnow and
    // tier C.
    EXPECT_EQ(UserSegmentUtils::CurrentSegmentType(), UserSegmentType::PayerMinnow);
    EXPECT_EQ(UserSegmentUtils::CurrentSegmentTier(), UserSegmentTier::C);
    EXPECT_TRUE(log->Contains("<color=green>change user_segment: NewUser -> PayerMinnow</color>"));
    EXPECT_TRUE(log->Contains("<color=green>change user_segment_tier: F -> C</color>"));
    UserSegmentUtils::UpdateUserSegmentType();
    UserSegmentUtils::UpdateUserSegmentTier();
    // The text searched for is also the start of the tier message, so 2 covers one line of each
    // kind; the repeated updates found nothing changed and added none.
    EXPECT_EQ(log->CountContaining("change user_segment"), 2);
}

// NaN and a negative price are logged and entered as 0, yet they still count as purchases. The
// total is 4.99 + 19.99 = 24.98 over a count of 4, and the latest price is 0 because -3 came last.
// The total is short of 25, so it is the single 19.99 that makes PayerDolphin.
TEST_F(UserSegmentTest, PurchasesAddUpAndABrokenPriceCountsAsNothing) {
    platform::ScopedLogCapture log;
    Purchases({4.99f, std::numeric_limits<float>::quiet_NaN(), 19.99f, -3.f});
    EXPECT_FLOAT_EQ(UserSegmentData::TotalRevenueIAP(), 24.98f);
    EXPECT_FLOAT_EQ(UserSegmentData::HighestRevenueIAP(), 19.99f);
    EXPECT_FLOAT_EQ(UserSegmentData::LastestRevenueIAP(), 0.f);
    EXPECT_EQ(UserSegmentData::TotalPurchaseIAP(), 4);
    EXPECT_EQ(log->Count(LogType::Error), 2);
    EXPECT_EQ(UserSegmentUtils::GetUserSegment(), UserSegmentType::PayerDolphin);
}

TEST_F(UserSegmentTest, TheMetricsAreKeptUnderTheirKeysAcrossRuns) {
    UserSegmentData::LogPurchase(12.5f);
    UserSegmentData::LogWatchAdReward();
    UserSegmentData::LoginGame();
    UserSegmentData::UpdateLastPurchasedDate();
    EXPECT_FLOAT_EQ(Store().GetFloat("user_segment_total_iap"), 12.5f);
    EXPECT_EQ(Store().GetInt("user_segment_count_iap"), 1);
    EXPECT_EQ(Store().GetString("user_segment_last_purchased_date"), "2026-03-10");

    // A second engine on the same directory plays the next run. No GameData is installed again, so
    // these metrics have to be readable without one.
    GameData::Install(nullptr);
    engine.reset();
    StartEngine();
    EXPECT_FLOAT_EQ(UserSegmentData::TotalRevenueIAP(), 12.5f);
    EXPECT_FLOAT_EQ(UserSegmentData::HighestRevenueIAP(), 12.5f);
    EXPECT_EQ(UserSegmentData::TotalPurchaseIAP(), 1);
    EXPECT_EQ(UserSegmentData::TotalAdRewardWatched(), 1);
    EXPECT_EQ(UserSegmentData::TotalDayLogin(), 1);
    // Only the date is stored, so it reads back as midnight although the clock stood at noon.
    EXPECT_EQ(UserSegmentData::LastPurchasedDate(), DateTime(2026, 3, 10));
}

TEST_F(UserSegmentTest, LoginCountsLocalCalendarDaysOnThePlainLocalClock) {
    // In UTC this is 16:58 on the same date. The stored seconds treat the local reading as if it
    // were UTC, so they run 7 * 3600 = 25200 ahead of the true Unix time; anything that compares
    // against them must use the same local reading.
    SetLocalNow(DateTime(2026, 3, 10, 23, 58, 0));
    UserSegmentData::LoginGame();
    EXPECT_EQ(UserSegmentData::TotalDayLogin(), 1);
    EXPECT_EQ(changes, 1);
    // The local wall clock's seconds, not the UTC ones.
    EXPECT_EQ(Store().GetString("user_segment_last_playing"),
              std::to_string((DateTime(2026, 3, 10, 23, 58, 0).Ticks() - DateTime::UnixEpochTicks) /
                             TimeSpan::TicksPerSecond));

    SetLocalNow(DateTime(2026, 3, 10, 23, 59, 0));
    UserSegmentData::LoginGame();
    EXPECT_EQ(UserSegmentData::TotalDayLogin(), 1);
    EXPECT_EQ(changes, 1);

    // Three minutes later it is a new local day (the UTC date has not changed).
    SetLocalNow(DateTime(2026, 3, 11, 0, 1, 0));
    UserSegmentData::LoginGame();
    EXPECT_EQ(UserSegmentData::TotalDayLogin(), 2);

    // The clock set back a day: the last login lies ahead, nothing is counted.
    SetLocalNow(DateTime(2026, 3, 9, 12, 0, 0));
    UserSegmentData::LoginGame();
    EXPECT_EQ(UserSegmentData::TotalDayLogin(), 2);
    // Two counted days, one event each; the repeated login and the one with the clock set back
    // raised nothing.
    EXPECT_EQ(changes, 2);
}

// A stored time that does not parse is treated as no earlier login, so today counts and 4 becomes
// 5. The same call replaces the bad text, which is why the second login on that day adds nothing.
TEST_F(UserSegmentTest, AnUnreadableLoginTimeIsLoggedAndReadAsNone) {
    Store().SetString("user_segment_last_playing", "12:00 yesterday");
    Store().SetInt("user_segment_count_day", 4);
    platform::ScopedLogCapture log;
    EXPECT_NO_THROW(UserSegmentData::LoginGame());
    EXPECT_TRUE(log->Contains(LogType::Error, "user_segment_last_playing"));
    EXPECT_EQ(UserSegmentData::TotalDayLogin(), 5);
    UserSegmentData::LoginGame();  // the fresh time now reads
    EXPECT_EQ(UserSegmentData::TotalDayLogin(), 5);
}

// With no suggestion recorded the answer is yes. After one, the wait must be exceeded, not just
// reached: 172800 seconds are exactly two days and still refuse, 172801 allow. The new logic does
// the same at 259200, three days.
TEST_F(UserSegmentTest, SpecialDealSuggestionWaitsTwoDaysOrThreeWithTheNewLogic) {
    EXPECT_TRUE(UserSegmentData::CanTriggerSuggestSpecialDeal());
    UserSegmentData::TriggerSuggestSpecialDeal();
    const DateTime start(2026, 3, 10, 12, 0, 0);
    struct Case {
        int64_t seconds;
        bool newLogic;
        bool allowed;
    };
    const Case cases[] = {
        {0, false, false},     {172800, false, false}, {172801, false, true},
        {172801, true, false}, {259200, true, false},  {259201, true, true},
    };
    // Each row is measured from the one suggestion at start, so asking must not restart the wait.
    // If the allowed answer at 172801 did, the last row would be just 86400 seconds later and
    // would be refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + (c.newLogic ? " new logic" : ""));
        Record().SetIsNewSpecialDealLogic(c.newLogic);
        SetLocalNow(start.AddSeconds(static_cast<double>(c.seconds)));
        EXPECT_EQ(UserSegmentData::CanTriggerSuggestSpecialDeal(), c.allowed);
    }

    // Text that is not a plain whole number is logged and read as no earlier suggestion, so the
    // player is not locked out.
    Store().SetString("user_segment_last_suggest_popup", "1.5e9");
    platform::ScopedLogCapture log;
    EXPECT_TRUE(UserSegmentData::CanTriggerSuggestSpecialDeal());
    EXPECT_TRUE(log->Contains(LogType::Error, "user_segment_last_suggest_popup"));
}

// With nothing bought, an unreadable date reads as the minimum date and the stored text is left
// alone. Once a purchase exists, today's local date is returned and is also what the store holds.
TEST_F(UserSegmentTest, AnUnreadablePurchaseDateDependsOnWhetherAnythingWasBought) {
    Store().SetString("user_segment_last_purchased_date", "10/03/2026");
    EXPECT_EQ(UserSegmentData::LastPurchasedDate(), DateTime::MinValue());
    EXPECT_EQ(Store().GetString("user_segment_last_purchased_date"), "10/03/2026");

    UserSegmentData::LogPurchase(1.99f);
    EXPECT_EQ(UserSegmentData::LastPurchasedDate(), DateTime(2026, 3, 10));
    EXPECT_EQ(Store().GetString("user_segment_last_purchased_date"), "2026-03-10");
}

// Spends recorded on local days before "today" (2026-03-10 local).
class UserSegmentCoinSpendTest : public UserSegmentTest {
  protected:
    // The spend is booked on whatever day the clock shows, so the clock goes to noon of that day
    // first. It stays there: callers must set it again before they read an average.
    void SpendOn(DateTime localDay, int32_t amount) {
        SetLocalNow(localDay.AddHours(12));
        Record().AddCoinSpendToday(amount);
    }
};

TEST_F(UserSegmentCoinSpendTest, AveragesDivideByTheDaysAndRoundHalvesToEven) {
    SpendOn(DateTime(2026, 3, 9), 15);
    SpendOn(DateTime(2026, 3, 8), 10);
    SpendOn(DateTime(2026, 3, 4), 31);
    SpendOn(DateTime(2026, 3, 10), 500);  // today does not count
    SetLocalNow(DateTime(2026, 3, 10, 18, 0, 0));
    // The divisor is the number of days asked for, not the days with spending: 15 + 10 + 0 over
    // three days is 8.33 and rounds to 8. The seven days run from 3 to 9 March and so include the
    // 31. Zero days give 0 instead of a division.
    EXPECT_EQ(UserSegmentData::AvgCoinSpendLast1Day(), 15);
    EXPECT_EQ(UserSegmentData::AvgCoinSpendLast3Days(), 8);  // 25 / 3
    EXPECT_EQ(UserSegmentData::AvgCoinSpendLast7Days(), 8);  // 56 / 7
    EXPECT_EQ(UserSegmentUtils::AverageCoinSpendLastDays(0), 0);

    struct Case {
        int32_t yesterday;
        int32_t dayBefore;
        int32_t expected;
    };
    // The sums over two days give 2.5, 3.5, 0.5, 1.5 and 1.5, which round to 2, 4, 0, 2 and 2.
    // Rounding halves up would give 3 and 1 in the first and third rows.
    for (const Case c : {Case{3, 2, 2}, Case{4, 3, 4}, Case{1, 0, 0}, Case{2, 1, 2}, Case{3, 0, 2}}) {
        SCOPED_TRACE(std::to_string(c.yesterday) + "+" + std::to_string(c.dayBefore));
        // A fresh record for each row, or the spends of earlier rows would add up on the same two
        // days.
        GameData::Install(GameData::CreateGameData());
        SpendOn(DateTime(2026, 3, 9), c.yesterday);
        SpendOn(DateTime(2026, 3, 8), c.dayBefore);
        SetLocalNow(DateTime(2026, 3, 10, 9, 0, 0));
        EXPECT_EQ(UserSegmentUtils::AverageCoinSpendLastDays(2), c.expected);
    }
}

TEST_F(UserSegmentCoinSpendTest, AfterLocalMidnightTheDaysCountBackFromTheLocalDate) {
    SpendOn(DateTime(2026, 3, 9), 70);  // yesterday, local
    SpendOn(DateTime(2026, 3, 8), 30);
    // 00:30 in UTC+7 is still 2026-03-09 in UTC.
    SetLocalNow(DateTime(2026, 3, 10, 0, 30, 0));
    // Counting back from the UTC date would take 8 March as yesterday and give 30 here, then 15
    // for two days instead of (70 + 30) / 2 = 50.
    EXPECT_EQ(UserSegmentUtils::AverageCoinSpendLastDays(1), 70);
    EXPECT_EQ(UserSegmentUtils::AverageCoinSpendLastDays(2), 50);
}

// The first read computes the averages and sets the guard; later reads return the kept values even
// after the date moves on. Loading again recomputes them: from 11 March, yesterday has no
// spending, and the 40 of 9 March still falls within the last three days.
TEST_F(UserSegmentCoinSpendTest, AveragesAreKeptUntilTheGuardIsCleared) {
    SpendOn(DateTime(2026, 3, 9), 40);
    SetLocalNow(DateTime(2026, 3, 10, 12, 0, 0));
    EXPECT_EQ(UserSegmentData::AvgCoinSpendLast1Day(), 40);
    EXPECT_TRUE(UserSegmentUtils::IsSetUpAvgCoinSpend());

    SetLocalNow(DateTime(2026, 3, 11, 12, 0, 0));  // yesterday is now a day without spending
    EXPECT_EQ(UserSegmentData::AvgCoinSpendLast1Day(), 40);
    UserSegmentUtils::LoadAvgCoinSpendTierData();
    EXPECT_TRUE(UserSegmentUtils::IsSetUpAvgCoinSpend());
    EXPECT_EQ(UserSegmentData::AvgCoinSpendLast1Day(), 0);
    EXPECT_EQ(UserSegmentData::AvgCoinSpendLast3Days(), 13);  // 40 / 3
}

// The segment is set directly, so no metrics are involved. The numbers in the log come from the
// table default given in StartEngine, printed without its brackets. Undefined has no threshold to
// apply: the call returns false and logs its own line.
TEST_F(UserSegmentTest, TheThresholdLogNamesTheSegment) {
    platform::ScopedLogCapture log;
    UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::PayerWhale);
    EXPECT_TRUE(UserSegmentUtils::CanApplyReviveAdThresholdForCurrentUserSegmentType());
    EXPECT_TRUE(log->Contains("revive ads logic: PayerWhale : 4,5,6"));
    UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::Undefined);
    EXPECT_FALSE(UserSegmentUtils::CanApplyReviveAdThresholdForCurrentUserSegmentType());
    EXPECT_TRUE(log->Contains("revive ads logic undefined"));
}

}  // namespace
