/*
 * Forwards playback control to a source fetched anew and tested for null in each call, then hashes
 * the handle by identity.
 */
#include "ui_kit/audio/SoundHandle.h"

#include <utility>

SoundHandle::SoundHandle(platform::AudioSource* source, platform::AudioClip* clip, bool loop, StopCallback onStop)
    : source_(source), clip_(clip), loop_(loop) {
    // An empty callback leaves onStop_ null, so handles made without one can be equal; two built
    // separately from the same function never are, as each allocates its own.
    if (onStop) onStop_ = std::make_shared<const StopCallback>(std::move(onStop));
}

bool SoundHandle::IsPlaying() const {
    const platform::AudioSource* source = source_.Get();
    return source && source->isPlaying();
}

float SoundHandle::Volume() const {
    const platform::AudioSource* source = source_.Get();
    return source ? source->volume() : 0.f;
}

void SoundHandle::SetVolume(float volume) {
    if (auto* source = source_.Get()) source->SetVolume(volume);
}

void SoundHandle::Pause() {
    if (IsPlaying()) source_->Pause();
}

void SoundHandle::Resume() {
    if (auto* source = source_.Get(); source && !source->isPlaying()) source->UnPause();
}

void SoundHandle::Stop() {
    // The callback below runs even when the source is null, and again on a second Stop, since
    // onStop_ is not cleared.
    if (auto* source = source_.Get()) source->Stop();
    // A copy: the clean-up may drop the service's own copy of this handle.
    if (onStop_) {
        const auto callback = onStop_;
        (*callback)(*this);
    }
}

size_t SoundHandle::Hash() const {
    size_t h = std::hash<const void*>{}(source_.Get());
    // Shifting h into each step makes the order of the fields count.
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<const void*>{}(clip_.Get()));
    mix(std::hash<bool>{}(loop_));
    mix(std::hash<const void*>{}(onStop_.get()));
    return h;
}
