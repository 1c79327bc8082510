/*
 * Checks which clips and bindings the image, rect and plain transform tracks accept, then plays
 * local position clips through a director. In the playback tests a clip goes onto a track, the
 * track is bound to a transform, Play starts the run and engine ticks move it on, after which the
 * target's position is read. Bindings are set before Play, and the fixture's asset is already
 * assigned to the director when the tests add tracks to it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/PlayableTimeline.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/kit/timeline/TimelineAssets.h"

namespace {

using kit::Ease;
using platform::GameObject;
using platform::Vector3;
namespace tl = kit::Timeline;

// The engine is a member, so it exists before SetUp creates the first object.
class TimelineTracksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        asset = std::make_shared<platform::TimelineAsset>();
        director = GameObject::Create("Director")->AddComponent<platform::PlayableDirector>();
        director->SetPlayableAsset(asset);
        // A RectTransform is needed here because the rect track refuses a plain transform, while
        // the plain track takes either.
        target = GameObject::CreateWith<platform::RectTransform>("Target");
    }
    // A linear move from 0 to 8 on x makes results easy to read: progress p shows as 8 * p, so
    // 0.25 gives 2. With useCurrent the start of 0 gives way to the target's own position.
    std::shared_ptr<tl::TLocalPosition> Move(bool useCurrent) {
        auto clip = std::make_shared<tl::TLocalPosition>();
        clip->behaviour.localPosition.useCurrent = useCurrent;
        clip->behaviour.localPosition.start = Vector3(0, 0, 0);
        clip->behaviour.localPosition.end = Vector3(8, 0, 0);
        clip->behaviour.localPosition.ease = Ease::Linear;
        return clip;
    }

    platform::Engine engine;
    std::shared_ptr<platform::TimelineAsset> asset;
    platform::PlayableDirector* director = nullptr;
    GameObject* target = nullptr;
};

TEST_F(TimelineTracksTest, TrackKindsAcceptTheirClipAssetsAndBindings) {
    auto* image = asset->CreateTrack<ImageTrack>();
    auto* rect = asset->CreateTrack<RectTransformTrack>();
    auto* plain = asset->CreateTrack<TransformTrack>();
    // The three flags say which track takes the clip. Scale and rotation fit both transform
    // tracks, since a RectTransform has them too, whereas TActive fits just the plain one and
    // TEvent none of the three.
    struct Case {
        const char* name;
        std::shared_ptr<platform::PlayableAsset> clip;
        bool image, rect, plain;
    } cases[] = {
        {"ImgColor", std::make_shared<tl::ImgColor>(), true, false, false},
        {"ImgFillAmount", std::make_shared<tl::ImgFillAmount>(), true, false, false},
        {"RTAnchor", std::make_shared<tl::RTAnchor>(), false, true, false},
        {"RTSizeDelta", std::make_shared<tl::RTSizeDelta>(), false, true, false},
        {"TScale", std::make_shared<tl::TScale>(), false, true, true},
        {"TRotate", std::make_shared<tl::TRotate>(), false, true, true},
        {"TActive", std::make_shared<tl::TActive>(), false, false, true},
        {"TEvent", std::make_shared<tl::TEvent>(), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(image->AcceptsClip(*c.clip), c.image);
        EXPECT_EQ(rect->AcceptsClip(*c.clip), c.rect);
        EXPECT_EQ(plain->AcceptsClip(*c.clip), c.plain);
    }
    auto* img = target->AddComponent<platform::Image>();
    // This object has no RectTransform, which is what separates the two transform tracks in the
    // binding checks.
    auto* other = GameObject::Create("Plain");
    EXPECT_TRUE(image->AcceptsBinding(*img));
    EXPECT_TRUE(rect->AcceptsBinding(target->transform()));
    EXPECT_FALSE(rect->AcceptsBinding(other->transform()));
    EXPECT_TRUE(plain->AcceptsBinding(other->transform()));
}

TEST_F(TimelineTracksTest, EachPlaybackStepsItsOwnCopyWithLocalTimeOverDuration) {
    auto* track = asset->CreateTrack<TransformTrack>();
    auto clip = Move(false);
    // The clip covers seconds 1 to 3. After ticks of 0.5 and 1.0 the director is at 1.5, so
    // progress is 0.5 / 2 = 0.25 and x is 2. The last tick jumps to 3.5, beyond the end, and the
    // end pose must still be applied.
    ASSERT_NE(track->CreateClip(clip, 1.0, 2.0), nullptr);
    director->SetGenericBinding(track, &target->transform());

    director->Play();
    engine.Tick(0.5);
    EXPECT_EQ(target->transform().localPosition(), Vector3(0, 0, 0));  // not yet in range
    engine.Tick(1.0);  // local 0.5 of 2
    EXPECT_FLOAT_EQ(target->transform().localPosition().x, 2.f);
    engine.Tick(2.0);  // the end pose, then the copies go
    EXPECT_FLOAT_EQ(target->transform().localPosition().x, 8.f);
    EXPECT_FALSE(director->isPlaying());
    // The template the editor authored is never the one that ran.
    EXPECT_FALSE(clip->behaviour.localPosition.HasOverrideStart);
    EXPECT_EQ(clip->behaviour.Component(), nullptr);
}

TEST_F(TimelineTracksTest, UseCurrentReadsTheBoundTargetAtItsFirstFrame) {
    // The copy starts before any frame names its target; the read waits for the binding.
    auto* track = asset->CreateTrack<TransformTrack>();
    track->CreateClip(Move(true), 0.0, 1.0);
    director->SetGenericBinding(track, &target->transform());
    // Moved after the clip was created but before Play, so a start taken at creation would show.
    // From 4 to 8 the halfway point is 6; the authored start of 0 would give 4.
    target->transform().SetLocalPosition(Vector3(4, 0, 0));

    director->Play();
    EXPECT_FLOAT_EQ(target->transform().localPosition().x, 4.f);  // progress 0 from the read start
    engine.Tick(0.5);
    EXPECT_FLOAT_EQ(target->transform().localPosition().x, 6.f);
}

TEST_F(TimelineTracksTest, UnboundTrackSkipsFramesAndClipOfNoLengthLandsAtItsEnd) {
    auto* unbound = asset->CreateTrack<TransformTrack>();
    unbound->CreateClip(Move(false), 0.0, 1.0);
    auto* bound = asset->CreateTrack<TransformTrack>();
    auto* other = GameObject::Create("Other");
    auto snap = Move(false);
    // A duration of 0 cannot be divided into a progress. The clip must count as finished once the
    // director reaches 0.5, and so write its end value of 8.
    bound->CreateClip(snap, 0.5, 0.0);
    director->SetGenericBinding(bound, &other->transform());
    // The clip moves along x with y and z at 0, so it can never produce (1, 1, 1), and a stray
    // write to the unbound object would show.
    target->transform().SetLocalPosition(Vector3(1, 1, 1));

    director->Play();
    engine.Tick(0.5);
    EXPECT_EQ(target->transform().localPosition(), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(other->transform().localPosition().x, 8.f);
}

}  // namespace
