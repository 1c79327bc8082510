/*
 * Checks skeleton animation at three levels: the animation state by itself, the components that
 * drive it from the engine's frames, and data assets loaded from JSON. The state tests move time
 * by hand through Step and compare two records, the poses applied to the skeleton and the callback
 * lines gathered by Recorder. The component tests let engine ticks do the stepping. Both use the
 * data from ChestAsset, so its durations, event times and single mix are what the expected numbers
 * are worked out from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/TempDir.h"

using namespace platform;
using Pose = std::vector<Skeleton::AppliedAnimation>;

namespace {

// Durations and event times are multiples of 0.25, exact in binary, so poses and times can be
// compared for equality after many steps. Born to Loop is the one pair given a mix.
std::shared_ptr<SkeletonDataAsset> ChestAsset() {
    SkeletonDescription d;
    d.name = "chest";
    d.scale = 0.5f;
    d.x = -60, d.y = 0, d.width = 120, d.height = 140;
    d.skins = {"gold", "silver"};
    d.slots = {{"lid", "lid_closed"}, {"glow", "", Color{1, 1, 0, 1}}};
    d.animations = {{"Born", 0.5f, {{"Rut", 0.25f, 7, 1.5f, "pull"}}},
                    {"Loop", 1.f, {{"step", 0.f}, {"step", 0.5f}}},
                    {"Die", 0.75f},
                    {"Shake", 0.5f},
                    {"Long", 3.f}};
    d.mixes = {{"Born", "Loop", 0.25f}};
    return SkeletonDataAsset::Create(d);
}

// Every state-level callback as a line: "start Born", "event Rut@0.25", ...
struct Recorder {
    std::vector<std::string> lines;
    // The callbacks capture this, so a Recorder must stay at the address where it was built: a
    // copy or move would leave them writing to the old one.
    explicit Recorder(AnimationState& state) {
        auto named = [this](const char* what) {
            return Delegate<TrackEntry*>([this, what](TrackEntry* e) {
                lines.push_back(std::string(what) + " " + e->animation()->name());
            });
        };
        state.Start.Add(named("start"));
        state.Interrupt.Add(named("interrupt"));
        state.End.Add(named("end"));
        state.Dispose.Add(named("dispose"));
        state.Complete.Add(named("complete"));
        state.Event.Add(
            Delegate<TrackEntry*, const SkeletonEvent&>([this](TrackEntry*, const SkeletonEvent& e) {
                // to_string gives six decimals, so 0.25 becomes 0.250000, and the first four
                // characters keep two of them.
                lines.push_back("event " + e.name + "@" + std::to_string(e.time).substr(0, 4));
            }));
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class AnimationStateTest : public ::testing::Test {
  protected:
    // Update has to come before Apply: it moves the track times, and Apply then writes the pose
    // for the new times. In the other order the pose would lag one step behind.
    void Step(float delta, int times = 1) {
        for (int k = 0; k < times; ++k) {
            state.Update(delta);
            state.Apply(skeleton);
        }
    }
    // Members are built in declaration order: the skeleton and the state need the asset, and the
    // recorder needs the state.
    std::shared_ptr<SkeletonDataAsset> asset = ChestAsset();
    Skeleton skeleton{asset->skeletonData()};
    AnimationState state{asset->GetAnimationStateData()};
    Recorder log{state};
};

using Lines = std::vector<std::string>;

TEST_F(AnimationStateTest, EntryThatDoesNotLoopCompletesOnceAndHoldsItsLastPose) {
    auto die = state.SetAnimation(0, "Die", false);
    ASSERT_NE(die, nullptr);
    EXPECT_EQ(log.Take(), Lines{"start Die"});
    Step(0.25f, 2);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FALSE(die->IsComplete());
    // The third step reaches 0.75, Die's length. Four more take the track time to 1.75, while the
    // pose stays at 0.75 and no second completion comes.
    Step(0.25f);
    EXPECT_EQ(log.Take(), Lines{"complete Die"});
    Step(0.25f, 4);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_TRUE(die->IsComplete());
    EXPECT_FLOAT_EQ(die->trackTime(), 1.75f);
    EXPECT_EQ(state.GetCurrent(0), die);
    EXPECT_EQ(skeleton.pose(), (Pose{{0, "Die", 0.75f, 1.f}}));
}

TEST_F(AnimationStateTest, LoopingEntryCompletesEveryLoopAndFiresItsEventsOnTime) {
    auto loop = state.SetAnimation(0, "Loop", true);
    loop->Complete.Add(Delegate<TrackEntry*>([this](TrackEntry*) { log.lines.push_back("entry complete"); }));
    log.Take();
    Step(0.25f);
    // The event at 0 fires on the first step, since that step's range includes the start; the one
    // at 0.5 fires when the time is exactly 0.5.
    EXPECT_EQ(log.Take(), Lines{"event step@0.00"});
    Step(0.25f);
    EXPECT_EQ(log.Take(), Lines{"event step@0.50"});
    Step(0.25f, 2);
    // The loop's end comes between the events of the two passes; the entry hears first.
    EXPECT_EQ(log.Take(), (Lines{"entry complete", "complete Loop", "event step@0.00"}));
    Step(0.25f, 4);
    EXPECT_EQ(log.Take(), (Lines{"event step@0.50", "entry complete", "complete Loop", "event step@0.00"}));
    EXPECT_FLOAT_EQ(loop->AnimationTime(), 0.f);
    // The track time is exactly 2 here: the animation time has wrapped to 0, and the next loop end
    // is at 3.
    EXPECT_FLOAT_EQ(loop->TrackComplete(), 3.f);

    // A large step passes several events in order.
    auto born = state.SetAnimation(1, "Born", false);
    SkeletonEvent seen;
    born->Event.Add(
        Delegate<TrackEntry*, const SkeletonEvent&>([&](TrackEntry*, const SkeletonEvent& e) { seen = e; }));
    // One step runs past both the event at 0.25 and Born's end at 0.5, and the event still arrives
    // with its values.
    Step(1.f);
    EXPECT_EQ(seen.name, "Rut");
    EXPECT_EQ(seen.intValue, 7);
    EXPECT_FLOAT_EQ(seen.floatValue, 1.5f);
    EXPECT_EQ(seen.stringValue, "pull");
}

TEST_F(AnimationStateTest, QueuedEntryStartsWhenThePreviousCompletes) {
    state.SetAnimation(0, "Die", false);
    auto shake = state.AddAnimation(0, "Shake", false, 0);
    // A delay of 0 is replaced by the time at which the previous entry completes, here 0.75.
    EXPECT_FLOAT_EQ(shake->delay(), 0.75f);
    log.Take();
    Step(0.25f, 3);
    EXPECT_EQ(log.Take(), Lines{"complete Die"});
    // At exactly 0.75 Die completes but stays current. This step, to 1.0, makes the switch, and
    // Shake starts with the 0.25 that lies past its delay. Die ends one update later, although no
    // mix is set.
    Step(0.25f);
    EXPECT_EQ(state.GetCurrent(0), shake);
    EXPECT_EQ(log.Take(), (Lines{"interrupt Die", "start Shake"}));
    EXPECT_FLOAT_EQ(shake->trackTime(), 0.25f);
    Step(0.25f);
    EXPECT_EQ(log.Take(), (Lines{"end Die", "dispose Die", "complete Shake"}));

    // A positive delay counts from the previous entry's start.
    state.SetAnimation(1, "Long", true);
    auto soon = state.AddAnimation(1, "Shake", false, 0.5f);
    // After two steps Long is at 0.5, equal to the delay, which is not enough; the queued entry
    // takes over once the time is past it.
    Step(0.25f, 2);
    EXPECT_NE(state.GetCurrent(1), soon);
    Step(0.25f);
    EXPECT_EQ(state.GetCurrent(1), soon);
}

TEST_F(AnimationStateTest, QueuedEntryWithAMixStartsEarlyAndBlendsIn) {
    state.SetAnimation(0, "Born", false);
    auto loop = state.AddAnimation(0, "Loop", true, 0);
    EXPECT_FLOAT_EQ(loop->mixDuration(), 0.25f);
    EXPECT_FLOAT_EQ(loop->delay(), 0.25f);  // starts a mix duration before Born completes
    log.Take();
    // Loop takes over in the third step, at 0.375: it is 0.125 into a 0.25 mix, so both animations
    // weigh 0.5. The fourth step completes the mix and Born leaves the pose.
    Step(0.125f, 3);
    EXPECT_EQ(state.GetCurrent(0), loop);
    EXPECT_EQ(skeleton.pose(), (Pose{{0, "Born", 0.375f, 0.5f}, {0, "Loop", 0.125f, 0.5f}}));
    Step(0.125f);
    EXPECT_EQ(skeleton.pose(), (Pose{{0, "Loop", 0.25f, 1.f}}));
    Step(0.125f);
    // Born keeps running while it mixes out, so it still completes at 0.5, after Loop has started;
    // its end follows one update later.
    EXPECT_EQ(log.Take(), (Lines{"event Rut@0.25", "interrupt Born", "start Loop", "event step@0.00",
                                 "complete Born", "end Born", "dispose Born"}));
    EXPECT_EQ(loop->mixingFrom(), nullptr);
}

TEST_F(AnimationStateTest, ReplacingAnEntryThatNeverPlayedDropsItWithoutAMix) {
    auto born = state.SetAnimation(0, "Born", false);
    auto die = state.SetAnimation(0, "Die", false);
    // Born was not applied yet, so there is no pose to mix from: it is ended and disposed before
    // Die starts.
    EXPECT_EQ(log.Take(), (Lines{"start Born", "interrupt Born", "end Born", "dispose Born", "start Die"}));
    EXPECT_TRUE(born->isDisposed());
    EXPECT_EQ(die->mixingFrom(), nullptr);

    // Once applied, a replaced entry mixes out (here over no time) and ends on the next update.
    Step(0.25f);
    auto shake = state.SetAnimation(0, "Shake", false);
    EXPECT_EQ(shake->mixingFrom(), die);
    Step(0.25f);
    EXPECT_EQ(log.Take(), (Lines{"interrupt Die", "start Shake"}));
    Step(0.25f);
    EXPECT_EQ(log.Take(), (Lines{"end Die", "dispose Die", "complete Shake"}));

    ScopedLogCapture capture;
    // An unknown name and a negative track each give null and one error, and the current entry is
    // left alone.
    EXPECT_EQ(state.SetAnimation(0, "Nope", false), nullptr);
    EXPECT_EQ(state.AddAnimation(-1, "Die", false, 0), nullptr);
    EXPECT_EQ(capture->Count(LogType::Error), 2);
    EXPECT_EQ(state.GetCurrent(0), shake);
}

TEST_F(AnimationStateTest, TimeScalesMultiplyAndAZeroScaleFreezesAPose) {
    state.SetTimeScale(2);
    auto entry = state.SetAnimation(0, "Long", true);
    entry->SetTimeScale(0.25f);
    Step(1.f);
    EXPECT_FLOAT_EQ(entry->trackTime(), 0.5f);

    // Shown frozen at its last moment.
    auto end = state.SetAnimation(1, "Die", false);
    end->SetTimeScale(0);
    end->SetTrackTime(end->animationEnd());
    log.Take();
    // An end reached through SetTrackTime still reports one completion, though this entry's time
    // stands still. Long goes from 0.5 to 2 in these steps, short of its 3 s, so it adds no line.
    Step(1.f, 3);
    EXPECT_EQ(skeleton.PoseOfTrack(1), (Pose{{1, "Die", 0.75f, 1.f}}));
    EXPECT_EQ(log.Take(), Lines{"complete Die"});
}

TEST_F(AnimationStateTest, ClearTracksEndsEveryEntryAndSetupPoseResetsTheSkeleton) {
    state.SetAnimation(0, "Loop", true);
    state.SetAnimation(1, "Die", false);
    state.AddAnimation(1, "Shake", false, 0);
    Step(0.25f);
    Pose before = skeleton.pose();
    ASSERT_EQ(before.size(), 2u);
    log.Take();

    state.ClearTracks();
    // Shake was still queued and had not started, so it is disposed without an end.
    EXPECT_EQ(log.Take(), (Lines{"end Loop", "dispose Loop", "end Die", "dispose Die", "dispose Shake"}));
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    Step(0.25f);
    EXPECT_EQ(skeleton.pose(), before);  // the last pose holds

    skeleton.FindSlot("lid")->SetAttachmentName("lid_open");
    skeleton.FindSlot("glow")->SetColor(Color::red());
    skeleton.SetSkin("gold");
    skeleton.SetToSetupPose();
    EXPECT_TRUE(skeleton.pose().empty());
    EXPECT_EQ(skeleton.FindSlot("lid")->attachmentName(), "lid_closed");
    EXPECT_EQ(skeleton.FindSlot("glow")->color(), (Color{1, 1, 0, 1}));
    EXPECT_EQ(skeleton.skin()->name(), "gold");  // a skin is not part of the pose

    ScopedLogCapture capture;
    skeleton.SetSkin("bronze");
    EXPECT_TRUE(capture->Contains(LogType::Error, "skin not found: bronze"));
    EXPECT_EQ(skeleton.skin()->name(), "gold");
}

TEST_F(AnimationStateTest, EmptyAnimationMixesBackToTheSetupPoseThenLeavesTheTrack) {
    state.SetAnimation(0, "Loop", true);
    Step(0.125f);
    state.SetEmptyAnimation(0, 0.25f);
    Step(0.125f);
    // Half of the 0.25 s mix has run, so Loop is down to 0.5. The empty animation adds no pose of
    // its own, which leaves the list bare once the mix is over.
    EXPECT_EQ(skeleton.pose(), (Pose{{0, "Loop", 0.25f, 0.5f}}));
    Step(0.125f);
    EXPECT_TRUE(skeleton.pose().empty());
    Step(0.125f, 2);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    auto lines = log.Take();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (Lines{"end <empty>", "dispose <empty>"}));

    // Queued: it starts its mix that long before the previous entry completes.
    state.SetAnimation(0, "Die", false);
    auto empty = state.AddEmptyAnimation(0, 0.25f, 0);
    EXPECT_TRUE(empty->isEmptyAnimation());
    EXPECT_FLOAT_EQ(empty->delay(), 0.5f);
}

// ---------------------------------------------------------------- components

class SkeletonComponentTest : public ::testing::Test {
  protected:
    template <class T = SkeletonGraphic>
    T* MakeSkeleton(const std::string& starting = "Loop", bool loop = true) {
        // The component builds its skeleton as it wakes, so the scope holds that back until the
        // asset, skin and starting animation are set.
        ConstructionScope scope;
        auto* graphic = GameObject::Create("Chest")->AddComponent<T>();
        graphic->SetSkeletonDataAsset(asset);
        graphic->SetInitialSkinName("gold");
        graphic->SetStartingAnimation(starting);
        graphic->SetStartingLoop(loop);
        return graphic;
    }
    std::optional<Engine> engine{std::in_place};
    std::shared_ptr<SkeletonDataAsset> asset = ChestAsset();
};

TEST_F(SkeletonComponentTest, WakesBuiltAndAdvancesWithTheFrame) {
    auto* graphic = MakeSkeleton();
    auto* unscaled = MakeSkeleton();
    unscaled->SetUnscaledTime(true);
    auto* fast = MakeSkeleton<SkeletonAnimation>();
    fast->SetTimeScale(2);
    auto* frozen = MakeSkeleton();
    frozen->SetFreeze(true);

    ASSERT_TRUE(graphic->IsValid());
    EXPECT_EQ(graphic->skeleton()->skin()->name(), "gold");
    auto entry = graphic->animationState()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animation()->name(), "Loop");
    EXPECT_TRUE(entry->loop());

    // One tick gives 0.25 at normal speed, 0.5 for the doubled one and 0 for the frozen one. At
    // time scale 0 the next tick still moves the unscaled one, to 0.5.
    engine->Tick(0.25);
    EXPECT_EQ(graphic->skeleton()->pose(), (Pose{{0, "Loop", 0.25f, 1.f}}));
    EXPECT_FLOAT_EQ(fast->animationState()->GetCurrent(0)->trackTime(), 0.5f);
    EXPECT_FLOAT_EQ(frozen->animationState()->GetCurrent(0)->trackTime(), 0.f);

    Time::SetTimeScale(0);
    engine->Tick(0.25);
    EXPECT_FLOAT_EQ(graphic->animationState()->GetCurrent(0)->trackTime(), 0.25f);
    EXPECT_FLOAT_EQ(unscaled->animationState()->GetCurrent(0)->trackTime(), 0.5f);
    Time::SetTimeScale(1);

    graphic->SetColor(Color::clear());
    EXPECT_EQ(graphic->color(), Color::clear());
    EXPECT_EQ(graphic->skeleton()->color(), Color::white());  // the tint is the graphic's own

    // Without data a component stays empty and says why.
    ScopedLogCapture log;
    // There is no scope here, so the component wakes inside AddComponent, before it could be given
    // an asset.
    auto* empty = GameObject::Create("Empty")->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(empty->IsValid());
    EXPECT_EQ(empty->animationState(), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "has no skeleton data asset"));
    engine->Tick(0.25);
}

TEST_F(SkeletonComponentTest, RestartAtATimeShowsThatPoseAtOnce) {
    auto* graphic = MakeSkeleton();
    engine->Tick(0.25);
    graphic->skeleton()->SetToSetupPose();
    // Clearing first means that Long has no previous entry to mix from and is alone in the pose.
    graphic->animationState()->ClearTrack(0);
    auto entry = graphic->animationState()->SetAnimation(0, "Long", true);
    entry->SetTrackTime(1.5f);
    // A zero step moves no time but applies the pose, so 1.5 shows now and not a tick later.
    graphic->Update(0);
    EXPECT_EQ(graphic->skeleton()->pose(), (Pose{{0, "Long", 1.5f, 1.f}}));
    engine->Tick(0.25);
    EXPECT_EQ(graphic->skeleton()->pose(), (Pose{{0, "Long", 1.75f, 1.f}}));
}

TEST_F(SkeletonComponentTest, CompletionsFireInTheFrameTheyHappen) {
    auto* graphic = MakeSkeleton("Born", false);
    auto born = graphic->animationState()->GetCurrent(0);
    auto loop = graphic->animationState()->AddAnimation(0, "Loop", true, 0);
    int bornCompletedAtFrame = -1;
    // Holding its own entry is fine: the entry drops its callbacks when it is done with.
    born->Complete.Add(Delegate<TrackEntry*>([born, &bornCompletedAtFrame](TrackEntry* e) {
        if (e == born.get()) bornCompletedAtFrame = Time::frameCount();
    }));
    for (int k = 0; k < 8; ++k) engine->Tick(0.125);
    // Born's 0.5 s takes four ticks of 0.125. Loop has already taken over by then, just after its
    // delay of 0.25, and Born completes while mixing out.
    EXPECT_EQ(bornCompletedAtFrame, 4);
    EXPECT_EQ(graphic->animationState()->GetCurrent(0), loop);
    EXPECT_TRUE(born->isDisposed());

    // One that holds its entry when the component goes away.
    auto die = graphic->animationState()->SetAnimation(1, "Die", false);
    // The callback owns the entry that owns it, so the entry can be freed only if the component's
    // teardown drops its callbacks.
    die->End.Add(Delegate<TrackEntry*>([die](TrackEntry*) {}));
    Object::Destroy(&graphic->gameObject());
    engine->Tick(0.125);
}

TEST(SkeletonDataTest, AssetsLoadFromJsonFiles) {
    test::TempDir dir;
    auto write = [&](const std::string& path, const std::string& text) {
        auto file = dir.path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before anything loads it.
        std::ofstream(file) << text;
    };
    write("Skeletons/Pumpkin", R"({
        "name": "pumpkin", "scale": 0.01,
        "bounds": {"x": -50, "y": 0, "width": 100, "height": 80},
        "skins": ["default", "night"],
        "slots": [{"name": "face", "attachment": "smile", "color": [1, 0.5, 0]}],
        "animations": [{"name": "Born", "duration": 0.6},
                       {"name": "Shake", "duration": 0.3, "events": [{"name": "hit", "time": 0.1, "int": 2}]},
                       {"name": "Born", "duration": 1}],
        "defaultMix": 0.1,
        "mixes": [{"from": "Born", "to": "Shake", "duration": 0.3}, {"from": "Born", "to": "Die", "duration": 1}]
    })");
    write("Skeletons/Broken", R"({"animations": {"Born": 1}})");
    EngineOptions options;
    options.resourceDir = dir.path();
    Engine engine(options);

    ScopedLogCapture log;
    auto pumpkin = SkeletonDataAsset::Load("Skeletons/Pumpkin");
    ASSERT_NE(pumpkin, nullptr);
    // A bad entry is reported and skipped without failing the load: the first Born, with 0.6 s, is
    // kept, and the mix naming an unknown animation is dropped.
    EXPECT_TRUE(log->Contains(LogType::Error, "animation 'Born' has no name or is described twice"));
    EXPECT_TRUE(log->Contains(LogType::Error, "no mix from 'Born' to 'Die'"));
    const SkeletonData* data = pumpkin->GetSkeletonData();
    EXPECT_FLOAT_EQ(pumpkin->scale(), 0.01f);
    EXPECT_FLOAT_EQ(data->x() + data->width() / 2, 0.f);
    ASSERT_NE(data->FindAnimation("Born"), nullptr);
    EXPECT_FLOAT_EQ(data->FindAnimation("Born")->duration(), 0.6f);
    EXPECT_EQ(data->FindAnimation("Shake")->events().at(0).intValue, 2);
    EXPECT_EQ(data->FindAnimation("Die"), nullptr);
    EXPECT_EQ(data->skins().size(), 2u);
    // Three colour numbers are enough; alpha is then 1.
    EXPECT_EQ(data->slots().at(0).color, (Color{1, 0.5f, 0, 1}));
    auto& mixes = *pumpkin->GetAnimationStateData();
    EXPECT_FLOAT_EQ(mixes.GetMix(data->FindAnimation("Born"), data->FindAnimation("Shake")), 0.3f);
    // Mixes have a direction: Shake to Born is not listed, so it gets the default of 0.1.
    EXPECT_FLOAT_EQ(mixes.GetMix(data->FindAnimation("Shake"), data->FindAnimation("Born")), 0.1f);
    EXPECT_EQ(SkeletonDataAsset::Load("Skeletons/Pumpkin"), pumpkin);

    // Drops the errors above so that the count covers the failed loads alone: one where animations
    // is an object and not a list, and one that is not JSON.
    log->Clear();
    EXPECT_EQ(SkeletonDataAsset::Load("Skeletons/Broken"), nullptr);
    EXPECT_EQ(SkeletonDataAsset::FromJson("not json"), nullptr);
    EXPECT_EQ(log->Count(LogType::Error), 2);
}

}  // namespace
