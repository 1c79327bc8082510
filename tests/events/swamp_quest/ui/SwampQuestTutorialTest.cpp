// The staged tutorial over a screen canvas, and the tutorial popup's close button waiting for its
// content animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/swamp_quest/SwampQuestConfig.h"
#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "events/swamp_quest/ui/SwampQuestTutorial.h"
#include "events/swamp_quest/ui/SwampQuestTutorialPopup.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTestSupport.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::Canvas;
using platform::GameObject;
using platform::RectTransform;
using platform::uitest::MakeImage;
using platform::uitest::MakeRect;
using platform::uitest::UiScene;
using Stage = SwampQuestTutorial::Stage;

constexpr int kScreenLayer = 3;
// With 20 here, a stage's own layer is expected at 30, its highlights at 31 and its bubble at 32.
constexpr int kScreenOrder = 20;  // the screen's own canvas; stage layers go 10 above it

// A screen with its own canvas over the scene's canvas, a tutorial component under it (built
// inactive, as a template is), two parts to raise (one with a canvas of its own, one without) and
// two objects the sequence hides (one already inactive).
class SwampQuestTutorialTest : public ::testing::Test {
  protected:
    // The sorting layer is set on the scene's canvas, while the screen's own canvas gets just an
    // order. The tests expect raised parts to end up on kScreenLayer all the same.
    void SetUp() override {
        ui.canvas->SetSortingLayerID(kScreenLayer);
        screen = MakeRect("Screen", ui.canvasGo, {1080, 1920});
        auto* screenCanvas = screen->AddComponent<Canvas>();
        screenCanvas->SetOverrideSorting(true);
        screenCanvas->SetSortingOrder(kScreenOrder);

        leaf = MakeImage("Leaf", screen, {150, 150});
        leafCanvas = leaf->AddComponent<Canvas>();
        leafCanvas->SetOverrideSorting(true);
        // Layer 1 and order 4 differ from whatever raising assigns, so a canvas that was not put
        // back shows up in the checks.
        leafCanvas->SetSortingLayerID(1);
        leafCanvas->SetSortingOrder(4);
        coins = MakeImage("Coins", screen, {150, 150}, {0, 400});
        hud = MakeRect("Hud", screen, {100, 100});
        badge = MakeRect("Badge", screen, {100, 100});
        // Already inactive before a sequence starts. Restoring must bring back the earlier state,
        // not simply activate what is in hideWhileShowing.
        badge->SetActive(false);
        settings = GameObject::Create("Settings")->AddComponent<SettingManager>();

        GameObject* holder = MakeRect("Tutorial", screen, {1080, 1920});
        // Made inactive before the component is added, so the component does not wake until
        // Wake(). This lets a test fill in the stages first.
        holder->SetActive(false);
        tutorial = holder->AddComponent<SwampQuestTutorial>();
        tutorial->hideWhileShowing = {hud, badge};
    }
    void TearDown() override { platform::Time::SetTimeScale(1.f); }

    // Builds a stage under the tutorial object: a root, a tap button the size of the screen and,
    // if asked, a bubble. A stage without a bubble has nothing to animate, so its taps act at
    // once. The root starts active, and the tutorial has to switch it off.
    Stage MakeStage(const std::string& name, bool withBubble, std::vector<GameObject*> highlights = {}) {
        Stage stage;
        GameObject* root = MakeRect(name, &tutorial->gameObject(), {1080, 1920});
        stage.root = root;
        stage.tapClose = UiTemplate::ButtonChild(*root, "TapClose", {0, 0}, {1080, 1920});
        if (withBubble) stage.bubble = UiTemplate::RectOf(*MakeRect("Bubble", root, {600, 200}, {0, 300}));
        for (GameObject* go : highlights) stage.highlights.emplace_back(go);
        return stage;
    }
    // Call this after the stages are assigned: waking is when the tutorial gets to put their
    // layers away.
    void Wake() {
        tutorial->gameObject().SetActive(true);
        ui.engine.RunFrames(1);
    }
    // Runs the scene until the tutorial is no longer busy. Needed before a tap that should count,
    // because taps are ignored while a bubble comes in. The assertion returns from this helper
    // alone, so a test goes on after a failure here.
    void SettleBubble() { ASSERT_TRUE(ui.engine.RunUntil([this] { return !tutorial->Busy(); }, 60)); }
    // Returns null when the object has no canvas, which is the normal state of a part that is not
    // raised.
    static const Canvas* CanvasOf(const platform::Ref<GameObject>& go) { return go->GetComponent<Canvas>(); }
    static float Alpha(const platform::Ref<RectTransform>& bubble) {
        return bubble->gameObject().GetComponent<platform::CanvasGroup>()->alpha();
    }

