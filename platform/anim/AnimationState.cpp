/*
 * Plays skeleton animations on numbered tracks, each with a current entry, a queue of followers
 * and a chain of older entries being mixed out. Update moves the times, starts followers and
 * retires finished entries; Apply then turns the entries into weighted layers for the skeleton and
 * finds the events passed since the previous step. The two are meant to alternate, because Update
 * takes over the times that Apply noted. Notices to callbacks are not sent on the spot but queued,
 * and Drain delivers them in order once the tracks are consistent.
 */
#include "platform/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"

namespace platform {

namespace {
// A guard against a runaway index making a huge track list.
constexpr int kMaxTracks = 1000;

// Appends the events after lastTime up to and including time; the frames must be sorted by time.
// With events at 0.5 and 1, a step from 0.5 to 1 gives only the one at 1, so an event on the
// border of two steps is given once.
void CollectFrames(const std::vector<SkeletonEvent>& frames, float lastTime, float time,
                   std::vector<SkeletonEvent>& out) {
    if (frames.empty()) return;
    if (lastTime > time) {
        // Wrapped around a loop: the rest of the previous pass first.
        CollectFrames(frames, lastTime, std::numeric_limits<float>::max(), out);
        // Starts the new pass before time 0, so that an event at exactly 0 is included.
        lastTime = -1;
    } else if (lastTime >= frames.back().time) {
        return;
    }
    if (time < frames.front().time) return;
    size_t frame = 0;
    if (lastTime >= frames.front().time) {
        frame =
            static_cast<size_t>(std::upper_bound(frames.begin(), frames.end(), lastTime,
                                                 [](float t, const SkeletonEvent& e) { return t < e.time; }) -
                                frames.begin());
    }
    for (; frame < frames.size() && time >= frames[frame].time; ++frame) out.push_back(frames[frame]);
}

// Follows the queue by loop and the mixing chain by recursion, so the destructor reaches the
// entries still linked from a track.
template <class F>
void VisitEntries(TrackEntry* entry, F&& visit) {
    for (TrackEntry* e = entry; e; e = e->next().get()) {
        visit(*e);
        if (e->mixingFrom()) VisitEntries(e->mixingFrom().get(), visit);
    }
}
}  // namespace

// ---------------------------------------------------------------- TrackEntry

float TrackEntry::AnimationTime() const {
    // Looping over the range 1 to 3, a track time of 5 gives fmod(5, 2) + 1 = 2. Without the loop
    // it is held at the end, 3. A range of no length would make fmod return NaN, hence the early
    // return.
    if (loop_) {
        float duration = animationEnd_ - animationStart_;
        if (duration == 0) return animationStart_;
        return std::fmod(trackTime_, duration) + animationStart_;
    }
    return std::min(trackTime_ + animationStart_, animationEnd_);
}

// The track time at which the running pass ends. For a duration of 2 and a track time of 5, a
// looping entry gives 2 * (1 + 2) = 6. One that does not loop gives 2 before its end, and its own
// track time afterwards.
float TrackEntry::TrackComplete() const {
    float duration = animationEnd_ - animationStart_;
    if (duration != 0) {
        if (loop_) return duration * (1 + static_cast<int>(trackTime_ / duration));
        if (trackTime_ < duration) return duration;
    }
    return trackTime_;
}

bool TrackEntry::isEmptyAnimation() const {
    // Compared by address, so an animation of the skeleton with the same name or no length is not
    // mistaken for it.
    return animation_ == AnimationState::EmptyAnimation();
}

void TrackEntry::ClearCallbacks() {
    Start.Clear();
    Interrupt.Clear();
    End.Clear();
    Dispose.Clear();
    Complete.Clear();
    Event.Clear();
}

// ---------------------------------------------------------------- AnimationState

AnimationState::AnimationState(std::shared_ptr<AnimationStateData> data) : data_(std::move(data)) {
    if (!data_) throw ArgumentNullException("AnimationState needs its animation state data");
}

AnimationState::~AnimationState() {
    // Callbacks that hold their own entry would keep it alive for ever.
    for (auto& track : tracks_)
        if (track) VisitEntries(track.get(), [](TrackEntry& e) { e.ClearCallbacks(); });
    // Queued notices own their entries too, and some of those are no longer linked from any track.
    for (auto& q : queue_) q.entry->ClearCallbacks();
}

const SkeletonAnimationData* AnimationState::EmptyAnimation() {
    static const SkeletonAnimationData empty("<empty>", 0, {});
    return &empty;
}

bool AnimationState::ValidTrack(int trackIndex, const char* what) const {
    if (trackIndex >= 0 && trackIndex < kMaxTracks) return true;
    Debug::LogError(std::string("AnimationState.") + what + ": invalid track index " +
                    std::to_string(trackIndex));
    return false;
}

const SkeletonAnimationData* AnimationState::FindAnimation(std::string_view name, const char* what) const {
    const SkeletonAnimationData* animation = data_->skeletonData()->FindAnimation(name);
    if (!animation)
        Debug::LogError(std::string("AnimationState.") + what + ": skeleton '" +
                        data_->skeletonData()->name() + "' has no animation '" + std::string(name) + "'");
    return animation;
}

TrackEntryPtr AnimationState::NewEntry(int trackIndex, const SkeletonAnimationData* animation, bool loop,
                                       const TrackEntry* last) {
    auto entry = std::make_shared<TrackEntry>();
    entry->trackIndex_ = trackIndex;
    entry->animation_ = animation;
    entry->loop_ = loop;
    entry->animationEnd_ = animation->duration();
    // The mix length belongs to the pair of old and new animation; without a predecessor there is
    // nothing to mix.
    entry->mixDuration_ = last ? data_->GetMix(last->animation_, animation) : 0;
    return entry;
}

// Gives the entry at the index, or null after growing the list with empty tracks. The index must
// have been checked, as a negative one is not caught here.
TrackEntryPtr AnimationState::ExpandToIndex(int index) {
    if (index < static_cast<int>(tracks_.size())) return tracks_[index];
    tracks_.resize(index + 1);
    return nullptr;
}

// Puts the entry on the track and hangs the old one behind it as mixingFrom_, so interrupting a
// mix makes the chain longer. It only queues notices; the caller has to Drain once its own changes
// are done.
void AnimationState::SetCurrent(int index, const TrackEntryPtr& current, bool interrupt) {
    TrackEntryPtr from = ExpandToIndex(index);
    tracks_[index] = current;
    current->previous_.reset();
    if (from) {
        if (interrupt) Enqueue(Kind::Interrupt, from);
        current->mixingFrom_ = from;
        from->mixingTo_ = current;
        // The new mix starts from zero. If the old entry was 0.1 into a mix of 0.2, the factor
        // below is multiplied by 0.5.
        current->mixTime_ = 0;
        // A mix interrupted part way keeps only what it had reached.
        if (from->mixingFrom_ && from->mixDuration_ > 0)
            current->interruptAlpha_ *= std::min(1.f, from->mixTime_ / from->mixDuration_);
    }
    Enqueue(Kind::Start, current);
}

void AnimationState::ClearNext(TrackEntry& entry) {
    // These entries never became current, so they get Dispose without Start or End.
    for (TrackEntryPtr next = entry.next_; next; next = next->next_) Enqueue(Kind::Dispose, next);
    entry.next_.reset();
}

TrackEntryPtr AnimationState::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
    const SkeletonAnimationData* animation = FindAnimation(animationName, "SetAnimation");
    return animation ? SetAnimation(trackIndex, animation, loop) : nullptr;
}

