/*
 * Checks how a loaded GameData record sets up and updates its level loop state when the catalogue
 * size changes, plus its start coins and progression snapshot. The loop tests write the record's
 * fields and the analytics levels, run one hook, then compare the fields. Expected sizes and level
 * ids are asked of the wired catalogue, so the checks hold for whatever catalogue is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameDataTestSupport.h"
#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "platform/engine/Debug.h"

namespace {

class GameDataLevelLoopTest : public test::GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        data = &Loaded();
        // The level catalogue and the level order reach the record through the boot's wiring.
        wiring::Foundation();
    }
    void TearDown() override {
        // Metricove's levels are static state shared with other tests, so they go back to 0 before
        // the record is torn down.
        Metricove::Data().CurrentLevel = 0;
        Metricove::Data().RealLevel = 0;
        wiring::UnwireFoundation();
        GameDataTest::TearDown();
    }
    // Points at the record from Loaded(); the fixture does not own it.
    GameData* data = nullptr;
    platform::ScopedLogCapture log;  // the catalogue may report that it plays its built-in table
};

TEST_F(GameDataLevelLoopTest, APlayerInsideTheOldCatalogueStartsTheNewLoopWhereTheyAre) {
    data->level = 3;
    Metricove::Data().CurrentLevel = 3;
    Metricove::Data().RealLevel = GameData::InstanceGC()->GetRealLevelByOrder(3);
    data->OnCreateLevelLoopData();

    EXPECT_EQ(data->maxLevelCurrentVer, GameData::InstanceGC()->TotalLevel());
    EXPECT_GE(data->maxLevelLastVer, data->level);
    EXPECT_EQ(data->currentLevelNotLoop, 3);
    EXPECT_EQ(data->loopLevel, -1);
    EXPECT_EQ(data->oldStartLoopLevel, -1);
    // From position 3, passed-one is position 2 and passed-two is position 1.
    EXPECT_EQ(data->passedOneDisplayLevelId, GameData::InstanceGC()->GetRealLevelByOrder(2));
    EXPECT_EQ(data->passedTwoDisplayLevelId, GameData::InstanceGC()->GetRealLevelByOrder(1));
    // Saved: a fresh load reads the same state.
    EXPECT_NE(StoredText().find("\"currentLevelNotLoop\":3"), std::string::npos);
}

TEST_F(GameDataLevelLoopTest, AGrownCatalogueKeepsALoopingPlayerInPlace) {
    struct Case {
        int32_t analyticsLevel;  // the level last loaded
        bool playingLastVer;
        int32_t loopLevel;
    };
    // With the record at level 200, a last loaded level of 200 means the old loop's level is still
    // being played, so loop 5 stays. At 199 it is not, and the loop steps back to 4.
    const Case cases[] = {{200, true, 5}, {199, false, 4}};
    for (const Case& c : cases) {
        data->level = 200;
        data->maxLevelCurrentVer = 100;
        data->currentLevelNotLoop = 150;
        data->loopLevel = 5;
        // Starts as the opposite of the expected value, so the update has to write the flag for
        // the check to pass.
        data->isPlayingLoopLastVer = !c.playingLastVer;
        Metricove::Data().CurrentLevel = c.analyticsLevel;
        data->OnUpdateLevelLoopData();
        EXPECT_EQ(data->maxLevelLastVer, 100);
        EXPECT_EQ(data->maxLevelCurrentVer, GameData::InstanceGC()->TotalLevel());
        EXPECT_EQ(data->isPlayingLoopLastVer, c.playingLastVer) << c.analyticsLevel;
        EXPECT_EQ(data->loopLevel, c.loopLevel) << c.analyticsLevel;
        EXPECT_EQ(data->oldStartLoopLevel, c.loopLevel) << c.analyticsLevel;
    }
}

TEST_F(GameDataLevelLoopTest, APlayerStillInsideTheOldSizeKeepsTheLoopState) {
    // Level 40 lies within the old 100 positions: the old size still moves to maxLevelLastVer, but
    // the loop fields stay.
    data->level = 40;
    data->maxLevelCurrentVer = 100;
    data->currentLevelNotLoop = 40;
    data->loopLevel = -1;
    data->isPlayingLoopLastVer = false;
    Metricove::Data().CurrentLevel = 40;
    data->OnUpdateLevelLoopData();
    EXPECT_FALSE(data->isPlayingLoopLastVer);
    EXPECT_EQ(data->loopLevel, -1);
    EXPECT_EQ(data->maxLevelLastVer, 100);
}

TEST_F(GameDataLevelLoopTest, StartCoinsWithoutARemoteRowKeepTheRecordsCoins) {
    data->isNewUser = true;
    data->coin = 200;
    data->SetCoinStartGame();
    EXPECT_EQ(data->coin, 200);  // a missing row must not read as 0 coins
    EXPECT_FALSE(data->isNewUser);

    data->coin = 7;
    data->SetCoinStartGame();  // a returning player: nothing
    EXPECT_EQ(data->coin, 7);
}

TEST_F(GameDataLevelLoopTest, ProgressionSnapshotReadsAsNothingWhenEmpty) {
    EXPECT_EQ(data->GetLevelProgressionSnapshot(), nullptr);
    // The ids start at level 3, so level 3 maps to 7 and level 4 to 8.
    LevelProgressionSnapshot snapshot{"H", 3, 4, {7, 8}, "v1"};
    data->SetLevelProgressionSnapshot(&snapshot);
    ASSERT_NE(data->GetLevelProgressionSnapshot(), nullptr);
    EXPECT_EQ(data->GetLevelProgressionSnapshot()->LevelIdAt(4), 8);
    data->SetLevelProgressionSnapshot(nullptr);
    EXPECT_EQ(data->GetLevelProgressionSnapshot(), nullptr);
    EXPECT_NE(StoredText().find("\"levelProgressionSnapshot\":{\"targetSet\":\"\""), std::string::npos);
}

}  // namespace