    UiScene ui;
    GameObject* screen = nullptr;
    GameObject* leaf = nullptr;
    Canvas* leafCanvas = nullptr;
    GameObject* coins = nullptr;
    GameObject* hud = nullptr;
    GameObject* badge = nullptr;
    SettingManager* settings = nullptr;
    SwampQuestTutorial* tutorial = nullptr;
};

TEST_F(SwampQuestTutorialTest, ASequenceRaisesItsPartsAndPutsTheScreenBackWhenItEnds) {
    tutorial->introStages = {MakeStage("Intro0", true, {leaf, coins}), MakeStage("Intro1", false, {leaf})};
    Wake();
    // These copies refer to the same scene objects as the tutorial's own stages, so they show what
    // the tutorial does to them.
    const Stage first = tutorial->introStages[0];
    const Stage second = tutorial->introStages[1];
    EXPECT_FALSE(first.root->activeSelf()) << "stage layers wait inactive";
    int done = 0;
    tutorial->PlayIntro([&done] { ++done; });

    ASSERT_TRUE(tutorial->IsShowing());
    EXPECT_TRUE(first.root->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    const Canvas* layer = CanvasOf(first.root);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->overrideSorting());
    EXPECT_EQ(layer->sortingOrder(), kScreenOrder + 10);
    EXPECT_EQ(layer->sortingLayerID(), kScreenLayer);
    EXPECT_NE(first.root->GetComponent<platform::GraphicRaycaster>(), nullptr) << "its buttons take taps";
    // Leaf has a canvas of its own that gets changed for the time being, while Coins has none and
    // is given one. Both must end up one above the stage layer.
    for (GameObject* raised : {leaf, coins}) {
        SCOPED_TRACE(raised->name());
        ASSERT_NE(raised->GetComponent<Canvas>(), nullptr);
        EXPECT_EQ(raised->GetComponent<Canvas>()->sortingOrder(), kScreenOrder + 11);
        EXPECT_EQ(raised->GetComponent<Canvas>()->sortingLayerID(), kScreenLayer);
        // With no raycaster on its canvas a raised part takes no taps itself, so it does not get
        // in the way of the stage's close button beneath it.
        EXPECT_EQ(raised->GetComponent<platform::GraphicRaycaster>(), nullptr);
    }
    EXPECT_EQ(first.bubble->gameObject().GetComponent<Canvas>()->sortingOrder(), kScreenOrder + 12);

    SettleBubble();
    // The stage's own close button, through the scene's input, advances.
    platform::UIPointer::Click(&first.tapClose->gameObject());
    // The index moves on after the first bubble has animated out, hence the wait.
    ASSERT_TRUE(ui.engine.RunUntil([&] { return tutorial->Index() == 1; }, 60));
    EXPECT_FALSE(first.root->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(first.bubble), 1.f) << "a hidden stage's bubble is left at rest";
    // The second stage lists Leaf alone, so the canvas added to Coins must be gone by now, not
    // just at the end of the sequence.
    EXPECT_EQ(coins->GetComponent<Canvas>(), nullptr) << "lowered between stages";
    EXPECT_EQ(done, 0);

    tutorial->OnTap();  // no bubble: at once
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tutorial->IsShowing());
    EXPECT_FALSE(second.root->activeSelf());
    // Compares the pointer as well as the values: the original component must survive, with its
    // order, layer and override as they were set up.
    EXPECT_EQ(leaf->GetComponent<Canvas>(), leafCanvas) << "its own canvas is kept";
    EXPECT_EQ(leafCanvas->sortingOrder(), 4);
    EXPECT_EQ(leafCanvas->sortingLayerID(), 1);
    EXPECT_TRUE(leafCanvas->overrideSorting());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(badge->activeSelf()) << "it was inactive before";
    // One sound for each accepted tap: the click on the close button and the direct OnTap.
    EXPECT_EQ(settings->PlayedSounds().size(), 2u);
}

