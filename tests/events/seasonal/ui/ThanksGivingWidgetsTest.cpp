// The Thanksgiving screen's widgets: a mission card's fill (a target of 0 draws a full bar, not a
// division by zero), its state and text from the record, what a refused tap explains and what a
// claim does; the dish's explanation; and the home badge following the event's change event.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ThanksGivingUiFixture.h"
#include "events/seasonal/ui/ThanksGivingButton.h"
#include "framework/events/GameConst.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace thanksgiving_ui_test {
namespace {

// FillAmount is checked on its own because the bar hides part of its result: past the target it
// returns more than 1, and the image caps that when it draws. The card test below sees the capped
// value.
TEST(ThanksGivingMissionFill, ATargetOfZeroOrLessFillsTheBarOthersDivideUncapped) {
    struct Case {
        int32_t counter;
        int32_t target;
        float fill;
    };
    // A plain division would give -0.75 for 3/-4, so the guard has to cover negative targets as
    // well as 0. The last row keeps its excess: 12/10 stays 1.2.
    const Case cases[] = {{0, 0, 1.f}, {7, 0, 1.f}, {3, -4, 1.f}, {0, 10, 0.f}, {5, 10, 0.5f}, {12, 10, 1.2f}};
    for (const Case& c : cases) {
        const float fill = ThanksGivingMissionUI::FillAmount(c.counter, c.target);
        // Unguarded float division gives NaN for 0/0 and infinity for 7/0; this line names that
        // failure apart from a merely wrong ratio.
        EXPECT_TRUE(std::isfinite(fill)) << c.counter << "/" << c.target;
        EXPECT_FLOAT_EQ(fill, c.fill) << c.counter << "/" << c.target;
    }
}

class ThanksGivingWidgetsTest : public ThanksGivingUiTest {
  protected:
    // A card of the mission made from its template, as the stage widget makes it.
    ThanksGivingMissionUI* Card(const std::shared_ptr<const ThanksGivingMission>& mission, int32_t stage) {
        // A null result means the template could not be made or carries no mission component, so
        // callers assert on it. The stage counts from 0.
        platform::GameObject* object = platform::Instantiate("ThanksGivingMissionUI");
        auto* card = object ? object->GetComponent<ThanksGivingMissionUI>() : nullptr;
        if (!card) return nullptr;
        // Init comes first because UpdateState draws from the stage and mission it hands over. The
        // record has to be saved before Card is called, or the card shows the previous one.
        card->Init(config->stages[static_cast<size_t>(stage)], mission);
        card->UpdateState();
        return card;
    }
    // Joins the names of all active state objects, so two shown at once ("normalclaimable") or
    // none at all ("") fail the comparison with a single name.
    static std::string State(const ThanksGivingMissionUI& card) {
        std::string shown;
        if (card.normalState->activeSelf()) shown += "normal";
        if (card.claimableState->activeSelf()) shown += "claimable";
        if (card.completedState->activeSelf()) shown += "completed";
        return shown;
    }
};

TEST_F(ThanksGivingWidgetsTest, CardsDrawStateCounterAndFillFromTheRecord) {
    // The same mission object goes into the stage's list and into the case table, so the card is
    // given a mission its stage really holds.
    const auto zero = Mission("z", MissionType::WinLevelsFirstTry, 0);
    config->stages[0].GameMission.push_back(zero);
    struct Case {
        const char* what;
        std::shared_ptr<const ThanksGivingMission> mission;
        int32_t stage;
        std::function<void(ThanksGivingPayload&)> record;
        const char* state;
        const char* text;
        float fill;  // as the bar draws it (a bar holds at most a whole)
    };
    // Stages are judged before counters. On a fresh record stage 0 is current, so C at 5/1 in
    // stage 1 still reads normal, while A at 0/10 reads completed once stage 1 is current, with no
    // claim flag set.
    const Case cases[] = {
        {"short of its target", a, 0, [](ThanksGivingPayload& p) { p.coinsCollected = 4; }, "normal", "4/10", 0.4f},
        {"past its target, not capped", a, 0, [](ThanksGivingPayload& p) { p.coinsCollected = 12; }, "claimable",
         "12/10", 1.f},
        {"claimed", a, 0,
         [](ThanksGivingPayload& p) {
             // The same 12 coins read claimable in the case above, so here the claim flag alone
             // makes the difference.
             p.coinsCollected = 12;
             p.claimedCoinMission = true;
         },
         "completed", "12/10", 1.f},
        {"a later stage's, reached", c, 1, [](ThanksGivingPayload& p) { p.hardLevelsCompleted = 5; }, "normal", "5/1",
         1.f},
        {"an earlier stage's", a, 0, [](ThanksGivingPayload& p) { p.currentStage = 1; }, "completed", "0/10", 0.f},
        {"a target of 0", zero, 0, [](ThanksGivingPayload&) {}, "claimable", "0/0", 1.f},
    };
    for (const Case& c : cases) {
        // Each round starts from a new payload; otherwise the 12 coins and the claim flag of one
        // case would still be on record in the next.
        Save([&c](ThanksGivingPayload& p) {
            p = ThanksGivingPayload::CreateNew();
            c.record(p);
        });
        ThanksGivingMissionUI* card = Card(c.mission, c.stage);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(State(*card), c.state) << c.what;
        EXPECT_EQ(card->progressText->text(), c.text) << c.what;
        EXPECT_FLOAT_EQ(card->progressFillImage->fillAmount(), c.fill) << c.what;
    }
}

TEST_F(ThanksGivingWidgetsTest, ARefusedTapExplainsAndChangesNothingAClaimableTapClaimsOnce) {
    Save([](ThanksGivingPayload& p) {
        p.coinsCollected = 4;       // A short of 10
        p.boosterUsed = 2;          // B reached
        p.hardLevelsCompleted = 1;  // C reached, but its stage is locked
    });
    struct Case {
        const char* what;
        std::shared_ptr<const ThanksGivingMission> mission;
        int32_t stage;
        const char* tooltip;
    };
    // C has reached its target of 1, so its "locked" text shows that the stage's lock is explained
    // ahead of the progress.
    const Case refused[] = {
        {"locked stage", c, 1, "locked"},
        {"short of its target", a, 0, "Collect 10 coins"},
    };
    for (const Case& r : refused) {
        ThanksGivingMissionUI* card = Card(r.mission, r.stage);
        ASSERT_NE(card, nullptr);
        int claims = 0;
        // The delegate refers to this round's counter, so the card must not be tapped once the
        // round is over.
        card->OnClaim.Add(platform::Delegate<ThanksGivingMissionUI*>([&claims](ThanksGivingMissionUI*) { ++claims; }));
        card->OnClick();
        EXPECT_EQ(TooltipContainer::CurrentText(), r.tooltip) << r.what;
        EXPECT_EQ(claims, 0) << r.what;
        EXPECT_FALSE(ThanksGivingService::FindPayLoad()->IsMissionClaimedFlag(r.mission->missionType)) << r.what;
        // The tooltip is static state that outlives a round. Clearing it means the next text can
        // come only from the next tap.
        TooltipContainer::ResetForTests();
    }

    ThanksGivingMissionUI* card = Card(b, 0);
    ASSERT_NE(card, nullptr);
    int claims = 0;
    card->OnClaim.Add(platform::Delegate<ThanksGivingMissionUI*>([&claims](ThanksGivingMissionUI*) { ++claims; }));
    card->OnClick();
    EXPECT_EQ(claims, 1);
    EXPECT_TRUE(ThanksGivingService::FindPayLoad()->claimedBoosterMission);
    EXPECT_FALSE(card->LastCompletion().completed) << "A is still open: the stage goes on";
    EXPECT_EQ(State(*card), "completed") << "the card redraws at the claim";

    // Tapped again: now a claimed dish, explained, not claimed twice.
    card->OnClick();
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(TooltipContainer::CurrentText(), "claimed");
}

TEST_F(ThanksGivingWidgetsTest, ADishExplainsItsRewardsUntilItIsCooked) {
    // With stage 1 current, dish 0 is already cooked and dish 1 is not, so one popup shows both
    // cases. The cooked dish is tapped first, while no tooltip is up yet.
    Save([](ThanksGivingPayload& p) { p.currentStage = 1; });
    ThanksGivingPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->stageMeals.size(), 2u) << "one dish per configured stage";
    popup->stageMeals[0]->OnClick();
    EXPECT_FALSE(TooltipContainer::IsShowing()) << "a cooked dish explains nothing";
    popup->stageMeals[1]->OnClick();
    EXPECT_EQ(TooltipContainer::CurrentText(), "cook it");
    EXPECT_EQ(TooltipContainer::CurrentAnchor(), &popup->stageMeals[1]->tooltipPivot->gameObject());
}

