// The Thanksgiving popup's flows on the fake frame clock: a claim (token flight, dish fill, then on
// the stage's last mission "Done", the 1.5 s wait, the presentation and the next stage), the last
// stage's presentation that waits for a card opening during an album season, the final reward
// presented once, a presentation that drops its callbacks, a second hide during the closing fade,
// and a stage left complete but unfinished recovered at the opening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ThanksGivingUiFixture.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/KitButton.h"

namespace thanksgiving_ui_test {
namespace {

double Now() { return platform::Time::timeAsDouble(); }

// Returns "" when the graphic, its state, the track 0 entry or the animation is missing, so a
// comparison with an animation name fails as an ordinary expectation instead of dereferencing
// null.
std::string Current(platform::SkeletonGraphic* graphic) {
    if (!graphic || !graphic->animationState()) return "";
    platform::TrackEntryPtr entry = graphic->animationState()->GetCurrent(0);
    return entry && entry->animation() ? entry->animation()->name() : "";
}

// Matches a list of exactly one reward. The size is tested first, so an empty list never reaches
// rewards[0], and a coin reward with a card pack beside it does not match.
bool Is(const std::vector<Reward>& rewards, Reward::Type type, int32_t amount) {
    return rewards.size() == 1 && rewards[0].type == type && rewards[0].amount == amount;
}

using ThanksGivingPopupTest = ThanksGivingUiTest;

// 12 coins against a target of 10 and 2 boosters against 2 make both missions of stage 0 claimable
// before the popup opens. Every delay below is measured from a claim, with a tolerance of 0.05 s,
// which is three frames at 60 a second.
TEST_F(ThanksGivingPopupTest, AClaimFliesFillsAndTheStagesLastClaimPresentsThenOpensTheNextStage) {
    Save([](ThanksGivingPayload& p) {
        p.coinsCollected = 12;
        p.boosterUsed = 2;
    });
    ThanksGivingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->missionStages[0]->Cards().size(), 2u);
    ThanksGivingMissionUI* first = popup->missionStages[0]->Cards()[0].Get();
    ThanksGivingMissionUI* second = popup->missionStages[0]->Cards()[1].Get();
    ThanksGivingStageMealUI* dish = popup->stageMeals[0].Get();
    platform::Image* fill = dish->progressFillImage.Get();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.f);
    EXPECT_FALSE(popup->IsBlocked());

    // The first of two: the token flies 0.2 s + 1 s, the dish fills by one share in 0.3 s.
    ASSERT_TRUE(platform::UIPointer::Click(&first->cardButton->UiButton()->gameObject()));
    // The tap needs frames to travel through the event system, so the clock is read once the saved
    // claim flag appears and not at the tap itself.
    ASSERT_TRUE(RunUntil([] { return ThanksGivingService::FindPayLoad()->claimedCoinMission; }, 0.5));
    const double claimed = Now();
    EXPECT_TRUE(popup->IsBlocked());
    ASSERT_TRUE(RunUntil([fill] { return fill->fillAmount() > 0.f; }, 3));
    EXPECT_NEAR(Now() - claimed, 1.2, 0.05) << "the fill starts when the token lands";
    ASSERT_TRUE(RunUntil([popup] { return !popup->IsBlocked(); }, 3));
    // 1.2 s of flight plus 0.3 s of filling gives 1.5 s, and the popup stays blocked for all of
    // it.
    EXPECT_NEAR(Now() - claimed, 1.5, 0.05);
    // One claimed mission out of two fills 1/2 of the dish.
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
    EXPECT_EQ(dish->CurrentAnimation(), "Idle");
    // The counter follows whole stage flows, not single claims, so a claim that leaves a mission
    // open unblocks the popup without raising it.
    EXPECT_EQ(popup->CompletedFlows(), 0);