// The Drain before the return delivers Start, so a handler put on the returned entry comes too
// late for it; the state's own Start does see it. Called from inside a callback, the delivery
// waits for the outer Drain instead.
TrackEntryPtr AnimationState::SetAnimation(int trackIndex, const SkeletonAnimationData* animation,
                                           bool loop) {
    if (!ValidTrack(trackIndex, "SetAnimation")) return nullptr;
    if (!animation) {
        Debug::LogError("AnimationState.SetAnimation: no animation given");
        return nullptr;
    }
    bool interrupt = true;
    TrackEntryPtr current = ExpandToIndex(trackIndex);
    if (current) {
        if (current->nextTrackLast_ == -1) {
            // Never applied: it is dropped rather than mixed out of.
            tracks_[trackIndex] = current->mixingFrom_;
            Enqueue(Kind::Interrupt, current);
            Enqueue(Kind::End, current);
            ClearNext(*current);
            current = current->mixingFrom_;
            // The entry now mixed out, if there is one, already had its Interrupt when the dropped
            // entry replaced it.
            interrupt = false;
        } else {
            ClearNext(*current);
        }
    }
    TrackEntryPtr entry = NewEntry(trackIndex, animation, loop, current.get());
    SetCurrent(trackIndex, entry, interrupt);
    Drain();
    return entry;
}

