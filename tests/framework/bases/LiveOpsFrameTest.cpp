/*
 * Shows a live-ops popup through a frame manager and checks when its tutorial opens and when it
 * counts as seen; a last test follows home icons through the home phases. Show copies the switches
 * of a Feature into the popup and hands in a getter and a setter, so the seen flag lives in the
 * test and lasts across showings. Icons are driven by raising the static home hooks directly, and
 * they write tagged entries to one shared list whose order is the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/bases/AbstractHomeIcon.h"
#include "ui_kit/frames/CommonLiveOpsFrame.h"
#include "framework/events/CommonHook.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"

// The names of these two types matter: the templates are registered under the same text, and the
// expected error message carries the popup's name.
class ProbeTutorialPopup : public FrameBase {};
class ProbeLiveOpsPopup : public CommonLiveOpsFrame<ProbeTutorialPopup> {};

namespace {

void RegisterTemplates() {
    auto rect = platform::Templates::TransformOf<platform::RectTransform>();
    platform::Templates::Register(
        "ProbeTutorialPopup", [](platform::GameObject& root) { root.AddComponent<ProbeTutorialPopup>(); }, rect);
    platform::Templates::Register(
        "ProbeLiveOpsPopup", [](platform::GameObject& root) { root.AddComponent<ProbeLiveOpsPopup>(); }, rect);
}

// The feature's side: its persistent "tutorial seen" flag and the popup's template switches.
struct Feature {
    bool seen = false;
    // When false, Show skips Initialize, so the popup can neither read nor write the flag; the
    // table then expects an error and no tutorial.
    bool handsInFlag = true;
    bool showTutorial = true;
    bool manual = false;
    bool skipFrame = false;
};

// The engine is a member, so it exists before the constructor body creates the first object and
// before the manager is used.
class LiveOpsWorld {
  public:
    LiveOpsWorld() {
        RegisterTemplates();
        auto* root = platform::GameObject::CreateWith<platform::RectTransform>("Popups");
        manager = root->AddComponent<FrameManager>();
        engine.RunFrames(1);
    }

    // The popup's getter and setter refer to the caller's Feature, so it must outlive the popup.
    // The tests declare the Feature before the world, which destroys it after the world.
    ProbeLiveOpsPopup* Show(Feature& feature) {
        return manager->Push<ProbeLiveOpsPopup>([&feature](ProbeLiveOpsPopup* popup) {
            popup->showTutorialPopupIfNeeded = feature.showTutorial;
            popup->manuallyInvokeTutorialPopup = feature.manual;
            popup->skipFirstFameShowTutorial = feature.skipFrame;
            if (feature.handsInFlag) {
                popup->Initialize([&feature] { return feature.seen; },
                                  [&feature](bool seen) { feature.seen = seen; });
            }
        });
    }
    bool TutorialOpen() { return manager->CheckShowingFrame<ProbeTutorialPopup>() != nullptr; }

    platform::Engine engine;
    FrameManager* manager = nullptr;
};

TEST(LiveOpsFrameTest, TheTutorialOpensAfterTheShowOnlyAsTheSwitchesSay) {
    struct Case {
        const char* name;
        Feature feature;
        int framesBeforeOpen;  // -1: never opens
        bool errorLogged;
    };
    // In the "one frame later" row the tutorial must be closed right after Show and open after two
    // frames. A row with -1 must be closed at both moments.
    const std::vector<Case> cases = {
        {"automatic", {}, 0, false},
        {"one frame later", {.skipFrame = true}, 1, false},
        {"manual opening", {.manual = true}, -1, false},
        {"no automatic opening", {.showTutorial = false}, -1, false},
        {"already seen", {.seen = true}, -1, false},
        {"flag not handed in", {.handsInFlag = false}, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScopedLogCapture log;
        // Works on a copy because the table is const and the popup may write the seen flag.
        Feature feature = c.feature;
        LiveOpsWorld world;
        ASSERT_NE(world.Show(feature), nullptr);
        EXPECT_EQ(world.TutorialOpen(), c.framesBeforeOpen == 0);
        world.engine.RunFrames(2);
        EXPECT_EQ(world.TutorialOpen(), c.framesBeforeOpen >= 0);
        // Compared with the row's value instead of only expected, so the other rows also prove
        // that the error is absent.
        EXPECT_EQ(log->Contains(platform::LogType::Error,
                                "[ProbeLiveOpsPopup] Tutorial state functions are not initialized."),
                  c.errorLogged);
    }
}

TEST(LiveOpsFrameTest, TheTutorialCountsAsSeenOnlyWhenItsPopupCloses) {
    Feature feature;
    LiveOpsWorld world;
    ProbeLiveOpsPopup* popup = world.Show(feature);
    ASSERT_TRUE(world.TutorialOpen());

    // Interrupted (a scene change turns every popup off without a hide): not seen.
    world.manager->TurnOffAllFrames();
    world.engine.RunFrames(1);
    EXPECT_FALSE(feature.seen);

    // So the next showing opens it again; closing it marks it seen.
    ASSERT_EQ(world.Show(feature), popup);
    ProbeTutorialPopup* tutorial = world.manager->CheckShowingFrame<ProbeTutorialPopup>();
    ASSERT_NE(tutorial, nullptr);
    // The flag is set by the time Hide returns; no frame is run before the check.
    tutorial->Hide(nullptr, true);
    EXPECT_TRUE(feature.seen);

    // Never again for this player.
    popup->Hide(nullptr, true);
    world.Show(feature);
    // Two frames leave room for a delayed opening, so a closed tutorial here is not just a late
    // one.
    world.engine.RunFrames(2);
    EXPECT_FALSE(world.TutorialOpen());
}

TEST(LiveOpsFrameTest, AManualPopupOpensTheTutorialWhenItAsks) {
    Feature feature{.manual = true};
    LiveOpsWorld world;
    ProbeLiveOpsPopup* popup = world.Show(feature);
    world.engine.RunFrames(1);
    // Checked before the manual call, so the opening below can only come from that call.
    ASSERT_FALSE(world.TutorialOpen());
    popup->ShowTutorialPopupIfNeeded();
    EXPECT_TRUE(world.TutorialOpen());
}

class ProbeHomeIcon : public AbstractHomeIcon {
  public:
    std::vector<std::string>* calls = nullptr;
    std::string tag;
    void InitHomeIcon() override { calls->push_back(tag + " init"); }
    void OnShowHomeIcon(HomeStartPhase phase) override {
        // Each phase other than Pre is written as "post", so the calls made for PrePopup and for
        // Post look the same in the list.
        calls->push_back(tag + (phase == HomeStartPhase::Pre ? " pre" : " post"));
    }
};

ProbeHomeIcon* MakeIcon(const std::string& tag, std::vector<std::string>& calls) {
    // Held open until both fields are set, because the icon's methods write through calls, which
    // is null at first, and use the tag.
    platform::ConstructionScope scope;
    auto* icon = platform::GameObject::Create(tag)->AddComponent<ProbeHomeIcon>();
    icon->calls = &calls;
    icon->tag = tag;
    return icon;
}

void ShowHome() {
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Pre);
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::PrePopup);
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Post);
}

TEST(HomeIconTest, AnIconFollowsTheHomePhasesForItsLifeAndPostComesTwice) {
    platform::Engine engine;
    std::vector<std::string> calls;
    ProbeHomeIcon* early = MakeIcon("early", calls);
    CommonHook::Home::InvokeOnHomeAwake();
    MakeIcon("late", calls);  // made after the awake moment
    ShowHome();
    // The late icon has no "late init" because the awake moment was raised before it existed. The
    // shared list runs at PrePopup and again at Post, which gives two rounds of "post".
    EXPECT_EQ(calls, (std::vector<std::string>{"early init", "early pre", "late pre", "early post", "late post",
                                               "early post", "late post"}));

    // A destroyed icon is gone from every list.
    platform::Object::DestroyImmediate(&early->gameObject());
    calls.clear();
    CommonHook::Home::InvokeOnHomeAwake();
    ShowHome();
    EXPECT_EQ(calls, (std::vector<std::string>{"late init", "late pre", "late post", "late post"}));
}

}  // namespace
