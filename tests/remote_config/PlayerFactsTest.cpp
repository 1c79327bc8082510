#include <gtest/gtest.h>

#include <string>

#include "player_data/record/GameData.h"
#include "remote_config/PlayerFacts.h"
#include "remote_config/UserSegmentUtils.h"

namespace {

// A record that spent ten coins on every day.
class TenCoinsADay final : public PlayerFacts::Record {
  public:
    int32_t Level() const override { return 12; }
    int32_t TotalCoinMultRwUsed() const override { return 0; }
    int32_t CountUseReviveAdsCurrentDay() const override { return 0; }
    bool IsNewSpecialDealLogic() const override { return false; }
    platform::DateTime TimeUserStartGame() const override { return platform::DateTime(); }
    int64_t CoinsSpentOn(const std::string&) const override { return 10; }
};

const PlayerFacts::Record* TenCoins() {
    static const TenCoinsADay record;
    return &record;
}

int32_t FourthDay() {
    return 4;
}

// Each case hands in its own sources and puts back the ones the libraries handed in.
class PlayerFactsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        PlayerFacts::SetRecordSource(recordBefore);
        PlayerFacts::SetActiveDaySource(activeDayBefore);
        GameData::Install(nullptr);
    }
    PlayerFacts::RecordSource recordBefore = PlayerFacts::SetRecordSource(nullptr);
    PlayerFacts::ActiveDaySource activeDayBefore = PlayerFacts::SetActiveDaySource(nullptr);
};

TEST_F(PlayerFactsTest, RemoteValuesReadTheHandedInSourcesAndNothingWithoutThem) {
    EXPECT_EQ(PlayerFacts::LiveRecord(), nullptr);
    EXPECT_EQ(PlayerFacts::ActiveDay(), 0);
    EXPECT_EQ(UserSegmentUtils::AverageCoinSpendLastDays(3), 0);

    PlayerFacts::SetRecordSource(&TenCoins);
    PlayerFacts::SetActiveDaySource(&FourthDay);
    EXPECT_EQ(UserSegmentUtils::AverageCoinSpendLastDays(3), 10);
    EXPECT_EQ(PlayerFacts::ActiveDay(), 4);

    PlayerFacts::SetRecordSource(nullptr);
    PlayerFacts::SetActiveDaySource(nullptr);
    EXPECT_EQ(UserSegmentUtils::AverageCoinSpendLastDays(3), 0);
    EXPECT_EQ(PlayerFacts::ActiveDay(), 0);
}

// The record's library hands its reader in as it starts: remote values see the installed record,
// and none once it is gone.
TEST_F(PlayerFactsTest, TheRecordsOwnSourceFollowsTheInstalledRecord) {
    ASSERT_NE(recordBefore, nullptr);
    PlayerFacts::SetRecordSource(recordBefore);
    EXPECT_EQ(PlayerFacts::LiveRecord(), nullptr);
    GameData::Install(GameData::CreateGameData());
    GameData::Instance()->level = 7;
    ASSERT_NE(PlayerFacts::LiveRecord(), nullptr);
    EXPECT_EQ(PlayerFacts::LiveRecord()->Level(), 7);
    GameData::Install(nullptr);
    EXPECT_EQ(PlayerFacts::LiveRecord(), nullptr);
}

}  // namespace
