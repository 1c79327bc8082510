#pragma once
// Sound playback, headless: nothing is heard, but a source knows what it plays, where
// in the clip it is and when a sound ends, and every call is written to the AudioLog.
//
// Playback runs on the audio clock: the engine's unscaled frame time, standing still
// while AudioListener::pause() is on (for sources that do not ignore it). So the game's
// time scale does not slow sounds, and a non-looping sound ends once its clip's length
// (divided by the pitch) has passed on that clock.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

enum class AudioEventKind;

// The scene's ears: a global pause and volume.
class AudioListener {
  public:
    // While paused, every source that does not ignore the pause stands still.
    static bool pause();
    static void SetPause(bool paused);
    // Master volume, 0 to 1.
    static float volume();
    static void SetVolume(float volume);
};

class AudioSource : public Behaviour {
  public:
    AudioClip* clip() const { return clip_.Get(); }
    // A new clip stops what the source itself plays (one-shots go on).
    void SetClip(AudioClip* clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // 0 to 1; values outside are clamped.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    // Playback speed, 0 to 3: 2 plays the clip in half its length.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // Plays the clip whenever the component is enabled (the engine's default: on).
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore);

    // Seconds into the clip the source plays (within the clip when looping).
    float time() const;
    void SetTime(float seconds);
    // The clip or a one-shot is sounding (false while paused, or once a non-looping
    // sound has run its length).
    bool isPlaying() const;

    // Plays the clip from its start.
    void Play();
    // Plays a clip once over whatever else plays, at volume × volumeScale.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.f);
    void Stop();
    void Pause();
    void UnPause();

    // A temporary object at the position that plays the clip once and then goes away.
    static void PlayClipAtPoint(AudioClip* clip, Vector3 position, float volume = 1.f);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Voice {
        Ref<AudioClip> clip;
        double anchorClock = 0;     // audio clock when the position was last set
        double anchorPosition = 0;  // seconds into the clip then
        bool paused = false;
        float volumeScale = 1;
    };
    double Clock() const;
    double Position(const Voice& voice) const;
    bool Sounding(const Voice& voice, bool looping) const;
    void Record(AudioEventKind kind, AudioClip* clip, float volumeScale) const;
    template <class Change>
    void Rebase(Change change);

    Ref<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
    float pitch_ = 1;
    bool playOnAwake_ = true;
    bool ignoreListenerPause_ = false;
    bool hasMain_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace platform
