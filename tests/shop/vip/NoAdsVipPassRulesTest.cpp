/*
 * Checks the pass rules as plain arithmetic: times, trust, pack index and gift count all go in as
 * arguments, so no engine, record or clock is set up. Times are unix seconds, and most cases sit
 * on a boundary, such as the exact end of a pass, the last second of a UTC day or the largest
 * 64-bit value. Where a rule has many cases, a table holds them and a trace names the row that
 * failed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/Exceptions.h"
#include "player_data/record/NoAdsVipPassRules.h"

namespace {

using Rules = NoAdsVipPassRules;
constexpr int64_t kDay = Rules::DaySeconds;
// A whole multiple of the day length, so one second less already belongs to the previous day; the
// day-boundary cases rely on this.
constexpr int64_t kMidnight = 20'000 * kDay;  // 00:00:00 UTC of a day

TEST(NoAdsVipPassRulesTest, ExtendCountsFromTheLaterOfExpiryAndNow) {
    struct Case {
        const char* name;
        int64_t expiry, now;
        int32_t days;
        int64_t expected;
    };
    // In the running-pass row the expiry lies 2 days ahead, so 30 more days end at day 32;
    // counting from now would lose the 2 days left.
    const Case cases[] = {
        {"no pass: from now", 0, kMidnight, 7, kMidnight + 7 * kDay},
        {"running pass: from its end", kMidnight + 2 * kDay, kMidnight, 30, kMidnight + 32 * kDay},
        {"ended pass: from now", kMidnight - 5, kMidnight, 1, kMidnight + kDay},
        {"zero days keep the expiry", kMidnight + 3, kMidnight, 0, kMidnight + 3},
        {"negative days keep the expiry", kMidnight + 3, kMidnight, -4, kMidnight + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rules::Extend(c.expiry, c.now, c.days), c.expected);
    }
}

TEST(NoAdsVipPassRulesTest, ExtendPastTheLargestTimeIsAnOverflowError) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // One day added to this expiry lands one second past the maximum, while the last check below
    // lands exactly on it and must not throw.
    EXPECT_THROW(Rules::Extend(kMax - kDay + 1, 0, 1), platform::OverflowException);
    EXPECT_THROW(Rules::Extend(0, kMax - 100, 1), platform::OverflowException) << "counted from a late now";
    EXPECT_EQ(Rules::Extend(kMax - kDay, 0, 1), kMax);
}

TEST(NoAdsVipPassRulesTest, ClaimNeedsTrustedTimeARunningPassAGiftAndANewUtcDay) {
    const int64_t expiry = kMidnight + 5 * kDay;
    const int64_t today = Rules::Day(kMidnight);
    struct Case {
        const char* name;
        bool trusted;
        int32_t pack, gifts;
        int64_t lastClaimDay, now;
        bool expected;
    };
    // The first row meets every condition and each later row breaks one. One second before
    // midnight is still day today - 1, which equals the last claim day, so that claim is refused.
    const Case cases[] = {
        {"next day at 00:00:00", true, 0, 3, today - 1, kMidnight, true},
        {"same day, one second before midnight", true, 0, 3, today - 1, kMidnight - 1, false},
        {"untrusted", false, 0, 3, today - 1, kMidnight, false},
        {"no pack", true, Rules::NoPack, 3, today - 1, kMidnight, false},
        {"no gift left", true, 0, 0, today - 1, kMidnight, false},
        {"pass ended", true, 0, 3, today - 1, expiry, false},
        {"claimed today", true, 0, 3, today, kMidnight + 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rules::CanClaimToday(c.trusted, c.pack, expiry, c.gifts, c.lastClaimDay, c.now), c.expected);
    }
}

TEST(NoAdsVipPassRulesTest, ExpiryAndSaleRules) {
    EXPECT_TRUE(Rules::IsActive(0, kMidnight + 1, kMidnight));
    EXPECT_FALSE(Rules::IsActive(0, kMidnight, kMidnight)) << "the end itself is outside";
    EXPECT_FALSE(Rules::IsActive(Rules::NoPack, kMidnight + 1, kMidnight));
    // At the very second where the pass stops being active its expiry is already pending, so no
    // gap lies between the two states.
    EXPECT_TRUE(Rules::HasPendingExpiry(true, 1, kMidnight, kMidnight));
    EXPECT_FALSE(Rules::HasPendingExpiry(false, 1, kMidnight, kMidnight));
    EXPECT_FALSE(Rules::CanShowExpiredPopup(true, 1, kMidnight, kMidnight, false));
    EXPECT_FALSE(Rules::CanSell(true, 2, 0)) << "a running pass blocks every pack";
    EXPECT_TRUE(Rules::CanSell(true, Rules::NoPack, 0));
    EXPECT_TRUE(Rules::SkipsHomeAfterWin(9, 9));
    EXPECT_FALSE(Rules::SkipsHomeAfterWin(10, 9));
    // Five seconds past the end gives 0, not -5.
    EXPECT_EQ(Rules::Remaining(kMidnight, kMidnight + 5), 0);
    EXPECT_EQ(Rules::Day(kMidnight - 1), Rules::Day(kMidnight) - 1);
}

TEST(NoAdsVipPassRulesTest, FormatRemainingKeepsZeroHoursAfterDays) {
    // Echoes the chosen term and its value, so the rows check singular or plural keys without any
    // translated text.
    const auto unit = [](std::string_view term, int64_t value) { return std::string(term) + "=" + std::to_string(value); };
    struct Case {
        const char* name;
        int64_t seconds;
        const char* expected;
    };
    // Leftover seconds are dropped: 3600 + 61 after the day gives 1 hour and 1 minute. Zero takes
    // the plural term.
    const Case cases[] = {
        {"singular parts", kDay + 3600 + 61, "NO_ADS_VIP_PASS_DAY=1 NO_ADS_VIP_PASS_HOUR=1 NO_ADS_VIP_PASS_MINUTE=1"},
        {"zero hours after days", 2 * kDay + 300,
         "NO_ADS_VIP_PASS_DAYS=2 NO_ADS_VIP_PASS_HOURS=0 NO_ADS_VIP_PASS_MINUTES=5"},
        {"hours without days", 2 * 3600 + 59, "NO_ADS_VIP_PASS_HOURS=2 NO_ADS_VIP_PASS_MINUTES=0"},
        {"under a minute", 59, "NO_ADS_VIP_PASS_MINUTES=0"},
        {"negative counts as zero", -500, "NO_ADS_VIP_PASS_MINUTES=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rules::FormatRemaining(c.seconds, unit), c.expected);
    }
}

}  // namespace
