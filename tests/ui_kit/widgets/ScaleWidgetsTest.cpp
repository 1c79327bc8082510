/*
 * Checks two scale helpers by ticking the engine in simulated frames: a slider bound to a pinched
 * model, and a row whose entries shrink away one after another. On the slider side, changes pass
 * both ways between slider value and model scale, relative to the scale the model had when bound.
 * On the shrinking side, the entries' first scales are recorded and put back by a reset or by the
 * level-start event, which also reaches the component from outside the case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/events/CommonHook.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/PinchScale.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/widgets/ScaleOut.h"
#include "ui_kit/widgets/ScaleSliderSync.h"

namespace {

using platform::GameObject;
using platform::Vector3;

class ScaleWidgetsTest : public ::testing::Test {
  protected:
    // A model of base scale 2 whose pinch limits are [min, max], bound to a fresh slider.
    ScaleSliderSync* BindSlider(float min, float max) {
        model = GameObject::Create("Model");
        // The base is 2 and not 1 so that a mix-up of absolute and relative scale shows: the pinch
        // limits multiply this base. It must be set before the binding.
        model->transform().SetLocalScale({2, 2, 2});
        auto* limit = model->AddComponent<platform::ConstrainScale>();
        limit->minimumScale = Vector3(min);
        limit->maximumScale = Vector3(max);
        auto* sliderObject = GameObject::Create("Slider");
        slider = sliderObject->AddComponent<platform::Slider>();
        auto* sync = sliderObject->AddComponent<ScaleSliderSync>();
        sync->scaleSlider = slider;
        sync->imgFillAmount = GameObject::Create("Fill")->AddComponent<platform::Image>();
        // Bound last, once the limits and the slider are in place, because the slider already
        // shows the base position when this returns.
        sync->SetTargetScale(&model->transform());
        return sync;
    }
    // Counts 60 ticks to the second. Rounding keeps a product such as 0.15 x 60 from losing a
    // frame when it falls just below 9.
    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) engine.Tick();
    }

    platform::ScopedLogCapture log;
    platform::Engine engine;
    GameObject* model = nullptr;
    platform::Slider* slider = nullptr;
};

TEST_F(ScaleWidgetsTest, TheSliderAndThePinchedModelFollowEachOther) {
    ScaleSliderSync* sync = BindSlider(0.5f, 1.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "the base scale sits at (1 - min) / (max - min)";
    slider->SetValue(1.f);
    EXPECT_FLOAT_EQ(model->transform().localScale().x, 3.f) << "base x max";
    EXPECT_FLOAT_EQ(sync->imgFillAmount->fillAmount(), 1.f);

    // 1.5 / 2 = 0.75 of the base, and (0.75 - 0.5) / (1.5 - 0.5) = 0.25 on the slider.
    model->transform().SetLocalScale({1.5f, 1.5f, 1.5f});  // a pinch to 0.75 of the base
    engine.Tick();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-5);
    model->transform().SetLocalScale({8, 8, 8});  // beyond the maximum: full
    engine.Tick();
    EXPECT_FLOAT_EQ(slider->value(), 1.f);

    // The model returns to its base, which would put the slider at 0.5. It stays at 1 because the
    // sync is held while this answers false.
    sync->canInteract = [] { return false; };  // the level holds its input
    model->transform().SetLocalScale({2, 2, 2});
    engine.Tick();
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
}

TEST_F(ScaleWidgetsTest, EqualPinchLimitsKeepTheSliderAtZero) {
    // With equal limits the range max - min is 0, and the usual formula would divide by it. The
    // slider has to stay at 0 whatever the model does.
    BindSlider(1.f, 1.f);
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    model->transform().SetLocalScale({3, 3, 3});
    engine.Tick();
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
}

TEST_F(ScaleWidgetsTest, ScaleOutShrinksEntriesAGapApartAndALevelStartPutsThemBack) {
    auto* row = GameObject::Create("Row");
    auto* shrink = row->AddComponent<ScaleOut>();
    std::vector<GameObject*> entries;
    for (int i = 0; i < 4; ++i) entries.push_back(GameObject::Create("Entry", &row->transform()));
    entries[3]->transform().SetLocalScale({0, 0, 0});  // recorded as one

    platform::Sequence sequence = shrink->DoScaleOut(0.1f, 0.25f);
    // Four entries start at 0, 0.1, 0.2 and 0.3 s and each takes 0.25 s, so the last one ends at
    // 0.55 s.
    EXPECT_NEAR(sequence.Duration(), 0.55f, 1e-4);
    RunSeconds(0.15f);
    EXPECT_LT(entries[0]->transform().localScale().x, 1.f);
    EXPECT_EQ(entries[2]->transform().localScale().x, 1.f) << "starts at 0.2 s";
    RunSeconds(0.5f);
    for (GameObject* entry : entries) EXPECT_EQ(entry->transform().localScale(), Vector3(0, 0, 0));

    CommonHook::InvokeOnStartLevel();
    for (GameObject* entry : entries) EXPECT_EQ(entry->transform().localScale(), Vector3(1, 1, 1));
    // Destroyed at once and not at a later tick, so the second call of the event right after it
    // must no longer reach the component.
    platform::Object::DestroyImmediate(row);  // leaves the level-start hook
    CommonHook::InvokeOnStartLevel();
}

TEST_F(ScaleWidgetsTest, WithoutADurationEntriesVanishOneByOneAndANewShrinkStartsFromWhereTheOldStopped) {
    auto* row = GameObject::Create("Row");
    auto* shrink = row->AddComponent<ScaleOut>();
    // A linear course makes the scale at a given time easy to calculate, which the 0.8 factor
    // below relies on.
    shrink->ease = platform::Ease::Linear;
    std::vector<GameObject*> entries;
    for (int i = 0; i < 4; ++i) entries.push_back(GameObject::Create("Entry", &row->transform()));
    auto vanished = [&] {
        int count = 0;
        for (GameObject* entry : entries) count += entry->transform().localScale() == Vector3(0, 0, 0);
        return count;
    };

    // With no duration each entry jumps straight to 0 at its start time, and the gap of 0.1 s
    // equals 6 frames.
    shrink->DoScaleOut(0.1f, 0.f);
    // Index n holds the count after n + 1 ticks, so the samples at 3, 9, 15 and 21 lie well away
    // from the frames where an entry vanishes.
    std::vector<int> seen;
    for (int frame = 0; frame < 24; ++frame) {  // 0.4 s
        engine.Tick();
        seen.push_back(vanished());
    }
    // At 60 frames a second: one at the first frame, then one more every 6 frames (read midway).
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[3], 1);
    EXPECT_EQ(seen[9], 2);
    EXPECT_EQ(seen[15], 3);
    EXPECT_EQ(seen[21], 4);

    shrink->ResetScale();
    for (GameObject* entry : entries) EXPECT_EQ(entry->transform().localScale(), Vector3(1, 1, 1));
    shrink->DoScaleOut(0.f, 0.5f);
    RunSeconds(0.25f);
    const float halfway = entries[0]->transform().localScale().x;
    ASSERT_GT(halfway, 0.f);
    ASSERT_LT(halfway, 1.f);
    // Started while the first shrink is still running. The old one has to stop, or both would
    // write the same scales.
    platform::Sequence second = shrink->DoScaleOut(0.f, 0.5f);
    RunSeconds(0.1f);
    // 0.1 s of 0.5 s is a fifth of the way, so four fifths of the scale at the restart are left.
    EXPECT_NEAR(entries[0]->transform().localScale().x, halfway * 0.8f, 0.02f) << "from the present scale";
    RunSeconds(0.5f);
    EXPECT_FALSE(second.IsActive());
    for (GameObject* entry : entries) EXPECT_EQ(entry->transform().localScale(), Vector3(0, 0, 0));
    // The recorded scale is still the first one seen, not the half-shrunk one.
    shrink->ResetScale();
    EXPECT_EQ(entries[0]->transform().localScale(), Vector3(1, 1, 1));
}

}  // namespace
