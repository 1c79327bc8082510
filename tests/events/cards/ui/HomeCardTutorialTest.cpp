// The album tutorial as the home screen builds it: the hand on the Card tab, the forced part on
// the card page on its timings, the tutorial saved only at the scroll's end, and the routine that
// runs it (the home flow's) going on by itself once it is saved, with no further tab tap.
#include <gtest/gtest.h>

#include "events/cards/CardAlbumStepSO.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "events/cards/ui/CardStartPopup.h"
#include "events/cards/ui/CardAlbumTemplates.h"
#include "events/cards/ui/CardInforPopup.h"
#include "events/cards/ui/HomeCardAlbum.h"
#include "events/cards/ui/HomeCardTutorial.h"
#include "framework/events/GameConst.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "platform/engine/ScriptableObject.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "CardTabFixture.h"

namespace cards_test {
namespace {

// Stands for the home flow's routine: runs the tutorial to its end, then goes on.
class FlowHost : public platform::Behaviour {
  public:
    bool resumed = false;
    platform::Routine Run(HomeCardTutorial* tutorial) {
        co_await tutorial->CallShow();
        resumed = true;
    }
};

class HomeCardTutorialTest : public CardTabFixture {
  protected:
    void SetUp() override {
        CardTabFixture::SetUp();
        if (HasFatalFailure()) return;
        tutorial = platform::FindObjectOfType<HomeCardTutorial>();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(tutorial, nullptr);
        host = platform::GameObject::Create("Flow")->AddComponent<FlowHost>();
        GameConst::OnClickHomeBarButton.Add(homeBarClicks_);
        engine->Tick();
    }
    void TearDown() override {
        GameConst::OnClickHomeBarButton.Remove(homeBarClicks_);
        CardTabFixture::TearDown();
    }
    void Begin() { host->StartCoroutine(host->Run(tutorial)); }
    bool BarBlocked() const { return bar->blockMenuBar && bar->blockMenuBar->activeSelf(); }
    bool Blocking() const { return page->forceTutorialStart->imgBlock->gameObject().activeSelf(); }
    CardInforPopup* Preview() { return FrameManager::Instance()->CheckShowingFrame<CardInforPopup>(); }
    // The player closes the preview once its close button has come.
    void ClosePreview() {
        CardInforPopup* popup = Preview();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(engine->RunUntil([popup] { return popup->btnClose->gameObject().activeSelf(); }, 300));
        popup->btnClose->OnClicked.Invoke();
    }

