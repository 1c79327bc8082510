/*
 * Runs small UI widgets, a camera-relative placer and a background loader on a real engine and
 * checks what they leave behind: scales, positions, button locks, child objects and log lines. The
 * fixture gives a test its own engine and log capture; the tests build their objects in code, set
 * public fields, then step frames or call the widget directly. Where a widget acts on being
 * enabled, its object stays inactive until the fields are set. Timed expectations count a default
 * frame as 1/60 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UIOptionUtils.h"
#include "ui_kit/widgets/AutoFindPosition.h"
#include "ui_kit/widgets/ClickOnceButton.h"
#include "ui_kit/widgets/ScaleRelativeY.h"
#include "ui_kit/widgets/UIRotateAndScaleLoop.h"
#include "ui_kit/widgets/UIWiggler.h"

namespace {

using platform::GameObject;
using platform::Vector3;

class SmallWidgetsTest : public ::testing::Test {
  protected:
    // Tick without an argument advances 1/60 s, so 6 frames make 0.1 s; the frame counts in the
    // tests depend on that step.
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick();
    }
    // The downcast holds because CreateWith made the object with a RectTransform as its transform;
    // an object from plain Create must not be cast this way.
    platform::RectTransform* Rect(const std::string& name, platform::Transform* parent = nullptr) {
        return static_cast<platform::RectTransform*>(
            &GameObject::CreateWith<platform::RectTransform>(name, parent)->transform());
    }
    // Declared before the engine, so it is constructed first and destroyed last, and messages
    // logged while the engine starts or shuts down are captured as well.
    platform::ScopedLogCapture log;
    platform::Engine engine;
};

TEST_F(SmallWidgetsTest, RepeatedWigglesCompleteTheRunningPunchesSoScalesNeverDrift) {
    auto* wiggler = GameObject::Create("Target")->AddComponent<UIWiggler>();
    platform::RectTransform* a = Rect("A");
    platform::RectTransform* b = Rect("B");
    // A rest scale other than 1 tells a return to the recorded scale apart from a reset to the
    // default one.
    a->SetLocalScale({2, 2, 1});
    wiggler->wiggleElement = {{a, {0.3f, 0.3f, 0}, 0.4f, 10, 1.f}, {b, {0.2f, 0.2f, 0}, 0.25f, 8, 0.5f}};

    platform::Sequence first = wiggler->Wiggle();
    EXPECT_NEAR(first.Duration(), 0.4f, 1e-5f) << "all punches start together";
    EXPECT_TRUE(log->Contains("Wiggle applied: Max Duration: 0.4"));
    // 5 frames are about 0.083 s, well inside both the 0.4 s and the 0.25 s punch.
    RunFrames(5);  // mid-punch: both scales are off their rest
    EXPECT_NE(a->localScale(), Vector3(2, 2, 1));
    wiggler->Wiggle();
    EXPECT_EQ(a->localScale(), Vector3(2, 2, 1)) << "the old punches were completed, from the recorded scale";
    // 40 frames are about 0.67 s, longer than the 0.4 s punch, so both elements have come to rest
    // and the next recording starts from true rest scales.
    RunFrames(40);
    EXPECT_EQ(a->localScale(), Vector3(2, 2, 1));
    EXPECT_EQ(b->localScale(), Vector3(1, 1, 1));

    // A changed element count records the scales again, from the present ones.
    platform::RectTransform* c = Rect("C");
    c->SetLocalScale({3, 3, 3});
    wiggler->wiggleElement.push_back({c, {0.1f, 0.1f, 0.1f}, 0.1f, 10, 1.f});
    wiggler->Wiggle();
    ASSERT_EQ(wiggler->initialScales.size(), 3u);
    EXPECT_EQ(wiggler->initialScales[2], Vector3(3, 3, 3));
}

TEST_F(SmallWidgetsTest, AWiggleElementWithoutATransformIsLoggedAndTheOthersBeforeItStillPunch) {
    auto* wiggler = GameObject::Create("Target")->AddComponent<UIWiggler>();
    platform::RectTransform* a = Rect("A");
    // The empty middle element stops the recording, yet the logged maximum is 0.6, taken from the
    // third element, while the returned sequence lasts 0.2 s because it holds the first punch
    // only.
    wiggler->wiggleElement = {{a, {0.3f, 0.3f, 0}, 0.2f, 10, 1.f}, {}, {Rect("C"), {0.3f, 0.3f, 0}, 0.6f, 10, 1.f}};
    platform::Sequence sequence = wiggler->Wiggle();
    EXPECT_EQ(log->CountContaining("no rect transform"), 1);
    EXPECT_EQ(wiggler->initialScales.size(), 1u) << "recording stops at the broken element";
    EXPECT_NEAR(sequence.Duration(), 0.2f, 1e-5f);
    EXPECT_TRUE(log->Contains("Wiggle applied: Max Duration: 0.6"));
    RunFrames(20);
    EXPECT_EQ(a->localScale(), Vector3(1, 1, 1));
}

TEST_F(SmallWidgetsTest, ClickOnceLetsOnePressThroughPerEnabling) {
    struct Case {
        const char* name;
        bool withKit;
        bool resetOnEnable;
    };
    const Case cases[] = {{"kit button", true, true}, {"toolkit button", false, true}, {"no reset", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = GameObject::Create(c.name);
        // Inactive while it is put together, so the first enabling already finds uiButton,
        // kitButton and resetOnEnable set.
        object->SetActive(false);
        auto* button = object->AddComponent<platform::Button>();
        KitButton* kit = c.withKit ? object->AddComponent<KitButton>() : nullptr;
        auto* once = object->AddComponent<ClickOnceButton>();
        once->uiButton = button;
        once->kitButton = kit;
        once->resetOnEnable = c.resetOnEnable;
        object->SetActive(true);
        EXPECT_EQ(button->interactable(), c.resetOnEnable) << "creation locks it, the enable that follows frees it";

        // Unlocks the button by hand, because in the case without reset it is still locked here
        // and the press below would prove nothing.
        button->SetInteractable(true);
        if (kit)
            kit->OnClicked.Invoke();  // the kit's click is the one listened to
        else
            button->Press();
        EXPECT_FALSE(button->interactable());
        // Off and on again is a second enabling: with resetOnEnable the button is free once more,
        // without it the lock from the press stays.
        object->SetActive(false);
        object->SetActive(true);
        EXPECT_EQ(button->interactable(), c.resetOnEnable);
        platform::Object::DestroyImmediate(object);
    }
    // This object is active from the start, so the component wakes inside AddComponent, before any
    // button could be assigned.
    GameObject* broken = GameObject::Create("No button");
    broken->AddComponent<ClickOnceButton>();
    EXPECT_TRUE(log->Contains("uiButton is not set"));
}

TEST_F(SmallWidgetsTest, TheMarkerLandsOnTheBarOfTheLaidOutText) {
    GameObject* label = GameObject::CreateWith<platform::RectTransform>("Label");
    auto* text = label->AddComponent<platform::Text>();
    text->SetRichText(true);
    // Tags and a two-byte letter before the bar: its place in the string is not its place in the layout.
    text->SetText("<b>\u00E9t\u00E9</b> | hiver");
    auto* marker = GameObject::CreateWith<platform::RectTransform>("Marker")->AddComponent<AutoFindPosition>();
    marker->targetTMP = text;
    marker->Fit();
    // Laid out, the text is é, t, é, space, bar, which puts the bar at index 4; in the UTF-8
    // string it is byte 13, after 7 bytes of tags, 5 of letters and a space.
    const auto& characters = text->textInfo().characterInfo;
    ASSERT_GT(characters.size(), 4u);
    ASSERT_EQ(characters[4].character, U'|');
    // The centre of the bar's box, halfway between its bottom-left and top-right corners.
    const platform::Vector2 expected{(characters[4].bottomLeft.x + characters[4].topRight.x) / 2,
                                     (characters[4].bottomLeft.y + characters[4].topRight.y) / 2};
    auto* rect = static_cast<platform::RectTransform*>(&marker->transform());
    EXPECT_EQ(rect->anchoredPosition(), expected);

    // A position Fit would not produce by itself, so finding it unchanged shows that a text
    // without a bar leaves the marker where it was.
    rect->SetAnchoredPosition({7, 7});
    text->SetText("no bar here");
    marker->Fit();
    EXPECT_EQ(rect->anchoredPosition(), platform::Vector2(7, 7));

    // Plain Create gives an ordinary transform, which has no anchored position to set, so the
    // component reports it instead.
    GameObject::Create("Plain")->AddComponent<AutoFindPosition>();
    EXPECT_TRUE(log->Contains("RectTransform not found!"));
}

TEST_F(SmallWidgetsTest, TheDecorationTurnsAndBreathesBetweenItsScales) {
    auto* loop = GameObject::Create("Glow")->AddComponent<UIRotateAndScaleLoop>();
    // 0.1 s gives +0.1 of scale and 9 degrees, that is 1 unit of scale and 90 degrees per second.
    RunFrames(6);  // 0.1 s
    EXPECT_NEAR(loop->transform().localScale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(loop->transform().localEulerAngles().z, 9.f, 1e-3f);
    RunFrames(6);  // reaches 1.2 and turns back
    EXPECT_NEAR(loop->transform().localScale().x, 1.2f, 1e-4f);
    EXPECT_FALSE(loop->scalingUp);
    // 12 frames are 0.2 s, just enough to shrink from 1.2 back to 1, where the direction flips
    // again.
    RunFrames(12);
    EXPECT_NEAR(loop->transform().localScale().x, 1.f, 1e-4f);
    EXPECT_TRUE(loop->scalingUp);
    EXPECT_EQ(loop->transform().localScale().y, loop->transform().localScale().x);
}

TEST_F(SmallWidgetsTest, AHeightPlacedForTheReferenceZoomKeepsItsShareOfTheView) {
    auto* camObject = GameObject::Create("Camera");
    auto* cam = camObject->AddComponent<platform::Camera>();
    cam->SetOrthographicSize(10);
    camObject->transform().SetPosition({0, 1, -10});
    GameObject* object = GameObject::Create("Marker");
    // Held inactive so that _cam is in place before the component first runs.
    object->SetActive(false);
    object->transform().SetPosition({4, 3, 2});
    auto* relative = object->AddComponent<ScaleRelativeY>();
    relative->_cam = cam;
    object->SetActive(true);
    engine.Tick();
    // The offset from the camera is 3 - 1 = 2, which is 2/5 of the reference size 5; at size 10
    // the same share is 4, so y becomes 1 + 4 = 5. x and z stay as placed.
    EXPECT_EQ(object->transform().position(), Vector3(4, 1 + 10 * (2.f / 5), 2));
    // The component switches itself off once it has placed the object, so later zoom changes do
    // not move it again.
    EXPECT_FALSE(relative->enabled());
}

TEST_F(SmallWidgetsTest, LoadBackgroundReplacesTheChildrenWithAFreshlyPosedCopy) {
    // The template is scaled and offset on purpose: the copy must come out at scale 1 and position
    // 0, which shows that the loader resets the pose.
    platform::Templates::Register("Test/Background", [](GameObject& root) {
        root.transform().SetLocalScale({3, 3, 3});
        root.transform().SetLocalPosition({5, 5, 5});
    });
    GameObject* parent = GameObject::Create("Holder");
    GameObject* old = GameObject::Create("Old", &parent->transform());

    EXPECT_EQ(UIOptionUtils::LoadBackground(&parent->transform(), ""), nullptr);
    EXPECT_TRUE(platform::IsAlive(old)) << "an empty path leaves the children alone";

    GameObject* made = UIOptionUtils::LoadBackground(&parent->transform(), "Test/Background");
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(platform::IsAlive(old));
    EXPECT_EQ(&made->transform().parent()->gameObject(), parent);
    EXPECT_EQ(made->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(made->transform().localPosition(), Vector3(0, 0, 0));
    // The child count is read after a frame has passed, here and below.
    engine.Tick();
    EXPECT_EQ(parent->transform().childCount(), 1);

    // Unlike an empty path, an unknown one still clears the holder: the earlier copy is gone and
    // nothing takes its place, so a caller that gets null may be left without a background.
    EXPECT_EQ(UIOptionUtils::LoadBackground(&parent->transform(), "Test/NoSuchBackground"), nullptr);
    engine.Tick();
    EXPECT_EQ(parent->transform().childCount(), 0);

    EXPECT_EQ(UIOptionUtils::GetHomeFrameBackgroundPrefabPath(), "ABTestMascot/BGR_Home");
    EXPECT_TRUE(UIOptionUtils::IsDisableMascotNormalOption());
    EXPECT_FALSE(UIOptionUtils::IsDisableMascotChristmasOption());
}

}  // namespace
