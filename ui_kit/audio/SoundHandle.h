#pragma once
// A looping sound the caller controls: SettingManager::PlaySoundLoop gives one. Copies are equal
// and control the same sound; the empty handle (no source) does nothing and answers "not playing",
// volume 0. Stopping runs the service's clean-up once the source has stopped.
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Object.h"

class SoundHandle {
  public:
    using StopCallback = std::function<void(const SoundHandle&)>;

    SoundHandle() = default;
    SoundHandle(platform::AudioSource* source, platform::AudioClip* clip, bool loop, StopCallback onStop);

    bool IsPlaying() const;
    float Volume() const;
    void SetVolume(float volume);
    // Only while playing.
    void Pause();
    // Only while not playing: a paused sound goes on where it stood.
    void Resume();
    void Stop();
    void Dispose() { Stop(); }
    platform::AudioSource* GetAudioSource() const { return source_.Get(); }
    platform::AudioClip* Clip() const { return clip_.Get(); }
    bool IsLoop() const { return loop_; }
    bool IsEmpty() const { return !source_ && !clip_ && !loop_ && !onStop_; }

    // Same source, clip and loop flag, and the same stop callback (shared by the copies).
    friend bool operator==(const SoundHandle& a, const SoundHandle& b) {
        return a.source_.Get() == b.source_.Get() && a.clip_.Get() == b.clip_.Get() && a.loop_ == b.loop_ &&
               a.onStop_ == b.onStop_;
    }

    // Agrees with ==: equal handles hash alike.
    size_t Hash() const;

  private:
    platform::Ref<platform::AudioSource> source_;
    platform::Ref<platform::AudioClip> clip_;
    bool loop_ = false;
    // Shared by the copies: its address is the callback's identity (std::function has no equality).
    std::shared_ptr<const StopCallback> onStop_;
};

template <>
struct std::hash<SoundHandle> {
    size_t operator()(const SoundHandle& handle) const noexcept { return handle.Hash(); }
};
