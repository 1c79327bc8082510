/*
 * Prints timed lines for new sounds, music changes, music fades and vibrations. Sounds and
 * vibrations are pulled: Poll reads the platform's logs past two marks, audioSeen_ and
 * vibrationSeen_, which the constructor sets to the present. Fades are pushed: Watch subscribes
 * OnFadeStarted to the audio service, and the destructor unsubscribes it. A disabled object
 * returns from Poll before Watch, so it neither prints nor subscribes.
 */
#include "HostFeedback.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "HostSupport.h"
#include "platform/audio/AudioLog.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Vibrator.h"
#include "ui_kit/audio/SettingManager.h"

namespace tanglory {
namespace {

std::string At(const std::string& what) {
    return fmt::format("{:.2f} s: {}", platform::Time::timeAsDouble(), what);
}

// Music is told from effects by the source that played it, not by the clip's name; with no
// settings object or music source a record counts as an effect.
bool IsMusic(const platform::AudioRecord& record) {
    const SettingManager* settings = SettingManager::Find();
    return settings && settings->musicAudioSource && settings->musicAudioSource->GetInstanceID() == record.sourceId;
}

std::string Amplitude(int amplitude) {
    if (amplitude == platform::Vibrator::kDefaultAmplitude) return "default";
    if (amplitude == platform::Vibrator::kNoAmplitude) return "none";
    return std::to_string(amplitude);
}

}  // namespace

FeedbackLines::FeedbackLines(bool enabled) : enabled_(enabled) {
    // Only what happens from now on.
    audioSeen_ = platform::AudioLog::totalRecorded();
    const auto records = platform::Vibrator::Device().Records();
    if (!records.empty()) vibrationSeen_ = records.back().serial;
}

FeedbackLines::~FeedbackLines() {
    if (SettingManager* settings = watched_.Get())
        settings->OnFadeStarted.Remove(this, &FeedbackLines::OnFadeStarted);
}

// Runs on every enabled poll because the service may appear or be replaced after construction. The
// early return keeps one service from being subscribed twice, which would print its fades twice.
void FeedbackLines::Watch() {
    SettingManager* settings = SettingManager::Find();
    if (!settings || watched_.Get() == settings) return;
    if (SettingManager* old = watched_.Get()) old->OnFadeStarted.Remove(this, &FeedbackLines::OnFadeStarted);
    settings->OnFadeStarted.Add(this, &FeedbackLines::OnFadeStarted);
    watched_ = settings;
}

void FeedbackLines::OnFadeStarted(float from, float to, float duration) {
    Print(At(fmt::format("music fade {:.2f} -> {:.2f} in {:.2f} s", from, to, duration)));
}

void FeedbackLines::Poll() {
    if (!enabled_) return;
    Watch();

    // The log keeps its latest records: the ones after those already printed are its tail.
    const uint64_t total = platform::AudioLog::totalRecorded();
    if (total > audioSeen_) {
        const std::vector<platform::AudioRecord> entries = platform::AudioLog::Entries();
        // Example with 20 records kept and a total of 130: audioSeen_ 125 gives fresh 5 and the
        // loop covers 15 to 19; audioSeen_ 100 means 30 new ones, more than are kept, so min gives
        // 20 and the loop starts at 0 instead of wrapping below it.
        const uint64_t fresh = std::min<uint64_t>(total - audioSeen_, entries.size());
        for (size_t i = entries.size() - fresh; i < entries.size(); ++i) {
            const platform::AudioRecord& r = entries[i];
            // Music starts silent and fades in; an effect nobody can hear (muted, no volume, the
            // listener paused) says so.
            const char* unheard = r.audible ? "" : " (unheard)";
            if (r.kind == platform::AudioEventKind::PlayOneShot) {
                Print(At(fmt::format("sound {} x{:g}{}", r.clip, r.volumeScale, unheard)));
            } else if (r.kind == platform::AudioEventKind::Play) {
                if (IsMusic(r))
                    Print(At("music " + r.clip));
                else
                    Print(At(fmt::format("sound {}{} x{:g}{}", r.loop ? "loop " : "", r.clip, r.volume, unheard)));
            } else if (r.kind == platform::AudioEventKind::Stop && IsMusic(r)) {
                // Only music has a stop line; an effect's Stop record matches no branch and prints
                // nothing.
                Print(At("music stop"));
            }
        }
        audioSeen_ = total;
    }

    for (const platform::VibrationRecord& r : platform::Vibrator::Device().RecordsAfter(vibrationSeen_)) {
        // The mark moves for a kind that prints nothing too, so no record is read twice.
        vibrationSeen_ = r.serial;
        if (r.kind == platform::VibrationKind::Pulse)
            Print(At(fmt::format("vibrate {} ms amp {}", r.milliseconds, Amplitude(r.amplitude))));
        else if (r.kind == platform::VibrationKind::Waveform)
            Print(At(fmt::format("vibrate waveform {} ms", r.milliseconds)));
        else if (r.kind == platform::VibrationKind::Default)
            Print(At("vibrate default"));
    }
}

}  // namespace tanglory
