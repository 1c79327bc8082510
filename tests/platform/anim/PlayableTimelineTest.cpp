/*
 * Checks timeline playback by recording which calls reach the behaviours a director creates from
 * its clips. The fixture wires up an asset with one track and a director; each recording asset
 * placed on the track yields a behaviour that writes to the shared journal. The playback tests add
 * clips first, then call Play, then tick the engine, and compare the journal with the expected
 * sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/PlayableTimeline.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using namespace platform;

namespace {

// Writes every handler call, tagged with the clip's name, into a shared journal.
struct Journal {
    std::vector<std::string> lines;
    std::vector<PlayableFrame> frames;
};

class RecordingBehaviour : public PlayableBehaviour {
  public:
    // The journal is borrowed, not owned, so it has to outlive the behaviour.
    RecordingBehaviour(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
    void OnPlayableCreate() override { journal_->lines.push_back(name_ + " create"); }
    void OnPlayableDestroy() override { journal_->lines.push_back(name_ + " destroy"); }
    void ProcessFrame(const PlayableFrame& frame) override {
        journal_->lines.push_back(name_ + " frame");
        journal_->frames.push_back(frame);
    }

  private:
    std::string name_;
    Journal* journal_;
};

class RecordingAsset : public PlayableAsset {
  public:
    RecordingAsset(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
    // Gives a new behaviour per call, so a create line in the journal stands for one copy made for
    // playback.
    std::unique_ptr<PlayableBehaviour> CreatePlayable() const override {
        return std::make_unique<RecordingBehaviour>(name_, journal_);
    }

  private:
    std::string name_;
    Journal* journal_;
};

class OtherAsset : public PlayableAsset {
  public:
    // Null is enough here: the track refuses this asset, so no behaviour is needed from it.
    std::unique_ptr<PlayableBehaviour> CreatePlayable() const override { return nullptr; }
};

// A track kind that takes recording clips and binds transforms.
class RecordingTrack : public TrackAsset {
  public:
    // The cast picks clips by their dynamic type, which is how an OtherAsset is turned away. The
    // parameter is a reference, so a null asset has to be caught before this call.
    bool AcceptsClip(const PlayableAsset& asset) const override {
        return dynamic_cast<const RecordingAsset*>(&asset) != nullptr;
    }
    bool AcceptsBinding(const Object& object) const override {
        return dynamic_cast<const Transform*>(&object) != nullptr;
    }
};

class PlayableTimelineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        asset = std::make_shared<TimelineAsset>();
        track = asset->CreateTrack<RecordingTrack>();
        bound = GameObject::Create("Bound");
        director = GameObject::Create("Director")->AddComponent<PlayableDirector>();
        // The track is still empty at this point. Tests can add clips afterwards because
        // behaviours are built at Play.
        director->SetPlayableAsset(asset);
    }
    std::shared_ptr<RecordingAsset> Clip(const std::string& name) {
        return std::make_shared<RecordingAsset>(name, &journal);
    }

    Engine engine;
    Journal journal;
    std::shared_ptr<TimelineAsset> asset;
    RecordingTrack* track = nullptr;
    GameObject* bound = nullptr;
    PlayableDirector* director = nullptr;
};

TEST_F(PlayableTimelineTest, BehavioursAreCreatedAtPlaySteppedWhileActiveAndDestroyedAtTheEnd) {
    ASSERT_NE(track->CreateClip(Clip("a"), 0.0, 0.5), nullptr);
    ASSERT_NE(track->CreateClip(Clip("b"), 0.5, 0.5), nullptr);
    director->SetGenericBinding(track, &bound->transform());

    director->Play();
    // Both copies exist from the start, whatever their ranges; only "a" is active at 0.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a create", "b create", "a frame"}));
    // Just the lines are dropped; frames keeps the one from Play at index 0, so the three ticks
    // are at indices 1 to 3.
    journal.lines.clear();

    engine.Tick(0.3);  // t = 0.3: only "a"
    engine.Tick(0.3);  // t = 0.6: only "b"
    engine.Tick(0.6);  // past the end: the end pose of "b", then both go
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a frame", "b frame", "b frame", "a destroy", "b destroy"}));
    EXPECT_FALSE(director->isPlaying());

    ASSERT_GE(journal.frames.size(), 4u);
    EXPECT_NEAR(journal.frames[1].localTime, 0.3, 1e-6);  // the frame time is a float
    // 0.6 less the clip's start of 0.5: local time counts from the clip, not from the timeline.
    EXPECT_NEAR(journal.frames[2].localTime, 0.1, 1e-6);
    EXPECT_DOUBLE_EQ(journal.frames[3].localTime, 0.5);  // clamped to the clip's length
    EXPECT_EQ(journal.frames[3].boundObject, &bound->transform());
}

TEST_F(PlayableTimelineTest, UnboundTrackGivesNoObjectAndALoopKeepsTheCopies) {
    track->CreateClip(Clip("a"), 0.0, 1.0);
    director->SetExtrapolationMode(DirectorWrapMode::Loop);
    director->Play();
    engine.Tick(0.75);
    engine.Tick(0.5);  // wraps to 0.25
    EXPECT_TRUE(director->isPlaying());
    EXPECT_NEAR(director->time(), 0.25, 1e-9);
    for (const auto& frame : journal.frames) EXPECT_EQ(frame.boundObject, nullptr);
    // 0.75 + 0.5 = 1.25 passes the 1 s end, yet the wrap builds no second copy.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "a create"), 1);

    // Stop destroys the behaviours at once, without waiting for a tick.
    director->Stop();
    EXPECT_EQ(journal.lines.back(), "a destroy");
}

TEST_F(PlayableTimelineTest, TrackRefusesForeignClipsAndBindingsWithAnError) {
    ScopedLogCapture log;
    EXPECT_EQ(track->CreateClip(std::make_shared<OtherAsset>(), 0, 1), nullptr);
    EXPECT_EQ(track->CreateClip(nullptr, 0, 1), nullptr);
    EXPECT_EQ(track->CreateClip(Clip("a"), 0, -1), nullptr);
    EXPECT_TRUE(track->clips().empty());

    director->SetGenericBinding(track, &bound->transform());
    // A refused binding leaves the earlier one in place. It is the fourth error, after the three
    // refused clips: a foreign asset, a null one and a negative length.
    director->SetGenericBinding(track, director);  // a director is no transform
    EXPECT_EQ(director->GetGenericBinding(track), &bound->transform());
    EXPECT_EQ(log->Count(LogType::Error), 4);
}

TEST_F(PlayableTimelineTest, DestroyingTheDirectorDestroysTheLiveBehaviours) {
    track->CreateClip(Clip("a"), 0.0, 1.0);
    director->Play();
    Object::Destroy(&director->gameObject());
    // The journal is read after a tick, by which time the destruction must have run. The count
    // makes sure that the behaviour is not destroyed twice on the way.
    engine.Tick(0.1);
    EXPECT_EQ(journal.lines.back(), "a destroy");
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "a destroy"), 1);
}

}  // namespace
