// The Winter Trinkets rules and quit popups on their shipped templates: the rules' close button
// appears once the rules have played and runs the board's action once; the quit question shows
// the pickaxes left, and stay or quit act once per opening, with the quit tracked.
#include <gtest/gtest.h>

#include "events/seasonal/winter_trinkets/WinterTrinketsFixture.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsEndQuitPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsTutorialPopup.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace winter_trinkets_test {
namespace {

class WinterTrinketsSmallPopupsTest : public WinterTrinketsFixture {
  protected:
    void SetUp() override {
        WinterTrinketsFixture::SetUp();
        Template(WinterTrinketsTutorialPopup::TemplateName, [] { WinterTrinketsTutorialPopup::RegisterTemplates(); });
        Template(WinterTrinketsEndQuitPopup::TemplateName, [] { WinterTrinketsEndQuitPopup::RegisterTemplates(); });
    }
    static bool Shown(const platform::Ref<KitButton>& button) { return button && button->gameObject().activeSelf(); }
    // Opened as the board opens it: pushed, then given its actions.
    WinterTrinketsEndQuitPopup* OpenQuit(int* stays, int* quits) {
        auto* popup = FrameManager::Instance()->Push<WinterTrinketsEndQuitPopup>();
        if (popup && stays) popup->Init([stays] { ++*stays; }, [quits] { ++*quits; });
        engine->RunFrames(30);
        return popup;
    }
};

TEST_F(WinterTrinketsSmallPopupsTest, TheQuitQuestionShowsThePickaxesAndEachAnswerActsOnce) {
    Board(1, {0}, 2);
    int stays = 0, quits = 0;
    WinterTrinketsEndQuitPopup* popup = OpenQuit(&stays, &quits);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtPickaxesAmount->text(), "x2");
    ASSERT_TRUE(Tap(popup->btnStay));
    popup->OnClose();  // the other answer before the hide: nothing
    engine->RunFrames(30);
    EXPECT_EQ(stays, 1);
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(Sent(WinterTrinketsEndQuitPopup::QuitEvent));

    // Closing the question is staying.
    MiniGameData1::Instance()->GrandPickaxes(3);
    popup = OpenQuit(&stays, &quits);
    EXPECT_EQ(popup->txtPickaxesAmount->text(), "x5");
    ASSERT_TRUE(Tap(popup->btnClose));
    engine->RunFrames(30);
    EXPECT_EQ(stays, 2);
    EXPECT_EQ(quits, 0);

    popup = OpenQuit(&stays, &quits);
    ASSERT_TRUE(Tap(popup->btnQuit));
    popup->OnStay();
    engine->RunFrames(30);
    EXPECT_EQ(stays, 2);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Sent(WinterTrinketsEndQuitPopup::QuitEvent));
    EXPECT_FALSE(popup->gameObject().activeSelf());

    // A showing without new actions runs none of the last ones.
    popup = OpenQuit(nullptr, nullptr);
    ASSERT_TRUE(Tap(popup->btnQuit));
    engine->RunFrames(30);
    EXPECT_EQ(stays, 2);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(WinterTrinketsSmallPopupsTest, TheRulesCloseAppearsAfterTheirAnimationAndRunsTheBoardsActionOnce) {
    int closed = 0;
    auto open = [&](bool withAction) {
        auto* popup = FrameManager::Instance()->Push<WinterTrinketsTutorialPopup>();
        if (popup && withAction) popup->Init([&closed] { ++closed; });
        return popup;
    };
    WinterTrinketsTutorialPopup* popup = open(true);
    ASSERT_NE(popup, nullptr);
    engine->RunFrames(2);
    EXPECT_FALSE(Shown(popup->btnClose));
    EXPECT_EQ(popup->canvasGroup->alpha(), 0.f);
    engine->RunSeconds(1.0);
    EXPECT_FALSE(Shown(popup->btnClose)) << "the rules play for 1.5 s";
    engine->RunSeconds(0.6);
    EXPECT_TRUE(Shown(popup->btnClose));
    EXPECT_GT(popup->canvasGroup->alpha(), 0.f);
    EXPECT_LT(popup->canvasGroup->alpha(), 1.f) << "fading in over 0.5 s";
    engine->RunSeconds(0.5);
    EXPECT_EQ(popup->canvasGroup->alpha(), 1.f);

    ASSERT_TRUE(Tap(popup->btnClose));
    popup->OnClose();
    engine->RunFrames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());

    // Opened again (from the info button) without an action: the board's first one is gone.
    popup = open(false);
    EXPECT_FALSE(Shown(popup->btnClose)) << "hidden again for the new showing";
    engine->RunSeconds(2.2);
    ASSERT_TRUE(Tap(popup->btnClose));
    engine->RunFrames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

}  // namespace
}  // namespace winter_trinkets_test