TEST_F(SwampQuestTutorialTest, StopRestoresTheScreenWithoutOnDone) {
    tutorial->introStages = {MakeStage("Intro0", true, {leaf, coins}), MakeStage("Intro1", true)};
    Wake();
    const Stage first = tutorial->introStages[0];
    int done = 0;
    tutorial->PlayIntro([&done] { ++done; });
    ui.engine.RunFrames(3);  // the bubble is half way in
    // Stopping in mid-animation must put scale and alpha back to 1 at once, or the bubble would
    // keep its half-finished look.
    tutorial->Stop();

    EXPECT_FALSE(tutorial->IsShowing());
    EXPECT_EQ(tutorial->Index(), -1);
    EXPECT_FALSE(first.root->activeSelf());
    EXPECT_TRUE(platform::uitest::Near3(first.bubble->localScale(), {1, 1, 1}));
    EXPECT_FLOAT_EQ(Alpha(first.bubble), 1.f);
    EXPECT_EQ(coins->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(leafCanvas->sortingOrder(), 4);
    EXPECT_EQ(leafCanvas->sortingLayerID(), 1);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(badge->activeSelf());

    // Time passes before and after the extra tap, so an animation or a callback left over from the
    // stopped sequence would have the chance to show itself.
    ui.engine.RunSeconds(1.0);
    tutorial->OnTap();
    ui.engine.RunSeconds(1.0);
    EXPECT_EQ(done, 0) << "neither the stop nor a later tap runs it";
    EXPECT_FALSE(tutorial->introStages[1].root->activeSelf());

    // A screen destroyed in the middle of a sequence leaves nothing hidden or raised behind.
    tutorial->PlayIntro([&done] { ++done; });
    ASSERT_FALSE(hud->activeSelf());
    // Destroys the component in the middle of the first stage. Restoring has to happen within the
    // destruction, since no frame runs before the checks, and onDone is not called.
    platform::Object::DestroyImmediate(tutorial);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_EQ(coins->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(done, 0);
}

TEST_F(SwampQuestTutorialTest, TwoQuickTapsAdvanceOneStageAndTapsWhileABubbleComesInAreIgnored) {
    tutorial->introStages = {MakeStage("Intro0", true), MakeStage("Intro1", true), MakeStage("Intro2", true)};
    Wake();
    platform::Time::SetTimeScale(0.f);  // bubbles run on real time
    tutorial->PlayIntro(nullptr);
    // Comes straight after PlayIntro, while the bubble is still on its way in. It must neither
    // advance the stage nor be remembered for later.
    tutorial->OnTap();
    SettleBubble();
    EXPECT_EQ(tutorial->Index(), 0) << "the tap while it came in";

    tutorial->OnTap();
    ui.engine.RunFrames(2);
    // Two frames after the accepted tap the first bubble is still leaving. If this tap counted,
    // stage 1 could be skipped and the index would go to 2.
    tutorial->OnTap();
    ASSERT_TRUE(ui.engine.RunUntil([this] { return tutorial->Index() == 1; }, 60));
    SettleBubble();
    EXPECT_EQ(tutorial->Index(), 1);
    EXPECT_TRUE(tutorial->introStages[1].root->activeSelf());
    // Four events, one sound: of the three taps just the middle one was accepted, and ignored taps
    // are silent.
    EXPECT_EQ(settings->PlayedSounds().size(), 1u);
}

TEST_F(SwampQuestTutorialTest, EmptySequencesAndStagesWithoutARootOrABubble) {
    Wake();
    int done = 0;
    // No stages were assigned, so onDone runs inside the call and the hud is not hidden even
    // briefly.
    tutorial->PlayIntro([&done] { ++done; });
    EXPECT_EQ(done, 1) << "an empty sequence ends at once";
    EXPECT_FALSE(tutorial->IsShowing());
    EXPECT_TRUE(hud->activeSelf()) << "and changes nothing";

    // A stage with highlights but no root. It has no layer to show, so it must be passed over
    // without raising its highlight.
    Stage rootless;
    rootless.highlights = {leaf};
    std::vector<Stage> stages = {rootless, MakeStage("Plain", false, {coins}), rootless};
    // The second sequence is empty as well and takes the same way out, bringing the count to 2.
    tutorial->PlayStage2([&done] { ++done; });
    EXPECT_EQ(done, 2);
    tutorial->Play(stages, [&done] { ++done; });
    // The index is the position in the list as passed in, so skipping the first entry gives 1 and
    // not 0.
    EXPECT_EQ(tutorial->Index(), 1) << "the stage without a root is skipped";
    EXPECT_FALSE(tutorial->Busy());
    EXPECT_EQ(leafCanvas->sortingOrder(), 4) << "a skipped stage raises nothing";
    // This tap ends the plain stage, passes over the last entry and finishes the sequence, all
    // before it returns.
    tutorial->OnTap();
    EXPECT_EQ(done, 3) << "no bubble, no animation; the last rootless stage is skipped too";
    EXPECT_EQ(coins->GetComponent<Canvas>(), nullptr);
}

// ---------------------------------------------------------------- the tutorial popup

class SwampQuestTutorialPopupTest : public ::testing::Test {
  protected:
    void TearDown() override {
        SwampQuestFrame::ResetForTests();
        // The template registry is shared by all tests, so a template is removed just when it was
        // not there before this fixture was made.
        if (!wasRegistered) platform::Templates::Unregister(SwampQuestTutorialPopup::TemplateName);
    }
    // A popup whose content frame (at "Panel/Frame") plays a one-second animation, or none.
    SwampQuestTutorialPopup* MakePopup(bool animated) {
        GameObject* root = MakeRect("Popup", ui.canvasGo, {1080, 1920});
        // Kept inactive while it is built, so the popup does not wake before its children and
        // close button are in place. OnShow is what brings it up.
        root->SetActive(false);
        auto* popup = root->AddComponent<SwampQuestTutorialPopup>();
        GameObject* panel = MakeRect("Panel", root, {900, 1200});
        GameObject* frame = MakeRect("Frame", panel, {800, 1000});
        if (animated) {
            // The animator is not handed to the popup, which has to find it by the path of its
            // object. Renaming "Panel" or "Frame" here would break that lookup.
            auto* animator = frame->AddComponent<platform::Animator>();
            platform::AnimatorControllerDescription desc;
            desc.layers = {platform::AnimatorControllerDescription::Layer(
                {platform::AnimatorControllerDescription::State::WithLength("Explain", 1.f)})};
            animator->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::Create(desc));
        }
        popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {400, 560}, {110, 110}, "X");
        return popup;
    }
    // Looks at the button's own active flag, whatever the state of its parents.
    static bool CloseShown(const SwampQuestTutorialPopup* popup) { return popup->btnClose->gameObject().activeSelf(); }

    UiScene ui;
    bool wasRegistered = platform::Templates::Has(SwampQuestTutorialPopup::TemplateName);
};