    HomeCardTutorial* tutorial = nullptr;
    FlowHost* host = nullptr;
    int homeBarClicks = 0;
    platform::Delegate<> homeBarClicks_{[this] { ++homeBarClicks; }};
};

// As at boot: the album's step registered before the home screen builds its Card tab; the bar
// and the tutorial share the one step, which knows the tutorial once it has started.
TEST_F(HomeCardTutorialTest, TheTabsBarAndTutorialShareTheRegisteredStep) {
    const bool registered = HomeFlowSteps::Get(CardAlbumStepSO::StepName) != nullptr;
    if (!registered) HomeFlowSteps::Register<CardAlbumStepSO>(CardAlbumStepSO::StepName);
    auto* home = platform::GameObject::CreateWith<platform::RectTransform>("Home2");
    home->AddComponent<platform::Canvas>();
    auto* barObject = platform::GameObject::CreateWith<platform::RectTransform>("MenuBar2");
    barObject->SetActive(false);
    barObject->transform().SetParent(&home->transform(), false);
    auto* otherBar = barObject->AddComponent<MenuBarManager>();
    card_album_templates::BuildCardTab(*home, *otherBar);
    barObject->SetActive(true);
    engine->Tick();
    auto* step = dynamic_cast<CardAlbumStepSO*>(HomeFlowSteps::Get(CardAlbumStepSO::StepName));
    auto* otherTutorial = home->GetComponentInChildren<HomeCardTutorial>(true);
    if (!registered) HomeFlowSteps::Unregister(CardAlbumStepSO::StepName);
    ASSERT_NE(step, nullptr);
    ASSERT_NE(otherTutorial, nullptr);
    EXPECT_EQ(otherBar->cardAlbumStepSO.Get(), step);
    EXPECT_EQ(otherTutorial->cardAlbumStepSO.Get(), step);
    EXPECT_EQ(step->GetHomeCardTutorial(), otherTutorial);
}

TEST_F(HomeCardTutorialTest, DoneAlreadyItEndsAfterOneFrameAndNeverBlocksTheBar) {
    Game().SetIsShowTutDone(true);
    Begin();
    EXPECT_FALSE(BarBlocked());
    EXPECT_FALSE(tutorial->overlay->activeSelf());
    EXPECT_FALSE(host->resumed);
    engine->Tick();
    EXPECT_TRUE(host->resumed);
    EXPECT_FALSE(BarBlocked());
}

TEST_F(HomeCardTutorialTest, TheHandTheForcedPartAndTheScrollThenTheFlowGoesOnWithoutAnotherTap) {
    ASSERT_FALSE(Game().IsShowTutDone());
    // A view smaller than the grid: the page opens at the bottom, the scroll has a way to go.
    static_cast<platform::RectTransform&>(page->scrollRect->transform()).SetSizeDelta({1040, 100});
    Begin();
    // Pointing: the bar held, the cover up, the hand over the tab, the tab above the cover.
    EXPECT_TRUE(tutorial->IsRunning());
    EXPECT_TRUE(BarBlocked());
    EXPECT_TRUE(tutorial->overlay->activeSelf());
    ASSERT_TRUE(tutorial->handTut->gameObject().activeSelf());
    const auto* tab = static_cast<platform::RectTransform*>(&tutorial->btnHomeCard->transform());
    EXPECT_FLOAT_EQ(tutorial->handTut->anchoredPosition().x, tab->anchoredPosition().x + tutorial->offset.x);
    EXPECT_FLOAT_EQ(tutorial->handTut->anchoredPosition().y, tab->anchoredPosition().y + tutorial->offset.y);
    EXPECT_FLOAT_EQ(tutorial->iconCard->localScale().x, 0.82f);
    auto* tabCanvas = tutorial->btnHomeCard->gameObject().GetComponent<platform::Canvas>();
    ASSERT_NE(tabCanvas, nullptr);
    EXPECT_TRUE(tabCanvas->overrideSorting());
    EXPECT_EQ(tabCanvas->sortingOrder(), 90);
    EXPECT_NE(tutorial->btnHomeCard->gameObject().GetComponent<platform::GraphicRaycaster>(), nullptr);
    engine->RunSeconds(3);
    EXPECT_TRUE(tutorial->IsPointing());  // it waits for the tap

    tutorial->btnHomeCard->Press();
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Card);
    EXPECT_TRUE(page->gameObject().activeSelf());
    EXPECT_FALSE(tutorial->overlay->activeSelf());
    EXPECT_FALSE(tutorial->handTut->gameObject().activeSelf());
    engine->Tick();
    EXPECT_EQ(tutorial->btnHomeCard->gameObject().GetComponent<platform::Canvas>(), nullptr);
    EXPECT_FLOAT_EQ(page->scrollRect->verticalNormalizedPosition(), 0.f);

    // 0.5 s after the tap, then 1 s: the page blocks and the preview opens, as the tutorial's.
    engine->RunSeconds(1.4);
    EXPECT_FALSE(Blocking());
    EXPECT_EQ(Preview(), nullptr);
    engine->RunSeconds(0.2);
    EXPECT_TRUE(Blocking());
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(logs->CountContaining("forced_tutorial_check"), 1);
    EXPECT_TRUE(BarBlocked());

    ClosePreview();
    engine->RunSeconds(0.5);
    ASSERT_TRUE(page->forceTutorialStart->IsScrolling());
    // A refresh of the page meanwhile (a claim check, a tile's change) leaves the scroll on its way.
    const float scrolled = page->scrollRect->verticalNormalizedPosition();
    ASSERT_GT(scrolled, 0.f);
    page->UpdateDisplay();
    engine->Tick();
    EXPECT_GE(page->scrollRect->verticalNormalizedPosition(), scrolled);
    // The scroll swallows every touch and saves nothing before its end.
    engine->RunSeconds(1.2);
    EXPECT_TRUE(Blocking());
    EXPECT_TRUE(BarBlocked());
    EXPECT_FALSE(Game().IsShowTutDone());
    EXPECT_FALSE(host->resumed);

