#pragma once
// The phone's vibrator, headless: every request is checked as the phone's vibrator
// service would check it, and recorded instead of felt. Its calls are the service's:
// a pulse (with or without an amplitude), a waveform of alternating off and on times
// (with or without amplitudes, once or repeating), a predefined effect, cancel; plus
// the engine's standard vibration (Handheld::Vibrate).
//
// What the device offers (a vibrator, amplitude control, its system level) is settable,
// so tests can stand for any phone. A phone without a vibrator ignores every call.
//
// Thread-safe: timed pulse lists call it from worker threads.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

enum class VibrationKind { Pulse, Waveform, Predefined, Default, Cancel };

struct VibrationRecord {
    VibrationKind kind = VibrationKind::Pulse;
    // A pulse's length; a waveform's total length (one pass), 0 for the others.
    int64_t milliseconds = 0;
    // A pulse's amplitude, 1 to 255, Vibrator::kDefaultAmplitude, or kNoAmplitude for
    // the old pulse call that takes none.
    int amplitude = 0;
    std::vector<int64_t> timings;  // a waveform's off/on times, starting with off
    std::vector<int> amplitudes;   // a waveform's amplitudes, empty when none were given
    int repeat = -1;               // the waveform index to repeat from; -1 plays it once
    int effectId = 0;              // a predefined effect
    double seconds = 0;            // since the vibrator was made
    std::thread::id thread;
    // 1 for the vibrator's first record, then one more for each; kept through Clear, so a reader
    // that remembers the last one it saw finds the newer ones (RecordsAfter).
    uint64_t serial = 0;
};

class Vibrator {
  public:
    static constexpr int kDefaultAmplitude = -1;  // the device's own strength
    static constexpr int kNoAmplitude = 0;        // the old pulse call
    // Predefined effects of the phone.
    static constexpr int kEffectClick = 0;
    static constexpr int kEffectDoubleClick = 1;
    static constexpr int kEffectTick = 2;
    static constexpr int kEffectHeavyClick = 5;

    Vibrator();
    Vibrator(const Vibrator&) = delete;
    Vibrator& operator=(const Vibrator&) = delete;

    // The phone's vibrator, the one the Android bridge and Handheld reach.
    static Vibrator& Device();

    bool hasVibrator() const;
    void SetHasVibrator(bool has);
    // Amplitude control came with system level 26: an older phone never has it, whatever the
    // setting says.
    bool hasAmplitudeControl() const;
    void SetHasAmplitudeControl(bool has);
    // The phone's system level (its SDK_INT); effects exist above 25.
    int apiLevel() const;
    void SetApiLevel(int level);

    // One pulse at the device's strength (the call of systems without effects).
    void Vibrate(int64_t milliseconds);
    // One pulse: milliseconds above 0, amplitude 1 to 255 or kDefaultAmplitude.
    void Vibrate(int64_t milliseconds, int amplitude);
    // A waveform of off/on times (starting with off, each 0 or more, not all 0).
    void Vibrate(const std::vector<int64_t>& timings, int repeat);
    // The same with an amplitude (0 to 255, or kDefaultAmplitude) for each time.
    void Vibrate(const std::vector<int64_t>& timings, const std::vector<int>& amplitudes, int repeat);
    void VibratePredefined(int effectId);
    // The engine's standard vibration.
    void VibrateDefault();
    // Stops what vibrates now.
    void Cancel();

    // Whether something vibrates at this moment: the last request is not cancelled and
    // has not run its length (a repeating waveform runs until cancelled or replaced).
    bool IsVibrating() const;

    std::vector<VibrationRecord> Records() const;
    // The records newer than the one with that serial, oldest first (0: all kept).
    std::vector<VibrationRecord> RecordsAfter(uint64_t serial) const;
    std::optional<VibrationRecord> Last() const;
    size_t Count() const;
    // Forgets the records and what vibrates; the device's settings stay.
    void Clear();

  private:
    bool Accept(VibrationRecord record);
    double Now() const;

    mutable std::mutex mutex_;
    std::chrono::steady_clock::time_point start_;
    // The device's settings are read on every request (the game asks all three before each
    // pulse): atomics, so a read takes no lock. Each stands alone; none guards other state.
    std::atomic<bool> hasVibrator_{true};
    std::atomic<bool> hasAmplitudeControl_{true};
    std::atomic<int> apiLevel_{33};
    // The newest records, oldest first; a deque drops the oldest without moving the rest.
    std::deque<VibrationRecord> records_;
    uint64_t lastSerial_ = 0;
    // When the current vibration ends (seconds), or none; infinity while repeating.
    std::optional<double> activeUntil_;
};

// The engine's handheld device.
class Handheld {
  public:
    // The device's standard short vibration.
    static void Vibrate();
};

}  // namespace platform