TrackEntryPtr AnimationState::AddAnimation(int trackIndex, std::string_view animationName, bool loop,
                                           float delay) {
    const SkeletonAnimationData* animation = FindAnimation(animationName, "AddAnimation");
    return animation ? AddAnimation(trackIndex, animation, loop, delay) : nullptr;
}

TrackEntryPtr AnimationState::AddAnimation(int trackIndex, const SkeletonAnimationData* animation, bool loop,
                                           float delay) {
    if (!ValidTrack(trackIndex, "AddAnimation")) return nullptr;
    if (!animation) {
        Debug::LogError("AnimationState.AddAnimation: no animation given");
        return nullptr;
    }
    TrackEntryPtr last = ExpandToIndex(trackIndex);
    if (last)
        while (last->next_) last = last->next_;
    TrackEntryPtr entry = NewEntry(trackIndex, animation, loop, last.get());
    if (!last) {
        // On an empty track the entry becomes current at once and Start is queued, even if a
        // positive delay then keeps Update and Apply from playing it.
        SetCurrent(trackIndex, entry, true);
        Drain();
    } else {
        last->next_ = entry;
        entry->previous_ = last;
        // A delay of zero or less counts back from the end of the last entry's pass, less the mix.
        // After a 2 second entry that has not finished, with a mix of 0.2, a delay of 0 becomes
        // 1.8.
        if (delay <= 0) delay += last->TrackComplete() - entry->mixDuration_;
    }
    entry->delay_ = delay;
    return entry;
}

TrackEntryPtr AnimationState::SetEmptyAnimation(int trackIndex, float mixDuration) {
    TrackEntryPtr entry = SetAnimation(trackIndex, EmptyAnimation(), false);
    if (!entry) return nullptr;
    // Replaces the mix length looked up for the pair. With the track ending at the same time,
    // Update can empty the track once the fade is over.
    entry->mixDuration_ = mixDuration;
    entry->trackEnd_ = mixDuration;
    return entry;
}

TrackEntryPtr AnimationState::AddEmptyAnimation(int trackIndex, float mixDuration, float delay) {
    // A delay of zero or less is passed on as 1, so that AddAnimation does not derive the start
    // from the looked-up mix length. It is worked out below from the mix given here: after an
    // unfinished 2 second entry, a mix of 0.5 and a delay of 0 give 1.5.
    TrackEntryPtr entry = AddAnimation(trackIndex, EmptyAnimation(), false, delay <= 0 ? 1 : delay);
    if (!entry) return nullptr;
    entry->mixDuration_ = mixDuration;
    entry->trackEnd_ = mixDuration;
    if (auto previous = entry->previous(); delay <= 0 && previous)
        entry->delay_ = previous->TrackComplete() - entry->mixDuration_ + delay;
    return entry;
}

void AnimationState::SetEmptyAnimations(float mixDuration) {
    // The earlier value is put back rather than false: when this is called from a callback, the
    // outer Drain is still running and must stay the only one that delivers.
    bool wasDisabled = drainDisabled_;
    drainDisabled_ = true;
    for (size_t k = 0; k < tracks_.size(); ++k)
        if (tracks_[k]) SetEmptyAnimation(static_cast<int>(k), mixDuration);
    drainDisabled_ = wasDisabled;
    Drain();
}

