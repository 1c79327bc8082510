/*
 * Checks what the player record does when goods are granted or used: booster stock, cosmetics,
 * tickets, timed windows and grouped rewards. Each test starts from a freshly loaded record, calls
 * it directly and compares three views of the change: the record's own values, the resource events
 * gathered as text, and the hub events. Hub delegates are added and removed by hand inside the
 * tests because they capture local variables. The last test shows the one exception to immediate
 * reporting: inside CommitRewardMutation the events are held back until the whole group is done.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "GameDataTestSupport.h"
#include "ads/NoAdsTime.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Exceptions.h"
#include "player_data/record/ResourceEvents.h"

namespace {

class GameDataRewardsTest : public test::GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        GameData::Load();
        // Taken after Load, which is what installs the record; the fixture does not own it.
        data = GameData::Instance();
        ResourceEvents::OnResource.Add(onResource);
    }
    void TearDown() override {
        // The event source is static and outlives the fixture, so the delegate, which captures
        // this, has to come off in every test.
        ResourceEvents::OnResource.Remove(onResource);
        GameDataTest::TearDown();
    }

    test::MasterPassPayloadStore passStore;
    GameData* data = nullptr;
    std::vector<std::string> seen;
    platform::Delegate<const ResourceEvent&> onResource{[this](const ResourceEvent& e) {
        seen.push_back((e.earn ? "earn " : "spend ") + e.name + " " + std::to_string(e.amount));
    }};
};

TEST_F(GameDataRewardsTest, BoosterStockReportsEarnsAndSpends) {
    int changes = 0;
    platform::Delegate<ChangeBoosterArgs> onChange([&](ChangeBoosterArgs) { ++changes; });
    GameConst::OnChangeBooster.Add(onChange);
    EXPECT_TRUE(data->AddCount(BoosterType::MagicBox, 5, "reward", "pack"));
    EXPECT_TRUE(data->AddCount(BoosterType::MagicBox, -5, "use", "level"));
    // Adding zero still creates an entry and tells the hub, hence three changes, but sends no
    // resource event. The stored list keeps the order of first use, and a stock spent down to 0
    // keeps its entry.
    EXPECT_TRUE(data->AddCount(BoosterType::Clean, 0, "reward", "pack"));
    GameConst::OnChangeBooster.Remove(onChange);

    EXPECT_EQ(data->GetCount(BoosterType::MagicBox), 0);
    EXPECT_EQ(data->GetCount(BoosterType::KnitPicker), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"earn magic_box 5", "spend magic_box 5"}));
    EXPECT_EQ(changes, 3);
    EXPECT_NE(StoredText().find(R"("boosters":[{"type":2,"count":0},{"type":1,"count":0}])"),
              std::string::npos);
}

TEST_F(GameDataRewardsTest, CosmeticsReportOnlyTheirFirstUnlockAndTheGoldenFrameFollowsThePass) {
    // The number is the avatar's enum value, here RubberDuck; the second call finds it unlocked
    // and reports nothing. Frame 9 below is the golden one, whose unlock is neither kept nor
    // reported.
    data->UnlockAvatar(5, "reward", "level_win", "avatar");
    data->UnlockAvatar(5, "reward", "level_win", "avatar");
    data->UnlockFrame(9, "reward", "pass", "frame");
    // A stored golden entry (an older version, a hand-edited record) does not make it owned.
    data->listFrameSaveData.push_back({"Golden", 0, true});

    EXPECT_TRUE(data->IsAvatarUnlock("RubberDuck"));
    EXPECT_FALSE(data->IsAvatarUnlock("Owl"));
    EXPECT_FALSE(data->IsFrameUnlock("Golden"));
    EXPECT_EQ(seen, (std::vector<std::string>{"earn avatar 1"}));

    // A live premium pass unlocks it, unless the pass is blocked for a clock cheat.
    MasterPassPayload pass;
    pass.joinedSession = pass.startedSession = pass.purchasePremiumPass = true;
    // One hour ahead, so the pass is still running while the checks are made.
    pass.endEventUnixTime = platform::DateTime::UtcNow().ToUnixTimeSeconds() + 3600;
    passStore.Store(pass);
    EXPECT_TRUE(data->IsFrameUnlock("Golden"));
    MasterPassService::_isTimeSkipper = true;
    EXPECT_FALSE(data->IsFrameUnlock("Golden"));
    // This flag is static, so it must be put back or later tests would find the pass blocked.
    MasterPassService::_isTimeSkipper = false;
    passStore.Clear();
}

TEST_F(GameDataRewardsTest, TicketsSaturateAtTheLargestCount) {
    std::vector<int32_t> counts;
    platform::Delegate<int32_t> onTickets([&](int32_t count) { counts.push_back(count); });
    GameConst::OnRvTicketChanged.Add(onTickets);
    data->AddRvTicket(0, "reward", "pack");
    // One below the limit: adding 3 stops at 2147483647, so one ticket is added and the event says
    // 1, not 3. The zero grant before it announces nothing.
    data->rvTicket = std::numeric_limits<int32_t>::max() - 1;
    data->AddRvTicket(3, "reward", "pack");
    GameConst::OnRvTicketChanged.Remove(onTickets);
    EXPECT_EQ(data->RvTicket(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(counts, (std::vector<int32_t>{std::numeric_limits<int32_t>::max()}));
    EXPECT_EQ(seen, (std::vector<std::string>{"earn rv_ticket 1"}));  // what was added
}

TEST_F(GameDataRewardsTest, TimedWindowsExtendWhileRunningAndRestartOnceEnded) {
    const int64_t now = NoAdsTime::Now();
    // No-ads: 30 minutes granted while 10 remain leave 40.
    data->noAdTimeExpiryUtc = now + 600;
    data->AddNoAdTime(30, now);
    // 600 seconds left plus 30 minutes of 60 seconds make 2400. The last-grant value holds this
    // whole remaining time, not just the 1800 added.
    EXPECT_EQ(data->NoAdTimeExpiryUtc(), now + 2400);
    EXPECT_EQ(data->NoAdTimeLastGrantSeconds(), 2400);
    data->AddNoAdTime(0, now);
    EXPECT_EQ(data->NoAdTimeExpiryUtc(), now + 2400);
    // One more minute would pass the 64-bit limit. The call throws and the expiry keeps its old
    // value.
    data->noAdTimeExpiryUtc = std::numeric_limits<int64_t>::max() - 10;
    EXPECT_THROW(data->AddNoAdTime(1, now), platform::OverflowException);
    EXPECT_EQ(data->NoAdTimeExpiryUtc(), std::numeric_limits<int64_t>::max() - 10);

    // Double key: a running window grows, an ended one starts again at now.
    data->_startDoubleKeyUnixTime = now - 100;
    data->_durationDoubleKeySeconds = 300;
    data->IncreaseDoubleKeyTime(60, "reward", "pack");
    EXPECT_EQ(data->GetDoubleKeyStartTime(), now - 100);
    // The window began 100 seconds ago and its length grows from 300 to 360, so it ends 260
    // seconds from now.
    EXPECT_EQ(data->GetDoubleKeyEndTime(), now + 260);
    // Begun 1000 seconds ago with a length of 360, this window is over, so the old length is
    // dropped and the new one is 60.
    data->_startDoubleKeyUnixTime = now - 1000;
    data->IncreaseDoubleKeyTime(60, "reward", "pack");
    // This call takes no time argument and reads the clock itself, so the start may lie a moment
    // after now.
    EXPECT_NEAR(static_cast<double>(data->GetDoubleKeyStartTime() - now), 0, 2);
    EXPECT_EQ(data->GetDoubleKeyEndTime() - data->GetDoubleKeyStartTime(), 60);

    // Add-box: the remaining seconds grow; the end follows the start.
    data->IncreaseAddBoxTime(2, "reward", "pack");
    // Add-box time is given in minutes, double-key time in seconds: 2 and 1 minutes make 180
    // seconds.
    data->IncreaseAddBoxTime(1, "reward", "pack");
    EXPECT_EQ(data->GetAddBoxEndTime() - data->GetAddBoxStartTime(), 180);
}

TEST_F(GameDataRewardsTest, InsideARewardTransactionTheAnnouncementsWaitForItsSave) {
    std::vector<std::string> hub;
    platform::Delegate<ChangeBoosterArgs> onBooster([&](ChangeBoosterArgs) { hub.push_back("booster"); });
    platform::Delegate<NoAdsTimeChangedArgs> onNoAds([&](NoAdsTimeChangedArgs) { hub.push_back("no_ads"); });
    GameConst::OnChangeBooster.Add(onBooster);
    GameConst::OnNoAdsTimeChanged.Add(onNoAds);
    data->CommitRewardMutation([&] {
        data->AddCount(BoosterType::AddSlot, 1, "gift", "welcome_back");
        data->AddRvTicket(2, "gift", "welcome_back");
        data->UnlockFrame(2, "gift", "welcome_back", "frame");
        // Goes through NoAdsTime instead of the record, yet its announcements wait for the same
        // commit.
        NoAdsTime::Grant(60, "gift", "welcome_back");
        EXPECT_TRUE(seen.empty());
        EXPECT_TRUE(hub.empty());
    });
    GameConst::OnChangeBooster.Remove(onBooster);
    GameConst::OnNoAdsTimeChanged.Remove(onNoAds);
    // Events are released in the order of the calls. The name for AddSlot is "add_hole", so event
    // names cannot be derived from the enum names.
    EXPECT_EQ(seen, (std::vector<std::string>{"earn add_hole 1", "earn rv_ticket 2", "earn frame 1",
                                              "earn no_ads_time 60"}));
    EXPECT_EQ(hub, (std::vector<std::string>{"booster", "no_ads"}));
}

}  // namespace
