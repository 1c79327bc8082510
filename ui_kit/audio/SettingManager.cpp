/*
 * Drives one music source through volume fades and plays effects either as one-shots on a shared
 * source or as loops on sources of their own. A track change is two chained fades: the completion
 * of the fade-out swaps the clip and starts the fade-in. All fades share a single handle, so a new
 * one replaces the running one and drops its completion. The music's base volume has to be read
 * from the source before a fade or a lowering alters it, which is why several methods ask for it
 * early. References to sources and clips are checked again whenever work resumes in a later frame.
 */
#include "ui_kit/audio/SettingManager.h"

#include <algorithm>
#include <utility>

#include "framework/util/CoroutineUtils.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "ui_kit/audio/AudioDefaultSO.h"
#include "ui_kit/audio/AudioVolumeConstant.h"

namespace {

// The player's switch, read at each request; without a loaded record the record's default holds:
// every switch on.
bool Switch(bool (GameData::*isOn)() const) {
    // The record is fetched again on each call, so a record loaded or replaced later is picked up
    // without any notification.
    const GameData* record = GameData::Instance();
    return !record || (record->*isOn)();
}

bool MusicEnabled() {
    return Switch(&GameData::IsEnableMusic);
}

bool SoundEnabled() {
    return Switch(&GameData::IsEnableSound);
}

}  // namespace

