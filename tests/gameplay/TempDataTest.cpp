#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "boot/GameEntry.h"
#include "gameplay/TempData.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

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

TEST(TempDataTest, CardPlacementFlagHoldsForOneConsume) {
    EXPECT_FALSE(TempData::ConsumeForceOverrideIAPCardPlacementFlag());
    TempData::RiseForceOverrideIAPCardPlacementFlag();
    EXPECT_TRUE(TempData::ConsumeForceOverrideIAPCardPlacementFlag());
    EXPECT_FALSE(TempData::ConsumeForceOverrideIAPCardPlacementFlag());
}

TEST(TempDataTest, SimulatedAdvanceFollowsTheLoopState) {
    struct Case {
        const char* name;
        int32_t level, offset, size, notLoop, loop;
        bool lastVer;
        int32_t wantNotLoop, wantLoop;
        bool wantLastVer;
    };
    const Case cases[] = {
        {"no advance", 10, 0, 100, 10, -1, true, 10, -1, true},
        {"no loop state yet", 10, 3, 100, 0, -1, true, 0, -1, true},
        {"inside the catalogue", 10, 3, 100, 10, -1, false, 13, -1, false},
        {"onto the last position", 99, 1, 100, 99, -1, false, 100, -1, false},
        {"past the last position", 100, 1, 100, 100, -1, false, 101, 0, false},
        {"past it by three", 99, 4, 100, 99, -1, false, 101, 2, false},
        {"already looping", 130, 2, 100, 101, 29, false, 101, 31, false},
        // The position not looping is not behind the level: nothing moves but the level.
        {"position ahead of the level", 10, 2, 100, 40, -1, false, 40, -1, false},
        // Leaving the last version's loop: the first step lands on the position not looping.
        {"leaves the old loop", 300, 1, 100, 81, 7, true, 81, 7, false},
        {"leaves the old loop by three", 300, 3, 100, 81, 7, true, 83, 7, false},
        {"leaves the old loop past the end", 300, 5, 100, 99, 7, true, 101, 10, false},
    };
    for (const Case& c : cases) {
        const TempData::LevelSimulation s =
            TempData::SetLevelSimulation(c.level, c.offset, c.size, c.notLoop, c.loop, c.lastVer);
        EXPECT_EQ(s.level, c.level + c.offset) << c.name;
        EXPECT_EQ(s.levelNotLoop, c.wantNotLoop) << c.name;
        EXPECT_EQ(s.loopLevel, c.wantLoop) << c.name;
        EXPECT_EQ(s.playingLastVer, c.wantLastVer) << c.name;
    }
}

TEST(TempDataTest, PureLoopFormulas) {
    EXPECT_EQ(TempData::GetLoopedLevel(80, 50, 100), 80);
    EXPECT_EQ(TempData::GetLoopedLevel(101, 50, 100), 50);
    EXPECT_EQ(TempData::GetLoopedLevel(150, 50, 100), 99);
    EXPECT_EQ(TempData::GetLoopedLevel(151, 50, 100), 50);
    EXPECT_EQ(TempData::GetLoopedLevel(151, 50, 50), 50);  // no loop region: no division by zero
    EXPECT_EQ(TempData::GetNewLoopedLevel(0, 50, 100, 0, 70, 3, true), 53);
    EXPECT_EQ(TempData::GetNewLoopedLevel(0, 50, 100, 0, 70, 3, false), 70);
    EXPECT_EQ(TempData::GetNewLoopedLevel(0, 50, 100, 0, 101, 53, false), 52);
    EXPECT_EQ(TempData::GetNewLoopedLevel(0, 50, 100, 0, 101, 50, false), 100);  // the loop reaches N
    EXPECT_EQ(TempData::GetNewLoopedLevel(0, 50, 40, 0, 101, 5, false), 40);     // no loop region
}

// A catalogue of 100 positions whose level ids (1000 + position) tell positions and ids apart, and
// a player record in a temporary store.
class LevelLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        config = GeneralConfig::Current();
        ASSERT_NE(config, nullptr);
        Resize(100);
        GameData::Install(GameData::CreateGameData());
        GameEntry::CheckedUpdateLevel = true;
    }
    void TearDown() override {
        GameEntry::CheckedUpdateLevel = false;
        GameData::Install(nullptr);
    }
    void Resize(int32_t total) {
        config->levels.clear();
        config->levelOrder.clear();
        for (int32_t i = 1; i <= total; ++i) {
            config->levels.push_back({1000 + i, 0});
            config->levelOrder.push_back({i, 1000 + i});
        }
        config->OnMapValue();
    }
    GameData& Record(int32_t notLoop, int32_t loop, bool lastVer) {
        GameData& data = *GameData::Instance();
        data.currentLevelNotLoop = notLoop;
        data.loopLevel = loop;
        data.isPlayingLoopLastVer = lastVer;
        return data;
    }
    std::string Stored() { return engine->Store()->GetString(GameData::Key, "<none>"); }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    GeneralConfig* config = nullptr;
};