    // The last: the stage is finished at the claim; "Done" once the dish is full, the reward
    // 1.5 s later, and after its presentation the next stage's missions.
    second->OnClick();
    // No frame runs between the click and the next check, so the saved stage has to advance inside
    // OnClick itself and not at the end of the animation.
    const double last = Now();
    EXPECT_EQ(ThanksGivingService::FindPayLoad()->currentStage, 1);
    ASSERT_TRUE(RunUntil([dish] { return dish->CurrentAnimation() == "Done"; }, 3));
    // The second claim takes the same path as the first: 0.2 s + 1 s of flight and 0.3 s of
    // filling.
    EXPECT_NEAR(Now() - last, 1.5, 0.05);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
    ASSERT_TRUE(RunUntil([this] { return Presentation() != nullptr; }, 3));
    // 1.5 s until the dish is full, then the 1.5 s wait before the reward.
    EXPECT_NEAR(Now() - last, 3.0, 0.05);
    PurchaseSuccessPopup* shown = Presentation();
    EXPECT_TRUE(Is(shown->Rewards(), Reward::Type::Coins, 50));
    EXPECT_EQ(shown->Index(), BigRewardType::ThanksGiving);
    // The placement counts stages from 1 while the index counts from 0, so stage 0 reports
    // "stage_1".
    EXPECT_EQ(shown->PlacementClaimCardPack(), "thanksgiving_event_stage_1");
    EXPECT_TRUE(popup->IsBlocked()) << "held until the presentation ends";
    // The saved record already stands at stage 1 here. The popup keeps showing stage 0 until the
    // presentation ends, so the two indexes differ on purpose during the flow.
    EXPECT_EQ(popup->CurrentStageIndex(), 0);

    shown->Hide();
    // Hiding the presentation is what lets the flow go on. Its completion raises the counter and
    // moves the visible missions and the selected overlay from stage 0 to stage 1.
    ASSERT_TRUE(RunUntil([popup] { return popup->CompletedFlows() == 1; }, 2));
    EXPECT_FALSE(popup->IsBlocked());
    EXPECT_EQ(dish->CurrentAnimation(), "Idle2");
    EXPECT_EQ(popup->CurrentStageIndex(), 1);
    EXPECT_TRUE(popup->missionStages[1]->gameObject().activeSelf());
    EXPECT_FALSE(popup->missionStages[0]->gameObject().activeSelf());
    EXPECT_TRUE(popup->stageButtonSelectedOverlays[1]->activeSelf());
    EXPECT_FALSE(popup->stageButtonSelectedOverlays[0]->activeSelf());
}

// Stage 2 is one past the last index of a two-stage configuration, so every stage is done. With
// the pending flag set, the opening starts the final reward flow without a click.
TEST_F(ThanksGivingPopupTest, APopupHiddenDuringTheFinalFlowRunsItAgainAtTheNextShowing) {
    Save([](ThanksGivingPayload& p) {
        p.currentStage = 2;
        p.pendingFinalRewardPopup = true;
    });
    ThanksGivingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsFinalRewardFlowRunning());
    // Hidden while the dish unlocks: the routine is cut off before it presents anything.
    popup->Hide(nullptr, true);
    // 180 frames are 3 s, as long as the second showing below gets to present, so a routine that
    // survived the hide would show up here.
    engine->RunFrames(180);
    EXPECT_EQ(Presentation(), nullptr);
    // The reward must stay unclaimed when the flow is cut off. A claim written at the start of the
    // flow would leave nothing to present at the next opening.
    EXPECT_FALSE(ThanksGivingService::FindPayLoad()->claimedFinalReward);
    // The same popup object comes back, so running state left over from the interrupted flow would
    // stop it from starting again.
    ASSERT_EQ(Open(), popup);
    ASSERT_TRUE(RunUntil([this] { return Presentation() != nullptr; }, 3)) << "the flow runs again, not held for good";
    EXPECT_TRUE(ThanksGivingService::FindPayLoad()->claimedFinalReward);
}

// The expected wait is true only when the last stage has a card pack and an album season is on.
// Either one alone gives an ordinary presentation that continues when it is hidden.
struct LastStage {
    const char* name;
    bool cardPack;
    bool albumSeason;
    bool waitsForCardOpening;
};

class ThanksGivingLastStageTest : public ThanksGivingUiTest, public ::testing::WithParamInterface<LastStage> {};

