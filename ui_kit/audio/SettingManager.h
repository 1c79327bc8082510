#pragma once
// The game's music, sound and haptics service: one component for the whole run, reached through
// its singleton instance. Music plays on one source with fades; sound effects play once on an
// effects source; the player's music, sound and vibration switches are read from the player
// record at each request. Vibration comes as a single pulse, a vibration kind, a repeated pulse
// on game time, a segment sequence stepped per frame, or a timed pulse list on a worker thread;
// looping sounds on a source each; a sound effect may wait on game time before it plays (the
// switch is read when it plays). Names map to clips through AudioDefaultSO, reloaded once after
// the first fetch of remote values.
//
// Fades run on game time (frame delta time), one at a time: starting a fade stops the running
// one, whose completion never runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/bases/Singleton.h"
#include "platform/bus/Event.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/WorkerTask.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SoundHandle.h"
#include "ui_kit/haptics/VibrationType.h"

class SettingManager : public Quickfen::Singleton<SettingManager> {
  public:
    // The music player and the effects player, set on the scene object (an effects source is
    // made on first use when none is set).
    platform::Ref<platform::AudioSource> musicAudioSource;
    platform::Ref<platform::AudioSource> soundAudioSource;

    void OnAwake() override;
    void Start() override;
    void OnDestroy() override;
    // Gives the service its own "Music" and "Sound" players (children of its object) where none
    // is set, the music one at musicVolume: the base volume music fades in to.
    void MakeSources(float musicVolume = 1.f);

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
    // The name's clip, looping; nothing when the table has no clip for it.
    void PlayMusic(EnumAudio audio, float volumeScale = 0.5f, float fadeDuration = 0.5f);
    // The app-open ad's music switch: on plays the current clip (scale 0.5, fade 0.5); off stops
    // the music at once.
    void HandleOnOffMusicAOA(bool isOn);
    // One-shot listener of the first fetch of remote values: forgets the cached audio table.
    void HandleRemoteConfig(bool success);
    // Raised as each fade starts (from, to, duration), for the host's feedback lines.
    platform::Event<float, float, float> OnFadeStarted;
    // Moves the source's volume from one value to another over the duration, then calls
    // onCompleted. Stops a running fade first (its completion never runs).
    void Fade(platform::AudioSource* source, float from, float to, float duration = 1.f,
              std::function<void()> onCompleted = nullptr);

    // One pulse of `duration` ms at an Android amplitude (1 to 255; above is played at 255, a
    // negative one at 255, 0 at the device's own strength; 255 on a phone without amplitude
    // control, none on one older than system level 26), cutting off the one before. Nothing while
    // the player has vibration off, nothing for 0 ms. The frequency has no effect on the phone.
    // Static: it needs no scene object, and game code calls it from anywhere; the timed pulse
    // lists call it from their worker thread.
    static void Vibrate(int amplitude, float frequency = 220.f, int64_t duration = 100);
    // A vibration kind (VibrationAdapter's table), logged as "Vibration Type: <name>"; what
    // vibrates is not cut off first.
    static void Vibrate(Brontil::Vibration::VibrationType type);

