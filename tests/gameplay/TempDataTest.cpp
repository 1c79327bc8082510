#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "gameplay/TempData.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace {

TEST(TempDataTest, ClassicLoopRepeatsPositionsFiftyToBeforeTheLast) {
    struct Case {
        int32_t level, maxLevel, position;
    };
    const Case cases[] = {
        {1, 100, 1},
        {49, 100, 49},
        {100, 100, 100},
        {101, 100, 50},
        {150, 100, 99},
        {151, 100, 50},
        {52, 51, 50},
        {60, 51, 50},
        {61, 60, 50},
        {70, 60, 59},
        {71, 60, 50},
        // No loop region in a catalogue of 50 or fewer: the last position again, never a division by zero.
        {51, 50, 50},
        {21, 20, 20},
        {500, 20, 20},
        {5, 0, 1},
        // Level numbers start at 1.
        {0, 100, 1},
        {-3, 100, 1},
        // The top of the range does not overflow.
        {std::numeric_limits<int32_t>::max(), 100, 50 + (std::numeric_limits<int32_t>::max() - 51) % 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TempData::GetIndexLevel(c.level, c.maxLevel), c.position)
            << c.level << " of " << c.maxLevel;
}

TEST(TempDataTest, RealLevelComesFromTheShippedCatalogue) {
    platform::Engine engine;
    GeneralConfig* config = GeneralConfig::Current();
    ASSERT_NE(config, nullptr);
    // The loop needs more than 50 positions.
    ASSERT_GT(config->TotalLevel(), 50);
    const int32_t total = config->TotalLevel();
    EXPECT_EQ(TempData::GetRealLevelByOrder(1, true), config->GetRealLevelByOrder(1));
    EXPECT_EQ(TempData::GetRealLevelByOrder(total + 1, false), config->GetRealLevelByOrder(50));
    EXPECT_EQ(TempData::GetRealLevelByOrder(total + 1, total, true), config->GetRealLevelByOrder(50));
    EXPECT_EQ(TempData::GetRealLevelByOrder(30, 20, false), config->GetRealLevelByOrder(20));
}

TEST(TempDataTest, CloudRestoreResetsTheRunValues) {
    TempData::TotalRevive = 3;
    TempData::PurchasedMasterPassTicket = true;
    TempData::PurchasedPiggyBank = true;
    TempData::IsDoneLoading = true;
    TempData::InitForSyncCloud();
    EXPECT_EQ(TempData::TotalRevive, 0);
    EXPECT_FALSE(TempData::PurchasedMasterPassTicket);
    EXPECT_FALSE(TempData::PurchasedPiggyBank);
    EXPECT_TRUE(TempData::IsDoneLoading);  // not a value of the restored save
}

}  // namespace
