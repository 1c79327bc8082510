/*
 * Checks the timeline player by ticking an engine in fixed steps and watching what its clips do. A
 * timeline holds clips, each with a time range, an optional target and a behaviour; as time passes
 * a range, the player starts the behaviour, hands it progress from 0 to 1 and stops it at the end.
 * Some tests use a probe that records those calls, others use real behaviours and read the result
 * from the target. Probes and event handlers can write to the same journal, which shows their
 * order relative to each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/kit/timeline/Behaviours.h"
#include "ui_kit/kit/timeline/KitTimeline.h"

namespace {

using kit::Ease;
using kit::Timeline::ClipData;
using kit::Timeline::KitTimeline;
using platform::GameObject;
using platform::Vector3;
namespace tl = kit::Timeline;

// A behaviour that writes down what the player asks of it.
class Probe : public tl::BaseBehaviour {
  public:
    // The journal is optional and not owned: with null the probe still collects starts, progress
    // and resets, but writes no order entries.
    explicit Probe(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    void Start(platform::Component*, bool reverse) override {
        starts.push_back(reverse);
        Note("start");
    }
    // Progress goes to its own list and not to the journal, so the journal stays short enough to
    // compare whole, whatever the number of frames.
    void Execute(platform::Component*, float progress) override { progress_.push_back(progress); }
    void Stop(platform::Component*) override { Note("stop"); }
    void Reset() override { ++resets; }

    std::vector<bool> starts;
    std::vector<float> progress_;
    int resets = 0;

  private:
    void Note(const char* what) {
        if (journal_) journal_->push_back(what);
    }
    std::vector<std::string>* journal_;
};

class KitTimelineTest : public ::testing::Test {
  protected:
    // The settings are assigned after AddComponent has returned, so a test that needs them in
    // place when the component is enabled has to wrap this call in a construction scope.
    KitTimeline* MakeTimeline(float duration, bool loop = false) {
        auto* t = GameObject::Create("Timeline")->AddComponent<KitTimeline>();
        t->duration = duration;
        t->loop = loop;
        return t;
    }
    // The clip has no target, which a probe does not need. The probe is shared between clip and
    // test, so its records can be read whatever the timeline does with the clip.
    std::shared_ptr<Probe> AddProbe(KitTimeline& t, float start, float end) {
        auto probe = std::make_shared<Probe>(&journal);
        ClipData clip;
        clip.start = start, clip.end = end, clip.behaviour = probe;
        t.clips.push_back(clip);
        return probe;
    }
    void Frames(int count, double step) {
        for (int i = 0; i < count; ++i) engine.Tick(step);
    }

    platform::Engine engine;
    std::vector<std::string> journal;
};

TEST_F(KitTimelineTest, ClipIsAppliedInEveryFrameWhoseSpanTouchesItsRange) {
    // Four frames cover 0 to 0.5, 1, 1.5 and 2. The clip from 0.25 to 1.25 gets (0.5 - 0.25) / 1 =
    // 0.25, then 0.75, then 1 because 1.5 is past its end. A clip of no length at 1 is touched by
    // two frames, the one ending there and the one starting there, hence two values. Played
    // backward, a clip that has been passed ends at 0.
    struct Case {
        const char* name;
        float start, end;
        bool backward;
        std::vector<float> expected;  // progress handed to the clip, frame by frame (0.5 s frames)
    } cases[] = {
        {"frame passes over a whole clip", 1.1f, 1.3f, false, {1.f}},
        {"backward over a whole clip", 1.1f, 1.3f, true, {0.f}},
        {"clip across frames", 0.25f, 1.25f, false, {0.25f, 0.75f, 1.f}},
        {"clip at the very start", 0.f, 1.f, false, {0.5f, 1.f, 1.f}},
        {"clip of no length", 1.f, 1.f, false, {1.f, 1.f}},
        {"clip of no length, backward", 1.f, 1.f, true, {0.f, 0.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* t = MakeTimeline(2.f);
        auto probe = AddProbe(*t, c.start, c.end);
        c.backward ? t->PlayReverse() : t->Play();
        Frames(4, 0.5);
        EXPECT_EQ(probe->progress_, c.expected);
        // A clip of no length has nothing to divide the elapsed time by, so this guards against 0
        // / 0 reaching a behaviour.
        for (float p : probe->progress_) EXPECT_FALSE(std::isnan(p));
        // Four frames of 0.5 s add up to exactly the duration of 2, and reaching it is enough to
        // end playback.
        EXPECT_FALSE(t->IsPlaying());
        // Removed at once, so that the next case does not tick this timeline as well.
        GameObject::DestroyImmediate(&t->gameObject());
    }
}

TEST_F(KitTimelineTest, ClipStartingLaterLeavesItsTargetUntouchedUntilReached) {
    auto* t = MakeTimeline(3.f);
    auto* target = GameObject::Create("Target");
    // A position that is neither the clip's start nor its end, so writing the start value too
    // early would be noticed.
    target->transform().SetLocalPosition(Vector3(7, 7, 7));
    auto move = std::make_shared<tl::LocalPosition>();
    move->localPosition.start = Vector3(0, 0, 0);
    move->localPosition.end = Vector3(10, 0, 0);
    move->localPosition.ease = Ease::Linear;
    ClipData clip;
    clip.instance = &target->transform();
    clip.start = 2.f, clip.end = 3.f, clip.behaviour = move;
    t->clips.push_back(clip);

    t->Play();
    Frames(3, 0.5);  // t = 1.5
    EXPECT_EQ(target->transform().localPosition(), Vector3(7, 7, 7));
    Frames(2, 0.5);  // t = 2.5
    EXPECT_FLOAT_EQ(target->transform().localPosition().x, 5.f);
}

TEST_F(KitTimelineTest, LastFrameReportsTheEndThenStopsBehavioursBeforeTheStopEvent) {
    auto* t = MakeTimeline(1.f);
    AddProbe(*t, 0.f, 1.f);
    std::vector<float> updates;
    platform::Delegate<float> onUpdate([&](float time) { updates.push_back(time); });
    // Writes to the same journal as the probe, which is what makes the order between behaviours
    // and events visible.
    platform::Delegate<bool> onPlaying([&](bool playing) { journal.push_back(playing ? "playing" : "stopped"); });
    t->OnUpdate += onUpdate;
    t->OnPlaying += onPlaying;

    t->Play();
    Frames(3, 0.4);
    EXPECT_EQ(updates.size(), 3u);
    // Three frames of 0.4 s reach 1.2, and that time is reported as it is, not cut to the duration
    // of 1. By the time the frame is over the player has gone back to 0.
    EXPECT_NEAR(updates.back(), 1.2f, 1e-5);  // at or past the end
    EXPECT_EQ(t->CurrentTime(), 0.f);
    // Behaviours come first at both ends: the probe is started before "playing" is announced and
    // stopped before "stopped" is.
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "playing", "stop", "stopped"}));
    // One more frame shows that a finished timeline no longer sends updates.
    Frames(1, 0.4);
    EXPECT_EQ(updates.size(), 3u);
}

TEST_F(KitTimelineTest, LoopStartsEachPassAtItsStartWithoutRestartingBehaviours) {
    auto* t = MakeTimeline(1.f, true);
    auto* target = GameObject::Create("Target");
    auto* shown = GameObject::Create("Shown");
    shown->SetActive(false);
    int events = 0;

    auto fire = std::make_shared<tl::Event>();
    fire->clipEvent += platform::Delegate<>([&] { ++events; });
    auto show = std::make_shared<tl::Active>();
    show->active = true;
    auto move = std::make_shared<tl::LocalPosition>();
    move->localPosition.end = Vector3(10, 0, 0);
    move->localPosition.ease = Ease::Linear;
    auto probe = AddProbe(*t, 0.f, 1.f);
    // The event and the show clip are over after 0.1 s, so the first frame of 0.4 s passes both
    // completely. A second firing could only come from a later pass.
    t->clips.push_back(ClipData{true, nullptr, "", 0.f, 0.1f, fire});
    t->clips.push_back(ClipData{true, &shown->transform(), "", 0.f, 0.1f, show});
    t->clips.push_back(ClipData{true, &target->transform(), "", 0.f, 1.f, move});

    t->Play();
    // The 0.2 s by which the last frame overshoots is dropped, not carried into the next pass.
    Frames(3, 0.4);  // 0.4, 0.8, 1.2 -> next pass from exactly 0
    EXPECT_TRUE(t->IsPlaying());
    EXPECT_EQ(t->CurrentTime(), 0.f);
    EXPECT_TRUE(shown->activeSelf());
    shown->SetActive(false);  // a second pass must not show it again
    Frames(1, 0.4);
    EXPECT_NEAR(target->transform().localPosition().x, 4.f, 1e-4);  // values start over
    // Time goes 0.8, then 1.2 and back to 0, then 0.4 and 0.8, so a further pass begins here and
    // the counts below cover more than one restart.
    Frames(4, 0.4);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(probe->starts.size(), 1u);

    // Backward, each pass begins again at the duration.
    t->Stop();
    t->PlayReverse();
    // Time runs 0.6, 0.2, then -0.2, which is past the start and so goes back to 1; the next frame
    // gives 0.6.
    Frames(3, 0.4);
    EXPECT_EQ(t->CurrentTime(), 1.f);
    Frames(1, 0.4);
    EXPECT_NEAR(t->CurrentTime(), 0.6f, 1e-5);
}

TEST_F(KitTimelineTest, PlayOnStartAndOnEnableTogetherPlayOnce) {
    KitTimeline* t;
    std::shared_ptr<Probe> probe;
    {
        // Both flags are set after the component has been added, so the scope is needed for it to
        // find them set when it is enabled.
        platform::ConstructionScope scope;
        t = MakeTimeline(5.f);
        t->playOnStart = true;
        t->playOnEnable = true;
        probe = AddProbe(*t, 0.f, 1.f);
    }
    // Two frames of 0.1 s give 0.2 only if playback began once; a second play would have set the
    // time back and started the probe again.
    Frames(2, 0.1);
    EXPECT_TRUE(t->IsPlaying());
    EXPECT_EQ(probe->starts.size(), 1u);
    EXPECT_NEAR(t->CurrentTime(), 0.2f, 1e-5);  // not restarted by Start
    // Disabled and enabled while playing: it goes on from where it was.
    t->SetEnabled(false);
    t->SetEnabled(true);
    engine.Tick(0.1);
    EXPECT_NEAR(t->CurrentTime(), 0.3f, 1e-5);
    EXPECT_EQ(probe->starts.size(), 1u);
}

TEST_F(KitTimelineTest, UseCurrentStartIsRememberedPerBehaviourKindUntilReset) {
    auto* t = MakeTimeline(1.f);
    auto* go = GameObject::CreateWith<platform::RectTransform>("Bar");
    auto* image = go->AddComponent<platform::Image>();
    go->transform().SetLocalPosition(Vector3(3, 0, 0));
    image->SetFillAmount(0.4f);

    auto move = std::make_shared<tl::LocalPosition>();
    // With this set, the value found on the target replaces the authored start of -1 at the first
    // play, giving 3.
    move->localPosition.useCurrent = true;
    move->localPosition.start = Vector3(-1, 0, 0);
    move->localPosition.end = Vector3(10, 0, 0);
    move->localPosition.ease = Ease::Linear;
    auto fill = std::make_shared<tl::Amount>();
    fill->fillAmount.useCurrent = true;
    fill->fillAmount.start = 0.f;
    fill->fillAmount.end = 1.f;
    fill->fillAmount.ease = Ease::Linear;
    t->clips.push_back(ClipData{true, &go->transform(), "", 0.f, 1.f, move});
    t->clips.push_back(ClipData{true, &go->transform(), "", 0.f, 1.f, fill});

    // Plays and then applies time 0 directly, without a tick, so the result is the pose at
    // progress 0: the start value each behaviour has settled on.
    auto firstPose = [&] {
        t->Play();
        t->UpdateCurrentTime(0.f);
        return std::pair{go->transform().localPosition().x, image->fillAmount()};
    };
    go->transform().SetLocalPosition(Vector3(3, 0, 0));
    EXPECT_EQ(firstPose(), (std::pair{3.f, 0.4f}));  // read at the first start
    t->Stop();
    // Changed between the plays to show that the new value is not picked up: the second play still
    // begins at 0.4.
    image->SetFillAmount(0.9f);
    // The two behaviours differ on a second play. The position goes back to its authored -1, while
    // the fill amount keeps the 0.4 it read at first.
    EXPECT_EQ(firstPose(), (std::pair{-1.f, 0.4f}));  // authored start / the first reading
    t->Stop();
    // Stopping is not enough to make the behaviours read their targets again; the reset is what
    // clears the remembered state.
    t->Reset();
    go->transform().SetLocalPosition(Vector3(5, 0, 0));
    image->SetFillAmount(0.9f);
    EXPECT_EQ(firstPose(), (std::pair{5.f, 0.9f}));  // read again after a reset
}

TEST_F(KitTimelineTest, ClipsWithoutBehaviourOrTargetAreSkipped) {
    auto* t = MakeTimeline(1.f);
    auto* plain = GameObject::Create("NoImage");
    auto tint = std::make_shared<tl::Color>();
    t->clips.push_back(ClipData{true, &plain->transform(), "", 0.f, 1.f, nullptr});
    t->clips.push_back(ClipData{true, &plain->transform(), "", 0.f, 1.f, tint});
    // Added last, so it is reached only if the player gets past the clip without a behaviour and
    // the one whose target lacks an image.
    auto probe = AddProbe(*t, 0.f, 1.f);
    t->Play();
    Frames(3, 0.5);
    // Three frames run but two values arrive, because the second frame reaches the duration of 1
    // and playback ends there.
    EXPECT_EQ(probe->progress_.size(), 2u);  // the others did not stop the walk
    EXPECT_EQ(tint->Component(), nullptr);
}

TEST_F(KitTimelineTest, ReverseWithoutFullReverseRetracesTheForwardAnimation) {
    auto* t = MakeTimeline(1.f);
    auto* target = GameObject::Create("Target");
    auto move = std::make_shared<tl::LocalPosition>();
    move->localPosition.end = Vector3(10, 0, 0);
    // An uneven ease is needed to tell the two modes apart: a linear one would give 5 at the
    // halfway point in both.
    move->localPosition.ease = Ease::EaseInQuad;
    t->clips.push_back(ClipData{true, &target->transform(), "", 0.f, 1.f, move});

    // Half a second back from the end is time 0.5. Without full reverse the curve is read as in
    // forward play, 0.5 * 0.5 = 0.25, so x is 2.5; with it the curve is mirrored, 1 - 0.25 = 0.75,
    // so x is 7.5.
    t->PlayReverse(false);
    engine.Tick(0.5);
    EXPECT_NEAR(target->transform().localPosition().x, 2.5f, 1e-4);  // in-quad at 0.5
    t->Stop();
    t->PlayReverse(true);
    engine.Tick(0.5);
    EXPECT_NEAR(target->transform().localPosition().x, 7.5f, 1e-4);  // out-quad at 0.5
}

}  // namespace