    // Plays the sound effect once on the effects source at its volume scale when the player has
    // sound on; nothing for a value without a clip.
    void PlaySound(EnumAudio audio);
    // The clip once on the effects source with that volume factor, when the player has sound on.
    void PlaySound(platform::AudioClip* clip, float volume = 1.f);
    // The name's clip (looked up now) after timeDelay seconds of game time; the sound switch is
    // read when it plays. Nothing when the table has no clip.
    void PlaySound(EnumAudio audio, float timeDelay);
    // Stops the effects source (silencing it) and every live loop. The effects volume comes back
    // at the next effect played.
    void StopSound();
    // The music under a popup that covers play: halved once (lowering again changes nothing), and
    // restored to the volume it had before.
    void LowerMusicVolume();
    void ResetMusicVolume();
    bool IsLowerMusicVolume() const { return isLowerMusicVolume; }
    // A repeated pulse on game time: replaces the pending one, ticks first after `delayTime` ms,
    // then every `duration` + `waitTime` ms; each tick pulses (`stop` cutting off what vibrates)
    // until `num` pulses have played. A tick while vibration is off neither pulses nor counts.
    // Nothing while the player has vibration off.
    void VibratePattern(int amplitude, float frequency, int64_t duration, int num, int waitTime,
                        int delayTime = 0, bool stop = true);
    // A timed pulse list on a worker thread: pulse i (amplitudes[i], durations[i]) starts
    // timings[i] ms after the call, whatever the pulses before it lasted. It replaces the running
    // list; arrays of different or no length do nothing.
    void VibratePattern(std::vector<int> amplitudes, float frequency, std::vector<int64_t> durations,
                        std::vector<int64_t> timings);
    // Cancels the running timed pulse list (under the lock every list start takes).
    static void StopVibrationSync();
    // The player's vibration switch, read now on the main thread; worker threads that vibrate
    // afterwards see this reading (they cannot read the player record themselves).
    static bool RefreshVibrationSwitch();
    // The running (or last) timed pulse list's worker, for tests that wait for it with a bound.
    static platform::WorkerTask VibrationListTask();
    // A looping effect on a source of its own, controlled through the handle: the name's clip at its
    // volume scale × volumeScale. The empty handle when the table has no clip or sound is off.
    SoundHandle PlaySoundLoop(EnumAudio audio, float volumeScale = 1.f);
    SoundHandle PlaySoundLoop(platform::AudioClip* clip, float volume = 1.f);
    // Stops every live loop.
    void StopAllLoopingSounds();
    const std::vector<SoundHandle>& LoopingSounds() const { return _loopingSounds; }
    // A segment sequence stepped once per frame: each amplitude above 0 vibrates for its duration
    // (ms), an amplitude of 0 pauses for it, on game time. Arrays of different lengths are refused
    // with an error. Several may run at once.
    void VibratePatternAndroid(std::vector<int> amplitudes, std::vector<int64_t> durations);
    platform::Routine VibrateAndroidCoroutine(std::vector<int> amplitudes, std::vector<int64_t> durations);
    // Sound effects asked for by name so far in this run, in order, when they were due (a delayed
    // one when its delay ran out), whatever the switch (for the developer tools and tests).
    const std::vector<EnumAudio>& PlayedSounds() const { return playedSounds_; }

    // The music source's volume when the service first saw that source: the base the music
    // fades in to.
    float MusicBaseVolume();
    bool IsFading() const;

  private:
    platform::Routine FadeRoutine(platform::Ref<platform::AudioSource> source, float from, float to,
                                  float duration, std::function<void()> onCompleted);
    void StopFade();

    platform::AudioSource* EffectsSource();

    float _musicVolume = 1.f;
    // The source _musicVolume was read from: a source set later gets its own base.
    platform::Ref<platform::AudioSource> musicVolumeSource_;
    float _lastMusicVolume = 0.f;
    bool isLowerMusicVolume = false;
    // StopSound silences the effects source; the volume it had comes back at the next effect.
    float soundVolumeBeforeStop_ = 1.f;
    bool soundStopped_ = false;
    bool remoteConfigListened_ = false;
    platform::RoutineHandle fade_;
    std::vector<EnumAudio> playedSounds_;
    std::vector<SoundHandle> _loopingSounds;

    // Haptics: the repeated pulse's state, and the timed pulse list's cancellation.
    void VibrateRepeatedTick();
    platform::Routine MirrorVibrationSwitch(platform::WorkerTask list);
    int _vibrateCount = 0;
    int _vibrateTarget = 1;
    int _vibrateAmplitude = 0;
    float _vibrateFrequency = 0.f;
    int64_t _vibrateDuration = 0;
    bool _stopVibrateRepeated = false;
    bool vibrateTickRegistered_ = false;
    static std::mutex _vibrationLock;
    static std::shared_ptr<platform::CancellationTokenSource> _vibrationCts;
    static platform::WorkerTask vibrationList_;
};
