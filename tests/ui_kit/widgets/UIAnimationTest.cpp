/*
 * Steps an engine frame by frame to check when animation transitions start, end and report
 * completion, and how skeleton components restart their animations. An animation plays all its
 * listed transitions together, but its completion callback belongs to the first live one, so the
 * order of the list matters in many of these tests. Time is simulated, and a tick counts as a
 * sixtieth of a second. The second fixture reads the applied skeleton pose to see which animation
 * shows, and at which time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/widgets/ResetSpineAtTime.h"
#include "ui_kit/widgets/UIAnimation.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// Holds one popup object with an empty animation; each test adds the transitions it needs, in the
// order it wants them listed.
class UIAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host = GameObject::CreateWith<platform::RectTransform>("Popup");
        animation = host->AddComponent<UIAnimation>();
    }
    // The cast is unchecked, so it may be used only for objects created with a RectTransform.
    // Objects from plain GameObject::Create are passed to the tests as ordinary transforms.
    platform::RectTransform* Rect(GameObject* go) { return static_cast<platform::RectTransform*>(&go->transform()); }
    // The component is put on the host even when it scales another object, so destroying the
    // target leaves the transition alive and listed. Calls append, which makes the first call's
    // transition the one that reports completion.
    UIScale* AddScale(float duration, float delay, platform::Transform* target) {
        auto* scale = host->AddComponent<UIScale>();
        scale->duration = duration;
        scale->delay = delay;
        scale->target = target;
        animation->transitions.push_back(scale);
        return scale;
    }
    // Seconds of game time from Play to the completion; -1 when it never came within 2 s.
    float SecondsToCompletion() {
        const float start = platform::Time::time();
        // A negative value means not completed yet. If Play calls back at once, the result is 0
        // and the loop does not tick at all; otherwise it gives up after 120 ticks, or 2 s.
        float done = -1.f;
        animation->Play([&] { done = platform::Time::time() - start; });
        for (int i = 0; i < 120 && done < 0.f; ++i) engine.Tick();
        return done;
    }

    platform::ScopedLogCapture log;
    platform::Engine engine;
    GameObject* host = nullptr;
    UIAnimation* animation = nullptr;
};

TEST_F(UIAnimationTest, CompletionRidesOnTheFirstTransitionSoInitializeMakesItTheLongest) {
    // Authored shortest-total last: 0.4 s, then 0.3 s after a 0.2 s delay (0.5 s in all).
    AddScale(0.4f, 0.f, &host->transform());
    AddScale(0.3f, 0.2f, &GameObject::Create("Badge")->transform());
    // The callback comes 0.1 s before the badge has finished. The tolerance of 0.02 allows for one
    // frame, about 0.017 s, since a completion can only fall on a tick.
    EXPECT_NEAR(SecondsToCompletion(), 0.4f, 0.02f) << "unsorted, the 0.4 s transition reports";

    // Sorts the list by delay plus duration, longest first. Play does not do this itself, as the
    // result above shows, so a caller who needs the true end has to initialize first.
    animation->Initialize();
    EXPECT_FLOAT_EQ(animation->transitions.front()->TotalDuration(), 0.5f);
    EXPECT_NEAR(SecondsToCompletion(), 0.5f, 0.02f) << "sorted, the completion marks the whole animation";
}

TEST_F(UIAnimationTest, PlayWithoutTransitionsCallsBackAtOnceAndARestartDropsTheOldCompletion) {
    int calls = 0;
    // With nothing to wait for, the callback runs inside Play, before any tick.
    animation->Play([&] { ++calls; });
    EXPECT_EQ(calls, 1);

    UIScale* scale = AddScale(0.2f, 0.f, &host->transform());
    scale->from = {0, 0, 0};
    scale->to = {1, 1, 1};
    std::vector<std::string> completions;
    animation->Play([&] { completions.push_back("first"); });
    engine.RunSeconds(0.1f);
    EXPECT_GT(host->transform().localScale().x, 0.f);
    // The restart comes halfway through the 0.2 s. It must drop the first callback, or both would
    // be recorded in the 0.3 s that follow.
    animation->Play([&] { completions.push_back("second"); });
    EXPECT_EQ(host->transform().localScale(), Vector3(0, 0, 0)) << "the restart begins at the start value";
    engine.RunSeconds(0.3f);
    EXPECT_EQ(completions, std::vector<std::string>{"second"});
    EXPECT_EQ(host->transform().localScale(), Vector3(1, 1, 1));
}

TEST_F(UIAnimationTest, StopAndResetStateKillWithoutCompletion) {
    UIScale* scale = AddScale(0.2f, 0.f, &host->transform());
    scale->from = {0, 0, 0};
    scale->to = {2, 2, 2};
    bool completed = false;
    animation->Play([&] { completed = true; });
    engine.RunSeconds(0.1f);
    animation->Stop();
    // The value is taken in mid-flight and must be above the start, otherwise the later comparison
    // could not tell a stopped animation from one that never moved.
    const float stoppedAt = host->transform().localScale().x;
    EXPECT_GT(stoppedAt, 0.f);
    engine.RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(host->transform().localScale().x, stoppedAt) << "Stop leaves the target where it is";

    // Uses the same flag as the first run, so the single check at the end covers both ways of
    // ending an animation early.
    animation->Play([&] { completed = true; });
    engine.RunSeconds(0.1f);
    // Unlike Stop, this also puts the target back to its start value, and it does so at once.
    animation->ResetState();
    EXPECT_EQ(host->transform().localScale(), Vector3(0, 0, 0));
    engine.RunSeconds(0.3f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(animation->IsPlaying());
}

// Each kind: its value read back, a transition from 0.2 to 0.8 (per axis) over 0.2 s after a
// 0.1 s delay.
struct TransitionCase {
    const char* name;
    // Adds the transition to the host and whatever it drives to the target, and sets both end
    // values. Duration and delay are left to the loop, so they are the same for each kind.
    std::function<UITransition*(GameObject& host, GameObject& target)> make;
    std::function<float(GameObject& target)> read;
    // True when the start value is on the target as soon as Play returns; false when it arrives
    // only with the next tick.
    bool startLandsAtOnce;
};

TEST_F(UIAnimationTest, EachTransitionHoldsItsStartDuringTheDelayAndEndsOnItsEndValue) {
    const std::vector<TransitionCase> cases = {
        {"UIFade",
         [](GameObject& h, GameObject& t) {
             auto* fade = h.AddComponent<UIFade>();
             fade->target = t.AddComponent<platform::CanvasGroup>();
             fade->from = 0.2f, fade->to = 0.8f;
             return fade;
         },
         [](GameObject& t) { return t.GetComponent<platform::CanvasGroup>()->alpha(); }, true},
        {"UIFadeImage",
         [](GameObject& h, GameObject& t) {
             auto* fade = h.AddComponent<UIFadeImage>();
             fade->target = t.AddComponent<platform::Image>();
             fade->from = 0.2f, fade->to = 0.8f;
             return fade;
         },
         [](GameObject& t) { return t.GetComponent<platform::Image>()->color().a; }, false},
        {"UIScale",
         [](GameObject& h, GameObject& t) {
             auto* scale = h.AddComponent<UIScale>();
             scale->target = &t.transform();
             scale->from = {0.2f, 0.2f, 0.2f}, scale->to = {0.8f, 0.8f, 0.8f};
             return scale;
         },
         [](GameObject& t) { return t.transform().localScale().y; }, true},
        {"UIAnchorPosition",
         [](GameObject& h, GameObject& t) {
             auto* move = h.AddComponent<UIAnchorPosition>();
             move->target = static_cast<platform::RectTransform*>(&t.transform());
             move->from = {0.2f, 0.2f}, move->to = {0.8f, 0.8f};
             return move;
         },
         [](GameObject& t) { return static_cast<platform::RectTransform&>(t.transform()).anchoredPosition().y; },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own target and owner, so components from the case before cannot
        // influence the value read back.
        GameObject* target = GameObject::CreateWith<platform::RectTransform>("Target");
        GameObject* owner = GameObject::CreateWith<platform::RectTransform>("Owner");
        auto* anim = owner->AddComponent<UIAnimation>();
        UITransition* transition = c.make(*owner, *target);
        transition->duration = 0.2f;
        transition->delay = 0.1f;
        anim->transitions = {transition};
        bool completed = false;
        anim->Play([&] { completed = true; });
        if (c.startLandsAtOnce) EXPECT_FLOAT_EQ(c.read(*target), 0.2f);
        else EXPECT_NE(c.read(*target), 0.2f) << "the start alpha lands at the next tween update";
        // One tick and 0.05 s make about 0.067 s, still inside the 0.1 s delay. The further 0.3 s
        // go past the full 0.3 s of delay and duration, so the end value must have been reached.
        engine.Tick();
        EXPECT_FLOAT_EQ(c.read(*target), 0.2f);
        engine.RunSeconds(0.05f);
        EXPECT_FLOAT_EQ(c.read(*target), 0.2f) << "still in the delay";
        engine.RunSeconds(0.3f);
        EXPECT_FLOAT_EQ(c.read(*target), 0.8f);
        EXPECT_TRUE(completed);
    }
}

TEST_F(UIAnimationTest, AnchorPositionSnapsToWholePixelsWhileMoving) {
    GameObject* target = GameObject::CreateWith<platform::RectTransform>("Target");
    auto* move = host->AddComponent<UIAnchorPosition>();
    move->target = Rect(target);
    move->from = {0, 0};
    move->to = {10, 0};
    move->duration = 1.f;
    move->snapping = true;
    animation->transitions = {move};
    animation->Play();
    engine.RunSeconds(0.33f);
    const float x = Rect(target)->anchoredPosition().x;
    // Zero is a whole number too, so without this check a target that never moved would pass the
    // rounding test.
    EXPECT_GT(x, 0.f);
    EXPECT_FLOAT_EQ(x, std::round(x));
}

TEST_F(UIAnimationTest, PercentPositionFollowsTheNearestCanvasSizeAtEachResetAndStart) {
    GameObject* canvasObject = GameObject::CreateWith<platform::RectTransform>("Canvas");
    canvasObject->AddComponent<platform::Canvas>();
    Rect(canvasObject)->SetSizeDelta({800, 600});
    GameObject* panel = GameObject::CreateWith<platform::RectTransform>("Panel", &canvasObject->transform());
    auto* move = panel->AddComponent<UIAnchorPositionPercent>();
    move->target = Rect(panel);
    move->from = {0, -1};
    move->to = {0.5f, 0};
    move->duration = 0.1f;
    auto* anim = panel->AddComponent<UIAnimation>();
    anim->transitions = {move};

    // The ends are fractions of the canvas size: at 800 by 600, {0, -1} becomes (0, -600) and
    // {0.5, 0} becomes (400, 0).
    anim->Play();
    EXPECT_EQ(Rect(panel)->anchoredPosition(), Vector2(0, -600));
    engine.RunSeconds(0.2f);
    EXPECT_EQ(Rect(panel)->anchoredPosition(), Vector2(400, 0));

    Rect(canvasObject)->SetSizeDelta({1000, 2000});
    // Nothing tells the transition about the new size; the reset reads it again. At 1000 by 2000
    // the start becomes (0, -2000) and the end (500, 0), so positions kept from the first run
    // would fail here.
    anim->ResetState();
    EXPECT_EQ(Rect(panel)->anchoredPosition(), Vector2(0, -2000));
    anim->Play();
    engine.RunSeconds(0.2f);
    EXPECT_EQ(Rect(panel)->anchoredPosition(), Vector2(500, 0));

    // Without a canvas above, both ends are the origin.
    GameObject* loose = GameObject::CreateWith<platform::RectTransform>("Loose");
    // A position away from the origin makes the reset visible; from (0, 0) the check would pass
    // even if nothing happened.
    Rect(loose)->SetAnchoredPosition({7, 7});
    auto* looseMove = loose->AddComponent<UIAnchorPositionPercent>();
    looseMove->target = Rect(loose);
    looseMove->from = {0, -1};
    looseMove->ResetState();
    EXPECT_EQ(Rect(loose)->anchoredPosition(), Vector2(0, 0));
}

TEST_F(UIAnimationTest, AFirstTransitionWithoutTargetNeverCompletesTheAnimation) {
    GameObject* doomed = GameObject::Create("Doomed");
    AddScale(0.1f, 0.f, &doomed->transform());
    UIScale* other = AddScale(0.1f, 0.f, &host->transform());
    other->to = {3, 3, 3};
    // Destroy takes effect with the next tick, so the target is gone before Play. The transition
    // itself lives on the host and stays first in the list, which is why the completion is not
    // handed on.
    platform::Object::Destroy(doomed);
    engine.Tick();
    // Runs for the full 2 s and returns -1, long enough for the other transition to finish its 0.1
    // s.
    EXPECT_LT(SecondsToCompletion(), 0.f);
    EXPECT_EQ(host->transform().localScale(), Vector3(3, 3, 3)) << "the other transitions still play";
}

// A transition component destroyed while still listed is passed over: the completion rides on the
// first one left, and the ones after it play as before.
TEST_F(UIAnimationTest, ADestroyedTransitionHandsTheCompletionToTheNextOneListed) {
    GameObject* badge = GameObject::Create("Badge");
    UIScale* gone = AddScale(0.4f, 0.f, &host->transform());
    AddScale(0.2f, 0.f, &badge->transform())->to = {2, 2, 2};
    AddScale(0.1f, 0.f, &host->transform())->to = {3, 3, 3};
    // Here the component itself goes, not its target. The three durations differ, so the measured
    // time tells which one reported: 0.4 s the destroyed one, 0.2 s the badge's, 0.1 s the last.
    platform::Object::Destroy(gone);
    engine.Tick();
    // The list keeps its dead entry, so code that walks it has to test each one before use, as the
    // loop below does.
    ASSERT_EQ(animation->transitions.size(), 3u);
    EXPECT_NEAR(SecondsToCompletion(), 0.2f, 0.02f) << "the badge's transition, now the first, reports";
    EXPECT_EQ(badge->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(host->transform().localScale(), Vector3(3, 3, 3));

    for (auto& transition : animation->transitions)
        if (transition) platform::Object::Destroy(transition.Get());
    engine.Tick();
    int calls = 0;
    animation->Play([&] { ++calls; });
    EXPECT_EQ(calls, 1) << "with none left, the completion comes at once";
}

TEST_F(UIAnimationTest, EditorHooksTargetTheOwnTransformAndCopyItsValues) {
    auto* move = host->AddComponent<UIAnchorPositionPercent>();
    GameObject* canvasObject = GameObject::CreateWith<platform::RectTransform>("Canvas");
    canvasObject->AddComponent<platform::Canvas>();
    Rect(canvasObject)->SetSizeDelta({400, 200});
    // The component was added before the host moved under the canvas, so the canvas has to be
    // found when the hook runs.
    host->transform().SetParent(&canvasObject->transform(), false);
    move->Reset();
    ASSERT_EQ(move->target.Get(), Rect(host));
    Rect(host)->SetAnchoredPosition({100, -50});
    // The reverse of playing: the current position is divided by the canvas size, so (100, -50) on
    // 400 by 200 is stored as (0.25, -0.25).
    move->CopyFinishState();
    EXPECT_EQ(move->to, Vector2(0.25f, -0.25f));
}

// ---------------------------------------------------------------- skeleton restarts

class SpineRestartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SkeletonDescription d;
        d.name = "mascot";
        // The wave animation lasts 3 s, so a start at 1.5 s plus half a second of play stays clear
        // of its end.
        d.animations = {{"idle", 1.f}, {"wave", 3.f}};
        asset = platform::SkeletonDataAsset::Create(d);
    }
    // The scope stays open until the return, so it covers adding the component as well as its
    // three settings. The looping idle is the starting animation, which makes a wave in the pose
    // the work of the component under test.
    platform::SkeletonGraphic* MakeGraphic(GameObject* go) {
        platform::ConstructionScope scope;
        auto* graphic = go->AddComponent<platform::SkeletonGraphic>();
        graphic->SetSkeletonDataAsset(asset);
        graphic->SetStartingAnimation("idle");
        graphic->SetStartingLoop(true);
        return graphic;
    }
    // Reads the time from the pose applied to the skeleton, so it shows what is visible and not
    // just what was requested. The result -1 means the animation is not applied on that track,
    // which keeps it apart from a real time of 0.
    float PoseTime(platform::SkeletonGraphic* graphic, int track, const std::string& name) {
        for (const auto& applied : graphic->skeleton()->pose())
            if (applied.track == track && applied.animation == name) return applied.time;
        return -1.f;
    }

    platform::ScopedLogCapture log;
    platform::Engine engine;
    std::shared_ptr<platform::SkeletonDataAsset> asset;
};

TEST_F(SpineRestartTest, ResetSpineAtTimePosesAtTheStartTimeOnEveryEnable) {
    GameObject* go = GameObject::CreateWith<platform::RectTransform>("Mascot");
    // The object is inactive while its components are set up, so the enable that triggers the
    // restart happens only once all the fields have their values.
    go->SetActive(false);
    platform::SkeletonGraphic* graphic = MakeGraphic(go);
    auto* reset = go->AddComponent<ResetSpineAtTime>();
    reset->skeletonGraphic = graphic;
    reset->animationName = "wave";
    reset->startTime = 1.5f;
    reset->trackIndex = 1;

    go->SetActive(true);
    EXPECT_FLOAT_EQ(PoseTime(graphic, 1, "wave"), 1.5f) << "the pose shows on the frame of the enable";
    engine.RunSeconds(0.5f);
    // Half a second after 1.5 s the time should be near 2.0 s; the lower bound leaves room for
    // frame rounding.
    EXPECT_GT(PoseTime(graphic, 1, "wave"), 1.9f);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(PoseTime(graphic, 1, "wave"), 1.5f) << "enabled again: back to the start time";
}

TEST_F(SpineRestartTest, MissingSkeletonOrNameWarnsAndAutoPlayFindsItsOwnSkeleton) {
    GameObject* go = GameObject::CreateWith<platform::RectTransform>("Bare");
    go->SetActive(false);
    auto* reset = go->AddComponent<ResetSpineAtTime>();
    // The name is set and the skeleton is not, so the warning can only be about the skeleton.
    reset->animationName = "wave";
    go->SetActive(true);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[ResetSpineAtTime]"));

    GameObject* other = GameObject::CreateWith<platform::RectTransform>("Auto");
    other->SetActive(false);
    platform::SkeletonGraphic* graphic = MakeGraphic(other);
    // The skeleton field is deliberately left unset; enabling the object fills it with the graphic
    // on the same object and starts the animation from 0 on track 0.
    auto* autoPlay = other->AddComponent<SpineUIAutoPlay>();
    autoPlay->animationName = "wave";
    other->SetActive(true);
    EXPECT_EQ(autoPlay->skeletonGraphic.Get(), graphic);
    EXPECT_FLOAT_EQ(PoseTime(graphic, 0, "wave"), 0.f);
}

}  // namespace