TEST_P(ThanksGivingLastStageTest, TheLastStagesPresentationContinuesOnItsOwnSignalThenTheFinalRewardFollows) {
    const LastStage& c = GetParam();
    // The probe is static and outlives the test body. The fixture's TearDown sets it back to null,
    // so the answer does not reach the next test.
    ThanksGivingPopup::cardAlbumInEventProbe = [season = c.albumSeason] { return season; };
    // Rebuilds the stages in the configuration that SetUp has already installed, before the popup
    // opens and builds its cards from them.
    SetStages(c.cardPack);
    Save([](ThanksGivingPayload& p) {
        p.currentStage = 1;
        p.hardLevelsCompleted = 1;
    });
    ThanksGivingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->missionStages[1]->Cards()[0]->OnClick();
    ASSERT_TRUE(RunUntil([this] { return Presentation() != nullptr; }, 5));
    PurchaseSuccessPopup* shown = Presentation();
    EXPECT_EQ(shown->PlacementClaimCardPack(), "thanksgiving_event_stage_2");
    // Exactly one of the two callbacks is set. With both, the flow could be told to continue
    // twice; with neither, it would have no signal of its own.
    EXPECT_EQ(static_cast<bool>(shown->ActionOnFinishSplash()), c.waitsForCardOpening);
    EXPECT_EQ(static_cast<bool>(shown->GetActionHide()), !c.waitsForCardOpening);
    engine->RunFrames(30);
    EXPECT_EQ(popup->CompletedFlows(), 0) << "nothing goes on while the presentation shows";

    if (c.waitsForCardOpening) {
        // Running the finish callback by hand plays the part of the end of the card opening. The
        // presentation is not hidden in this branch.
        shown->ActionOnFinishSplash()();
    } else {
        shown->Hide();
    }
    ASSERT_TRUE(RunUntil([popup] { return popup->CompletedFlows() == 1; }, 2));
    EXPECT_TRUE(popup->IsFinalRewardFlowRunning()) << "every stage done: the final reward follows";
    EXPECT_TRUE(popup->IsBlocked());
    // The rewards are compared as well because the stage's own presentation may still be active
    // after the finish callback. A plain null check could accept it in place of the final reward's
    // 500 coins.
    ASSERT_TRUE(RunUntil(
        [this] { return Presentation() && Is(Presentation()->Rewards(), Reward::Type::Coins, 500); }, 3));
    EXPECT_EQ(Presentation()->PlacementClaimCardPack(), "thanksgiving_event_stage_3");
    EXPECT_TRUE(ThanksGivingService::FindPayLoad()->claimedFinalReward);
}

// The name becomes the suffix of the test's name, so GoogleTest needs it to be unique within the
// suite and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ThanksGivingLastStageTest,
                         ::testing::Values(LastStage{"CardPackInAlbumSeason", true, true, true},
                                           LastStage{"CardPackWithoutAlbumSeason", true, false, false},
                                           LastStage{"NoCardPackInAlbumSeason", false, true, false}),
                         [](const ::testing::TestParamInfo<LastStage>& info) { return std::string(info.param.name); });

TEST_F(ThanksGivingPopupTest, TheFinalRewardIsGrantedAndPresentedOnceAndAReopenedPopupShowsItServed) {
    Save([](ThanksGivingPayload& p) {
        p.currentStage = 2;
        p.pendingFinalRewardPopup = true;
    });
    // Read before the opening, because the opening starts the flow that grants the 500 coins.
    const int32_t coins = GameData::Instance()->coin;
    ThanksGivingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    platform::SkeletonGraphic* finalDish = popup->eventFinalRewardSkeletonGraphic.Get();
    EXPECT_TRUE(popup->IsFinalRewardFlowRunning());
    EXPECT_EQ(Current(finalDish), "Unlock");
    EXPECT_FALSE(popup->stageMeals[0]->progressGroup->activeSelf());
    const double opened = Now();
    ASSERT_TRUE(RunUntil([this] { return Presentation() != nullptr; }, 3));
    // The tolerance is wider than elsewhere because Open runs two frames, about 0.033 s, before
    // the start time is read.
    EXPECT_NEAR(Now() - opened, ThanksGivingPopup::FinalUnlockSeconds, 0.07);
    EXPECT_EQ(Current(finalDish), "Finish");
    EXPECT_TRUE(Is(Presentation()->Rewards(), Reward::Type::Coins, 500));
    EXPECT_EQ(GameData::Instance()->coin, coins + 500);

    Presentation()->Hide();
    ASSERT_TRUE(RunUntil([popup] { return !popup->IsFinalRewardFlowRunning() && !popup->IsBlocked(); }, 2));
    // With the reward already served, a tap on the final dish only explains itself. "claimed" is
    // the fixture's text for THANKSGIVING_CLAIMED_DISH.
    popup->OnClickFinalReward();
    EXPECT_EQ(TooltipContainer::CurrentText(), "claimed");
    TooltipContainer::ResetForTests();

    popup->OnClickClose();
    ASSERT_TRUE(RunUntil([popup] { return !popup->gameObject().activeSelf(); }, 1));
    ThanksGivingPopup* again = Open();
    ASSERT_EQ(again, popup) << "the popup is reused";
    // 3 s, the same limit the first opening had to present its reward, so a repeated flow would
    // have time to show and grant again.
    engine->RunFrames(180);
    EXPECT_EQ(Presentation(), nullptr);
    EXPECT_FALSE(again->IsFinalRewardFlowRunning());
    EXPECT_FALSE(again->IsBlocked());
    EXPECT_EQ(Current(finalDish), "Finish");
    EXPECT_FALSE(again->stageMeals[1]->progressGroup->activeSelf());
    EXPECT_EQ(GameData::Instance()->coin, coins + 500) << "granted once";
}

