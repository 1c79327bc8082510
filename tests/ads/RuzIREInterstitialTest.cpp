// The facade's interstitial and ad-break roads: the order of the refusals, the notice before the
// advertisement, and onFinish exactly once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsBreakPopup.h"
#include "ads/RuzIRE.h"
#include "ads/support/FacadeFixture.h"
#include "ui_kit/frames/FrameManager.h"
#include "remote_config/UserSegmentData.h"

namespace {

using Outcome = test::MediationRoad::Outcome;

class RuzIREInterstitialTest : public test::FacadeTest {
  protected:
    // A count is kept instead of a flag, so a callback that runs twice is noticed. The lambda
    // points at the fixture and must not outlive it.
    std::function<void()> Finish() {
        return [this] { ++finished; };
    }
    // Null means either that no frame manager exists or that the notice is not showing, so this
    // can also be asked in tests where no frame was ever opened.
    AdsBreakPopup* Notice() {
        FrameManager* frames = FrameManager::Instance();
        return frames ? frames->CheckShowingFrame<AdsBreakPopup>() : nullptr;
    }
    int finished = 0;
};

struct RefusalCase {
    const char* name;
    bool started;
    bool fill;
    bool noAds;
    // The limit is inclusive: the requests pass 10, which is refused when this is 10 and allowed
    // when it is 0.
    int32_t levelShowInter;  // "level_show_inter": barred up to this level
    bool adBreak;            // OpenAdBreak instead of OpenAdInterstitial
};

// Joins the callback counter and notice lookup to the table, so each row runs as its own test with
// a fresh fixture.
class InterstitialRefusalTest : public RuzIREInterstitialTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(InterstitialRefusalTest, ARefusedRequestFinishesAtOnceWithoutNoticeOrAd) {
    const RefusalCase& c = GetParam();
    // The fill setting matters only if mediation starts; in the rows that leave it stopped the
    // value has no effect.
    if (c.started) StartMediation(Outcome::Earned, c.fill);
    if (c.noAds) RuzIRE::SetIsNoAds(true);
    SetRemoteInt("level_show_inter", c.levelShowInter);
    // Read before the request, so the later check is on the change and does not assume that the
    // counter begins at zero.
    const int32_t watched = UserSegmentData::TotalAdInterWatched();
    if (c.adBreak)
        RuzIRE::OpenAdBreak("ads_break", Finish(), 10);
    else
        RuzIRE::OpenAdInterstitial("level_end", Finish(), 10);
    EXPECT_EQ(finished, 1) << "at once";
    EXPECT_EQ(Notice(), nullptr);
    // Three seconds is twice the notice's 1.5, long enough for a late advertisement or a second
    // callback to appear if the refusal had left anything scheduled.
    engine->RunSeconds(3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(InterstitialPlacements().empty());
    EXPECT_EQ(UserSegmentData::TotalAdInterWatched(), watched);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Table, InterstitialRefusalTest,
    ::testing::Values(
        //           name                     started fill   noAds  levelShowInter adBreak
        RefusalCase{"NoAdsBeforeEverything", true, true, true, 0, false},
        RefusalCase{"LevelRulesBar", true, true, false, 10, false},
        RefusalCase{"MediationNotStarted", false, true, false, 0, false},
        RefusalCase{"NothingLoaded", true, false, false, 0, false},
        RefusalCase{"AdBreakWithNoAds", true, true, true, 0, true},
        RefusalCase{"AdBreakBeforeTheUnitStarted", false, true, false, 0, true}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(RuzIREInterstitialTest, TheNoticeShowsForOneAndAHalfSecondsThenTheAdAndOnFinishOnceItCloses) {
    StartMediation();
    const int32_t watched = UserSegmentData::TotalAdInterWatched();
    RuzIRE::OpenAdInterstitial("level_end", Finish(), 10);
    ASSERT_NE(Notice(), nullptr);
    engine->RunSeconds(1.4);
    EXPECT_NE(Notice(), nullptr) << "still up before 1.5 s";
    EXPECT_TRUE(InterstitialPlacements().empty()) << "no ad while the notice is up";
    // This brings the total to 1.6 seconds, just past the 1.5 at which the notice gives way to the
    // advertisement.
    engine->RunSeconds(0.2);
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_EQ(InterstitialPlacements(), std::vector<std::string>{"level_end"});
    // The advertisement counts as watched once it is shown; onFinish waits until it closes.
    EXPECT_EQ(UserSegmentData::TotalAdInterWatched(), watched + 1);
    EXPECT_EQ(finished, 0) << "the ad is still up";
    ASSERT_TRUE(road->FinishAd());
    EXPECT_EQ(finished, 1);
    // More time passes after the close to show that nothing left over calls onFinish again.
    engine->RunSeconds(3);
    EXPECT_EQ(finished, 1);
}

// The ordinary request is made first to prove that the settings really do bar it. Otherwise the
// accepted ad break would say nothing about skipping them.
TEST_F(RuzIREInterstitialTest, TheAdBreakSkipsTheLevelRulesAndThePacing) {
    StartMediation();
    SetRemoteInt("level_show_inter", 50);  // would bar an ordinary interstitial
    SetRemoteInt("ads_interval", 600);     // and so would the pacing
    RuzIRE::OpenAdInterstitial("level_end", Finish(), 10);
    EXPECT_EQ(finished, 1);

    RuzIRE::OpenAdBreak("ads_break", Finish(), 10);
    // Still 1 from the refused request: the accepted break has not finished, and it raises the
    // count to 2 only after its advertisement closes.
    EXPECT_EQ(finished, 1);
    ASSERT_NE(Notice(), nullptr);
    engine->RunSeconds(1.6);
    EXPECT_EQ(InterstitialPlacements(), std::vector<std::string>{"ads_break"});
    ASSERT_TRUE(road->FinishAd());
    EXPECT_EQ(finished, 2);
}

TEST_F(RuzIREInterstitialTest, ARequestWhileTheNoticeIsUpIsRefusedAndTheFirstStillCompletes) {
    StartMediation();
    // Separate counters show whose callback ran. They are captured by reference, which works
    // because the advertisement is finished before the test returns.
    int first = 0, second = 0;
    RuzIRE::OpenAdInterstitial("level_end", [&] { ++first; }, 10);
    engine->RunSeconds(0.5);
    RuzIRE::OpenAdBreak("ads_break", [&] { ++second; }, 10);
    EXPECT_EQ(second, 1) << "refused at once";
    EXPECT_EQ(first, 0);
    // The first notice has now been up for 0.5 + 1.1 = 1.6 seconds, so it ended on its own
    // schedule and the refused request did not restart it.
    engine->RunSeconds(1.1);
    ASSERT_TRUE(road->FinishAd());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(InterstitialPlacements(), std::vector<std::string>{"level_end"});
}

TEST_F(RuzIREInterstitialTest, AnAdThatFailsToDisplayStillFinishes) {
    StartMediation();
    // Only the show step is made to fail. Loading still succeeds, so the request is accepted and
    // the notice appears before the failure.
    test::MediationRoad::Network().Script().FailAlways("Display failed", "Show");
    RuzIRE::OpenAdInterstitial("level_end", Finish(), 10);
    engine->RunSeconds(1.6);
    ASSERT_TRUE(road->FinishAd());
    // The caller continues from this callback, so a display error has to end in it just as a
    // normal close does.
    EXPECT_EQ(finished, 1);
}

}  // namespace