void SettingManager::OnAwake() {
    // The service lives for the run; only a root object can be kept across scene loads.
    if (!transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
    // Called for its side effect: it stores the source's volume while no fade has changed it yet.
    MusicBaseVolume();
    // The table may change with the first remote values: forget it once they are in.
    FirebaseManager::OnRemoteConfigFetched.Add(this, &SettingManager::HandleRemoteConfig);
    remoteConfigListened_ = true;
}

void SettingManager::Start() {
    // A builder may set the source after the component woke.
    MusicBaseVolume();
}

void SettingManager::OnDestroy() {
    // The flag keeps the listener from being removed a second time when the first fetch has
    // already taken it off.
    if (remoteConfigListened_) FirebaseManager::OnRemoteConfigFetched.Remove(this, &SettingManager::HandleRemoteConfig);
    remoteConfigListened_ = false;
    StopFade();
    Quickfen::Singleton<SettingManager>::OnDestroy();
}

void SettingManager::HandleRemoteConfig(bool /*success*/) {
    // Once: later fetches leave the table that was read after the first one.
    FirebaseManager::OnRemoteConfigFetched.Remove(this, &SettingManager::HandleRemoteConfig);
    remoteConfigListened_ = false;
    AudioDefaultSO::ReloadCachedInstance();
}

// Sources that are already set are kept as they are, and musicVolume then has no effect.
void SettingManager::MakeSources(float musicVolume) {
    auto make = [this](const char* name) {
        auto* child = platform::GameObject::Create(name);
        child->transform().SetParent(&transform(), false);
        auto* source = child->AddComponent<platform::AudioSource>();
        source->SetPlayOnAwake(false);
        return source;
    };
    if (!musicAudioSource) {
        platform::AudioSource* music = make("Music");
        music->SetLoop(true);
        music->SetVolume(musicVolume);
        musicAudioSource = music;
    }
    if (!soundAudioSource) soundAudioSource = make("Sound");
    // Runs after the volume has been set, so a music source made here gets musicVolume as its
    // base.
    MusicBaseVolume();
}

// Reads the volume only once per source. Reading it again during a fade would take a passing
// value, such as 0, for the base and leave later tracks silent. Without a source it returns the
// last known base, 1 at first.
float SettingManager::MusicBaseVolume() {
    platform::AudioSource* source = musicAudioSource.Get();
    if (source && musicVolumeSource_.Get() != source) {
        _musicVolume = source->volume();
        musicVolumeSource_ = source;
    }
    return _musicVolume;
}

bool SettingManager::IsFading() const {
    return fade_.IsRunning();
}

// ---------------------------------------------------------------- music

void SettingManager::StopMusic(float fadeDuration, std::function<void()> onComplete) {
    platform::AudioSource* source = musicAudioSource.Get();
    if (source && fadeDuration > 0.f) {
        MusicBaseVolume();
        platform::Ref<platform::AudioSource> held(source);
        // The completion runs only if this fade reaches its end; a fade started in the meantime
        // drops both the stop and onComplete.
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
    // Without a source the clip is null, and PlayMusic returns without doing anything.
    PlayMusic(source ? source->clip() : nullptr, 0.5f, true, 0.5f);
}

void SettingManager::HandleOnOffMusicAOA(bool isOn) {
    if (isOn) {
        PlayCurrentMusic();
    } else {
        // The explicit 0 avoids the default one-second fade.
        StopMusic(0.f);
    }
}

void SettingManager::PlayMusic(EnumAudio audio, float volumeScale, float fadeDuration) {
    platform::AudioClip* clip = AudioDefaultSO::ClipOf(audio);
    // A name without a clip leaves the current music playing.
    if (!clip) return;
    PlayMusic(clip, volumeScale, true, fadeDuration);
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
    // The target is worked out now, but the clip changes only once the old track is silent. With a
    // base of 0.8, a scale of 0.5 and a fade of 0.5 s, the old track falls to 0 in about 0.5 s,
    // then the new one rises from 0 to 0.4 over 1 s. If the source or clip has gone by then,
    // nothing starts.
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
    // Stopping comes first, even for a null source, so two routines never write the volume at the
    // same time.
    StopFade();
    if (!source) return;
    OnFadeStarted.Invoke(from, to, duration);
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
        // The clamp stops a long frame from overshooting the target. Fading from 0.8 to 0 over 0.5
        // s, an elapsed time of 0.125 s gives t = 0.25 and a volume of 0.6.
        float t = std::clamp(elapsed / duration, 0.f, 1.f);
        if (auto* s = source.Get()) s->SetVolume(from + (to - from) * t);
        co_await platform::WaitForNextFrame{};
    }
    // Lands exactly on the target, and is the only volume write when the duration is 0 or less,
    // since the loop and its division are then skipped.
    if (auto* s = source.Get()) s->SetVolume(to);
    // The routine is over once its work is done: a completion that starts the next fade must not
    // stop this one from inside itself.
    fade_ = {};
    if (onCompleted) onCompleted();
}

void SettingManager::LowerMusicVolume() {
    platform::AudioSource* source = musicAudioSource.Get();
    // The flag guards the saved volume: lowering 0.8 twice would otherwise store 0.4 as the volume
    // to restore.
    if (!source || isLowerMusicVolume) return;
    _lastMusicVolume = source->volume();
    source->SetVolume(_lastMusicVolume * 0.5f);
    isLowerMusicVolume = true;
}

void SettingManager::ResetMusicVolume() {
    if (!isLowerMusicVolume) return;
    if (auto* source = musicAudioSource.Get()) source->SetVolume(_lastMusicVolume);
    isLowerMusicVolume = false;
}

// ---------------------------------------------------------------- effects

platform::AudioSource* SettingManager::EffectsSource() {
    if (!soundAudioSource) {
        auto* source = gameObject().AddComponent<platform::AudioSource>();
        source->SetPlayOnAwake(false);
        soundAudioSource = source;
    }
    return soundAudioSource.Get();
}

void SettingManager::PlaySound(EnumAudio audio) {
    // Recorded before the clip lookup and the switch, so muted effects and names without a clip
    // are listed as well.
    playedSounds_.push_back(audio);
    platform::AudioClip* clip = AudioDefaultSO::ClipOf(audio);
    if (!clip) return;
    PlaySound(clip, AudioVolumeConstant::GetVolumeScale(audio));
}

void SettingManager::PlaySound(platform::AudioClip* clip, float volume) {
    if (!clip || !SoundEnabled()) return;
    platform::AudioSource* source = EffectsSource();
    if (!source) return;
    // StopSound left the source silent; an effect asked for later is meant to be heard.
    if (soundStopped_) {
        source->SetVolume(soundVolumeBeforeStop_);
        soundStopped_ = false;
    }
    source->PlayOneShot(clip, volume);
}

// The float here is a delay in seconds, whereas in the overload that takes a clip it is a volume.
void SettingManager::PlaySound(EnumAudio audio, float timeDelay) {
    platform::AudioClip* clip = AudioDefaultSO::ClipOf(audio);
    if (!clip) return;
    platform::Ref<platform::AudioClip> held(clip);
    const float scale = AudioVolumeConstant::GetVolumeScale(audio);
    // The clip and scale are fixed at the request; if the clip is gone when the delay ends, the
    // effect is recorded but not heard.
    CoroutineUtils::WaitInvoke(this, timeDelay, [this, audio, held, scale] {
        playedSounds_.push_back(audio);
        // The switch is read now, not when the sound was asked for.
        if (auto* c = held.Get()) PlaySound(c, scale);
    });
}

void SettingManager::StopSound() {
    if (auto* source = soundAudioSource.Get()) {
        source->Stop();
        // On a second stop in a row the source is already at 0; saving that would keep later
        // effects silent.
        if (!soundStopped_) soundVolumeBeforeStop_ = source->volume();
        source->SetVolume(0.f);
        soundStopped_ = true;
    }
    StopAllLoopingSounds();
}

SoundHandle SettingManager::PlaySoundLoop(EnumAudio audio, float volumeScale) {
    platform::AudioClip* clip = AudioDefaultSO::ClipOf(audio);
    if (!clip) return {};
    return PlaySoundLoop(clip, AudioVolumeConstant::GetVolumeScale(audio) * volumeScale);
}

SoundHandle SettingManager::PlaySoundLoop(platform::AudioClip* clip, float volume) {
    if (!clip || !SoundEnabled()) return {};
    // A separate source lets several loops overlap, each with its own volume, and be stopped one
    // by one.
    auto* source = gameObject().AddComponent<platform::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetVolume(volume);
    source->Play();
    platform::Ref<SettingManager> self(this);
    // The handle can outlive this component, so the callback holds a checked reference to it. The
    // source is destroyed either way; the list is touched only while the component exists.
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
    // The callback given to each handle erases it from the list, which would invalidate an
    // iteration over the list itself, so the loop walks a copy.
    const std::vector<SoundHandle> snapshot = _loopingSounds;
    for (SoundHandle handle : snapshot) handle.Stop();
    _loopingSounds.clear();
}