// Another caller's showing of the shared reward presentation while ours shows: its push wipes our
// hide callback and its fill drops our finish callback, neither ever run.
struct DroppedCallback {
    const char* name;
    int32_t stage;           // where the player stands; 2 is every stage done, the final reward owed
    bool lastStageCardPack;  // the last stage's card pack during an album season: finish callback
    int32_t flows;           // stage flows that finish
    bool finalFollows;       // the last stage's flow goes on into the final reward
};

class ThanksGivingDroppedCallbackTest : public ThanksGivingUiTest,
                                        public ::testing::WithParamInterface<DroppedCallback> {};

// Each case brings the popup to a presentation it waits for, then shows that same presentation for
// someone else. The flow has to end although its callback is never called, and later hides must
// not end it again.
TEST_P(ThanksGivingDroppedCallbackTest, APresentationThatDropsItsCallbackStillEndsTheFlowOnce) {
    const DroppedCallback& c = GetParam();
    ThanksGivingPopup::cardAlbumInEventProbe = [album = c.lastStageCardPack] { return album; };
    SetStages(c.lastStageCardPack);
    Save([&c](ThanksGivingPayload& p) {
        p.currentStage = c.stage;
        p.coinsCollected = 12;
        p.boosterUsed = 2;
        // In the stage 0 case the coin mission counts as claimed beforehand, so the one card
        // clicked below is the stage's last.
        p.claimedCoinMission = c.stage == 0;
        p.hardLevelsCompleted = 1;
        p.pendingFinalRewardPopup = c.stage == 2;
    });
    ThanksGivingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The last card is the booster mission in stage 0 and the only mission in stage 1. At stage 2
    // there is nothing to click, since the opening starts the final reward flow.
    if (c.stage < 2) popup->missionStages[static_cast<size_t>(c.stage)]->Cards().back()->OnClick();
    ASSERT_TRUE(RunUntil([this] { return Presentation() != nullptr; }, 5));
    ASSERT_EQ(static_cast<bool>(Presentation()->ActionOnFinishSplash()), c.lastStageCardPack);
    ASSERT_TRUE(popup->IsBlocked());

    PurchaseSuccessPopup* other =
        ThanksGivingRewardPopup::Show({Reward(Reward::Type::Coins, 1)}, nullptr, false, nullptr, "other");
    ASSERT_EQ(other, Presentation()) << "the same presentation, shown again";
    // Both callbacks must be gone here. Otherwise the flow could end through one of them and the
    // case would prove nothing.
    ASSERT_FALSE(other->GetActionHide());
    ASSERT_FALSE(other->ActionOnFinishSplash());
    EXPECT_TRUE(RunUntil(
        [popup, &c] {
            // When the final reward follows, the popup is rightly still busy, so the running final
            // flow is the sign of progress. In the other cases the popup must be idle and
            // unblocked.
            const bool rest = c.finalFollows ? popup->IsFinalRewardFlowRunning()
                                             : !popup->IsFinalRewardFlowRunning() && !popup->IsBlocked();
            return popup->CompletedFlows() == c.flows && rest;
        },
        1))
        << "blocked: " << popup->IsBlocked() << ", flows: " << popup->CompletedFlows();
    other->Hide();
    // One more second after the hide, so that a late second ending of the stage flow would raise
    // the counter.
    engine->RunFrames(60);
    EXPECT_EQ(popup->CompletedFlows(), c.flows) << "once";
}

