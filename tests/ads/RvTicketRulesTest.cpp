// The ticket count never reads negative and never wraps past the largest count.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ads/RvTicketRules.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(RvTicketRules, CountsStayBetweenNoneAndTheLargestCount) {
    struct Case {
        int32_t count;
        int32_t amount;
        int32_t sanitized;
        int32_t added;
        bool canConsume;
        int32_t consumed;
    };
    const Case cases[] = {
        {0, 2, 0, 2, false, 0},
        {3, 0, 3, 3, true, 2},
        {3, -4, 3, 3, true, 2},
        {-5, 2, 0, 2, false, 0},  // a damaged negative stock counts as none, also for a grant
        {kMin, 1, 0, 1, false, 0},
        {kMax - 1, 3, kMax - 1, kMax, true, kMax - 2},
        {kMax, kMax, kMax, kMax, true, kMax - 1},
        {1, 1, 1, 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " + " << c.amount);
        EXPECT_EQ(RvTicketRules::Sanitize(c.count), c.sanitized);
        EXPECT_EQ(RvTicketRules::Add(c.count, c.amount), c.added);
        EXPECT_EQ(RvTicketRules::CanConsume(c.count), c.canConsume);
        EXPECT_EQ(RvTicketRules::Consume(c.count), c.consumed);
    }
}

TEST(RvTicketRules, TheSpendPlacementIsTheRewardedPlacementLowerCased) {
    EXPECT_EQ(RvTicketRules::SpendPlacement("Revive_Popup"), "reward_revive_popup");
    EXPECT_EQ(RvTicketRules::SpendPlacement("MoreHeart2X"), "reward_moreheart2x");
    EXPECT_EQ(RvTicketRules::SpendPlacement(""), "reward_");
}

}  // namespace
