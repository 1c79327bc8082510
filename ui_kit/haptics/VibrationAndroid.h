#pragma once
// The small haptics library the game vibrates through: it drives the phone's vibrator service
// (platform::Vibrator::Device(), the headless stand-in of the Android service) as an Android app
// does. It reads the phone's system level once, gives amplitudes only where the phone has
// vibration effects (level 26 and later) and amplitude control, and plays waveforms with or
// without amplitudes. Other platforms (iPhone, desktop) stay silent; the headless platform plays
// the Android phone.
//
// Thread-safe: timed pulse lists vibrate from worker threads, so the first initialisation is
// guarded and what it read is published once.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "ui_kit/haptics/VibrationType.h"

namespace platform {
class Vibrator;
}

namespace Brontil::Vibration {

class VibrationAndroid {
  public:
    // The library's own table of the impact kinds.
    static constexpr int64_t LightDuration = 40;
    static constexpr int64_t MediumDuration = 80;
    static constexpr int64_t HeavyDuration = 160;
    static constexpr int LightAmplitude = 80;
    static constexpr int MediumAmplitude = 120;
    static constexpr int HeavyAmplitude = 160;

    // Reads the phone once: its system level, its vibrator and the effects' default amplitude;
    // logs what it found. Later calls do nothing. Every request calls it first.
    static void Init();
    static bool HasVibrator();
    // A vibrator, system level above 25 and the phone's amplitude control.
    static bool HasAmplitudeControl();
    static void Cancel();

    // One pulse. Amplitude: 255 when negative or without amplitude control, the default amplitude
    // when 0, at most 255 otherwise; none at all on level 25 or older. A pulse of no length asks
    // nothing of the phone (it would refuse it).
    static void Vibrate(int64_t milliseconds, int amplitude = 0, bool cancel = false);
    // A waveform of off/on times starting with off; repeat -1 plays it once. Amplitudes are used
    // only with amplitude control and one for each time (another count is warned about and
    // dropped), each clamped to 0..255.
    static void Vibrate(std::vector<int64_t> pattern, std::vector<int> amplitudes = {}, int repeat = -1,
                        bool cancel = false);
    // The library's own table: the impacts it knows with its own constants, the three waveforms;
    // "Undefined vibration type {0}" for the others.
    static void Vibrate(VibrationType type);
    static void VibrateEffectPredefined(int effectId);

    // What Init read (tests and developer panels).
    static bool IsInitialized() { return _isInitialized.load(std::memory_order_acquire); }
    static int ApiLevel();
    static int DefaultAmplitude();
    // Forgets what Init read, so the next request reads the phone again (tests standing for
    // another phone).
    static void Reset();

  private:
    static platform::Vibrator* Service();

    static std::mutex initMutex_;
    static std::atomic<bool> _isInitialized;
    // Written once by Init before _isInitialized is published.
    static int _apiLevel;
    static platform::Vibrator* _vibrator;
    static bool _vibrationEffectClass;
    static int _defaultAmplitude;
};

// The library's entry point.
class Vibration {
  public:
    static void Init() { VibrationAndroid::Init(); }
};

}  // namespace Brontil::Vibration
