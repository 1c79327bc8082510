#pragma once
// The animation state of a skeleton: tracks, each playing one entry at a time
// with entries queued behind it. Time advances by Update(delta); Apply(skeleton)
// poses the skeleton and fires the entries' named events and completions for
// the time passed, so callbacks come at the right times as time advances.
//
//   - SetAnimation replaces the track's entry at once (the old one mixes out
//     over the new entry's mix duration); AddAnimation queues an entry after
//     the last one: with a delay <= 0 it starts when the previous entry
//     completes (its next loop end when looping) minus the mix duration, plus
//     the delay; with a delay > 0 that many seconds after the previous starts.
//   - An entry that does not loop stays on its track at its last pose once
//     complete; `Complete` fires once for it, and at every loop end for an
//     entry that loops.
//   - Callbacks: Start (entry becomes current), Interrupt (replaced while it
//     was current), End (leaves the track, or its mix out ends), Dispose (never
//     used again: its callback lists are cleared), Complete, and Event (a named
//     event of the animation). Each fires on the entry first, then on the state.
//     A callback may change the state; what it triggers fires after it.
//
// Entries are shared: the handle SetAnimation gives stays valid as long as it is
// held, and reads as disposed once the entry is done.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Skeleton.h"
#include "platform/bus/Event.h"

