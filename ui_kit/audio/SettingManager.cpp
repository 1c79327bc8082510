#include "ui_kit/audio/SettingManager.h"

#include <algorithm>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/haptics/Vibrator.h"
#include "player_data/record/GameData.h"
#include "ui_kit/audio/AudioVolumeConstant.h"

namespace {

// The player's switch, read at each request; without a loaded record the record's default holds:
// every switch on.
bool Switch(bool (GameData::*isOn)() const) {
    const GameData* record = GameData::Instance();
    return !record || (record->*isOn)();
}

bool MusicEnabled() {
    return Switch(&GameData::IsEnableMusic);
}

bool SoundEnabled() {
    return Switch(&GameData::IsEnableSound);
}

bool VibrationEnabled() {
    return Switch(&GameData::IsEnableVibra);
}

}  // namespace

void SettingManager::Vibrate(int amplitude, float /*frequency*/, int64_t duration) {
    if (!VibrationEnabled()) return;
    platform::Vibrator& vibrator = platform::Vibrator::Device();
    if (!vibrator.hasVibrator()) return;
    // The phone refuses a pulse of no length; the caller's work goes on without one.
    if (duration <= 0) return;
    vibrator.Cancel();
    if (vibrator.apiLevel() <= 25) {
        // Systems without effects know no amplitude.
        vibrator.Vibrate(duration);
        return;
    }
    const int strength = amplitude < 0 || !vibrator.hasAmplitudeControl() ? 255
                         : amplitude == 0 ? platform::Vibrator::kDefaultAmplitude
                                          : std::min(amplitude, 255);
    vibrator.Vibrate(duration, strength);
}

