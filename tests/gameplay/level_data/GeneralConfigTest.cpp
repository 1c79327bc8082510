#include <gtest/gtest.h>

#include <memory>

#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelRuviInfoConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScriptableObject.h"

namespace {

class GeneralConfigTest : public ::testing::Test {
  protected:
    GeneralConfig& Make(std::vector<GeneralConfig::LevelOrder> order,
                        std::vector<GeneralConfig::LevelData> levels = {}) {
        auto* config = platform::ScriptableObject::CreateInstance<GeneralConfig>();
        config->levelOrder = std::move(order);
        config->levels = std::move(levels);
        config->OnMapValue();
        return *config;
    }
    platform::Engine engine;
    platform::ScopedLogCapture log;
};

TEST_F(GeneralConfigTest, LooksUpByOrderAndByLevelId) {
    GeneralConfig& config = Make({{1, 11}, {7, 42}, {2, 12}, {60, 42}});
    EXPECT_EQ(config.TotalLevel(), 4);
    EXPECT_EQ(config.GetRealLevelByOrder(7), 42);
    EXPECT_EQ(config.GetRealLevelByOrder(2), 12);
    // The first position in list order, not the smallest.
    EXPECT_EQ(config.GetOrderByRealLevel(42), 7);
    EXPECT_EQ(config.GetOrderByRealLevel(12), 2);
    EXPECT_EQ(config.GetOrderByRealLevel(99), 1);
    // A position the order lacks is no level, with a warning; the game goes on.
    EXPECT_EQ(config.GetRealLevelByOrder(3), 0);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "No level at order position 3"));
}

TEST_F(GeneralConfigTest, DuplicatesStopMappingAtTheSecondEntry) {
    GeneralConfig& config = Make({{1, 1}, {2, 2}, {2, 3}, {4, 4}}, {{5, 0}, {6, 1}, {5, 2}});
    EXPECT_EQ(config.TotalLevel(), 2);
    EXPECT_EQ(config.GetRealLevelByOrder(2), 2);
    ASSERT_NE(config.GetLevelData(6), nullptr);
    EXPECT_EQ(config.GetLevelData(6)->LevelModeType(), 1);
    EXPECT_EQ(config.GetLevelData(5)->LevelModeType(), 0);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Order position 2 is listed twice"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Level id 5 is listed twice"));
    // Mapping again starts from the lists, so nothing accumulates.
    config.levelOrder = {{1, 9}};
    config.OnMapValue();
    EXPECT_EQ(config.TotalLevel(), 1);
    EXPECT_EQ(config.GetRealLevelByOrder(1), 9);
}

TEST_F(GeneralConfigTest, ShippedAssetsLoad) {
    GeneralConfig* general = GeneralConfig::Current();
    ASSERT_NE(general, nullptr);
    for (int32_t position = 1; position <= general->TotalLevel(); ++position)
        EXPECT_GT(general->GetRealLevelByOrder(position), 0) << position;
    EXPECT_EQ(general->ActiveOrderSetId(), "Default");
    EXPECT_NE(LevelRuviInfoConfig::Current(), nullptr);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

}  // namespace