TEST_F(LevelLoopTest, VersionedLoopNormalisesTheStoredSteps) {
    struct Case {
        const char* name;
        int32_t notLoop, loop;
        bool lastVer;
        int32_t position, storedLoop;
    };
    const Case cases[] = {
        {"past the end: one turn of the loop", 101, 53, false, 52, 2},
        {"the loop reaches the last position", 101, 50, false, 100, 50},
        {"the loop starts over after it", 101, 51, false, 50, 0},
        {"not looping yet", 40, -1, false, 40, -1},
        {"at the last position", 100, -1, false, 100, -1},
        // The old version's loop reads the stored steps before they fold.
        {"still on the last version's loop", 101, 30, true, 80, 30},
        {"the last version's loop, folded after", 101, 53, true, 103, 2},
        // The remainder keeps the sign of the steps.
        {"negative steps", 101, -52, false, 49, -1},
    };
    for (const Case& c : cases) {
        Record(c.notLoop, c.loop, c.lastVer);
        EXPECT_EQ(TempData::GetNewIndexLevel(7), c.position) << c.name;
        EXPECT_EQ(GameData::Instance()->LoopLevel(), c.storedLoop) << c.name;
    }
    // The fold is saved.
    Record(101, 53, false);
    TempData::GetNewIndexLevel(7);
    GameData::Install(nullptr);
    GameData::Load();
    EXPECT_EQ(GameData::Instance()->LoopLevel(), 2);
    // Steps already within one turn are not saved again (nor is the local save clock touched).
    const uint64_t stamp = engine->Store()->ChangeStamp();
    EXPECT_EQ(TempData::GetNewIndexLevel(7), 52);
    EXPECT_EQ(engine->Store()->ChangeStamp(), stamp);
}

TEST_F(LevelLoopTest, RealLevelFollowsTheSwitchAndTheAsk) {
    Record(101, 53, false);
    // The classic loop for level number 120 plays position 50 + 69 mod 50 = 69.
    EXPECT_EQ(TempData::GetRealLevelByOrder(120, false), 1069);
    EXPECT_EQ(TempData::GetRealLevelByOrder(120, true), 1052);
    GameEntry::CheckedUpdateLevel = false;
    EXPECT_EQ(TempData::GetRealLevelByOrder(120, true), 1069);
    EXPECT_EQ(TempData::GetRealLevelByOrder(120, 80, true), 1059);  // 50 + 69 mod 30
}

TEST_F(LevelLoopTest, OrderIndexWritesNothing) {
    Record(101, 53, false);
    GameData::Save(false);
    const std::string before = Stored();
    EXPECT_EQ(TempData::GetOrderIndex(120), 52);
    EXPECT_EQ(TempData::GetOrderIndex(120, 100), 52);
    EXPECT_EQ(GameData::Instance()->LoopLevel(), 53);
    EXPECT_EQ(Stored(), before);
    Record(30, -1, false);
    EXPECT_EQ(TempData::GetOrderIndex(120), 30);
    // No position in the record (a player never adjusted): the classic position.
    Record(0, -1, false);
    EXPECT_EQ(TempData::GetOrderIndex(120), 69);
    Record(101, 53, false);
    GameEntry::CheckedUpdateLevel = false;
    EXPECT_EQ(TempData::GetOrderIndex(120), 69);
    GameData::Install(nullptr);
    GameEntry::CheckedUpdateLevel = true;
    EXPECT_EQ(TempData::GetOrderIndex(120), 69);
}

