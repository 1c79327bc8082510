#pragma once
// The host's view of sound, music and vibration (`play --feedback`): one line per thing the
// player hears or feels, with the game time of the frame it happened in (seconds since the run
// started, two decimals):
//   "12.35 s: sound box_in x0.6"              an effect, at its volume factor (" (unheard)" after
//                                             it when muted, at no volume or under the listener pause)
//   "12.35 s: sound loop ruvi_counting x1"    a looping effect starting, at its volume
//   "12.35 s: music gameplay_bgm"             the music track (re)starting
//   "12.35 s: music stop"
//   "12.35 s: music fade 0.50 -> 0.00 in 0.25 s"
//   "12.35 s: vibrate 80 ms amp 80"           a pulse; "amp default" for the phone's own strength,
//                                             "amp none" on a phone without amplitudes
//   "12.35 s: vibrate waveform 180 ms"        a waveform's total length
// Sounds come from the audio sources' log, vibrations from the phone's records, fades from the
// audio service; internal to the host (Host.cpp polls it after each frame).
#include <cstdint>

#include "platform/engine/Object.h"

class SettingManager;

namespace tanglory {

class FeedbackLines {
  public:
    explicit FeedbackLines(bool enabled);
    ~FeedbackLines();
    FeedbackLines(const FeedbackLines&) = delete;
    FeedbackLines& operator=(const FeedbackLines&) = delete;

    void Poll();

  private:
    void Watch();
    void OnFadeStarted(float from, float to, float duration);

    bool enabled_;
    uint64_t audioSeen_ = 0;
    uint64_t vibrationSeen_ = 0;
    platform::Ref<SettingManager> watched_;
};

}  // namespace tanglory
