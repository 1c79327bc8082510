#include <gtest/gtest.h>

#include <limits>

#include "GameDataTestSupport.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Debug.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/MiniGameData1.h"

namespace {

class MiniGameData1Test : public test::GameDataTest {
  protected:
    void TearDown() override {
        MiniGameData1::SetInstance(nullptr);
        platform::DeviceClock::Reset();
        GameDataTest::TearDown();
    }
};

// A number under the record's key is no record; it goes aside before a save can replace it.
TEST_F(MiniGameData1Test, ARowThatIsNoTextIsKeptAsideAndANewRecordStarts) {
    Store().SetInt(MiniGameData1::Key, 7);
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(1790000000));
    const std::string sideKey = std::string(MiniGameData1::CorruptKeyPrefix) + "1790000000";
    {
        platform::ScopedLogCapture log;
        MiniGameData1::Load();
        EXPECT_TRUE(
            log->Contains(platform::LogType::Error,
                          "cannot be read (it holds an int, not a text); kept it under \"" + sideKey + "\""));
    }
    EXPECT_EQ(MiniGameData1::Instance()->Pickaxes(), 0);
    MiniGameData1::Save();
    EXPECT_EQ(Store().GetInt(sideKey, -1), 7);
    EXPECT_FALSE(Store().GetString(MiniGameData1::Key).empty());
}

TEST_F(MiniGameData1Test, PickaxesStopAtTheLargestCountAndASpendBeyondTheStockIsRefused) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    MiniGameData1::Load();
    MiniGameData1& mini = *MiniGameData1::Instance();
    int changes = 0;
    const test::Subscription onChange(
        GameConst::OnChangeWinterTrinkets,
        platform::Delegate<ChangeWinterTrinketsArgs>([&](ChangeWinterTrinketsArgs) { ++changes; }));

    EXPECT_FALSE(mini.GrandPickaxes(-1));
    EXPECT_FALSE(Store().HasKey(MiniGameData1::Key));
    mini.pickaxes = kMax - 1;
    EXPECT_TRUE(mini.GrandPickaxes(3));
    EXPECT_EQ(mini.Pickaxes(), kMax);
    EXPECT_FALSE(mini.GrandPickaxes(3));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(mini.GrandPickaxes(-kMax));
    EXPECT_EQ(mini.Pickaxes(), 0);
}

}  // namespace
