// The rewarded road through the facade, on the real mediation manager and the embedded network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "ads/support/FacadeFixture.h"
#include "remote_config/UserSegmentData.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using Outcome = test::MediationRoad::Outcome;

// Events and callbacks go into one list in the order they arrive, which lets a test compare both
// how many there were and which came first.
class RuzIRERewardedTest : public test::FacadeTest {
  protected:
    // Asks for a rewarded video; what happened, in order: "succeeded" for OnRewardedSucceeded,
    // "true" / "false" for the callback.
    void Ask(const std::string& placement = "level_win") {
        RuzIRE::OpenAdReward(placement, [this](bool ok) { trace.push_back(ok ? "true" : "false"); });
    }
    void ListenSucceeded() {
        // The listener is added only by tests that ask for it; in the others the trace holds
        // nothing but callback results.
        RuzIRE::OnRewardedSucceeded.Add(platform::Delegate<std::string>([this](std::string placement) {
            trace.push_back("succeeded");
            succeededPlacements.push_back(placement);
        }));
    }
    std::vector<std::string> trace;
    std::vector<std::string> succeededPlacements;
};

// One row describes the starting state, how the advertisement ends and what the caller must see.
// The fill and outcome have no effect when mediation is not started.
struct RewardCase {
    const char* name;
    bool started;      // the mediation manager has started
    bool fill;         // the network fills rewarded ads
    Outcome outcome;   // how the shown ad ends
    int32_t tickets;
    bool noAds;        // permanent no-ads bought
    bool atOnce;       // the callback comes before any frame runs
    bool earned;
    bool adAsked;      // the network was asked to show a rewarded ad
};

class RewardOutcomeTest : public RuzIRERewardedTest, public ::testing::WithParamInterface<RewardCase> {};

// Each row makes a single request and then checks everything it may touch: the callback, the
// success event, the tooltip, the network and the tickets.
TEST_P(RewardOutcomeTest, TheCallbackTheTooltipAndTheSuccessEventFollowTheOutcomeTable) {
    const RewardCase& c = GetParam();
    Player().rvTicket = c.tickets;
    if (c.noAds) RuzIRE::SetIsNoAds(true);
    if (c.started) StartMediation(c.outcome, c.fill);
    ListenSucceeded();

    Ask();
    if (c.atOnce) {
        // An earned reward leaves two entries, the event and the callback, while a refusal leaves
        // only the callback's "false".
        ASSERT_EQ(trace.size(), c.earned ? 2u : 1u) << "answered at once";
    } else {
        EXPECT_TRUE(trace.empty()) << "nothing before the ad closes";
        // When an advertisement is shown the answer is held back until it ends, so it has to be
        // finished here before the trace is compared.
        ASSERT_TRUE(road->FinishAd());
    }
    const std::vector<std::string> expected =
        c.earned ? std::vector<std::string>{"succeeded", "true"} : std::vector<std::string>{"false"};
    EXPECT_EQ(trace, expected) << "the success event comes before the callback, once";
    // The term's shipped English text: a folder without text tables reads the game's own.
    EXPECT_EQ(KitTooltipManager::Shown(),
              c.earned ? std::vector<std::string>{}
                       : std::vector<std::string>{"No ads available right now. Please try again later."});
    if (c.earned) {
        EXPECT_EQ(succeededPlacements, std::vector<std::string>{"level_win"});
    }
    // The network's record is read only when mediation was started; otherwise no request can have
    // reached it and the count is taken as zero.
    const size_t asked = c.started ? road->RewardedPlacements().size() : 0;
    EXPECT_EQ(asked, c.adAsked ? 1u : 0u);
    // One ticket is spent if there was one: 2 becomes 1, 1 becomes 0, and 0 stays 0 and does not
    // go negative.
    EXPECT_EQ(Player().RvTicket(), c.tickets > 0 ? c.tickets - 1 : 0);
}