TEST_F(SwampQuestTutorialPopupTest, TheCloseButtonWaitsForTheContentAnimationOnEveryShow) {
    SwampQuestTutorialPopup* popup = MakePopup(true);
    popup->OnShow(nullptr, true);
    ASSERT_NE(popup->contentAnimator.Get(), nullptr) << "found at Panel/Frame";
    EXPECT_FALSE(CloseShown(popup));
    // The animation lasts 1 second: at 0.8 the button must still be hidden, and at 0.8 + 0.4 = 1.2
    // it must be there.
    ui.engine.RunSeconds(0.8);
    EXPECT_FALSE(CloseShown(popup));
    ui.engine.RunSeconds(0.4);
    EXPECT_TRUE(CloseShown(popup));

    // Shown again, the animation starts over and the button waits again.
    popup->Hide(nullptr, true);
    popup->OnShow(nullptr, true);
    EXPECT_FALSE(CloseShown(popup));
    ui.engine.RunSeconds(0.8);
    EXPECT_FALSE(CloseShown(popup));
    ui.engine.RunSeconds(0.4);
    EXPECT_TRUE(CloseShown(popup));
}

TEST_F(SwampQuestTutorialPopupTest, WithoutAnAnimationTheCloseButtonShowsAtOnce) {
    SwampQuestTutorialPopup* popup = MakePopup(false);
    popup->OnShow(nullptr, true);
    // No frame has run since OnShow, so the button must be switched on within that call.
    EXPECT_TRUE(CloseShown(popup));
}

TEST_F(SwampQuestTutorialPopupTest, AnAnimationThatNeverEndsStillLetsThePlayerOut) {
    SwampQuestTutorialPopup* popup = MakePopup(true);
    popup->OnShow(nullptr, true);
    // At speed 0 the animation makes no progress, so waiting for its end alone would keep the
    // button hidden forever.
    popup->contentAnimator->SetSpeed(0.f);
    // The two runs check both sides of the limit, one second before MaxWaitSeconds and one second
    // after it.
    ui.engine.RunSeconds(SwampQuestTutorialPopup::MaxWaitSeconds - 1);
    EXPECT_FALSE(CloseShown(popup));
    ui.engine.RunSeconds(2);
    EXPECT_TRUE(CloseShown(popup));
}

TEST_F(SwampQuestTutorialPopupTest, TheShippedTemplateIsRegisteredUnderItsLauncherName) {
    SwampQuestTutorialPopup::RegisterTemplates();
    // The launcher looks popups up by the names in SwampQuestPopupNames, so the registered name
    // must match that default, or the popup could not be opened.
    ASSERT_TRUE(platform::Templates::Has(SwampQuestPopupNames{}.tutorial));
    GameObject* root = platform::Instantiate(SwampQuestPopupNames{}.tutorial);
    ASSERT_NE(root, nullptr);
    auto* popup = root->GetComponent<SwampQuestTutorialPopup>();
    ASSERT_NE(popup, nullptr);
    popup->OnShow(nullptr, true);
    EXPECT_NE(popup->contentAnimator.Get(), nullptr);
    EXPECT_FALSE(CloseShown(popup));
    // Allows 2 seconds for the template's own content animation, whose length is not set by this
    // test.
    ui.engine.RunSeconds(2.0);
    EXPECT_TRUE(CloseShown(popup));
}

}  // namespace
