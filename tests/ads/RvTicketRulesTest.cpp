// The ticket count never reads negative and never wraps past the largest count.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ads/AdsTestSupport.h"
#include "framework/events/GameConst.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "player_data/record/RvTicketRules.h"

namespace {

// The two ends of the 32-bit range let the table reach an addition that would overflow and the
// most negative damaged count.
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
    // Add first raises a negative count to zero and ignores a negative amount, so 3 and -4 stay at
    // 3 and -5 and 2 give 2, not -3. Near the top, kMax - 1 plus 3 would overflow, so the sum
    // stops at kMax.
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
        // A refused consume leaves the sanitized count: -5 gives 0, not -6, while 3 gives 2.
        EXPECT_EQ(RvTicketRules::Consume(c.count), c.consumed);
    }
}

TEST(RvTicketRules, TheSpendPlacementIsTheRewardedPlacementLowerCased) {
    EXPECT_EQ(RvTicketRules::SpendPlacement("Revive_Popup"), "reward_revive_popup");
    EXPECT_EQ(RvTicketRules::SpendPlacement("MoreHeart2X"), "reward_moreheart2x");
    EXPECT_EQ(RvTicketRules::SpendPlacement(""), "reward_");
}

// Spending through the player record: what it answers, what it stores and what it reports.
class RvTicketSpendTest : public test::AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        InstallPlayer();
        // Both handlers capture this and the events are static, so each Add here needs its Remove
        // in TearDown, before the fixture is destroyed.
        ResourceEvents::OnResource.Add(onResource);
        GameConst::OnRvTicketChanged.Add(onChanged);
    }
    void TearDown() override {
        ResourceEvents::OnResource.Remove(onResource);
        GameConst::OnRvTicketChanged.Remove(onChanged);
        AdsTest::TearDown();
    }
    // Both events write to one list, so comparing it also checks their order: the spend is
    // reported before the changed count.
    std::vector<std::string> said;
    platform::Delegate<const ResourceEvent&> onResource{[this](const ResourceEvent& e) {
        said.push_back(std::string(e.earn ? "earn " : "spend ") + e.name + " " + std::to_string(e.amount) + " " +
                       e.reason + " " + e.placement);
    }};
    platform::Delegate<int32_t> onChanged{[this](int32_t count) { said.push_back("changed " + std::to_string(count)); }};
};

TEST_F(RvTicketSpendTest, ASpendTakesOneTicketAndReportsItAndAnEmptyOrDamagedStockSpendsNothing) {
    struct Case {
        int32_t stock;
        const char* placement;
        bool spent;
        int32_t after;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {2, "Revive_Level", true, 1, {"spend rv_ticket 1 use reward_revive_level", "changed 1"}},
        {1, "level_win_multi_coin", true, 0, {"spend rv_ticket 1 use reward_level_win_multi_coin", "changed 0"}},
        {0, "level_win", false, 0, {}},
        {-3, "level_win", false, -3, {}},  // a damaged stock is none, and is not rewritten by a refusal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stock << " " << c.placement);
        // The list is shared by the cases, so the lines of the previous spend must go first.
        said.clear();
        // The field is written directly so that a damaged stock such as -3 can be planted.
        GameData::Instance()->rvTicket = c.stock;
        EXPECT_EQ(GameData::Instance()->TryConsumeRvTicket(c.placement), c.spent);
        // After a refusal RvTicket() still reads -3, so it returns the stored stock without
        // raising it to zero.
        EXPECT_EQ(GameData::Instance()->RvTicket(), c.after);
        EXPECT_EQ(said, c.said);
    }
}

}  // namespace
