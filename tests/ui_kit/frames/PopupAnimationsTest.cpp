#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/frames/PopupAnimations.h"
#include "ui_kit/widgets/UIAnimation.h"

namespace popup_animations_test {

class TrialPopup : public FrameBase {};

// A frame is 1/60 s: the default 0.2 s takes 12 frames.
constexpr int kMidway = 5;
constexpr int kPastEnd = 20;

class PopupAnimationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PopupAnimationConfig::ResetForTests();
        platform::Templates::Register(
            "TrialPopup", [](platform::GameObject& root) { root.AddComponent<TrialPopup>(); },
            platform::Templates::TransformOf<platform::RectTransform>());
        manager = platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        engine.RunFrames(1);
    }
    void TearDown() override { PopupAnimationConfig::ResetForTests(); }

    // The popup as the manager makes it, given the house style as a listed popup gets it.
    TrialPopup* Pushed() {
        TrialPopup* popup = manager->GetFrame<TrialPopup>();
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        if (!popup->showAnimation) PopupAnimations::Assign(*popup, PopupAnimationStyle{});
        popup->Show();
        return popup;
    }
    static float Alpha(FrameBase* popup) { return popup->GetComponent<platform::CanvasGroup>()->alpha(); }
    static float Scale(FrameBase* popup) { return popup->transform().localScale().x; }

    platform::Engine engine;
    FrameManager* manager = nullptr;
};

// The shipped asset lists every popup: the house fade and scale by default (an entry's missing
// fields are the default's), a page that only fades, covers that open at once; a popup it does
// not list gets no animation.
TEST_F(PopupAnimationsTest, ShippedConfigurationNamesEachPopupsKind) {
    const PopupAnimationConfig* config = PopupAnimationConfig::Instance();
    ASSERT_NE(config, nullptr);
    const PopupAnimationStyle* plain = config->Find("RateUsPopup");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->kind, PopupAnimationKind::FadeScale);
    EXPECT_FLOAT_EQ(plain->duration, 0.2f);
    EXPECT_FLOAT_EQ(plain->scaleFrom, 0.9f);
    EXPECT_EQ(plain->showEase, platform::Ease::OutBack);
    EXPECT_EQ(plain->hideEase, platform::Ease::InBack);
    ASSERT_NE(config->Find("ShopPopup"), nullptr);
    EXPECT_EQ(config->Find("ShopPopup")->kind, PopupAnimationKind::Fade);
    EXPECT_FLOAT_EQ(config->Find("ShopPopup")->duration, 0.2f);
    ASSERT_NE(config->Find("LoadingPopUp"), nullptr);
    EXPECT_EQ(config->Find("LoadingPopUp")->kind, PopupAnimationKind::None);
    EXPECT_EQ(config->Find("TrialPopup"), nullptr);

    // Unlisted: the manager leaves it without animations.
    TrialPopup* popup = manager->Push<TrialPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->showAnimation);
    EXPECT_FALSE(popup->hideAnimation);
}