TEST_F(LevelLoopTest, DisplayIdsLookAheadWithoutMovingTheRecord) {
    GameData& data = Record(99, -1, false);
    data.maxLevelCurrentVer = 100;
    data.passedOneDisplayLevelId = 7;
    data.passedTwoDisplayLevelId = 8;
    GameData::Save(false);
    const std::string before = Stored();
    Resize(60);  // the passed ids never touch the catalogue
    EXPECT_EQ(TempData::GetRealLevelDisplayByOrder(99, -2), 8);
    EXPECT_EQ(TempData::GetRealLevelDisplayByOrder(99, -1), 7);
    Resize(100);
    EXPECT_EQ(TempData::GetIndexLevelDisplay(99, -3), 1);
    EXPECT_EQ(TempData::GetRealLevelDisplayByOrder(99, 0), 1099);
    EXPECT_EQ(TempData::GetRealLevelDisplayByOrder(99, 1), 1100);
    EXPECT_EQ(TempData::GetRealLevelDisplayByOrder(99, 2), 1050);  // into the loop
    EXPECT_EQ(TempData::GetRealLevelDisplayByOrder(99, 4), 1052);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(data.currentLevelNotLoop, 99);
    // A record without loop state shows the classic positions.
    Record(0, -1, false);
    EXPECT_EQ(TempData::GetRealLevelDisplayByOrder(120, 1), 1070);
}

TEST_F(LevelLoopTest, EarlierCatalogueSizeFromTheDistanceWalked) {
    platform::ScopedLogCapture log;
    struct Case {
        const char* name;
        int32_t level, position, want;
    };
    const Case cases[] = {
        // Size 260 (a loop of 210): level 686 = 261 + 2 * 210 + 5 plays position 55.
        {"one size fits", 686, 55, 260},
        // 4255 is a multiple of both 170 and 250: sizes 220 and 300 fit, the larger wins.
        {"the largest fitting size", 4306, 55, 300},
        // A loop of 170 cannot reach position 270, and no other divisor is a known size.
        {"a loop too short for the position", 270 + 1 + 1700, 270, 100},
        {"position before the loop start", 500, 40, 100},
        {"level not past the position", 55, 55, 100},
        {"nothing divides", 57 + 1 + 7, 57, 100},
    };
    for (const Case& c : cases) EXPECT_EQ(TempData::FindMaxLevel(50, c.level, c.position), c.want) << c.name;
    EXPECT_TRUE(log->Contains("bestMax = 260"));
    EXPECT_TRUE(log->Contains("bestMax = 300"));
    // The found size maps the level number back to its position by the classic loop.
    EXPECT_EQ(TempData::GetIndexLevel(4306, 300), 55);
    EXPECT_EQ(TempData::GetIndexLevel(4306, 220), 55);
}

// What a level number plays, end to end: the loop picks the position, the order table the level
// id, the level table its mode. The order is reversed and the modes vary, so a position read as
// an id (or an id read as a position) shows.
TEST_F(LevelLoopTest, LevelNumberMapsToIdAndModeAcrossTheLoop) {
    config->levels.clear();
    config->levelOrder.clear();
    for (int32_t i = 1; i <= 60; ++i) {
        config->levels.push_back({1000 + i, (1000 + i) % 3});
        config->levelOrder.push_back({i, 1000 + 61 - i});
    }
    config->OnMapValue();
    struct Case {
        const char* name;
        bool versioned;
        int32_t level, notLoop, loop;  // the record's loop state, for the versioned loop
        int32_t id, mode;
    };
    const Case cases[] = {
        {"first level", false, 1, 0, 0, 1060, 1},
        {"last of the fixed start", false, 49, 0, 0, 1012, 1},
        {"last position", false, 60, 0, 0, 1001, 2},
        {"classic loop starts at 50", false, 61, 0, 0, 1011, 0},
        {"inside the classic loop", false, 65, 0, 0, 1007, 2},
        {"classic loop skips the last position", false, 70, 0, 0, 1002, 0},
        {"classic loop again", false, 71, 0, 0, 1011, 0},
        {"versioned, not looping", true, 12, 12, -1, 1049, 2},
        {"versioned loop starts at 50", true, 61, 61, 0, 1011, 0},
        {"versioned loop reaches the last position", true, 71, 61, 10, 1001, 2},
        {"versioned loop again", true, 72, 61, 11, 1011, 0},
        {"versioned loop, second turn", true, 86, 61, 25, 1008, 0},
    };
    for (const Case& c : cases) {
        GameEntry::CheckedUpdateLevel = c.versioned;
        Record(c.notLoop, c.loop, false);
        const int32_t id = TempData::GetRealLevelByOrder(c.level, true);
        EXPECT_EQ(id, c.id) << c.name;
        EXPECT_EQ(config->GetLevelModeType(id), c.mode) << c.name;
    }
}

}  // namespace
