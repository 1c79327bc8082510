/*
 * Drives the kit button and its press-and-hold relative through simulated input, then reads back
 * played sounds, vibration records, event counters, scales and colours. Clicks go in through the
 * toolkit button's Press(), while the pressed look and holding are driven by pointer-down and
 * pointer-up events handed straight to the component. The base fixture supplies an engine, an
 * audio manager and one plain button, and two derived fixtures add per-button radio logs and hold
 * counters. Effects that take time, such as scaling and holds, show only after the engine has been
 * ticked. Vibration records live in a device outside the fixture, so they are cleared before and
 * after a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/haptics/Vibrator.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"

namespace {

using platform::Vector3;

// Members are built in declaration order, so the log capture exists before the engine and outlives
// it. GoogleTest makes a new fixture object for each test, so clicks starts at 0.
class KitButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The device is reached through a static accessor and outlives the fixture, so pulses from
        // an earlier test would otherwise still be in the records.
        platform::Vibrator::Device().Clear();
        audio = platform::GameObject::Create("Audio")->AddComponent<SettingManager>();
        button = Make("Button");
        uiButton = button->UiButton();
        button->OnClicked.Add(onClick);
    }
    void TearDown() override { platform::Vibrator::Device().Clear(); }

    // A kit button on an object that carries the toolkit button, as every template has it.
    KitButton* Make(const std::string& name, KitButton::ButtonMode mode = KitButton::ButtonMode::Button,
                    const std::string& group = "") {
        auto* object = platform::GameObject::Create(name);
        // The toolkit button goes on first, so it is already there while KitButton is being added.
        // SetUp relies on this when it fetches UiButton() without a tick in between.
        object->AddComponent<platform::Button>();
        auto* kit = object->AddComponent<KitButton>();
        // Mode and group are written after AddComponent has returned, so whatever the component
        // does while being added sees its default values.
        kit->buttonMode = mode;
        kit->group = group;
        return kit;
    }
    // Filters the device's log down to pulses and returns a copy. The log grows during a test, so
    // callers compare sizes before and after an action instead of expecting an absolute count.
    std::vector<platform::VibrationRecord> Pulses() const {
        std::vector<platform::VibrationRecord> pulses;
        for (const auto& r : platform::Vibrator::Device().Records())
            if (r.kind == platform::VibrationKind::Pulse) pulses.push_back(r);
        return pulses;
    }
    // Hands the event straight to the kit component without touching the toolkit button. Tests
    // that need a click call UiButton()->Press() instead.
    void Press(KitButton* b) { b->OnPointerDown(data); }
    void Release(KitButton* b) { b->OnPointerUp(data); }

    platform::ScopedLogCapture log;
    platform::Engine engine;
    platform::PointerEventData data;
    SettingManager* audio = nullptr;
    platform::Button* uiButton = nullptr;
    KitButton* button = nullptr;
    int clicks = 0;
    // The lambda captures the fixture, so this delegate may only be called while the fixture is
    // alive.
    platform::Delegate<> onClick{[this] { ++clicks; }};
};

// Compares with a small tolerance because an animated float need not land exactly on a value such
// as 0.9f. z is checked too, which is what catches a custom target whose z was not forced to 1.
void ExpectScale(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Sound, haptic and event are decided separately: noSound drops only the sound, a vibration type
// of None drops only the pulse, and disabling the kit component drops only OnClicked. One button
// serves all rows, so each row sets all three inputs again.
TEST_F(KitButtonTest, AClickSoundsVibratesAndRaisesOnClicked) {
    struct Case {
        const char* name;
        bool noSound;
        bool enabled;
        VibrationButtonType vibration;
        size_t sounds;
        int64_t pulseMs;  // 0: no pulse reaches the vibrator
        int clicks;
    };
    const std::vector<Case> cases{
        {"plain", false, true, VibrationButtonType::Default, 1, 40, 1},
        {"silent: still vibrates", true, true, VibrationButtonType::Default, 0, 40, 1},
        {"disabled: sound and haptic, no event", false, false, VibrationButtonType::Default, 1, 40, 0},
        {"live-ops preset", false, true, VibrationButtonType::LiveOps, 1, 120, 1},
        {"no haptic: the click still completes", false, true, VibrationButtonType::None, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sounds and pulses pile up over the rows, so only the difference counts. The disabled
        // row, for example, starts with 1 sound and 2 pulses from the two rows before it and ends
        // with 2 and 3.
        const size_t soundsBefore = audio->PlayedSounds().size();
        const size_t pulsesBefore = Pulses().size();
        clicks = 0;
        button->noSound = c.noSound;
        button->vibrationType = c.vibration;
        // This switches the kit component, not the toolkit button. The press therefore still
        // arrives and gives sound and haptic, while clicks stays at 0.
        button->SetEnabled(c.enabled);
        uiButton->Press();
        EXPECT_EQ(audio->PlayedSounds().size() - soundsBefore, c.sounds);
        // Skipped for the silent row, where back() would return the sound of the row before and
        // prove nothing.
        if (c.sounds) {
            EXPECT_EQ(audio->PlayedSounds().back(), EnumAudio::button);
        }
        const auto pulses = Pulses();
        if (c.pulseMs) {
            // ASSERT rather than EXPECT, because back() on an empty vector is undefined behaviour.
            ASSERT_EQ(pulses.size(), pulsesBefore + 1);
            EXPECT_EQ(pulses.back().milliseconds, c.pulseMs);
            EXPECT_EQ(pulses.back().amplitude, 80);
        } else {
            EXPECT_EQ(pulses.size(), pulsesBefore);
        }
        EXPECT_EQ(clicks, c.clicks);
    }
}

// The press goes to an absolute scale, not one relative to the rest scale, and the release back.
TEST_F(KitButtonTest, PressScaleGoesToItsTargetInItsTimeAndBack) {
    // templateTarget and templateDuration count only when useCustomScale is true. The other rows
    // carry 1.25 and 0.15 s as decoys and still expect 0.9 in 0.1 s.
    struct Case {
        const char* name;
        Vector3 templateScale;
        bool useCustomScale;
        Vector3 templateTarget;
        float templateDuration;
        Vector3 rest;
        Vector3 pressed;
        float seconds;
    };
    const std::vector<Case> cases{
        {"default", {1, 1, 1}, false, {1.25f, 1.25f, 1}, 0.15f, {1, 1, 1}, {0.9f, 0.9f, 1}, 0.1f},
        {"larger rest scale, same absolute press", {1.2f, 1.2f, 1}, false, {1.25f, 1.25f, 1}, 0.15f,
         {1.2f, 1.2f, 1}, {0.9f, 0.9f, 1}, 0.1f},
        {"zero template scale rests at one", {0, 0, 0}, false, {1.25f, 1.25f, 1}, 0.15f, {1, 1, 1},
         {0.9f, 0.9f, 1}, 0.1f},
        {"custom target keeps x, y and time, z forced to 1", {1, 1, 1}, true, {1.25f, 1.25f, 0.5f}, 0.15f,
         {1, 1, 1}, {1.25f, 1.25f, 1}, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitButton* b = Make(c.name);
        b->highlightMode = KitButton::ButtonHighlightMode::ScaleObject;
        b->useCustomScale = c.useCustomScale;
        b->scaleTarget = c.templateTarget;
        b->scaleDuration = c.templateDuration;
        b->transform().SetLocalScale(c.templateScale);
        // The template values must be in place before this tick, because originScale is taken from
        // the transform at Start. A zero template scale gives an originScale of {1, 1, 1}.
        engine.Tick();  // Start
        ExpectScale(b->originScale, c.rest);
        // Puts the transform at the rest scale by hand so that the press starts from there. It
        // matters in the zero row, whose transform was given {0, 0, 0} and where only originScale
        // has been checked so far.
        b->transform().SetLocalScale(c.rest);

        Press(b);
        engine.RunSeconds(c.seconds / 2);
        const Vector3 half = b->transform().localScale();
        // Asks only for a value strictly between rest and pressed, so the easing curve stays free.
        // A jump fails: in the default row, x after 0.05 s must lie between 0.9 and 1, ends
        // excluded.
        EXPECT_TRUE(half.x < std::max(c.rest.x, c.pressed.x) && half.x > std::min(c.rest.x, c.pressed.x))
            << "half way at " << half.x;
        // The extra sixtieth of a second keeps the check from failing when the frames add up to
        // slightly less than the full duration.
        engine.RunSeconds(c.seconds / 2 + 1.f / 60);
        ExpectScale(b->transform().localScale(), c.pressed);

        Release(b);
        engine.RunSeconds(c.seconds + 1.f / 60);
        ExpectScale(b->transform().localScale(), c.rest);
    }
}

TEST_F(KitButtonTest, NoFeedbackWhileNotInteractableAndNoReleaseWithoutAPress) {
    // The tint goes to the image of the first child, found at creation.
    auto* object = platform::GameObject::Create("Tinted");
    object->AddComponent<platform::Button>();
    // The child and its image have to exist before KitButton is added, since buttonImage is
    // checked right afterwards with no tick in between.
    auto* face = platform::GameObject::Create("Face", &object->transform())->AddComponent<platform::Image>();
    auto* tinted = object->AddComponent<KitButton>();
    ASSERT_EQ(tinted->buttonImage.Get(), face);
    tinted->highlightMode = KitButton::ButtonHighlightMode::TintColor;
    KitButton* scaled = Make("Scaled");
    scaled->highlightMode = KitButton::ButtonHighlightMode::ScaleObject;
    engine.Tick();

    const platform::Color white{1, 1, 1, 1};
    Release(tinted);
    EXPECT_EQ(face->color(), white) << "a release without a press changes nothing";

    // Interactable is switched off on the toolkit button, and the kit button must respect it when
    // the pointer goes down.
    tinted->UiButton()->SetInteractable(false);
    scaled->UiButton()->SetInteractable(false);
    Press(tinted);
    Press(scaled);
    // Twice the default press time of 0.1 s, so a scale animation started by mistake would be
    // plainly visible.
    engine.RunSeconds(0.2);
    EXPECT_EQ(face->color(), white);
    // A refused press must not be remembered, or a later release would act on a press that did not
    // take place.
    EXPECT_FALSE(tinted->pressing);
    ExpectScale(scaled->transform().localScale(), {1, 1, 1});

    tinted->UiButton()->SetInteractable(true);
    Press(tinted);
    EXPECT_EQ(face->color(), tinted->pressedColor);
    Release(tinted);
    EXPECT_EQ(face->color(), tinted->normalColor);
}

// 0.05 s is half the default press time, so the scale is still moving when the component is
// disabled. No tick follows, so the rest scale has to be restored within the SetEnabled calls
// themselves, not by a later frame.
TEST_F(KitButtonTest, DisablingMidPressPutsTheRestScaleBack) {
    button->highlightMode = KitButton::ButtonHighlightMode::ScaleObject;
    engine.Tick();
    Press(button);
    engine.RunSeconds(0.05);
    button->SetEnabled(false);
    button->SetEnabled(true);
    ExpectScale(button->transform().localScale(), {1, 1, 1});
}

// highlightMode is left alone here, so this also pins the active-object look as the default mode.
// Nothing assigns the two children: they exist before KitButton is added, and it picks them up and
// shows the inactive look at once.
TEST_F(KitButtonTest, ContainersShowTheActiveLookWhilePressedInActiveObjectMode) {
    auto* object = platform::GameObject::Create("Swap");
    object->AddComponent<platform::Button>();
    auto* active = platform::GameObject::Create("active", &object->transform());
    auto* inactive = platform::GameObject::Create("inactive", &object->transform());
    auto* kit = object->AddComponent<KitButton>();
    EXPECT_FALSE(active->activeSelf()) << "created showing the inactive look";
    EXPECT_TRUE(inactive->activeSelf());
    Press(kit);
    EXPECT_TRUE(active->activeSelf());
    EXPECT_FALSE(inactive->activeSelf());
    Release(kit);
    EXPECT_FALSE(active->activeSelf());
    EXPECT_TRUE(inactive->activeSelf());
}

TEST_F(KitButtonTest, ToggleFlipsAndRaisesOnCheckedNeverOnClicked) {
    KitButton* toggle = Make("Toggle", KitButton::ButtonMode::Toggle);
    std::vector<bool> checked;
    int toggleClicks = 0;
    platform::Delegate<bool> onChecked{[&](bool v) { checked.push_back(v); }};
    platform::Delegate<> onToggleClick{[&] { ++toggleClicks; }};
    toggle->OnChecked.Add(onChecked);
    toggle->OnClicked.Add(onToggleClick);
    // Two presses make a round trip from unchecked to checked and back, and OnChecked carries the
    // new state, hence true and then false.
    toggle->UiButton()->Press();
    toggle->UiButton()->Press();
    EXPECT_EQ(checked, (std::vector<bool>{true, false}));
    EXPECT_EQ(toggleClicks, 0);

    // The setters change the state only, and only in their own mode.
    toggle->SetToggle(true);
    // Ignored because this button is a toggle. If it took effect, IsChecked() would be false
    // below. The list staying at 2 entries shows that SetToggle raised no event either.
    toggle->SetRadioButton(false);
    EXPECT_TRUE(toggle->IsChecked());
    EXPECT_EQ(checked.size(), 2u);
}

// Gives each watched button its own list of OnChecked values, so a test can tell which buttons
// were told what, and which were left alone.
struct RadioFixture : KitButtonTest {
    struct Log {
        std::vector<bool> checked;
        platform::Delegate<bool> handler;
    };
    // The handler keeps a reference to the log, so the Log must stay alive and at the same address
    // for as long as the button can raise OnChecked.
    void Watch(KitButton* b, Log& log) {
        log.handler = platform::Delegate<bool>{[&log](bool v) { log.checked.push_back(v); }};
        b->OnChecked.Add(log.handler);
    }
};

TEST_F(RadioFixture, ARadioClickUnchecksOnlyTheLiveButtonsOfItsNonEmptyGroup) {
    KitButton* tabA = Make("TabA", KitButton::ButtonMode::RadioButton, "tabs");
    KitButton* tabB = Make("TabB", KitButton::ButtonMode::RadioButton, "tabs");
    KitButton* tabC = Make("TabC", KitButton::ButtonMode::RadioButton, "tabs");
    KitButton* tabD = Make("TabD", KitButton::ButtonMode::RadioButton, "tabs");
    KitButton* offTab = Make("OffTab", KitButton::ButtonMode::RadioButton, "tabs");
    KitButton* other = Make("Other", KitButton::ButtonMode::RadioButton, "shop");
    KitButton* loose = Make("Loose", KitButton::ButtonMode::RadioButton, "");
    KitButton* plain = Make("Plain", KitButton::ButtonMode::Button, "tabs");
    // Everything but tabA starts checked, so a button that is wrongly unchecked shows up. This
    // happens before Watch, so nothing raised here can enter the logs.
    for (KitButton* b : {tabB, tabC, tabD, offTab, other, loose, plain}) b->SetIsChecked(true);
    offTab->SetEnabled(false);  // not in MemoryButtons
    Log a, b, c, d, off, o, l;
    Watch(tabA, a);
    Watch(tabB, b);
    Watch(tabC, c);
    Watch(tabD, d);
    Watch(offTab, off);
    Watch(other, o);
    Watch(loose, l);
    // While the group is walked, a handler disables one button (it leaves MemoryButtons; the walk's
    // snapshot still holds it) and destroys another (the walk skips it).
    platform::Delegate<bool> meddle{[&](bool) {
        tabC->SetEnabled(false);
        platform::Object::Destroy(&tabD->gameObject());
    }};
    // Runs when tabB is unchecked, in the middle of the walk started by tabA's click. The test
    // needs tabB to be reached before tabD: in the other order tabD would have logged false before
    // being destroyed.
    tabB->OnChecked.Add(meddle);

    clicks = 0;
    tabA->UiButton()->Press();
    EXPECT_EQ(a.checked, (std::vector<bool>{true}));
    EXPECT_TRUE(tabA->IsChecked());
    EXPECT_EQ(b.checked, (std::vector<bool>{false}));
    EXPECT_FALSE(tabB->IsChecked());
    EXPECT_EQ(c.checked, (std::vector<bool>{false})) << "disabled during the walk, still in its snapshot";
    EXPECT_TRUE(d.checked.empty()) << "destroyed during the walk";
    EXPECT_TRUE(off.checked.empty());
    EXPECT_TRUE(offTab->IsChecked()) << "a disabled button is not in the group's walk";
    EXPECT_TRUE(o.checked.empty());
    EXPECT_TRUE(other->IsChecked());
    EXPECT_TRUE(loose->IsChecked());
    EXPECT_TRUE(plain->IsChecked()) << "only radio buttons are unchecked";

    // A radio button without a group unchecks nobody, and radio clicks never raise OnClicked.
    loose->UiButton()->Press();
    // loose was already checked, and the press raises true again: a radio button does not flip
    // back to unchecked as a toggle does.
    EXPECT_EQ(l.checked, (std::vector<bool>{true}));
    // tabA staying checked, with no second event, shows that an empty group name is not treated as
    // a group of its own.
    EXPECT_TRUE(tabA->IsChecked());
    EXPECT_EQ(a.checked.size(), 1u);
    EXPECT_EQ(clicks, 0);
}

// Adds a hold component on its own object and counts its three events. The tick at the end of
// SetUp puts the component's first frame behind it before a test presses.
struct HoldFixture : KitButtonTest {
    void SetUp() override {
        // An override replaces the base SetUp, so the base version has to be called by name.
        KitButtonTest::SetUp();
        hold = platform::GameObject::Create("Hold")->AddComponent<KitButtonHold>();
        hold->OnBegin.Add(onBegin);
        hold->OnHold.Add(onHold);
        hold->OnEnd.Add(onEnd);
        engine.Tick();
    }
    KitButtonHold* hold = nullptr;
    int begins = 0, holds = 0, ends = 0;
    platform::Delegate<> onBegin{[this] { ++begins; }};
    platform::Delegate<> onHold{[this] { ++holds; }};
    platform::Delegate<> onEnd{[this] { ++ends; }};
};

TEST_F(HoldFixture, HoldsFromTheNextFrameCatchUpOnLongFramesAndEndOnRelease) {
    hold->OnPointerDown(data);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(holds, 0);
    engine.Tick();
    EXPECT_EQ(holds, 1) << "the first hold comes in the frame after the press";
    engine.RunSeconds(1.0);
    // One hold from the first tick plus about 50 from the following second makes 51. The margin of
    // 2 covers how the frames divide that second.
    EXPECT_NEAR(holds, 51, 2) << "about 50 a second with the default threshold";
    const int before = holds;
    engine.Tick(0.1);
    // 0.1 s divided by 0.02 s is 5, all raised within this single tick, so the rate does not
    // depend on the frame rate.
    EXPECT_EQ(holds - before, 5) << "a long frame catches up";
    hold->OnPointerUp(data);
    // Holding on for another 0.2 s would have added about 10 holds, so an unchanged count proves
    // that the release stopped them.
    engine.RunSeconds(0.2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(holds - before, 5);

    // Disabling mid-hold stops the stream without OnEnd.
    hold->OnPointerDown(data);
    engine.RunFrames(3);
    hold->SetEnabled(false);
    EXPECT_FALSE(hold->isHolding);
    // Enabling again must not resume the old hold. It takes a new pointer-down to start one.
    hold->SetEnabled(true);
    const int atDisable = holds;
    engine.RunSeconds(0.2);
    EXPECT_EQ(holds, atDisable);
    EXPECT_EQ(ends, 1);
}

// The rows depend on their order: the first sets 0.05, and the four refused values must leave
// exactly that in place. Infinity is refused although it is positive. 1e-9 is accepted without an
// error but raised to MinThreshold.
TEST_F(HoldFixture, AThresholdThatIsNotPositiveIsRefusedAndATinyOneFloored) {
    struct Case {
        float set;
        float expected;
        bool refused;
    };
    const std::vector<Case> cases{
        {0.05f, 0.05f, false},
        {0.f, 0.05f, true},
        {-1.f, 0.05f, true},
        {std::numeric_limits<float>::quiet_NaN(), 0.05f, true},
        {std::numeric_limits<float>::infinity(), 0.05f, true},
        {1e-9f, KitButtonHold::MinThreshold, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // Clears the error of the row before, which would otherwise satisfy the check for this
        // one.
        log->Clear();
        hold->SetThreshold(c.set);
        EXPECT_FLOAT_EQ(hold->Threshold(), c.expected);
        EXPECT_EQ(log->Contains(platform::LogType::Error, "KitButtonHold: threshold"), c.refused);
    }
    // At the floor a held frame ends: 0.05 s of holding gives 50 holds, not an endless loop.
    hold->OnPointerDown(data);
    // Uses the threshold left by the last row. Taken literally, 1e-9 s would mean 50 million holds
    // in this one tick. With the floor there are about 50, plus the first hold of the press.
    engine.Tick(0.05);
    EXPECT_NEAR(holds, 51, 1);
}

}  // namespace