// Each kind builds the transitions it names, appearing and disappearing mirror images; "none"
// leaves the popup without animations, so it shows and hides at once.
TEST_F(PopupAnimationsTest, EachKindBuildsItsTransitions) {
    struct Case {
        PopupAnimationKind kind;
        int fades, scales, moves;
    };
    for (const Case c : {Case{PopupAnimationKind::FadeScale, 1, 1, 0}, Case{PopupAnimationKind::Fade, 1, 0, 0},
                         Case{PopupAnimationKind::Slide, 0, 0, 1}, Case{PopupAnimationKind::None, 0, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        auto* root = platform::GameObject::CreateWith<platform::RectTransform>("Trial");
        auto* popup = root->AddComponent<TrialPopup>();
        static_cast<platform::RectTransform&>(root->transform()).SetAnchoredPosition({10, 20});
        PopupAnimationStyle style;
        style.kind = c.kind;
        PopupAnimations::Assign(*popup, style);
        if (c.kind == PopupAnimationKind::None) {
            EXPECT_FALSE(popup->showAnimation);
            EXPECT_FALSE(popup->hideAnimation);
            continue;
        }
        for (UIAnimation* animation : {popup->showAnimation.Get(), popup->hideAnimation.Get()}) {
            ASSERT_NE(animation, nullptr);
            int fades = 0, scales = 0, moves = 0;
            for (auto& t : animation->transitions) {
                if (auto* fade = dynamic_cast<UIFade*>(t.Get())) {
                    ++fades;
                    EXPECT_EQ(fade->target.Get(), popup->GetComponent<platform::CanvasGroup>());
                    EXPECT_EQ(animation == popup->showAnimation.Get(), fade->to == 1.f);
                }
                if (auto* scale = dynamic_cast<UIScale*>(t.Get())) {
                    ++scales;
                    EXPECT_FLOAT_EQ((animation == popup->showAnimation.Get() ? scale->from : scale->to).x, 0.9f);
                }
                if (auto* move = dynamic_cast<UIAnchorPosition*>(t.Get())) {
                    ++moves;
                    // It rests where it was laid out and comes from below.
                    const platform::Vector2 rest = animation == popup->showAnimation.Get() ? move->to : move->from;
                    const platform::Vector2 away = animation == popup->showAnimation.Get() ? move->from : move->to;
                    EXPECT_FLOAT_EQ(rest.y, 20.f);
                    EXPECT_FLOAT_EQ(away.y, 20.f - style.slideOffset);
                }
            }
            EXPECT_EQ(fades, c.fades);
            EXPECT_EQ(scales, c.scales);
            EXPECT_EQ(moves, c.moves);
        }
    }
}

// A popup the manager makes shows with its animation: it starts transparent and small, its
// completion comes when the animation ends, and it then stands at full size and alpha. Hidden, it
// stays until its hide animation has played, then goes and fires its callbacks once.
TEST_F(PopupAnimationsTest, ShowAnimationRunsAndEndsAndHideEndsHidden) {
    TrialPopup* popup = Pushed();
    ASSERT_NE(popup->showAnimation.Get(), nullptr);
    ASSERT_NE(popup->hideAnimation.Get(), nullptr);
    EXPECT_FLOAT_EQ(Alpha(popup), 0.f);
    EXPECT_FLOAT_EQ(Scale(popup), 0.9f);
    int shown = 0;
    popup->PlayShowAnimationOnly([&] { ++shown; });
    engine.RunFrames(kMidway);
    EXPECT_EQ(shown, 0);
    EXPECT_GT(Alpha(popup), 0.f);
    EXPECT_LT(Alpha(popup), 1.f);
    engine.RunFrames(kPastEnd);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(Alpha(popup), 1.f);
    EXPECT_FLOAT_EQ(Scale(popup), 1.f);

    int hidden = 0, completed = 0;
    popup->onHidden = [&](FrameBase*) { ++hidden; };
    popup->Hide([&] { ++completed; });
    engine.RunFrames(kMidway);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(hidden + completed, 0);
    engine.RunFrames(kPastEnd);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(completed, 1);

    // Shown instantly, it stands at full size and alpha at once.
    popup->OnShow(nullptr, true);
    EXPECT_FLOAT_EQ(Alpha(popup), 1.f);
    EXPECT_FLOAT_EQ(Scale(popup), 1.f);
}

// A popup shown and hidden in quick succession ends as the last call says, and no Hide's
// completion is lost or doubled.
TEST_F(PopupAnimationsTest, QuickSuccessionEndsConsistent) {
    enum class Op { Show, Hide, HideHeld, HideInstant };
    struct Case {
        const char* name;
        std::vector<Op> ops;  // a few frames apart
        bool active;
        int completions;
        int hideCallbacks;
    };
    const std::vector<Case> cases{
        {"show then hide at once", {Op::Show, Op::Hide}, false, 1, 1},
        {"hide then show during the hide", {Op::Hide, Op::Show}, true, 0, 0},
        {"two hides", {Op::Hide, Op::Hide}, false, 2, 1},
        {"animated hide cut short by an instant one", {Op::Hide, Op::HideInstant}, false, 2, 1},
        {"a held hide joined by one that fires", {Op::HideHeld, Op::Hide}, false, 2, 1},
        {"hide, show, hide", {Op::Hide, Op::Show, Op::Hide}, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrialPopup* popup = Pushed();
        engine.RunFrames(kPastEnd);
        int completions = 0, hideCallbacks = 0;
        for (Op op : c.ops) {
            switch (op) {
                case Op::Show:
                    popup->Show();
                    break;
                case Op::Hide:
                case Op::HideHeld:
                case Op::HideInstant:
                    // Set again after every Show, which clears it.
                    popup->onHidden = [&](FrameBase*) { ++hideCallbacks; };
                    popup->Hide([&] { ++completions; }, op == Op::HideInstant, op == Op::HideHeld);
                    break;
            }
            engine.RunFrames(3);
        }
        engine.RunFrames(kPastEnd);
        EXPECT_EQ(popup->gameObject().activeSelf(), c.active);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(hideCallbacks, c.hideCallbacks);
        // The look matches: full when it stays, the hidden look when it went.
        EXPECT_FLOAT_EQ(Alpha(popup), c.active ? 1.f : 0.f);
        popup->Hide(nullptr, true);
    }
}

// The manager keeps the one instance and shows it again: a second showing starts clean whether
// the first one's hide had ended or was still playing. It is the same object, on top of the
// popups pushed since, its show animation played from the start, no hide callback left over, and
// nothing of the first showing's hide ever runs after it; its own hide then fires once.
TEST_F(PopupAnimationsTest, APopupShownAgainStartsClean) {
    struct Case {
        const char* name;
        int framesIntoTheHide;
    };
    for (const Case& c : {Case{"after its hide ended", kPastEnd}, Case{"while its hide plays", kMidway}}) {
        SCOPED_TRACE(c.name);
        TrialPopup* popup = Pushed();
        engine.RunFrames(kPastEnd);
        int oldCalls = 0;
        popup->onHidden = [&](FrameBase*) { ++oldCalls; };
        popup->Hide([&] { ++oldCalls; });
        engine.RunFrames(c.framesIntoTheHide);
        const int oldCallsBefore = oldCalls;
        auto* other = platform::GameObject::CreateWith<platform::RectTransform>("Other", &manager->transform());

        EXPECT_EQ(manager->Push<TrialPopup>(), popup);
        EXPECT_TRUE(popup->gameObject().activeSelf());
        EXPECT_FALSE(popup->onHidden);
        EXPECT_GT(popup->transform().GetSiblingIndex(), other->transform().GetSiblingIndex());
        EXPECT_FLOAT_EQ(Alpha(popup), 0.f) << "the show starts from its own start look";
        EXPECT_FLOAT_EQ(Scale(popup), 0.9f);
        engine.RunFrames(kPastEnd);
        EXPECT_TRUE(popup->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(Alpha(popup), 1.f);
        EXPECT_FLOAT_EQ(Scale(popup), 1.f);
        EXPECT_EQ(oldCalls, oldCallsBefore) << "the first showing's hide is over or called off";

        int newCalls = 0;
        popup->onHidden = [&](FrameBase*) { ++newCalls; };
        popup->Hide([&] { ++newCalls; });
        engine.RunFrames(kPastEnd);
        EXPECT_FALSE(popup->gameObject().activeSelf());
        EXPECT_EQ(newCalls, 2);
        EXPECT_EQ(oldCalls, oldCallsBefore);
        platform::Object::DestroyImmediate(other);
    }
}

// A waiting push ends only once the hide animation has played.
TEST_F(PopupAnimationsTest, WaitingPushEndsAfterTheHideAnimation) {
    Pushed()->Hide(nullptr, true);  // made, with its animations
    auto* host = platform::GameObject::Create("host")->AddComponent<TrialPopup>();
    TrialPopup* popup = nullptr;
    auto wait = host->StartCoroutine(manager->PushAndWait<TrialPopup>([&](TrialPopup* pushed) { popup = pushed; }));
    ASSERT_NE(popup, nullptr);
    engine.RunFrames(kPastEnd);
    popup->Hide();
    engine.RunFrames(kMidway);
    EXPECT_TRUE(wait.IsRunning());
    engine.RunFrames(kPastEnd);
    EXPECT_FALSE(wait.IsRunning());
}

}  // namespace popup_animations_test
