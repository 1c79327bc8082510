// The pumpkin screen: the bar's fill, the preview after a claim, the reward layout and the action
// sequence as rules; in an engine, the stage-up showing on the frame clock, candies that keep
// adding up, the preview and the missing candies, the reward cells, Continue and Play, the clock
// block, a claim's way through the smash popup, and the closing at the cycle's end.
#include <optional>
#include <string>
#include <vector>

#include "HalloweenPopupFixture.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace halloween_popup_test {
namespace {

using Type = Reward::Type;

// ---------------------------------------------------------------- rules on plain values

TEST(HalloweenPopupRulesTest, TheFillIsTheStagesReachedPlusAFifthOfTheCurrentStage) {
    // `threshold` is the candy total at which `stage` was reached and `required` is what the stage
    // after it costs, so `candies - threshold` is the progress inside the current stage.
    struct Case {
        const char* name;
        int32_t stage, maxStage, candies, threshold, required;
        float fill;
    };
    // The first row traces as 2/5 for the stages reached plus a fifth of 5/10, so 0.4 + 0.1 = 0.5.
    // The second is 1/10 plus a fifth of 2/4, so 0.2. The last row divides by 1 instead of 0 and
    // gives 0.2 + 0.2 = 0.4. Zero stages must give 0 before any division, and candies past the end
    // must not push the bar over 1.
    const Case cases[] = {
        {"five stages: exactly proportional", 2, 5, 25, 20, 10, 0.5f},
        {"ten stages: the current stage still counts a fifth", 1, 10, 5, 3, 4, 0.2f},
        {"at a threshold", 3, 10, 12, 12, 5, 0.3f},
        {"the last stage is full", 10, 10, 98, 98, 1, 1.f},
        {"candies past the last stage stay full", 10, 10, 150, 98, 1, 1.f},
        {"no stages", 0, 0, 5, 0, 1, 0.f},
        {"a required count of 0 divides by 1", 1, 5, 11, 10, 0, 0.4f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HalloweenPopup::ProgressFill(c.stage, c.maxStage, c.candies, c.threshold, c.required),
                    c.fill, 1e-5f)
            << c.name;
}

// The search goes upward from the claimed stage to the first stage absent from the list, and
// stages below it are not considered. When it finds none, the result is the next stage, capped at
// the last one.
TEST(HalloweenPopupRulesTest, ThePreviewAfterAClaimIsTheNextUnclaimedStage) {
    struct Case {
        const char* name;
        int32_t claimedStage, maxStage;
        // An empty optional stands for a null list pointer, which the rule must accept: it then
        // returns the claimed stage plus one, capped at the last.
        std::optional<std::vector<int32_t>> claimed;
        int32_t preview;
    };
    // In the fourth row stages 3 to 5 are claimed already, so the search fails and the fallback is
    // 2 + 1 = 3, a claimed stage. The last stage has no successor and stays at 5 with or without a
    // list.
    const Case cases[] = {
        {"3 claimed, 4 not: past 3", 2, 5, std::vector<int32_t>{0, 1, 2, 3}, 4},
        {"the next one", 1, 5, std::vector<int32_t>{0, 1}, 2},
        {"the last stage stays", 5, 5, std::vector<int32_t>{0, 1, 2, 3, 4, 5}, 5},
        {"everything above claimed", 2, 5, std::vector<int32_t>{0, 2, 3, 4, 5}, 3},
        {"no list", 2, 5, std::nullopt, 3},
        {"no list at the last stage", 5, 5, std::nullopt, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HalloweenPopup::GetPreviewStageAfterClaim(c.claimedStage, c.maxStage,
                                                            c.claimed ? &*c.claimed : nullptr),
                  c.preview)
            << c.name;
}

// Both conditions count the whole list: the avatar takes no cell but still makes the sixth reward.
// When the area is used, the three boosters leave `resources`; otherwise they stay there in list
// order.
TEST(HalloweenPopupRulesTest, TheBoosterAreaNeedsEveryBoosterAndSixRewards) {
    // The amounts differ from reward to reward, so a comparison that found the right type with
    // another reward's amount would still fail.
    const Reward box{Type::MagicBox, 1}, slot{Type::AddSlot, 2}, clean{Type::Clean, 3};
    const Reward coins{Type::Coins, 100}, hearts{Type::HeartTime, 30}, avatar{Type::Avatar, 13},
        frame{Type::Frame, 10};
    struct Case {
        const char* name;
        std::vector<Reward> rewards;
        bool area;
        std::vector<Reward> resources;
    };
    // The third row has six rewards but lacks Clean, which shows that the count alone is not
    // enough. The second has the three boosters but only five rewards, which shows the reverse.
    const Case cases[] = {
        {"six with every booster: the area",
         {clean, coins, slot, hearts, box, avatar},
         true,
         {coins, hearts}},
        {"five with every booster: cells",
         {clean, coins, slot, hearts, box},
         false,
         {clean, coins, slot, hearts, box}},
        {"six without Clean: cells",
         {coins, slot, hearts, box, avatar, frame},
         false,
         {coins, slot, hearts, box}},
        {"profile rewards never take a cell", {avatar, coins, frame}, false, {coins}},
    };
    for (const Case& c : cases) {
        const HalloweenPopup::RewardPlan plan = HalloweenPopup::PlanRewards(c.rewards);
        EXPECT_EQ(plan.useBoosterArea, c.area) << c.name;
        EXPECT_EQ(plan.resources, c.resources) << c.name;
    }
    const HalloweenPopup::RewardPlan area = HalloweenPopup::PlanRewards(cases[0].rewards);
    // Assert, not expect: the next lines dereference these entries, and a missing booster must end
    // the test before that.
    ASSERT_TRUE(area.boosters[0] && area.boosters[1] && area.boosters[2]);
    EXPECT_EQ(*area.boosters[0], box) << "MagicBox, AddSlot, Clean, whatever the list's order";
    EXPECT_EQ(*area.boosters[1], slot);
    EXPECT_EQ(*area.boosters[2], clean);
    EXPECT_TRUE(area.hasAvatar);
    EXPECT_FALSE(area.hasFrame);
}

// The limit applies to the result, comma included. An append that would pass it yields no value
// rather than a cut sequence, so the caller can keep the old text.
TEST(HalloweenPopupRulesTest, TheActionSequenceStaysWithinAHundredCharacters) {
    const std::string ninetyEight(98, '1');
    struct Case {
        std::string sequence;
        int32_t stage;
        std::optional<std::string> next;
    };
    // 98 characters plus ",5" make exactly 100 and fit, while 98 plus ",10" make 101 and are
    // refused. An empty sequence takes the first stage without a leading comma.
    const Case cases[] = {
        {"", 3, "3"},
        {"3", 10, "3,10"},
        {ninetyEight, 5, ninetyEight + ",5"},
        {ninetyEight, 10, std::nullopt},
        {std::string(100, '1'), 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HalloweenPopup::AppendedActionSequence(c.sequence, c.stage), c.next)
            << c.sequence.size() << "+" << c.stage;
}

// ---------------------------------------------------------------- the screen in an engine

class HalloweenPopupTest : public HalloweenScreenTest {
  protected:
    // A null reference counts as not shown, so a mark that was not wired fails a comparison
    // instead of crashing the test. Only the object's own active flag is read, not its parents'.
    static bool Shown(const platform::Ref<platform::GameObject>& object) {
        return object && object->activeSelf();
    }
    static std::vector<bool> Marks(const std::vector<platform::Ref<platform::GameObject>>& marks) {
        std::vector<bool> shown;
        for (const auto& mark : marks) shown.push_back(Shown(mark));
        return shown;
    }
    static float Fill(HalloweenPopup* popup) { return popup->progressFill->fillAmount(); }
    // The feature_close events sent, as their logged parameter texts.
    std::vector<std::string> Closes() {
        // Read back from the captured log, so the list grows over the showings of one test and
        // callers compare counts across them. `rfind` with position 0 is a starts-with check.
        std::vector<std::string> closes;
        for (const auto& entry : log->Entries())
            if (entry.message.rfind("[TrackingEvent] feature_close: ", 0) == 0)
                closes.push_back(entry.message);
        return closes;
    }
};

// The screen works out the old total as 31 - 15 = 16 and compares stages: 16 candies are stage 1
// and 31 are stage 3, so it animates and blocks input for that time.
TEST_F(HalloweenPopupTest, AStageUpFillsAfterHalfASecondPlaysOnTheNewPumpkinAndUnblocksAfterHalfTheEffect) {
    // One level's candies raised 16 to 31: stage 1 to stage 3.
    ASSERT_NE(Started(31), nullptr);
    TempData::UseUpdateHalloweenTokenCollectPopup = true;
    TempData::PreHalloweenTokenCollectedForPopup = 15;
    HalloweenPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->btnsPumpkin.size(), 5u);
    // The bar's two ends are 1/5 plus a fifth of 6/10, so 0.32, and 3/5 plus a fifth of 1/10, so
    // 0.62. The fill has to stay at the first until the delay is over.
    const float from = HalloweenPopup::ProgressFill(1, 5, 16, 10, 10);
    const float to = HalloweenPopup::ProgressFill(3, 5, 31, 30, 10);
    EXPECT_NEAR(Fill(popup), from, 1e-5f) << "the bar starts where the candies stood";
    EXPECT_TRUE(popup->IsBlockingInput());
    EXPECT_EQ(Marks(popup->notiObjs), (std::vector<bool>{true, false, false, false, false}))
        << "as of stage 1";
    // Both values are consumed when the showing starts, not when the animation ends, so closing
    // the screen midway cannot replay the same gain.
    EXPECT_FALSE(TempData::UseUpdateHalloweenTokenCollectPopup) << "cleared at once";
    EXPECT_EQ(TempData::PreHalloweenTokenCollectedForPopup, 0);

    // The three runs sample the clock at 0.45 s, 0.75 s and 1.05 s: before the delay ends, in the
    // middle of the fill, and after it is complete.
    Run(0.45);
    EXPECT_NEAR(Fill(popup), from, 1e-5f) << "nothing moves for half a second";
    Run(0.3);
    EXPECT_GT(Fill(popup), from);
    EXPECT_LT(Fill(popup), to);
    EXPECT_FALSE(popup->vfx_active->isPlaying());
    Run(0.3);
    EXPECT_NEAR(Fill(popup), to, 1e-5f);
    EXPECT_TRUE(popup->vfx_active->isPlaying());
    // Buttons and marks are indexed from 0, so stage 3 is index 2. The effect has to be moved
    // there before it plays, because one particle system serves the pumpkins.
    EXPECT_EQ(popup->vfx_active->transform().position(), popup->btnsPumpkin[2]->transform().position())
        << "on the third pumpkin";
    EXPECT_EQ(Marks(popup->notiObjs), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_TRUE(popup->IsBlockingInput()) << "until half the effect has played";
    // The extra 0.05 s keeps the check clear of the frame on which the block is lifted.
    Run(popup->vfx_active->main().duration / 2.f + 0.05f);
    EXPECT_FALSE(popup->IsBlockingInput());
}

// 14 - 3 = 11 candies are also stage 1, so there is nothing to animate: the bar goes straight to
// the present total and the pending gain is kept for a showing that does cross a stage.
TEST_F(HalloweenPopupTest, WithoutAStageUpTheWonCandiesKeepAddingUp) {
    ASSERT_NE(Started(14), nullptr);
    TempData::UseUpdateHalloweenTokenCollectPopup = true;
    TempData::PreHalloweenTokenCollectedForPopup = 3;  // 11 to 14: still stage 1
    HalloweenPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsBlockingInput());
    EXPECT_NEAR(Fill(popup), HalloweenPopup::ProgressFill(1, 5, 14, 10, 10), 1e-5f);
    EXPECT_TRUE(TempData::UseUpdateHalloweenTokenCollectPopup) << "left for a later showing";
    EXPECT_EQ(TempData::PreHalloweenTokenCollectedForPopup, 3);
    popup->Hide(nullptr, true);

    // Seven more reach stage 2: the next showing animates from 11 candies, not from 14.
    HalloweenPayload* payload = HalloweenService::FindPayload();
    // The total is written straight into the payload, so the gain counter has to be raised by the
    // same 7 by hand. It becomes 3 + 7 = 10, and 21 - 10 = 11 is where the next animation starts.
    payload->candies = 21;
    HalloweenService::SavePayload(payload);
    TempData::PreHalloweenTokenCollectedForPopup += 7;
    popup = Open();
    EXPECT_TRUE(popup->IsBlockingInput());
    EXPECT_NEAR(Fill(popup), HalloweenPopup::ProgressFill(1, 5, 11, 10, 10), 1e-5f);
}

// On opening the preview goes to the final stage, whatever has been reached. A tap then moves it
// to the tapped stage even if that one is out of reach.
TEST_F(HalloweenPopupTest, OpeningPreviewsTheLastStageAndAnUnreachedPumpkinNamesTheMissingCandies) {
    ASSERT_NE(Started(14), nullptr);
    HalloweenPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->PreviewStage(), 5);
    EXPECT_EQ(popup->txtTitle->text(), "Last pumpkin");
    EXPECT_TRUE(Sent("pumpkin_smash_popup_open"));

    // The tooltip's number is the stage's threshold less the candies held: 40 - 14 = 26.
    popup->btnsPumpkin[3]->UiButton()->Press();  // stage 4 needs 40
    EXPECT_EQ(popup->PreviewStage(), 4);
    EXPECT_EQ(popup->txtTitle->text(), "Pumpkin 4");
    EXPECT_EQ(TooltipContainer::CurrentText(), "26 candies to go");
    EXPECT_EQ(Showing<HalloweenBreakRewardPopup>(), nullptr) << "nothing to smash yet";
    // A tap on an unreached pumpkin is recorded too, under its stage number and not its index.
    EXPECT_EQ(popup->ActionSequence(), "4");
    EXPECT_FALSE(popup->IsContinueMode());
    EXPECT_EQ(popup->txtPlay->text(), "Play");
}

TEST_F(HalloweenPopupTest, TheRewardCellsTakeTheBoosterAreaOnlyWithEveryBoosterAndSixRewards) {
    ASSERT_NE(Started(0), nullptr);
    HalloweenPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->ResourceSlots().size(), 4u);
    ASSERT_EQ(popup->AreaBoosterSlots().size(), 3u);
    // Inactive cells are skipped, so the comparisons below check both which cells are in use and
    // that the remaining ones are hidden.
    auto shownCells = [](const std::vector<ResourcesItem*>& cells) {
        std::vector<std::pair<Type, int32_t>> shown;
        for (ResourcesItem* cell : cells)
            if (cell->gameObject().activeSelf())
                shown.emplace_back(cell->LastType(), cell->GetShown().amount);
        return shown;
    };

    // Stage 3 fills the area, so its boosters must not appear among the resource cells as well.
    // The booster order is the area's fixed one.
    popup->RefreshRewardGroup(3);
    EXPECT_TRUE(popup->areaItemObject->activeSelf());
    EXPECT_EQ(
        shownCells(popup->AreaBoosterSlots()),
        (std::vector<std::pair<Type, int32_t>>{{Type::MagicBox, 1}, {Type::AddSlot, 2}, {Type::Clean, 3}}));
    EXPECT_EQ(shownCells(popup->ResourceSlots()),
              (std::vector<std::pair<Type, int32_t>>{{Type::Coins, 200}, {Type::HeartTime, 30}}));
    EXPECT_TRUE(popup->avatarRewardObject->activeSelf());
    EXPECT_FALSE(popup->frameRewardObject->activeSelf());
    EXPECT_FLOAT_EQ(popup->ResourceSlots()[0]->GetShown().scale.x, 0.6f) << "the coins' icon scale";

    // Five rewards: every one a cell, and one too many for the four cells.
    popup->RefreshRewardGroup(4);
    // The same popup is refreshed again on purpose: what stage 3 switched on, the area and the
    // avatar among it, must be switched off by the next refresh.
    EXPECT_FALSE(popup->areaItemObject->activeSelf());
    EXPECT_EQ(shownCells(popup->ResourceSlots()),
              (std::vector<std::pair<Type, int32_t>>{
                  {Type::MagicBox, 1}, {Type::AddSlot, 1}, {Type::Clean, 1}, {Type::Coins, 300}}));
    // The reward that finds no cell is reported and dropped, and the four before it still show.
    // This matches the message text, so rewording the log means changing it here too.
    EXPECT_TRUE(log->Contains(
        platform::LogType::Error,
        "hallo_ween: stage=4 co 5 reward can slot nhung group chi co 4 resource item, phan du bi bo qua"));
    EXPECT_FALSE(popup->avatarFrameSlot->activeSelf());

    popup->RefreshRewardGroup(5);
    EXPECT_TRUE(popup->frameRewardObject->activeSelf());
    EXPECT_EQ(shownCells(popup->ResourceSlots()),
              (std::vector<std::pair<Type, int32_t>>{{Type::Coins, 500}, {Type::CASilver, 1}}));
    // Clickability belongs to the content, not to the cell: the second cell held hearts for stage
    // 3 and becomes clickable only with the card pack.
    EXPECT_TRUE(popup->ResourceSlots()[1]->isClickable) << "a card pack opens its tooltip";
    EXPECT_FALSE(popup->ResourceSlots()[0]->isClickable);
}

// The same button has two meanings. At the last stage it closes like the close button and runs the
// hide callback; before it, it drops the callback and sends the play event.
TEST_F(HalloweenPopupTest, AtTheLastStagePlayReadsContinueAndOnlyClosesWhilePlayDropsTheOpenersCallback) {
    ASSERT_NE(Started(55, {1, 2, 3, 4, 5}), nullptr);
    HalloweenPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsContinueMode());
    EXPECT_EQ(popup->txtPlay->text(), "CONTINUE");
    bool hidden = false;
    popup->SetActionHide([&hidden](FrameBase*) { hidden = true; });
    popup->btnPlay->UiButton()->Press();
    EXPECT_TRUE(hidden) << "Continue is a close";
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(Sent("pumpkin_smash_play"));
    const std::vector<std::string> closes = Closes();
    // One close event for the showing, and its `action_sequence` parameter is left out entirely
    // when nothing was tapped, rather than sent empty.
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes.back().find("action_sequence"), std::string::npos)
        << "no taps, no sequence: " << closes.back();

    // Before the last stage Play starts the road into a level: the opener's hide callback is dropped.
    HalloweenPayload* payload = HalloweenService::FindPayload();
    // 44 candies are stage 4 of 5, so the reopened screen leaves Continue mode although the
    // claimed list still holds the five stages.
    payload->candies = 44;
    HalloweenService::SavePayload(payload);
    popup = Open();
    ASSERT_FALSE(popup->IsContinueMode());
    hidden = false;
    popup->SetActionHide([&hidden](FrameBase*) { hidden = true; });
    // Called directly because a claimed pumpkin's button is disabled and would not pass the press
    // on.
    popup->ClickPumpkin(0);  // claimed: only logged and recorded
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "hallo_ween: claimed the reward at stage=1"));
    popup->btnPlay->UiButton()->Press();
    EXPECT_TRUE(Sent("pumpkin_smash_play"));
    EXPECT_FALSE(hidden);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // The count covers both showings, one event from Continue and one from Play. The second
    // carries the tap recorded just before.
    ASSERT_EQ(Closes().size(), 2u);
    EXPECT_NE(Closes().back().find("\"action_sequence\":\"1\""), std::string::npos) << Closes().back();
    // Play has already sent this showing's close event, so a further close must not add a third.
    popup->OnClose();
    EXPECT_EQ(Closes().size(), 2u) << "once per showing";
}

