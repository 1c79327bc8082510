/*
 * Plays a timeline by turning its clips into live behaviours and handing each one a frame whenever
 * the playhead lies within its clip's range. Behaviours are built on the first evaluation and live
 * until Teardown, which stopping, replaying and destruction go through. Update moves the clock and
 * applies the wrap mode; Play and SetTime evaluate at once without waiting for it.
 */
#include "platform/anim/PlayableTimeline.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace platform {

TimelineClip* TrackAsset::CreateClip(std::shared_ptr<PlayableAsset> asset, double start, double duration) {
    if (!asset || !AcceptsClip(*asset)) {
        Debug::LogError("Timeline track: clip asset not accepted by this track kind");
        return nullptr;
    }
    // Written as a negated comparison so that a NaN duration is rejected along with negative ones.
    if (!(duration >= 0) || !std::isfinite(start)) {
        Debug::LogError("Timeline track: clip range is not valid");
        return nullptr;
    }
    clips_.push_back(TimelineClip{start, duration, std::move(asset)});
    return &clips_.back();
}

double TimelineAsset::duration() const {
    double end = 0;
    for (const auto& track : tracks_)
        for (const auto& clip : track->clips()) end = std::max(end, clip.end());
    return end;
}

PlayableDirector::~PlayableDirector() { Teardown(); }

void PlayableDirector::SetGenericBinding(const TrackAsset* track, Object* object) {
    if (!track) return;
    if (object && !track->AcceptsBinding(*object)) {
        Debug::LogError("PlayableDirector: binding of the wrong type for the track");
        return;
    }
    bindings_[track] = Ref<Object>(object);
}

Object* PlayableDirector::GetGenericBinding(const TrackAsset* track) const {
    auto it = bindings_.find(track);
    return it == bindings_.end() ? nullptr : it->second.Get();
}

void PlayableDirector::Build() {
    if (built_ || !asset_) return;
    built_ = true;
    // Every clip's behaviour exists for the whole playback, whatever its range, so the
    // create handlers all run here, in track then clip order.
    for (const auto& track : asset_->tracks()) {
        for (const auto& clip : track->clips()) {
            auto behaviour = clip.asset->CreatePlayable();
            if (!behaviour) continue;
            // The entry points at the asset's own track and clip, so neither may move or go away
            // before Teardown.
            live_.push_back(Live{track.get(), &clip, std::move(behaviour)});
        }
    }
    // Runs after the loop, so every behaviour is in live_ before the first create handler is
    // called.
    for (auto& live : live_) live.behaviour->OnPlayableCreate();
}

void PlayableDirector::Teardown() {
    if (!built_) return;
    built_ = false;
    // Moved out first: a destroy handler that reaches back into the director finds it clean.
    auto live = std::move(live_);
    live_.clear();
    for (auto& entry : live) entry.behaviour->OnPlayableDestroy();
}

void PlayableDirector::Evaluate() {
    Build();
    for (auto& live : live_) {
        const TimelineClip& clip = *live.clip;
        // Both ends count as inside, so a clip still gets a frame at its exact end; of two clips
        // meeting at 2 s, both process a frame at time 2.
        if (time_ < clip.start || time_ > clip.end()) continue;
        PlayableFrame frame;
        frame.localTime = std::min(time_ - clip.start, clip.duration);
        frame.duration = clip.duration;
        frame.boundObject = GetGenericBinding(live.track);
        live.behaviour->ProcessFrame(frame);
    }
}

void PlayableDirector::Play() {
    Teardown();
    time_ = 0;
    playing_ = true;
    Evaluate();
}

void PlayableDirector::Stop() {
    playing_ = false;
    Teardown();
    // Reset after Teardown, so time_ still holds the stopping point while the destroy handlers
    // run.
    time_ = 0;
}

void PlayableDirector::SetTime(double time) {
    time_ = std::max(0.0, time);
    Evaluate();
}

void PlayableDirector::Update() {
    if (!playing_) return;
    const double length = duration();
    double t = time_ + Time::deltaTime();
    if (t >= length) {
        switch (wrap_) {
            case DirectorWrapMode::Loop:
                // Keeps the overshoot: with a length of 4, a t of 4.5 becomes 0.5. An empty
                // timeline stays at 0, since fmod by zero gives NaN.
                t = length > 0 ? std::fmod(t, length) : 0;
                break;
            case DirectorWrapMode::Hold:
                t = length;
                break;
            case DirectorWrapMode::None:
                // The last frame shows the end pose before the behaviours go.
                time_ = length;
                Evaluate();
                Stop();
                return;
        }
    }
    time_ = t;
    Evaluate();
}

void PlayableDirector::OnDestroy() {
    playing_ = false;
    Teardown();
}

}  // namespace platform