void AnimationState::ClearTracks() {
    bool wasDisabled = drainDisabled_;
    // Without this, callbacks would run between two ClearTrack calls and could change tracks_
    // during the loop.
    drainDisabled_ = true;
    for (size_t k = 0; k < tracks_.size(); ++k) ClearTrack(static_cast<int>(k));
    tracks_.clear();
    drainDisabled_ = wasDisabled;
    Drain();
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size())) return;
    TrackEntryPtr current = tracks_[trackIndex];
    if (!current) return;
    Enqueue(Kind::End, current);
    ClearNext(*current);
    TrackEntryPtr entry = current;
    // Walks from the newest entry to the oldest and cuts the links on the way; the local pointer
    // keeps each entry alive while its link is reset.
    while (TrackEntryPtr from = entry->mixingFrom_) {
        Enqueue(Kind::End, from);
        entry->mixingFrom_.reset();
        entry->mixingTo_.reset();
        entry = from;
    }
    // Emptied before Drain, so End callbacks already find the track free and may start something
    // on it.
    tracks_[trackIndex] = nullptr;
    Drain();
}

TrackEntryPtr AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[trackIndex];
}

void AnimationState::Update(float delta) {
    delta *= timeScale_;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntryPtr current = tracks_[i];
        if (!current) continue;
        // The times noted by the last Apply become the start of the span in which the next one
        // looks for events.
        current->animationLast_ = current->nextAnimationLast_;
        current->trackLast_ = current->nextTrackLast_;
        float currentDelta = delta * current->timeScale_;

        if (current->delay_ > 0) {
            current->delay_ -= currentDelta;
            if (current->delay_ > 0) continue;
            // The part of the step beyond the delay is played: with 0.3 left and a step of 0.5,
            // the entry moves on by 0.2.
            currentDelta = -current->delay_;
            current->delay_ = 0;
        }

        if (TrackEntryPtr next = current->next_) {
            // The queued entry starts once the current one's last applied time reaches its delay.
            float nextTime = current->trackLast_ - next->delay_;
            if (nextTime >= 0) {
                next->delay_ = 0;
                // The follower gets the time by which its start was overshot, plus this step,
                // converted from the old entry's speed to its own. With normal speeds, a last time
                // of 1.1, a delay of 1 and a step of 0.1, it starts at 0.2. A stopped entry has no
                // such conversion and would divide by zero.
                next->trackTime_ += current->timeScale_ == 0
                                        ? 0
                                        : (nextTime / current->timeScale_ + delta) * next->timeScale_;
                current->trackTime_ += currentDelta;
                // The old entry is about to become the follower's mixingFrom_. Were it to keep
                // next_, the two would own each other and VisitEntries would never end.
                current->next_.reset();
                SetCurrent(static_cast<int>(i), next, true);
                for (TrackEntry* e = next.get(); e->mixingFrom_; e = e->mixingFrom_.get())
                    e->mixTime_ += delta;
                continue;
            }
        } else if (current->trackLast_ >= current->trackEnd_ && !current->mixingFrom_) {
            // Judged by the last applied time, so the entry was applied at or past its end before
            // it goes. An entry with a follower is not ended here; it waits for the follower's
            // start.
            tracks_[i] = nullptr;
            Enqueue(Kind::End, current);
            ClearNext(*current);
            continue;
        }
        if (current->mixingFrom_ && UpdateMixingFrom(*current, delta)) {
            // Every entry mixed out of has finished: they all end.
            TrackEntryPtr from = current->mixingFrom_;
            current->mixingFrom_.reset();
            if (from) from->mixingTo_.reset();
            for (; from; from = from->mixingFrom_) Enqueue(Kind::End, from);
        }
        current->trackTime_ += currentDelta;
    }
    Drain();
}