namespace platform {

class AnimationState;

class TrackEntry : public std::enable_shared_from_this<TrackEntry> {
  public:
    const SkeletonAnimationData* animation() const { return animation_; }
    int trackIndex() const { return trackIndex_; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float delay() const { return delay_; }
    void SetDelay(float delay) { delay_ = delay; }
    // Seconds this entry has played (scaled by its time scale), from its start.
    float trackTime() const { return trackTime_; }
    void SetTrackTime(float seconds) { trackTime_ = seconds; }
    // The track time at which the entry leaves the track (none by default).
    float trackEnd() const { return trackEnd_; }
    void SetTrackEnd(float seconds) { trackEnd_ = seconds; }
    float animationStart() const { return animationStart_; }
    void SetAnimationStart(float seconds) { animationStart_ = seconds; }
    float animationEnd() const { return animationEnd_; }
    void SetAnimationEnd(float seconds) { animationEnd_ = seconds; }
    float animationLast() const { return animationLast_; }
    void SetAnimationLast(float seconds) {
        animationLast_ = seconds;
        nextAnimationLast_ = seconds;
    }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    // Seconds over which this entry mixes in over the one it replaced.
    float mixDuration() const { return mixDuration_; }
    void SetMixDuration(float seconds) { mixDuration_ = seconds; }
    float mixTime() const { return mixTime_; }
    void SetMixTime(float seconds) { mixTime_ = seconds; }
    bool holdPrevious() const { return holdPrevious_; }
    void SetHoldPrevious(bool hold) { holdPrevious_ = hold; }

    const std::shared_ptr<TrackEntry>& next() const { return next_; }
    std::shared_ptr<TrackEntry> previous() const { return previous_.lock(); }
    const std::shared_ptr<TrackEntry>& mixingFrom() const { return mixingFrom_; }
    std::shared_ptr<TrackEntry> mixingTo() const { return mixingTo_.lock(); }

    // Whether the track time has reached the animation's duration at least once.
    bool IsComplete() const { return trackTime_ >= animationEnd_ - animationStart_; }
    // The animation time the track time gives (looped, or clamped to the end).
    float AnimationTime() const;
    // The track time at which the entry completes next (the next loop end when looping).
    float TrackComplete() const;
    bool isEmptyAnimation() const;
    // Done with: ended or dropped from the queue; no callback fires any more.
    bool isDisposed() const { return disposed_; }

    platform::Event<TrackEntry*> Start;
    platform::Event<TrackEntry*> Interrupt;
    platform::Event<TrackEntry*> End;
    platform::Event<TrackEntry*> Dispose;
    platform::Event<TrackEntry*> Complete;
    platform::Event<TrackEntry*, const SkeletonEvent&> Event;

  private:
    friend class AnimationState;
    void ClearCallbacks();

    const SkeletonAnimationData* animation_ = nullptr;
    int trackIndex_ = 0;
    bool loop_ = false;
    bool holdPrevious_ = false;
    bool disposed_ = false;
    float delay_ = 0;
    float trackTime_ = 0, trackLast_ = -1, nextTrackLast_ = -1;
    float trackEnd_ = std::numeric_limits<float>::max();
    float animationStart_ = 0, animationEnd_ = 0, animationLast_ = -1, nextAnimationLast_ = -1;
    float timeScale_ = 1, alpha_ = 1, interruptAlpha_ = 1;
    float mixDuration_ = 0, mixTime_ = 0;
    std::shared_ptr<TrackEntry> next_;
    std::weak_ptr<TrackEntry> previous_;
    std::shared_ptr<TrackEntry> mixingFrom_;
    std::weak_ptr<TrackEntry> mixingTo_;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<AnimationStateData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // The "empty" animation (0 s) that mixes a track back to the setup pose.
    static const SkeletonAnimationData* EmptyAnimation();

    AnimationStateData& data() { return *data_; }
    const AnimationStateData& data() const { return *data_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }

    // Replaces the track's entry. An unknown name logs an error and answers none.
    TrackEntryPtr SetAnimation(int trackIndex, std::string_view animationName, bool loop);
    TrackEntryPtr SetAnimation(int trackIndex, const SkeletonAnimationData* animation, bool loop);
    // Queues an entry after the track's last one (see above for the delay).
    TrackEntryPtr AddAnimation(int trackIndex, std::string_view animationName, bool loop, float delay);
    TrackEntryPtr AddAnimation(int trackIndex, const SkeletonAnimationData* animation, bool loop,
                               float delay);
    // Mixes the track to the setup pose over mixDuration, then leaves it empty.
    TrackEntryPtr SetEmptyAnimation(int trackIndex, float mixDuration);
    TrackEntryPtr AddEmptyAnimation(int trackIndex, float mixDuration, float delay);
    void SetEmptyAnimations(float mixDuration);

    // Ends every entry at once; the skeleton keeps its last pose.
    void ClearTracks();
    void ClearTrack(int trackIndex);
    // The track's current entry, or none.
    TrackEntryPtr GetCurrent(int trackIndex) const;
    const std::vector<TrackEntryPtr>& tracks() const { return tracks_; }

    void Update(float delta);
    // Poses the skeleton and fires events and completions; false when no track played.
    bool Apply(Skeleton& skeleton);

    platform::Event<TrackEntry*> Start;
    platform::Event<TrackEntry*> Interrupt;
    platform::Event<TrackEntry*> End;
    platform::Event<TrackEntry*> Dispose;
    platform::Event<TrackEntry*> Complete;
    platform::Event<TrackEntry*, const SkeletonEvent&> Event;

  private:
    enum class Kind { Start, Interrupt, End, Dispose, Complete, Event };
    struct Queued {
        Kind kind;
        TrackEntryPtr entry;
        SkeletonEvent event;
    };

    TrackEntryPtr NewEntry(int trackIndex, const SkeletonAnimationData* animation, bool loop,
                           const TrackEntry* last);
    TrackEntryPtr ExpandToIndex(int index);
    void SetCurrent(int index, const TrackEntryPtr& current, bool interrupt);
    void ClearNext(TrackEntry& entry);
    bool UpdateMixingFrom(TrackEntry& to, float delta);
    float ApplyMixingFrom(TrackEntry& to, std::vector<Skeleton::AppliedAnimation>& layers);
    void QueueEvents(TrackEntry& entry, float animationTime, const std::vector<SkeletonEvent>& events);
    void CollectEvents(const TrackEntry& entry, float animationTime, std::vector<SkeletonEvent>& out) const;
    void Enqueue(Kind kind, const TrackEntryPtr& entry, const SkeletonEvent* event = nullptr);
    void Drain();
    bool ValidTrack(int trackIndex, const char* what) const;
    const SkeletonAnimationData* FindAnimation(std::string_view name, const char* what) const;

    std::shared_ptr<AnimationStateData> data_;
    std::vector<TrackEntryPtr> tracks_;
    std::vector<Queued> queue_;
    // Scratch of Apply, kept so that a steady pose costs no allocation per frame.
    std::vector<Skeleton::AppliedAnimation> layers_;
    std::vector<SkeletonEvent> events_;
    bool drainDisabled_ = false;
    float timeScale_ = 1;
};

}  // namespace platform
