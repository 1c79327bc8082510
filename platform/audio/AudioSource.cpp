/*
 * Tracks playback by clock arithmetic: a voice stores a clip position and the clock reading at
 * which it held, and the current position is worked out from the two on demand. A source has one
 * main voice and a list of one-shots, all sharing its pitch and clock, so a change to either goes
 * through Rebase to keep positions continuous. The listener's pause and volume and the call log
 * are process-wide. Playback calls that are accepted append a record to the log; those refused
 * with a message do not.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/audio/AudioLog.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace platform {
namespace {

struct Listener {
    bool paused = false;
    double pausedSince = 0;
    double pausedTotal = 0;
    float volume = 1;
};

Listener& L() {
    static Listener listener;
    return listener;
}

double RealClock() {
    return Time::unscaledTimeAsDouble();
}

double PausableClock() {
    auto& l = L();
    double now = RealClock();
    // Takes off finished pauses and the one under way. With a pause from 10 to 14, the clock reads
    // 10 at real time 12, and 11 at real time 15.
    return now - l.pausedTotal - (l.paused ? now - l.pausedSince : 0);
}

struct Log {
    std::deque<AudioRecord> entries;
    uint64_t total = 0;
};

Log& G() {
    static Log log;
    return log;
}

bool Matches(const AudioRecord& r, const std::string& clip) {
    return clip.empty() || r.clip == clip;
}

}  // namespace

// ---------------------------------------------------------------- log

std::vector<AudioRecord> AudioLog::Entries() {
    return {G().entries.begin(), G().entries.end()};
}

std::vector<AudioRecord> AudioLog::Plays(const std::string& clip) {
    std::vector<AudioRecord> out;
    for (const auto& r : G().entries)
        if ((r.kind == AudioEventKind::Play || r.kind == AudioEventKind::PlayOneShot) && Matches(r, clip))
            out.push_back(r);
    return out;
}

int AudioLog::Count(AudioEventKind kind, const std::string& clip) {
    int n = 0;
    for (const auto& r : G().entries)
        if (r.kind == kind && Matches(r, clip)) ++n;
    return n;
}

uint64_t AudioLog::totalRecorded() {
    return G().total;
}

void AudioLog::Clear() {
    G().entries.clear();
    G().total = 0;
}

void AudioLog::Add(AudioRecord record) {
    auto& g = G();
    // The oldest record makes room for the new one, while the total goes on counting.
    if (g.entries.size() >= kCapacity) g.entries.pop_front();
    g.entries.push_back(std::move(record));
    ++g.total;
}

// ---------------------------------------------------------------- listener

bool AudioListener::pause() {
    return L().paused;
}

void AudioListener::SetPause(bool paused) {
    auto& l = L();
    // A repeated pause must not move pausedSince, or the time already spent paused would be lost
    // from the total.
    if (paused == l.paused) return;
    double now = RealClock();
    if (paused) {
        l.pausedSince = now;
    } else {
        l.pausedTotal += now - l.pausedSince;
    }
    l.paused = paused;
}

float AudioListener::volume() {
    return L().volume;
}

void AudioListener::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        Debug::LogWarning("AudioListener: the volume must be a number; kept at " +
                          std::to_string(L().volume));
        return;
    }
    L().volume = std::clamp(volume, 0.f, 1.f);
}

// ---------------------------------------------------------------- source

double AudioSource::Clock() const {
    return ignoreListenerPause_ ? RealClock() : PausableClock();
}

// Clip seconds at this moment: with anchor position 1 and pitch 2, three clock seconds later it is
// 7. The result is not held to the clip's length, so callers compare or wrap it.
double AudioSource::Position(const Voice& voice) const {
    if (voice.paused) return voice.anchorPosition;
    return voice.anchorPosition + (Clock() - voice.anchorClock) * pitch_;
}

bool AudioSource::Sounding(const Voice& voice, bool looping) const {
    AudioClip* c = voice.clip.Get();
    // A clip of zero length does not sound even when looping, which also keeps a loop from playing
    // nothing forever.
    if (!c || voice.paused || c->length() <= 0) return false;
    return looping || Position(voice) < c->length();
}

// Applies a change of pitch or clock without making voices jump. Positions are settled before the
// change because Position() reads both settings, and the clock is read again afterwards because
// the change may have switched it. Example: after 3 seconds at pitch 1, a change to pitch 2
// anchors the voice at 3, so one second later it is at 5; with the old anchor it would be at 8.
template <class Change>
void AudioSource::Rebase(Change change) {
    // Positions are taken with the old settings and go on from there with the new ones.
    auto settle = [&](Voice& v) {
        if (!v.paused) v.anchorPosition = Position(v);
    };
    if (hasMain_) settle(main_);
    for (auto& v : oneShots_) settle(v);
    change();
    double now = Clock();
    if (hasMain_) main_.anchorClock = now;
    for (auto& v : oneShots_) v.anchorClock = now;
}

void AudioSource::SetClip(AudioClip* clip) {
    // Setting the same clip again leaves the main voice playing.
    if (clip_.Get() == clip) return;
    clip_ = clip;
    hasMain_ = false;
}

void AudioSource::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        Debug::LogWarning("AudioSource '" + name() + "': the volume must be a number; kept at " +
                          std::to_string(volume_));
        return;
    }
    volume_ = std::clamp(volume, 0.f, 1.f);
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        Debug::LogWarning("AudioSource '" + name() + "': the pitch must be a number; kept at " +
                          std::to_string(pitch_));
        return;
    }
    // At pitch 0 the positions stand still, so an unfinished voice goes on counting as sounding.
    Rebase([&] { pitch_ = std::clamp(pitch, 0.f, 3.f); });
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
    if (ignore == ignoreListenerPause_) return;
    Rebase([&] { ignoreListenerPause_ = ignore; });
}

float AudioSource::time() const {
    AudioClip* c = main_.clip.Get();
    if (!hasMain_ || !c || c->length() <= 0) return 0;
    double position = Position(main_);
    // Positions grow without limit while looping: 5 seconds into a 2-second clip reads as 1.
    // Without looping, a finished clip reads 0.
    if (loop_) return static_cast<float>(std::fmod(position, static_cast<double>(c->length())));
    return position < c->length() ? static_cast<float>(position) : 0.f;
}

void AudioSource::SetTime(float seconds) {
    AudioClip* c = main_.clip.Get();
    if (!hasMain_ || !c) return;
    if (!std::isfinite(seconds)) return;
    // Both anchors move together, so playback goes on from the new position; a paused voice stays
    // paused there.
    main_.anchorPosition = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(c->length()));
    main_.anchorClock = Clock();
}

bool AudioSource::isPlaying() const {
    if (hasMain_ && Sounding(main_, loop_)) return true;
    for (const auto& v : oneShots_)
        if (Sounding(v, false)) return true;
    return false;
}

void AudioSource::Record(AudioEventKind kind, AudioClip* clip, float volumeScale) const {
    AudioRecord r;
    r.kind = kind;
    r.sourceId = GetInstanceID();
    r.source = name();
    r.clip = clip ? clip->name() : std::string();
    r.volume = volume_;
    r.volumeScale = volumeScale;
    r.loop = kind == AudioEventKind::PlayOneShot ? false : loop_;
    r.mute = mute_;
    // Judged once, at the call: later changes of mute, volume or pause do not alter the record.
    r.audible = clip && !mute_ && volume_ * volumeScale * AudioListener::volume() > 0 &&
                (ignoreListenerPause_ || !AudioListener::pause());
    r.frame = Time::frameCount();
    r.unscaledTime = Time::unscaledTimeAsDouble();
    AudioLog::Add(std::move(r));
}

void AudioSource::Play() {
    AudioClip* c = clip();
    if (!IsAlive() || !enabled() || !gameObject().activeInHierarchy()) {
        Debug::LogWarning("AudioSource '" + name() + "': cannot play a disabled audio source");
        return;
    }
    if (!c) {
        Debug::LogWarning("AudioSource '" + name() + "': Play without a clip");
        return;
    }
    // Replaces the main voice, so a playing or paused clip starts over; one-shots are untouched.
    main_ = Voice{c, Clock(), 0, false, 1};
    hasMain_ = true;
    Record(AudioEventKind::Play, c, 1);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) {
        Debug::LogError("AudioSource '" + name() + "': PlayOneShot was called with no clip");
        return;
    }
    if (!IsAlive() || !enabled() || !gameObject().activeInHierarchy()) {
        Debug::LogWarning("AudioSource '" + name() + "': cannot play a disabled audio source");
        return;
    }
    if (!std::isfinite(volumeScale)) volumeScale = 1;
    // Finished one-shots are swept here, so the list does not grow with each call. Paused ones do
    // not count as sounding either, hence the separate test that keeps them for UnPause().
    std::erase_if(oneShots_, [&](const Voice& v) { return !v.paused && !Sounding(v, false); });
    oneShots_.push_back(Voice{clip, Clock(), 0, false, volumeScale});
    Record(AudioEventKind::PlayOneShot, clip, volumeScale);
}

void AudioSource::Stop() {
    hasMain_ = false;
    oneShots_.clear();
    Record(AudioEventKind::Stop, clip(), 1);
}

void AudioSource::Pause() {
    auto hold = [&](Voice& v) {
        if (v.paused) return;
        // Must come before the flag is set: for a paused voice Position() returns the old anchor,
        // and the progress since then would be lost.
        v.anchorPosition = Position(v);
        v.paused = true;
    };
    if (hasMain_) hold(main_);
    for (auto& v : oneShots_) hold(v);
    Record(AudioEventKind::Pause, clip(), 1);
}

void AudioSource::UnPause() {
    double now = Clock();
    auto resume = [&](Voice& v) {
        if (!v.paused) return;
        v.paused = false;
        // Restarting the anchor at the present clock leaves the time spent paused out of the
        // position.
        v.anchorClock = now;
    };
    if (hasMain_) resume(main_);
    for (auto& v : oneShots_) resume(v);
    Record(AudioEventKind::UnPause, clip(), 1);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip()) Play();
}

void AudioSource::OnDisable() {
    // A disabled source falls silent; enabling it again starts over.
    hasMain_ = false;
    oneShots_.clear();
}

// The removal delay is scaled by the time scale at the call: a 3-second clip at time scale 2 waits
// 6 game seconds, which pass in 3 real ones. The lower bound of 0.01 keeps the delay above zero
// for a clip with a length when the time scale is 0.
void AudioSource::PlayClipAtPoint(AudioClip* clip, Vector3 position, float volume) {
    if (!clip) {
        Debug::LogError("AudioSource::PlayClipAtPoint was called with no clip");
        return;
    }
    auto* go = GameObject::Create("One shot audio");
    go->transform().SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetVolume(volume);
    // Started last, so that the record carries the clip and volume just set.
    source->Play();
    // Gone once the clip has played: the delay counts game time, the clip plays in real time.
    Object::Destroy(go, clip->length() * std::max(Time::timeScale(), 0.01f));
}

}  // namespace platform