// Advances the chain behind an entry, oldest first, and answers true when nothing is left to mix
// out. With a mix of 0.2 and steps of 0.1, two calls bring mixTime_ to 0.2 and the third removes
// the old entry, so Apply has a chance to show the completed mix first.
bool AnimationState::UpdateMixingFrom(TrackEntry& to, float delta) {
    TrackEntryPtr from = to.mixingFrom_;
    if (!from) return true;
    bool finished = UpdateMixingFrom(*from, delta);
    from->animationLast_ = from->nextAnimationLast_;
    from->trackLast_ = from->nextTrackLast_;
    // The entry mixed into must have been applied once (mixTime > 0) before the old one goes.
    if (to.mixTime_ > 0 && to.mixTime_ >= to.mixDuration_) {
        to.mixingFrom_ = from->mixingFrom_;
        if (to.mixingFrom_) to.mixingFrom_->mixingTo_ = to.weak_from_this();
        // The next older entry is now faded by this one directly, so the factor that applied to it
        // moves along.
        to.interruptAlpha_ = from->interruptAlpha_;
        Enqueue(Kind::End, from);
        return finished;
    }
    from->trackTime_ += delta * from->timeScale_;
    to.mixTime_ += delta;
    return false;
}

// Answers whether any track had an entry whose delay is over, even if that entry added no layer.
bool AnimationState::Apply(Skeleton& skeleton) {
    bool applied = false;
    std::vector<SkeletonEvent>& events = events_;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntryPtr current = tracks_[i];
        if (!current || current->delay_ > 0) continue;
        applied = true;
        std::vector<Skeleton::AppliedAnimation>& layers = layers_;
        layers.clear();
        float mix = current->alpha_;
        if (current->mixingFrom_) {
            mix *= ApplyMixingFrom(*current, layers);
        } else if (current->trackTime_ >= current->trackEnd_ && !current->next_) {
            // Past its track end with no follower, the entry adds no layer of its own, but its
            // events and completion are still worked out below.
            mix = 0;
        }
        const float animationTime = current->AnimationTime();
        events.clear();
        CollectEvents(*current, animationTime, events);
        if (!current->isEmptyAnimation() && mix > 0)
            layers.push_back({static_cast<int>(i), current->animation_->name(), animationTime, mix});
        // A track whose entry is past its end holds its last pose; the empty animation is the setup pose.
        if (!layers.empty() || current->isEmptyAnimation())
            skeleton.SetTrackPose(static_cast<int>(i), layers);
        QueueEvents(*current, animationTime, events);
        // Only Update carries these over to animationLast_ and trackLast_. A second Apply without
        // an Update between would look at the same span and queue its events again.
        current->nextAnimationLast_ = animationTime;
        current->nextTrackLast_ = current->trackTime_;
    }
    Drain();
    return applied;
}

// Adds the layers of the entries being mixed out and returns how far the mix into the newer one
// has come. With 0.05 of a 0.2 mix done, that is 0.25, and an old entry at full alpha gets 0.75.
float AnimationState::ApplyMixingFrom(TrackEntry& to, std::vector<Skeleton::AppliedAnimation>& layers) {
    TrackEntry& from = *to.mixingFrom_;
    // Older entries go first, so the layers run from the oldest to the newest, which Apply adds
    // last.
    if (from.mixingFrom_) ApplyMixingFrom(from, layers);
    float mix = to.mixDuration_ == 0 ? 1.f : std::min(1.f, to.mixTime_ / to.mixDuration_);
    float alpha = from.alpha_ * to.interruptAlpha_ * (1 - mix);
    const float animationTime = from.AnimationTime();
    if (!from.isEmptyAnimation() && alpha > 0)
        layers.push_back({to.trackIndex_, from.animation_->name(), animationTime, alpha});
    // An entry mixing out fires no named events, but still completes.
    if (to.mixDuration_ > 0) QueueEvents(from, animationTime, {});
    from.nextAnimationLast_ = animationTime;
    from.nextTrackLast_ = from.trackTime_;
    return mix;
}

void AnimationState::CollectEvents(const TrackEntry& entry, float animationTime,
                                   std::vector<SkeletonEvent>& out) const {
    const auto& frames = entry.animation_->events();
    if (frames.empty()) return;
    float lastTime = entry.animationLast_;
    float time = animationTime;
    float duration = entry.animation_->duration();
    if (entry.loop_ && duration != 0) {
        time = std::fmod(time, duration);
        // A negative last time is left alone: for a duration of 0.5, fmod would turn -1 into -0,
        // and an event at 0 would be lost.
        if (lastTime > 0) lastTime = std::fmod(lastTime, duration);
    }
    CollectFrames(frames, lastTime, time, out);
}