// The final reward case expects 0 flows because the counter covers stage flows only.
INSTANTIATE_TEST_SUITE_P(Cases, ThanksGivingDroppedCallbackTest,
                         ::testing::Values(DroppedCallback{"StageRewardHideCallback", 0, false, 1, false},
                                           DroppedCallback{"LastStageFinishCallback", 1, true, 1, true},
                                           DroppedCallback{"FinalRewardHideCallback", 2, false, 0, false}),
                         [](const ::testing::TestParamInfo<DroppedCallback>& info) {
                             return std::string(info.param.name);
                         });

// A second hide during the 0.2 s closing fade: each caller's completion runs once, and the popup
// is hidden once.
struct HideDuringFade {
    const char* name;
    bool instant;
};

// Counts the hide notifications of the Thanksgiving popup alone; the cast leaves out other frames
// that report through the same static event.
class ThanksGivingHideDuringFadeTest : public ThanksGivingUiTest,
                                       public ::testing::WithParamInterface<HideDuringFade> {
  protected:
    void SetUp() override {
        ThanksGivingUiTest::SetUp();
        FrameBase::OnFrameHidden.Add(onHidden);
    }
    void TearDown() override {
        // The delegate captures this, so it has to leave the static event before the test object
        // is destroyed.
        FrameBase::OnFrameHidden.Remove(onHidden);
        ThanksGivingUiTest::TearDown();
    }
    int hides = 0;
    platform::Delegate<FrameBase*> onHidden{[this](FrameBase* frame) {
        if (dynamic_cast<ThanksGivingPopup*>(frame)) ++hides;
    }};
};

TEST_P(ThanksGivingHideDuringFadeTest, EachCallersCompletionRunsOnce) {
    ThanksGivingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    int first = 0, second = 0;
    popup->Hide([&first] { ++first; });
    // 3 frames are 0.05 s, a quarter of the 0.2 s fade, so the second hide arrives while the first
    // is still under way.
    engine->RunFrames(3);
    ASSERT_TRUE(popup->gameObject().activeSelf()) << "still fading";
    popup->Hide([&second] { ++second; }, GetParam().instant);
    ASSERT_TRUE(RunUntil([&] { return first > 0 && second > 0; }, 1));
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // Gives the first fade time to run past its normal end, where a leftover routine would call a
    // completion or the base hide again.
    engine->RunFrames(60);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(hides, 1) << "the base hide comes once";
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, ThanksGivingHideDuringFadeTest,
                         ::testing::Values(HideDuringFade{"Instant", true}, HideDuringFade{"Fading", false}),
                         [](const ::testing::TestParamInfo<HideDuringFade>& info) {
                             return std::string(info.param.name);
                         });

// Both claims are saved while the stage still stands at 0, a state in which no card is left to
// click. Only the opening itself can finish the stage and present its reward.
TEST_F(ThanksGivingPopupTest, AStageLeftCompleteButUnfinishedIsRecoveredAtTheOpening) {
    Save([](ThanksGivingPayload& p) {
        p.coinsCollected = 12;
        p.boosterUsed = 2;
        p.claimedCoinMission = true;
        p.claimedBoosterMission = true;
    });
    // Capturing starts before the opening because the recovery writes its message during it.
    platform::ScopedLogCapture logs;
    ThanksGivingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsBlocked());
    ASSERT_TRUE(RunUntil([] { return ThanksGivingService::FindPayLoad()->currentStage == 1; }, 2));
    EXPECT_TRUE(logs->Contains("ThanksGivingPopup - recover stuck stage 0"));
    ASSERT_TRUE(RunUntil([this] { return Presentation() != nullptr; }, 3));
    EXPECT_TRUE(Is(Presentation()->Rewards(), Reward::Type::Coins, 50));
    Presentation()->Hide();
    ASSERT_TRUE(RunUntil([popup] { return !popup->IsBlocked(); }, 2));
    EXPECT_EQ(popup->CurrentStageIndex(), 1);
}

}  // namespace
}  // namespace thanksgiving_ui_test