TEST_F(ThanksGivingWidgetsTest, TheHomeBadgeFollowsTheChangeEventWhileEnabled) {
    auto* object = platform::GameObject::Create("BtnThanksGiving");
    auto* badge = platform::GameObject::Create("ThanksGivingNotiIcon");
    // The badge starts on, so that a button which finds no record and leaves it alone can be told
    // from one that switches it off.
    badge->SetActive(true);
    // The button is added while its object is inactive, so the badge is assigned before enabling
    // makes the button refresh.
    object->SetActive(false);
    auto* button = object->AddComponent<ThanksGivingButton>();
    button->thanksGivingNotiIcon = badge;
    object->SetActive(true);
    EXPECT_TRUE(badge->activeSelf()) << "no record yet: left as it was";

    // Save returns the live record: the steps below write to it directly and then raise the event,
    // without saving again.
    auto payload = Save([](ThanksGivingPayload& p) { p.coinsCollected = 3; });
    GameConst::InvokeChangeThanksGiving({});
    EXPECT_FALSE(badge->activeSelf()) << "nothing claimable";

    payload->coinsCollected = 10;
    GameConst::InvokeChangeThanksGiving({});
    EXPECT_TRUE(badge->activeSelf()) << "A became claimable";

    // With A claimed nothing is left to claim, so the badge ought to go off. It stays on while the
    // button is disabled, which shows that the event did not reach it.
    payload->claimedCoinMission = true;
    object->SetActive(false);
    GameConst::InvokeChangeThanksGiving({});
    EXPECT_TRUE(badge->activeSelf()) << "a disabled button does not listen";
    object->SetActive(true);
    EXPECT_FALSE(badge->activeSelf()) << "enabled again, it refreshes at once";

    // Two stages are configured, with indexes 0 and 1, so 2 stands past the last one.
    payload->currentStage = 2;
    GameConst::InvokeChangeThanksGiving({});
    EXPECT_TRUE(badge->activeSelf()) << "every stage done, the final reward waits";
    payload->claimedFinalReward = true;
    GameConst::InvokeChangeThanksGiving({});
    EXPECT_FALSE(badge->activeSelf());
    // The button is destroyed within this call, so the event raised next would run into a dead
    // listener if it had stayed subscribed. That last call has no expectation; getting through it
    // is the check.
    platform::Object::DestroyImmediate(object);
    GameConst::InvokeChangeThanksGiving({});  // nothing left listening
}

}  // namespace
}  // namespace thanksgiving_ui_test