// Queues the events around the completion. For a 2 second loop stepping from 1.8 to 2.1, the event
// at 1.9 comes first, then Complete because 1.8 is greater than the wrapped 0.1, then the event at
// 0.05.
void AnimationState::QueueEvents(TrackEntry& entry, float animationTime,
                                 const std::vector<SkeletonEvent>& events) {
    const float start = entry.animationStart_, end = entry.animationEnd_, duration = end - start;
    const bool wraps = duration != 0;
    const float trackLastWrapped = wraps ? std::fmod(entry.trackLast_, duration) : 0;
    TrackEntryPtr self = entry.shared_from_this();

    // Events of the pass that just ended come before its completion...
    size_t i = 0;
    for (; i < events.size(); ++i) {
        if (wraps && events[i].time < trackLastWrapped) break;
        if (events[i].time > end) continue;
        Enqueue(Kind::Event, self, &events[i]);
    }
    bool complete;
    if (entry.loop_) {
        complete = !wraps || trackLastWrapped > std::fmod(entry.trackTime_, duration);
    } else {
        // The test of the last time makes it fire once, in the step that reaches the end, and not
        // again while the entry is held there.
        complete = animationTime >= end && entry.animationLast_ < end;
    }
    if (complete) Enqueue(Kind::Complete, self);
    // ...and those of the next pass after it.
    for (; i < events.size(); ++i) {
        if (events[i].time < start) continue;
        Enqueue(Kind::Event, self, &events[i]);
    }
}

// The event is copied, as the caller reuses its list before the delivery. The queue also shares
// ownership of the entry, which keeps it alive after it has left its track.
void AnimationState::Enqueue(Kind kind, const TrackEntryPtr& entry, const SkeletonEvent* event) {
    queue_.push_back({kind, entry, event ? *event : SkeletonEvent{}});
}

void AnimationState::Drain() {
    // A callback that changes the state ends up here again; returning leaves its notices to the
    // loop already running, which keeps them in order.
    if (drainDisabled_) return;
    drainDisabled_ = true;
    size_t k = 0;
    try {
        // Callbacks may queue more; those are delivered in this same pass.
        for (; k < queue_.size(); ++k) {
            // A copy, because a callback may add to queue_ and move its elements.
            Queued q = queue_[k];
            TrackEntry* e = q.entry.get();
            // Notices still waiting for an entry that has been disposed of are dropped, so nothing
            // follows its Dispose.
            if (e->disposed_) continue;
            switch (q.kind) {
                case Kind::Start:
                    e->Start.Invoke(e);
                    Start.Invoke(e);
                    break;
                case Kind::Interrupt:
                    e->Interrupt.Invoke(e);
                    Interrupt.Invoke(e);
                    break;
                case Kind::End:
                    e->End.Invoke(e);
                    End.Invoke(e);
                    // An ended entry is disposed of in the same step, so End needs no separate
                    // Dispose notice.
                    [[fallthrough]];
                case Kind::Dispose:
                    e->Dispose.Invoke(e);
                    Dispose.Invoke(e);
                    e->disposed_ = true;
                    // Handlers may hold the entry itself, and the links own other entries; letting
                    // go of both allows them to be freed.
                    e->ClearCallbacks();
                    e->next_.reset();
                    e->mixingFrom_.reset();
                    break;
                case Kind::Complete:
                    e->Complete.Invoke(e);
                    Complete.Invoke(e);
                    break;
                case Kind::Event:
                    e->Event.Invoke(e, q.event);
                    Event.Invoke(e, q.event);
                    break;
            }
        }
    } catch (...) {
        // A throwing callback stops the delivery; what it had not reached is delivered next time.
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(k + 1));
        // Has to be lowered before the exception leaves, or later calls would return at once and
        // deliver nothing.
        drainDisabled_ = false;
        throw;
    }
    queue_.clear();
    drainDisabled_ = false;
}

}  // namespace platform