    engine->RunSeconds(1.0);
    EXPECT_TRUE(Game().IsShowTutDone());
    EXPECT_FALSE(Blocking());
    EXPECT_FALSE(BarBlocked());
    EXPECT_NEAR(page->scrollRect->verticalNormalizedPosition(), 1.f, 1e-4);
    engine->RunFrames(2);
    // The flow went on with no Home tab click.
    EXPECT_TRUE(host->resumed);
    EXPECT_EQ(homeBarClicks, 0);
    EXPECT_FALSE(tutorial->IsRunning());
}

TEST_F(HomeCardTutorialTest, TheCardPageGoingAwayMidwayEndsItUnsavedAndFreesTheBar) {
    Begin();
    tutorial->btnHomeCard->Press();
    engine->RunSeconds(1.0);
    page->gameObject().SetActive(false);
    engine->RunFrames(2);
    EXPECT_TRUE(host->resumed);
    EXPECT_FALSE(Game().IsShowTutDone());
    EXPECT_FALSE(BarBlocked());
    EXPECT_FALSE(Blocking());
    // The next first-time flow plays it again.
    host->resumed = false;
    Begin();
    EXPECT_TRUE(tutorial->IsPointing());
}

TEST_F(HomeCardTutorialTest, TheAlbumClosingBeforeTheTapTakesTheHandDown) {
    Begin();
    engine->RunSeconds(1.0);
    SetRemote("turn_on_card_album", false);
    engine->RunFrames(2);
    EXPECT_TRUE(host->resumed);
    EXPECT_FALSE(Game().IsShowTutDone());
    EXPECT_FALSE(tutorial->overlay->activeSelf());
    EXPECT_FALSE(tutorial->handTut->gameObject().activeSelf());
    EXPECT_FALSE(BarBlocked());
}

TEST_F(HomeCardTutorialTest, ThePreviewTakenDownWithoutItsCloseStillLetsTheTutorialFinish) {
    Begin();
    tutorial->btnHomeCard->Press();
    engine->RunSeconds(1.6);
    ASSERT_NE(Preview(), nullptr);
    FrameManager::Instance()->TurnOffAllFrames();
    engine->RunSeconds(2.5);
    EXPECT_TRUE(Game().IsShowTutDone());
    EXPECT_TRUE(host->resumed);
}

// The home flow's own run: the album step's first-time flow (start popup, its free pack) and the
// tutorial after it; once the scroll has saved the tutorial the flow ends, with no Home tab tap
// (the bar raises none while a flow runs, so waiting for one would hold the flow for good).
TEST_F(HomeCardTutorialTest, TheHomeFlowEndsWhenTheTutorialIsSavedWithoutAHomeTabTap) {
    CardStartPopup::RegisterTemplate();
    CardRewardPopup::RegisterTemplate();
    auto* flow = platform::GameObject::Create("HomeFlow")->AddComponent<HomeFlowManager>();
    auto* step = platform::ScriptableObject::CreateInstance<CardAlbumStepSO>();
    step->stepName = CardAlbumStepSO::StepName;
    auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
    profile->steps.emplace_back(step);
    flow->flowProfile = profile;
    tutorial->cardAlbumStepSO = step;
    step->Init(tutorial);
    host->StartCoroutine(flow->StartFlow(HomeFlowTrigger::EntryToHome));

    FrameManager* frames = FrameManager::Instance();
    bool tapped = false, previewClosed = false;
    for (int frame = 0; frame < 3000 && flow->IsRunningFlow(); ++frame) {
        engine->Tick();
        if (auto* start = frames->CheckShowingFrame<CardStartPopup>(); start && start->buttonContinue &&
                                                                       start->buttonContinue->gameObject().activeSelf())
            start->OnClickContinue();
        if (auto* pack = frames->CheckShowingFrame<CardRewardPopup>()) {
            for (KitButton* button : {pack->buttonOpen.Get(), pack->buttonSkip.Get(), pack->buttonClose.Get()})
                if (button && button->gameObject().activeSelf() && !(button == pack->buttonClose.Get() && pack->IsCloseDone()))
                    button->OnClicked.Invoke();
        }
        if (tutorial->IsPointing()) {
            tutorial->btnHomeCard->Press();
            tapped = true;
        }
        if (auto* preview = Preview(); preview && preview->btnClose->gameObject().activeSelf()) {
            preview->btnClose->OnClicked.Invoke();
            previewClosed = true;
        }
    }
    EXPECT_FALSE(flow->IsRunningFlow());
    EXPECT_TRUE(tapped);
    EXPECT_TRUE(previewClosed);
    EXPECT_TRUE(Game().IsClaimFreeStartSeason());
    EXPECT_TRUE(Game().IsShowTutDone());
    EXPECT_EQ(homeBarClicks, 0);
    EXPECT_FALSE(BarBlocked());
}

}  // namespace
}  // namespace cards_test