// The ticket rows show that a ticket is used first: with mediation running and an advertisement
// ready, the network is still not asked. The no-ads row shows that the purchase does not take
// rewarded videos away.
INSTANTIATE_TEST_SUITE_P(
    Table, RewardOutcomeTest,
    ::testing::Values(
        //          name                         started fill  outcome                 tickets noAds atOnce earned asked
        RewardCase{"TicketWithoutMediation", false, true, Outcome::Earned, 1, false, true, true, false},
        RewardCase{"TicketBeforeAnyAd", true, true, Outcome::Earned, 2, false, true, true, false},
        RewardCase{"MediationNotStarted", false, true, Outcome::Earned, 0, false, true, false, false},
        RewardCase{"NoAdLoaded", true, false, Outcome::Earned, 0, false, true, false, false},
        RewardCase{"EarnedBeforeClose", true, true, Outcome::Earned, 0, false, false, true, true},
        RewardCase{"ClosedBeforeReward", true, true, Outcome::ClosedFirst, 0, false, false, false, true},
        RewardCase{"ClosedWithoutReward", true, true, Outcome::NoReward, 0, false, false, false, true},
        RewardCase{"DisplayFailed", true, true, Outcome::DisplayFails, 0, false, false, false, true},
        RewardCase{"NoAdsDoesNotStopRewarded", true, true, Outcome::Earned, 0, true, false, true, true}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

TEST_F(RuzIRERewardedTest, RequestsWithinHalfASecondOfAnAcceptedOneAreDroppedWithoutACall) {
    Player().rvTicket = 3;
    Ask();
    // At 0.3 seconds the next request falls inside the half-second window, so it is dropped
    // without even a "false" and without spending a ticket.
    engine->RunSeconds(0.3);
    Ask();
    EXPECT_EQ(trace, std::vector<std::string>{"true"}) << "the second is dropped: its callback never runs";
    // Now 0.6 seconds after the accepted request but only 0.3 after the dropped one. Acceptance
    // shows that a dropped request does not restart the window.
    engine->RunSeconds(0.3);
    Ask();
    EXPECT_EQ(trace, (std::vector<std::string>{"true", "true"})) << "0.6 s after the first it is accepted";
    // Two accepted requests took the tickets from 3 to 1; the dropped one took none.
    EXPECT_EQ(Player().RvTicket(), 1);
    EXPECT_EQ(UserSegmentData::TotalAdRewardWatched(), 2) << "a spent ticket counts as a watched rewarded ad";
}

TEST_F(RuzIRERewardedTest, ASecondRequestWhileAnAdPlaysIsRefusedAndTheFirstCompletesOnce) {
    StartMediation();
    ListenSucceeded();
    Ask("first");
    // Waiting past the half-second window matters: earlier, the second request would be dropped
    // silently instead of being answered with "false".
    engine->RunSeconds(0.6);
    Ask("second");
    EXPECT_EQ(trace, std::vector<std::string>{"false"}) << "refused at once while the first is pending";
    ASSERT_TRUE(road->FinishAd());
    EXPECT_EQ(trace, (std::vector<std::string>{"false", "succeeded", "true"}));
    // Only the first placement is rewarded, so the refused request did not replace the name
    // remembered for the pending one.
    EXPECT_EQ(succeededPlacements, std::vector<std::string>{"first"});
    EXPECT_EQ(road->RewardedPlacements(), std::vector<std::string>{"first"});
}

TEST_F(RuzIRERewardedTest, AvailabilityIsATicketOrALoadedAd) {
    EXPECT_FALSE(RuzIRE::IsRewardedAvailable()) << "no ticket, no mediation";
    Player().rvTicket = 1;
    EXPECT_TRUE(RuzIRE::IsRewardedAvailable());
    // The ticket is taken away again so that the last check can be true only because an
    // advertisement has loaded.
    Player().rvTicket = 0;
    StartMediation();
    EXPECT_TRUE(RuzIRE::IsRewardedAvailable());
}

}  // namespace