void SettingManager::OnAwake() {
    // The service lives for the run; only a root object can be kept across scene loads.
    if (!transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
    MusicBaseVolume();
}

void SettingManager::Start() {
    // A builder may set the source after the component woke.
    MusicBaseVolume();
}

float SettingManager::MusicBaseVolume() {
    if (!musicVolumeKnown_) {
        if (auto* source = musicAudioSource.Get()) {
            _musicVolume = source->volume();
            musicVolumeKnown_ = true;
        }
    }
    return _musicVolume;
}

bool SettingManager::IsFading() const {
    return fade_.IsRunning();
}

void SettingManager::StopMusic(float fadeDuration, std::function<void()> onComplete) {
    platform::AudioSource* source = musicAudioSource.Get();
    if (source && fadeDuration > 0.f) {
        MusicBaseVolume();
        platform::Ref<platform::AudioSource> held(source);
        Fade(source, source->volume(), 0.f, fadeDuration, [held, onComplete = std::move(onComplete)] {
            if (auto* s = held.Get()) s->Stop();
            if (onComplete) onComplete();
        });
        return;
    }
    if (source) {
        // A fade still running would otherwise finish its own work on the stopped music (a
        // track change started by PlayMusic would start playing again).
        StopFade();
        source->Stop();
    }
    if (onComplete) onComplete();
}

void SettingManager::PlayCurrentMusic() {
    platform::AudioSource* source = musicAudioSource.Get();
    PlayMusic(source ? source->clip() : nullptr, 0.5f, true, 0.5f);
}

void SettingManager::PlayMusic(platform::AudioClip* clip, float volumeScale, bool loop, float fadeDuration) {
    platform::AudioSource* source = musicAudioSource.Get();
    if (!source || !clip) return;
    const float base = MusicBaseVolume();
    if (!MusicEnabled()) {
        source->SetClip(clip);
        return;
    }
    if (fadeDuration <= 0.f) {
        source->SetClip(clip);
        source->SetLoop(loop);
        source->SetVolume(volumeScale * base);
        return;
    }
    platform::Ref<platform::AudioSource> held(source);
    platform::Ref<platform::AudioClip> track(clip);
    Fade(source, source->volume(), 0.f, fadeDuration, [this, held, track, loop, target = base * volumeScale] {
        auto* s = held.Get();
        auto* c = track.Get();
        if (!s || !c) return;
        s->SetClip(c);
        s->SetLoop(loop);
        s->Play();
        Fade(s, 0.f, target, 1.f);
    });
}

void SettingManager::Fade(platform::AudioSource* source, float from, float to, float duration,
                          std::function<void()> onCompleted) {
    StopFade();
    if (!source) return;
    platform::RoutineHandle handle =
        StartCoroutine(FadeRoutine(source, from, to, duration, std::move(onCompleted)));
    // A fade of no duration has finished inside StartCoroutine, and its completion may have
    // started the next fade: keep only a handle that still runs.
    if (handle.IsRunning()) fade_ = handle;
}

void SettingManager::StopFade() {
    if (fade_.IsRunning()) StopCoroutine(fade_);
    fade_ = {};
}

platform::Routine SettingManager::FadeRoutine(platform::Ref<platform::AudioSource> source, float from,
                                              float to, float duration, std::function<void()> onCompleted) {
    float elapsed = 0.f;
    while (elapsed < duration) {
        elapsed += platform::Time::deltaTime();
        float t = std::clamp(elapsed / duration, 0.f, 1.f);
        if (auto* s = source.Get()) s->SetVolume(from + (to - from) * t);
        co_await platform::WaitForNextFrame{};
    }
    if (auto* s = source.Get()) s->SetVolume(to);
    // The routine is over once its work is done: a completion that starts the next fade must not
    // stop this one from inside itself.
    fade_ = {};
    if (onCompleted) onCompleted();
}

void SettingManager::PlaySound(EnumAudio audio) {
    playedSounds_.push_back(audio);
    if (!SoundEnabled()) return;
    const std::string_view name = EnumAudioName(audio);
    if (name.empty() || !platform::AudioTable::Has(std::string(name))) return;
    if (!effectsSource_) effectsSource_ = gameObject().AddComponent<platform::AudioSource>();
    effectsSource_->PlayOneShot(platform::AudioTable::Get(std::string(name)));
}

void SettingManager::LowerMusicVolume() {
    if (auto* source = musicAudioSource.Get()) source->SetVolume(MusicBaseVolume() * 0.5f);
}

void SettingManager::ResetMusicVolume() {
    if (auto* source = musicAudioSource.Get()) source->SetVolume(MusicBaseVolume());
}

void SettingManager::VibratePattern(int amplitude, float frequency, int64_t duration, int num, int waitTime,
                                    int delayTime, bool stop) {
    if (!VibrationEnabled() || num <= 0) return;
    if (stop && pattern_.IsRunning()) StopCoroutine(pattern_);
    pattern_ = StartCoroutine(
        [](int amp, float freq, int64_t dur, int count, int wait, int delay) -> platform::Routine {
            if (delay > 0) co_await platform::WaitForSecondsRealtime{delay / 1000.f};
            for (int i = 0; i < count; ++i) {
                Vibrate(amp, freq, dur);
                if (i + 1 < count && wait > 0) co_await platform::WaitForSecondsRealtime{wait / 1000.f};
            }
        }(amplitude, frequency, duration, num, waitTime, delayTime));
}

SoundHandle SettingManager::PlaySoundLoop(EnumAudio audio, float volumeScale) {
    const std::string_view name = EnumAudioName(audio);
    if (name.empty() || !platform::AudioTable::Has(std::string(name))) return {};
    return PlaySoundLoop(platform::AudioTable::Get(std::string(name)),
                         AudioVolumeConstant::GetVolumeScale(audio) * volumeScale);
}

SoundHandle SettingManager::PlaySoundLoop(platform::AudioClip* clip, float volume) {
    if (!clip || !SoundEnabled()) return {};
    auto* source = gameObject().AddComponent<platform::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetVolume(volume);
    source->Play();
    platform::Ref<SettingManager> self(this);
    SoundHandle handle(source, clip, true, [self](const SoundHandle& stopped) {
        if (auto* source = stopped.GetAudioSource()) platform::Object::Destroy(source);
        if (!self) return;
        auto& loops = self->_loopingSounds;
        auto it = std::find(loops.begin(), loops.end(), stopped);
        if (it != loops.end()) loops.erase(it);
    });
    _loopingSounds.push_back(handle);
    return handle;
}

void SettingManager::StopAllLoopingSounds() {
    const std::vector<SoundHandle> snapshot = _loopingSounds;
    for (SoundHandle handle : snapshot) handle.Stop();
    _loopingSounds.clear();
}

void SettingManager::VibratePatternAndroid(std::vector<int> amplitudes, std::vector<int64_t> durations) {
    if (amplitudes.size() != durations.size()) {
        platform::Debug::LogError("amplitudes or pattern empty");
        return;
    }
    if (!VibrationEnabled()) return;
    segments_ = StartCoroutine([](std::vector<int> amps, std::vector<int64_t> durs) -> platform::Routine {
        for (size_t i = 0; i < amps.size(); ++i) {
            if (amps[i] > 0) Vibrate(amps[i], 220.f, durs[i]);
            co_await platform::WaitForSeconds{static_cast<float>(durs[i]) / 1000.f};
        }
    }(std::move(amplitudes), std::move(durations)));
}
