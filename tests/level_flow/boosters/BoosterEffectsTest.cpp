/*
 * Plays the booster effects on a live engine with made-up skeleton data and checks when their
 * callbacks run and when the effect object hides. A test builds an effect through the fixture,
 * starts it with a completion callback, steps time forward and then looks at a counter or a list
 * of calls. Rules shared by the hammer, the broom and the two scissors run from one table, while
 * the knit picker has its own tests because it reports a pull as well as an end. The waits are
 * derived from the animation lengths in the shared asset, so the two must change together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "gameplay/level/GameUIController.h"
#include "level_flow/boosters/BoosterEffects.h"
#include "level_flow/boosters/KnitPickerAnim.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using namespace platform;

namespace {

std::shared_ptr<SkeletonDataAsset> EffectAsset() {
    SkeletonDescription d;
    d.name = "effect";
    d.scale = 0.5f;
    // The knit picker's centring test derives its expected y from these bounds and the scale
    // above.
    d.x = -60, d.y = 0, d.width = 120, d.height = 140;
    // At 0.4 s both "pull" and "pull_twice" are past their events but short of their 0.5 s end,
    // which lets a test tell the pull from the completion. SkeletalCases repeats the lengths of
    // "animation" and "2".
    d.animations = {{"animation", 0.5f},
                    {"2", 1.f},
                    {"3", 1.5f},
                    {"idle", 1.f},
                    {"pull", 0.5f, {{"Rut", 0.25f}}},
                    {"pull_twice", 0.5f, {{"Rut", 0.1f}, {"Rut", 0.3f}}},
                    {"other_event", 0.5f, {{"Sparkle", 0.2f}}}};
    return SkeletonDataAsset::Create(d);
}

bool HasLog(CaptureLogSink& log, LogType type, const std::string& part) {
    return log.Contains(type, part);
}

// One table row. The effect is handled through its base class, so `play` hides which method each
// concrete type starts with; `animation` is the name expected on track 0 and `seconds` its length
// in EffectAsset.
struct SkeletalCase {
    const char* name;
    std::function<SkeletalBoosterEffect*(bool withSkeleton)> make;
    std::function<void(SkeletalBoosterEffect*, std::function<void()>)> play;
    const char* animation;
    float seconds;
};

class BoosterEffectsTest : public ::testing::Test {
  protected:
    // Declared before the engine, so it is set up first and torn down last; the asset comes after
    // the engine and goes before it.
    gameplay_test::ScopedGameplayWiring wiring;
    // An effect with its skeleton on the same object, built as a template builder builds it.
    template <class T>
    T* MakeEffect(bool withSkeleton = true) {
        // The scope stays open until the return, so the asset, the starting animation and the
        // effect's skeleton reference are all set inside it.
        ConstructionScope scope;
        GameObject* go = GameObject::Create(TypeName<T>());
        T* effect = go->template AddComponent<T>();
        // Without this block skeletonAnim stays unset, which is the state the "completes at once"
        // tests need.
        if (withSkeleton) {
            auto* anim = go->AddComponent<SkeletonAnimation>();
            anim->SetSkeletonDataAsset(asset);
            // A looping "idle" is the starting state, so finding a non-looping "animation" on
            // track 0 later proves that the play call replaced it.
            anim->SetStartingAnimation("idle");
            anim->SetStartingLoop(true);
            effect->skeletonAnim = anim;
        }
        return effect;
    }
    // Runs frames of 1/60 s for the given seconds.
    void Run(float seconds) { engine->RunSeconds(seconds); }

    // The four skeletal effects, each with its play call and its animation.
    template <class T>
    SkeletalCase Case(const char* name, void (T::*play)(std::function<void()>), const char* animation,
                      float seconds) {
        // The downcast in `play` holds only for an effect made by the same row's `make`. The rows
        // capture the fixture, so they must not outlive the test.
        return {name,
                [this](bool withSkeleton) -> SkeletalBoosterEffect* { return MakeEffect<T>(withSkeleton); },
                [play](SkeletalBoosterEffect* e, std::function<void()> done) {
                    (static_cast<T*>(e)->*play)(std::move(done));
                },
                animation, seconds};
    }
    std::vector<SkeletalCase> SkeletalCases() {
        // ScissorsLong is expected on "2" because that is its animation before any SetCount.
        // PlaySweep is overloaded with a form that is awaited, so the cast is needed to pick the
        // one taking a callback.
        return {
            Case<Hammer>("Hammer", &Hammer::PlayAnimation, "animation", 0.5f),
            Case<Scissors>("Scissors", &Scissors::PlayAnimation, "animation", 0.5f),
            Case<ScissorsLong>("ScissorsLong", &ScissorsLong::PlayAnimation, "2", 1.f),
            Case<BroomSweep>("BroomSweep",
                             static_cast<void (BroomSweep::*)(std::function<void()>)>(&BroomSweep::PlaySweep),
                             "animation", 0.5f)};
    }

    // std::in_place builds the engine directly inside the optional, with no move or copy.
    std::optional<Engine> engine{std::in_place};
    std::shared_ptr<SkeletonDataAsset> asset = EffectAsset();
};

}  // namespace

TEST_F(BoosterEffectsTest, WithoutASkeletonEachEffectWarnsAndCompletesAtOnce) {
    for (const auto& c : SkeletalCases()) {
        SCOPED_TRACE(c.name);
        SkeletalBoosterEffect* effect = c.make(false);
        ScopedLogCapture log;
        int completed = 0;
        c.play(effect, [&] { ++completed; });
        // No frame has run yet, so the callback must have been called inside the play call itself.
        EXPECT_EQ(completed, 1);
        EXPECT_TRUE(HasLog(*log, LogType::Warning, c.name));
        // Two seconds outlast the longest row (1 s), so a second, delayed completion would be
        // counted.
        Run(2.f);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(BoosterEffectsTest, EachEffectPlaysItsAnimationOnceFromTheSetupPoseThenCompletesAndHides) {
    for (const auto& c : SkeletalCases()) {
        SCOPED_TRACE(c.name);
        SkeletalBoosterEffect* effect = c.make(true);
        auto* anim = effect->skeletonAnim.Get();
        ASSERT_TRUE(anim->IsValid());
        anim->animationState()->SetAnimation(1, "idle", true);  // a stray track from earlier
        // Both tracks advance for 0.2 s first, so the play call has to take over a skeleton
        // already in motion.
        Run(0.2f);

        int completed = 0;
        bool hiddenBeforeCallback = false;
        c.play(effect, [&] {
            ++completed;
            // Noted inside the callback, because after the run the object is inactive whichever
            // came first.
            hiddenBeforeCallback = !effect->gameObject().activeSelf();
        });
        auto entry = anim->animationState()->GetCurrent(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->animation()->name(), c.animation);
        EXPECT_FALSE(entry->loop());
        EXPECT_EQ(anim->animationState()->GetCurrent(1), nullptr) << "every track is cleared";
        EXPECT_EQ(completed, 0);

        // The end is bracketed by 0.1 s on each side: a 0.5 s animation must be unfinished at 0.4
        // s and finished at 0.6 s.
        Run(c.seconds - 0.1f);
        EXPECT_EQ(completed, 0);
        EXPECT_TRUE(effect->gameObject().activeSelf());
        Run(0.2f);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(hiddenBeforeCallback) << "the completion runs first, then the effect hides";
        EXPECT_FALSE(effect->gameObject().activeSelf());

        // Shown again, it plays again from the start.
        effect->Show(true);
        // Both callbacks add to the same counter, so a first callback that was kept and fired
        // again would make it 3.
        c.play(effect, [&] { ++completed; });
        Run(c.seconds + 0.1f);
        EXPECT_EQ(completed, 2);
    }
}

TEST_F(BoosterEffectsTest, AnUnknownAnimationStillCompletesSoTheBoosterSettles) {
    for (const auto& c : SkeletalCases()) {
        SCOPED_TRACE(c.name);
        SkeletalBoosterEffect* effect = c.make(true);
        // The skeleton and its data stay valid here; only the lookup by name fails. The completion
        // must then come inside the play call, since no animation will ever end.
        effect->animationName = "missing";
        ScopedLogCapture log;
        int completed = 0;
        c.play(effect, [&] { ++completed; });
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(effect->gameObject().activeSelf());
    }
}

TEST_F(BoosterEffectsTest, ScissorsLongTakesOnlyTwoOrThreeCuts) {
    struct Step {
        int count;
        const char* animation;  // after the call
        bool error;
    };
    // The rows run in order on one object, so a refused count expects the animation of the row
    // before: 4 keeps "3", while 0, 1 and -3 keep "2". The last row shows that refusals do not
    // block a later valid count.
    const std::vector<Step> steps = {
        {3, "3", false}, {4, "3", true},  {2, "2", false}, {0, "2", true},
        {1, "2", true},  {-3, "2", true}, {3, "3", false},
    };
    ScissorsLong* scissors = MakeEffect<ScissorsLong>();
    EXPECT_EQ(scissors->animationName, "2");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.count);
        ScopedLogCapture log;
        scissors->SetCount(step.count);
        EXPECT_EQ(scissors->animationName, step.animation);
        EXPECT_EQ(HasLog(*log, LogType::Error, "ScissorsLong"), step.error);
        // An accepted count writes this log and no error; a refused one writes the error and not
        // this log.
        EXPECT_EQ(HasLog(*log, LogType::Log, "Animation Scissors set to " + std::to_string(step.count)),
                  !step.error);
    }
}

TEST_F(BoosterEffectsTest, ScissorsLongRefusedCountPlaysThePreviousAnimation) {
    ScissorsLong* scissors = MakeEffect<ScissorsLong>();
    ScopedLogCapture log;
    scissors->SetCount(4);
    // A null completion is enough here, as only the track chosen at the start is looked at.
    scissors->PlayAnimation(nullptr);
    EXPECT_EQ(scissors->skeletonAnim->animationState()->GetCurrent(0)->animation()->name(), "2");
}

TEST_F(BoosterEffectsTest, ScissorsArePlacedAtTheLevelContainerAndTheLongFormDoesNotDrift) {
    GameObject* uiObject = GameObject::Create("UI");
    auto* ui = uiObject->AddComponent<GameUIController>();
    ui->levelContainer = &GameObject::Create("LevelContainer")->transform();
    ui->levelContainer->SetPosition({0, 2, 0});
    // Neither effect is handed the controller, so the positions below depend on it being the
    // current instance.
    ASSERT_EQ(GameUIController::Instance(), ui);

    Scissors* scissors = MakeEffect<Scissors>();
    scissors->transform().SetPosition({5, 5, 5});
    scissors->PlayAnimation(nullptr);
    // The short form drops its own (5, 5, 5) and takes the container's position.
    EXPECT_EQ(scissors->transform().position(), Vector3(0, 2, 0));

    ScissorsLong* longForm = MakeEffect<ScissorsLong>();
    longForm->transform().SetPosition({1, 0, 3});
    longForm->PlayAnimation(nullptr);
    // The long form keeps its own offset: (1, 0, 3) with the container's (0, 2, 0) gives (1, 2,
    // 3). Adding to the moved position on the second play would give (1, 4, 3).
    EXPECT_EQ(longForm->transform().position(), Vector3(1, 2, 3));
    longForm->PlayAnimation(nullptr);
    EXPECT_EQ(longForm->transform().position(), Vector3(1, 2, 3))
        << "a second play starts from the same place";
}

namespace {

// Runs the broom's waiting form inside its own routine and notes when it has ended.
class BroomWaiter : public Behaviour {
  public:
    Ref<BroomSweep> broom;
    bool finished = false;
    Routine Wait() {
        // `broom` must be set before this runs. If the wait has nothing to wait for, the next line
        // is reached inside StartCoroutine, without a frame.
        co_await broom->PlaySweep();
        finished = true;
    }
};

}  // namespace

TEST_F(BoosterEffectsTest, BroomWaitingFormEndsWithTheSweepOrAfterItsBound) {
    BroomSweep* broom = MakeEffect<BroomSweep>();
    auto* waiter = GameObject::Create("Waiter")->AddComponent<BroomWaiter>();
    waiter->broom = broom;
    waiter->StartCoroutine(waiter->Wait());
    Run(0.4f);
    EXPECT_FALSE(waiter->finished);
    Run(0.2f);
    EXPECT_TRUE(waiter->finished);

    // A frozen skeleton never completes: the wait ends after the animation's length plus the margin.
    broom->Show(true);
    // The frozen case is checked 0.1 s before and 0.1 s after 0.5 s plus the margin, and the
    // forced end must leave a warning.
    broom->skeletonAnim->SetFreeze(true);
    waiter->finished = false;
    ScopedLogCapture log;
    waiter->StartCoroutine(waiter->Wait());
    Run(0.5f + BroomSweep::SweepWaitMargin - 0.1f);
    EXPECT_FALSE(waiter->finished);
    Run(0.2f);
    EXPECT_TRUE(waiter->finished);
    EXPECT_TRUE(HasLog(*log, LogType::Warning, "BroomSweep"));

    // Without a skeleton the wait ends at once.
    BroomSweep* bare = MakeEffect<BroomSweep>(false);
    waiter->broom = bare;
    waiter->finished = false;
    waiter->StartCoroutine(waiter->Wait());
    EXPECT_TRUE(waiter->finished);
}

// ---- knit picker ----

TEST_F(BoosterEffectsTest, KnitPickerReportsThePullExactlyOnceBeforeItsEnd) {
    // Hides the fixture's Case template within this test.
    struct Case {
        const char* animation;
        bool atEnd;  // the pull comes with the end, not before it
    };
    const std::vector<Case> cases = {
        {"pull", false},        // at the "Rut" event (0.25 s of 0.5 s)
        {"pull_twice", false},  // at the first of two
        {"other_event", true},  // no "Rut"
        {"animation", true},    // no event at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animation);
        KnitPickerAnim* knit = MakeEffect<KnitPickerAnim>();
        knit->animationName = c.animation;
        // Hidden first, so the check after Play proves that Play itself shows the object.
        knit->Show(false);
        std::vector<std::string> calls;
        // The second callback records whether the object is still shown. Plain "complete" is
        // expected: unlike the four skeletal effects, the knit picker hides before it reports its
        // end.
        knit->Play(
            {0, 0, 0}, [&] { calls.push_back("pull"); },
            [&] { calls.push_back(knit->gameObject().activeSelf() ? "complete (shown)" : "complete"); });
        EXPECT_TRUE(knit->gameObject().activeSelf()) << "Play shows the effect";
        EXPECT_TRUE(calls.empty());
        Run(0.4f);
        // By 0.4 s both events of "pull_twice" have passed, so a single "pull" shows that the
        // second was ignored.
        EXPECT_EQ(calls, c.atEnd ? std::vector<std::string>{} : std::vector<std::string>{"pull"});
        Run(1.f);
        EXPECT_EQ(calls, (std::vector<std::string>{"pull", "complete"}));
        EXPECT_FALSE(knit->gameObject().activeSelf());
    }
}

TEST_F(BoosterEffectsTest, KnitPickerWithoutSkeletonPullsThenCompletesAtOnce) {
    KnitPickerAnim* knit = MakeEffect<KnitPickerAnim>(false);
    ScopedLogCapture log;
    std::vector<std::string> calls;
    knit->Play(
        {1, 2, 3}, [&] { calls.push_back("pull"); }, [&] { calls.push_back("complete"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"pull", "complete"}));
    EXPECT_TRUE(HasLog(*log, LogType::Warning, "KnitPickerAnim"));

    // No data at all on the skeleton: the same, and the effect does not stay shown.
    KnitPickerAnim* empty = MakeEffect<KnitPickerAnim>(false);
    // Here the reference is set but the component has no data asset, a different state from having
    // no skeleton at all.
    empty->skeletonAnim = empty->gameObject().AddComponent<SkeletonAnimation>();
    calls.clear();
    empty->Play(
        {1, 2, 3}, [&] { calls.push_back("pull"); }, [&] { calls.push_back("complete"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"pull", "complete"}));
    EXPECT_FALSE(empty->gameObject().activeSelf());
}

TEST_F(BoosterEffectsTest, KnitPickerCentresItsArtworkOnTheOffsetPoint) {
    KnitPickerAnim* knit = MakeEffect<KnitPickerAnim>();
    knit->spawnOffset = {0.5f, -1.f};
    knit->transform().SetPosition({9, 9, -4});
    knit->transform().SetLocalScale({0.01f, 0.01f, 1});
    // The offset moves x and y only: (2 + 0.5, 3 - 1), with z taken over as 7.
    EXPECT_EQ(knit->GetSpawnCenter({2, 3, 7}), Vector3(2.5f, 2, 7));

    // Bounds (-60, 0, 120 × 140) at scale 0.5: the middle is (0, 35), (0, 0.35) in the world.
    knit->MoveCenterTo({2, 3, 7});
    const Vector3 p = knit->transform().position();
    EXPECT_FLOAT_EQ(p.x, 2.5f);
    // The target y of 2 less the artwork's middle, 35 × 0.01 = 0.35, gives 1.65.
    EXPECT_FLOAT_EQ(p.y, 1.65f);
    EXPECT_FLOAT_EQ(p.z, -4.f) << "z stays";

    // Without a skeleton the offset point itself.
    KnitPickerAnim* bare = MakeEffect<KnitPickerAnim>(false);
    bare->spawnOffset = {0.5f, -1.f};
    bare->MoveCenterTo({2, 3, 7});
    // The target's z of 7 is not taken here either; the object keeps its own 0.
    EXPECT_EQ(bare->transform().position(), Vector3(2.5f, 2, 0));
}
