#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/RuzIRE.h"
#include "remote_config/UserSegmentData.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

class RuzIRERewardedTest : public test::AdsTest {
  protected:
    void TearDown() override {
        RuzIRE::ResetRewardedForTests();
        test::AdsTest::TearDown();
    }
    // Asks for a rewarded video; answers what the callback got (none: never called).
    std::vector<bool> Ask() {
        std::vector<bool> got;
        RuzIRE::OpenAdReward("level_win", [&got](bool ok) { got.push_back(ok); });
        return got;
    }
};

TEST_F(RuzIRERewardedTest, WithoutAnAdUnitTheTooltipShowsAndTheRequestFails) {
    InstallPlayer();
    EXPECT_EQ(Ask(), std::vector<bool>{false});
    EXPECT_EQ(KitTooltipManager::Shown(), std::vector<std::string>{RuzIRE::NoAdsTooltipTerm});
}

TEST_F(RuzIRERewardedTest, ATicketIsSpentBeforeAnyAdvertisement) {
    GameData& data = InstallPlayer();
    data.rvTicket = 2;
    int adsPlayed = 0;
    RuzIRE::RewardedAdPlayer = [&](const std::string&, std::function<void(bool)> done) {
        ++adsPlayed;
        done(true);
    };
    std::vector<std::string> succeeded;
    RuzIRE::OnRewardedSucceeded.Add(
        platform::Delegate<std::string>([&](std::string p) { succeeded.push_back(p); }));

    EXPECT_EQ(Ask(), std::vector<bool>{true});
    EXPECT_EQ(adsPlayed, 0);
    EXPECT_EQ(data.RvTicket(), 1);
    EXPECT_NE(Store().GetString(GameData::Key, "").find("\"rvTicket\":1"), std::string::npos) << "saved";
    EXPECT_EQ(succeeded, std::vector<std::string>{"level_win"});
    EXPECT_EQ(UserSegmentData::TotalAdRewardWatched(), 0) << "a ticket is no watched ad";
}

TEST_F(RuzIRERewardedTest, TheUnitsOutcomeReachesTheCallerAndRequestsWithinHalfASecondAreDropped) {
    InstallPlayer();
    std::vector<bool> outcomes{false, true};
    std::vector<std::string> placements;
    RuzIRE::RewardedAdPlayer = [&](const std::string& placement, std::function<void(bool)> done) {
        placements.push_back(placement);
        const bool ok = outcomes.front();
        outcomes.erase(outcomes.begin());
        done(ok);
    };
    int succeeded = 0;
    RuzIRE::OnRewardedSucceeded.Add(platform::Delegate<std::string>([&](std::string) { ++succeeded; }));

    EXPECT_EQ(Ask(), std::vector<bool>{false});
    EXPECT_EQ(KitTooltipManager::Shown().size(), 1u) << "a failed ad shows the no-ads tooltip";
    EXPECT_EQ(UserSegmentData::TotalAdRewardWatched(), 0);
    engine->RunSeconds(0.25);
    EXPECT_TRUE(Ask().empty()) << "dropped: the callback is never called";
    engine->RunSeconds(0.3);
    EXPECT_EQ(Ask(), std::vector<bool>{true});
    EXPECT_EQ(placements, (std::vector<std::string>{"level_win", "level_win"}));
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(UserSegmentData::TotalAdRewardWatched(), 1) << "the watched ad counts for the segment";
}

}  // namespace
