#pragma once
// The game's music, sound and haptics service: one component for the whole run, reached through
// its singleton instance. Music plays on one source with fades; sound effects play once on an
// effects source; the player's music, sound and vibration switches are read from the player
// record at each request. Vibration comes as a single pulse, a train of pulses or a segment
// sequence stepped per frame; looping sounds on a source each. Delayed sounds, the timed
// (worker-thread) vibration form and the waveform patterns come with the rest of the audio kit.
//
// Fades run on game time (frame delta time), one at a time: starting a fade stops the running
// one, whose completion never runs.
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/bases/Singleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SoundHandle.h"

class SettingManager : public Quickfen::Singleton<SettingManager> {
  public:
    // The music player, set on the scene object.
    platform::Ref<platform::AudioSource> musicAudioSource;

    void OnAwake() override;
    void Start() override;

    // With a music source and fadeDuration > 0: fades the music to silence over fadeDuration,
    // stops it, then calls onComplete. With 0 or less: stops at once (and any running fade with
    // it) and calls onComplete. Without a music source: only calls onComplete.
    void StopMusic(float fadeDuration = 1.f, std::function<void()> onComplete = nullptr);
    // Plays the music source's current clip again: PlayMusic(that clip, 0.5, looping, 0.5).
    void PlayCurrentMusic();
    // With music switched on and a fade: fades the current track out over fadeDuration, then
    // starts the clip from its beginning and fades it in to the base volume × volumeScale over 1 s.
    // Without a fade the clip, loop and volume are set at once. With music switched off only the
    // clip is set, so switching music on later plays it.
    void PlayMusic(platform::AudioClip* clip, float volumeScale = 0.5f, bool loop = true,
                   float fadeDuration = 0.5f);
    // Moves the source's volume from one value to another over the duration, then calls
    // onCompleted. Stops a running fade first (its completion never runs).
    void Fade(platform::AudioSource* source, float from, float to, float duration = 1.f,
              std::function<void()> onCompleted = nullptr);

    // One pulse of `duration` ms at an Android amplitude (1 to 255; above is played at 255, a
    // negative one at 255, 0 at the device's own strength), cutting off the one before. Nothing
    // while the player has vibration off. The frequency has no effect on the phone's vibrator.
    // Static: it needs no scene object, and game code calls it from anywhere.
    static void Vibrate(int amplitude, float frequency = 220.f, int64_t duration = 100);

    // Plays the sound effect once on the effects source (made on first use) when the player has
    // sound on; nothing for a value without a clip.
    void PlaySound(EnumAudio audio);
    // The music under a popup that covers play: lowered to half its base volume, and restored.
    void LowerMusicVolume();
    void ResetMusicVolume();
    // `num` pulses of `duration` ms, `waitTime` ms apart, after `delayTime` ms; `stop` cancels the
    // running train first. Nothing while the player has vibration off.
    void VibratePattern(int amplitude, float frequency, int64_t duration, int num, int waitTime,
                        int delayTime, bool stop = true);
    // A looping effect on a source of its own, controlled through the handle: the name's clip at its
    // volume scale × volumeScale. The empty handle when the table has no clip or sound is off.
    SoundHandle PlaySoundLoop(EnumAudio audio, float volumeScale = 1.f);
    SoundHandle PlaySoundLoop(platform::AudioClip* clip, float volume = 1.f);
    // Stops every live loop.
    void StopAllLoopingSounds();
    const std::vector<SoundHandle>& LoopingSounds() const { return _loopingSounds; }
    // A segment sequence stepped once per frame: each amplitude above 0 vibrates for its duration
    // (ms), an amplitude of 0 pauses for it. Arrays of different lengths are refused with an error.
    void VibratePatternAndroid(std::vector<int> amplitudes, std::vector<int64_t> durations);
    // Sounds played so far in this run, in order (for the developer tools and tests).
    const std::vector<EnumAudio>& PlayedSounds() const { return playedSounds_; }

    // The music source's volume when the service first saw it: the base the music fades in to.
    float MusicBaseVolume();
    bool IsFading() const;

  private:
    platform::Routine FadeRoutine(platform::Ref<platform::AudioSource> source, float from, float to,
                                  float duration, std::function<void()> onCompleted);
    void StopFade();

    float _musicVolume = 1.f;
    bool musicVolumeKnown_ = false;
    platform::RoutineHandle fade_;
    platform::RoutineHandle pattern_;
    platform::Ref<platform::AudioSource> effectsSource_;
    std::vector<EnumAudio> playedSounds_;
    std::vector<SoundHandle> _loopingSounds;
    platform::RoutineHandle segments_;
};
