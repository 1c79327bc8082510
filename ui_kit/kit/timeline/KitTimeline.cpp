#include "ui_kit/kit/timeline/KitTimeline.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace kit::Timeline {

void ClipData::Startup(bool reverse) {
    if (behaviour) behaviour->Start(instance.Get(), reverse);
}

void ClipData::Update(float previousTime, float currentTime) {
    if (!behaviour) return;
    if (previousTime < currentTime) {
        if (end < previousTime || start > currentTime) return;
    } else if (previousTime > currentTime) {
        if (end < currentTime || start > previousTime) return;
    }
    float progress;
    if (end > start) {
        progress = (std::clamp(currentTime, start, end) - start) / (end - start);
    } else {
        // A clip of no length has no inside: it is done once the time has reached it, and
        // undone once a backward run has passed it.
        progress = previousTime > currentTime ? 0.f : 1.f;
    }
    behaviour->Execute(instance.Get(), progress);
}

void ClipData::Shutdown() {
    if (behaviour) behaviour->Stop(instance.Get());
}

void ClipData::Reset() {
    if (behaviour) behaviour->Reset();
}

void KitTimeline::OnEnable() {
    if (playOnEnable && !isPlaying_) Play();
}

void KitTimeline::Start() {
    if (playOnStart && !isPlaying_) Play();
}

void KitTimeline::Play() {
    currentTime_ = 0;
    for (auto& clip : clips) clip.Startup(false);
    isPlaying_ = true;
    revert_ = false;
    OnPlaying.Invoke(true);
}

void KitTimeline::PlayReverse(bool fullReverse) {
    currentTime_ = duration;
    for (auto& clip : clips) clip.Startup(fullReverse);
    isPlaying_ = true;
    revert_ = true;
    OnPlaying.Invoke(true);
}

void KitTimeline::Stop() {
    isPlaying_ = false;
    for (auto& clip : clips) clip.Shutdown();
    OnPlaying.Invoke(false);
}

void KitTimeline::Reset() {
    for (auto& clip : clips) clip.Reset();
}

void KitTimeline::UpdateCurrentTime(float time) {
    for (auto& clip : clips) clip.Update(currentTime_, time);
    currentTime_ = time;
    OnUpdate.Invoke(time);
}

void KitTimeline::Update() {
    if (!isPlaying_) return;
    const float delta = platform::Time::deltaTime();
    const float t = revert_ ? currentTime_ - delta : currentTime_ + delta;
    UpdateCurrentTime(t);
    const bool ended = revert_ ? t <= 0 : t >= duration;
    if (!ended) return;
    if (!loop) {
        currentTime_ = 0;
        Stop();
        return;
    }
    // A new pass starts exactly at its starting point (the overshoot is dropped), and the
    // behaviours are not started again: remembered starts and once-only clips stay as they are.
    currentTime_ = revert_ ? duration : 0;
}

}  // namespace kit::Timeline