TEST_F(HalloweenPopupTest, UnderTheClockBlockAPumpkinTapShowsTheTooltipAndNothingElse) {
    ASSERT_NE(Started(14), nullptr);
    HalloweenPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Set after the screen is open, so the check has to happen at the tap itself. Stage 1 needs 10
    // of the 14 candies held, and without the block this tap would open the smash popup.
    HalloweenService::_isTimeSkipper = true;
    popup->btnsPumpkin[0]->UiButton()->Press();
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_EQ(KitTooltipManager::Shown()[0], "clock mismatch");
    EXPECT_EQ(Showing<HalloweenBreakRewardPopup>(), nullptr);
    // The blocked tap must leave no trace in the sequence either, since it goes out with the close
    // event.
    EXPECT_TRUE(popup->ActionSequence().empty());
}

// The pumpkin screen learns of a claim only when the smash popup hides: that hide runs the
// opener's action, moves the preview and refreshes the buttons.
TEST_F(HalloweenPopupTest,
       AReachedPumpkinOpensTheSmashWhoseHideRunsTheClaimActionAndPreviewsTheNextUnclaimed) {
    ASSERT_NE(Started(45, {3}), nullptr);  // stages 1..4 reached, 3 claimed
    HalloweenPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    int claims = 0;
    popup->Init([&claims] { ++claims; });
    EXPECT_FALSE(popup->btnsPumpkin[2]->enabled()) << "a claimed pumpkin takes no tap";
    EXPECT_TRUE(Shown(popup->tickObjs[2]));
    popup->btnsPumpkin[1]->UiButton()->Press();
    HalloweenBreakRewardPopup* smash = Showing<HalloweenBreakRewardPopup>();
    ASSERT_NE(smash, nullptr);
    EXPECT_EQ(smash->Stage(), 2);
    EXPECT_TRUE(Sent("pumpkin_smash_stage_2"));

    // The claim is made through the service while the smash popup is open, standing in for the
    // player's smash. It has to come before the hide, because the screen reads the claimed list
    // then.
    HalloweenService::ClaimStageReward(2);
    smash->Hide(nullptr, true);
    EXPECT_EQ(claims, 1);
    // From stage 2 the search passes 3, which was claimed at the start, and stops at 4.
    EXPECT_EQ(popup->PreviewStage(), 4) << "3 is claimed already";
    EXPECT_FALSE(popup->btnsPumpkin[1]->enabled());

    // The claim callback is the opener's of one showing: a hidden screen forgets it.
    popup->Hide(nullptr, true);
    EXPECT_FALSE(popup->HasClaimedAction());
}

TEST_F(HalloweenPopupTest, ACycleWhoseTimeIsOverClosesTheScreenWhenItShowsOrWhenTrustedTimeArrives) {
    ASSERT_NE(Started(14), nullptr);
    HalloweenPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->OnTrustedTime();
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "inside the window";

    // The clock moves under an open screen. The assertion after it checks the precondition, so a
    // changed event window shows up as that and not as a screen that failed to close.
    SetLocalNow(DateTime(2026, 11, 2, 10, 0, 0, DateTimeKind::Local));
    ASSERT_TRUE(HalloweenService::IsEventTimeOver());
    popup->OnTrustedTime();
    EXPECT_FALSE(popup->gameObject().activeSelf());

    // The second way to the same rule: here no trusted-time call is made, and the showing itself
    // has to notice the end. The popup is still returned, but inactive.
    popup = Open();
    EXPECT_FALSE(popup->gameObject().activeSelf()) << "shown after the end: closed at once";
}

}  // namespace
}  // namespace halloween_popup_test
