/*
 * Checks vibration requests, turns each valid one into a record and estimates from it until when
 * the device vibrates. The Vibrate overloads and VibratePredefined test their arguments first, log
 * an error and return on a bad one; every request that passes, Cancel included, ends in Accept.
 * Accept stamps the record and updates the history and the active-until time under one mutex, and
 * the queries take the same mutex, so they see both in step. The device settings are atomics
 * outside that mutex and can be changed at run time.
 */
#include "platform/haptics/Vibrator.h"

#include <limits>
#include <numeric>
#include <string>

#include "platform/engine/Debug.h"

namespace platform {
namespace {
// Old records give way past this many, so a long run keeps bounded memory.
constexpr size_t kMaxRecords = 10000;

// Vibration effects (amplitudes, predefined effects) came with later system levels.
constexpr int kFirstEffectLevel = 26;
constexpr int kFirstPredefinedLevel = 29;

// The default amplitude is compared by itself, so it passes whatever the lower bound. Pulses pass
// 1 as lowest and waveform steps pass 0, so a step may be silent but a pulse may not.
bool ValidAmplitude(int amplitude, int lowest) {
    return amplitude == Vibrator::kDefaultAmplitude || (amplitude >= lowest && amplitude <= 255);
}
}  // namespace

// Record times are seconds since this moment, on a steady clock that changes to the wall clock do
// not move.
Vibrator::Vibrator() : start_(std::chrono::steady_clock::now()) {}

Vibrator& Vibrator::Device() {
    static Vibrator device;
    return device;
}

bool Vibrator::hasVibrator() const {
    return hasVibrator_.load(std::memory_order_relaxed);
}
void Vibrator::SetHasVibrator(bool has) {
    hasVibrator_.store(has, std::memory_order_relaxed);
}
// Both conditions count: with the flag set but a system level of 25, this still answers false.
bool Vibrator::hasAmplitudeControl() const {
    return hasAmplitudeControl_.load(std::memory_order_relaxed) && apiLevel() >= kFirstEffectLevel;
}
void Vibrator::SetHasAmplitudeControl(bool has) {
    hasAmplitudeControl_.store(has, std::memory_order_relaxed);
}
int Vibrator::apiLevel() const {
    return apiLevel_.load(std::memory_order_relaxed);
}
void Vibrator::SetApiLevel(int level) {
    apiLevel_.store(level, std::memory_order_relaxed);
}

double Vibrator::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// The one place that adds records. Without a vibrator it answers false before taking a serial, so
// a refused request changes nothing. Time and serial are taken under the lock, so records stand in
// the order of both.
bool Vibrator::Accept(VibrationRecord record) {
    std::lock_guard lock(mutex_);
    if (!hasVibrator_.load(std::memory_order_relaxed)) return false;
    record.seconds = Now();
    record.thread = std::this_thread::get_id();
    record.serial = ++lastSerial_;
    // Every request replaces what vibrates.
    switch (record.kind) {
        case VibrationKind::Cancel:
            activeUntil_.reset();
            break;
        case VibrationKind::Waveform:
            // A repeat index of 0 or more loops until another request replaces it, hence infinity.
            // With -1, timings 0, 100, 50, 200 accepted at 2.0 s total 350 ms and end at 2.35 s.
            activeUntil_ = record.repeat >= 0 ? std::numeric_limits<double>::infinity()
                                              : record.seconds + record.milliseconds / 1000.0;
            break;
        default:
            activeUntil_ = record.seconds + record.milliseconds / 1000.0;
            break;
    }
    if (records_.size() >= kMaxRecords) records_.pop_front();
    records_.push_back(std::move(record));
    return true;
}

void Vibrator::Vibrate(int64_t milliseconds) {
    if (milliseconds <= 0) {
        Debug::LogError("Vibrator: a pulse needs a length above 0 ms, not " + std::to_string(milliseconds));
        return;
    }
    VibrationRecord r;
    r.kind = VibrationKind::Pulse;
    r.milliseconds = milliseconds;
    // Marks a pulse asked for without an amplitude. This overload has no system level check,
    // unlike the next one.
    r.amplitude = kNoAmplitude;
    Accept(std::move(r));
}

void Vibrator::Vibrate(int64_t milliseconds, int amplitude) {
    if (milliseconds <= 0) {
        Debug::LogError("Vibrator: a pulse needs a length above 0 ms, not " + std::to_string(milliseconds));
        return;
    }
    if (apiLevel() < kFirstEffectLevel) {
        Debug::LogError("Vibrator: a pulse with an amplitude needs system level 26 or later");
        return;
    }
    if (!ValidAmplitude(amplitude, 1)) {
        Debug::LogError("Vibrator: amplitude " + std::to_string(amplitude) +
                        " is not 1 to 255 or the default amplitude");
        return;
    }
    VibrationRecord r;
    r.kind = VibrationKind::Pulse;
    r.milliseconds = milliseconds;
    r.amplitude = amplitude;
    Accept(std::move(r));
}

void Vibrator::Vibrate(const std::vector<int64_t>& timings, int repeat) {
    // Empty amplitudes skip the amplitude checks below, so a plain waveform is accepted below
    // level 26 too.
    Vibrate(timings, {}, repeat);
}

void Vibrator::Vibrate(const std::vector<int64_t>& timings, const std::vector<int>& amplitudes, int repeat) {
    if (timings.empty()) {
        Debug::LogError("Vibrator: a waveform needs at least one timing");
        return;
    }
    int64_t total = 0;
    for (int64_t t : timings) {
        if (t < 0) {
            Debug::LogError("Vibrator: waveform timings must not be negative");
            return;
        }
        total += t;
    }
    // Single zeros are allowed, but timings such as 0, 0 would vibrate for no time at all.
    if (total == 0) {
        Debug::LogError("Vibrator: a waveform needs at least one timing above 0");
        return;
    }
    if (!amplitudes.empty()) {
        if (apiLevel() < kFirstEffectLevel) {
            Debug::LogError("Vibrator: a waveform with amplitudes needs system level 26 or later");
            return;
        }
        if (amplitudes.size() != timings.size()) {
            Debug::LogError("Vibrator: a waveform has " + std::to_string(timings.size()) + " timings but " +
                            std::to_string(amplitudes.size()) + " amplitudes");
            return;
        }
        for (int a : amplitudes) {
            if (!ValidAmplitude(a, 0)) {
                Debug::LogError("Vibrator: waveform amplitude " + std::to_string(a) +
                                " is not 0 to 255 or the default amplitude");
                return;
            }
        }
    }
    // Four timings allow -1 (no repeat) to 3. The cast keeps the comparison signed: against an
    // unsigned size, -1 would turn into a huge value and be refused.
    if (repeat < -1 || repeat >= static_cast<int>(timings.size())) {
        Debug::LogError("Vibrator: repeat index " + std::to_string(repeat) + " is outside the waveform");
        return;
    }
    VibrationRecord r;
    r.kind = VibrationKind::Waveform;
    r.milliseconds = total;
    r.timings = timings;
    r.amplitudes = amplitudes;
    r.repeat = repeat;
    Accept(std::move(r));
}

void Vibrator::VibratePredefined(int effectId) {
    if (apiLevel() < kFirstPredefinedLevel) {
        Debug::LogError("Vibrator: predefined effects need system level 29 or later");
        return;
    }
    VibrationRecord r;
    r.kind = VibrationKind::Predefined;
    r.effectId = effectId;
    // Predefined effects are short; the phone does not say how long.
    r.milliseconds = 30;
    Accept(std::move(r));
}

void Vibrator::VibrateDefault() {
    VibrationRecord r;
    r.kind = VibrationKind::Default;
    r.milliseconds = 400;  // the engine's standard vibration lasts about this long
    r.amplitude = kDefaultAmplitude;
    Accept(std::move(r));
}

void Vibrator::Cancel() {
    VibrationRecord r;
    r.kind = VibrationKind::Cancel;
    Accept(std::move(r));
}

// No timer clears the end time; it is compared with the clock on each call, so a vibration ends
// here simply by time passing.
bool Vibrator::IsVibrating() const {
    std::lock_guard lock(mutex_);
    return activeUntil_ && Now() < *activeUntil_;
}

std::vector<VibrationRecord> Vibrator::Records() const {
    std::lock_guard lock(mutex_);
    return {records_.begin(), records_.end()};
}

// A caller can poll by passing the last serial it saw. Records already dropped from the full
// history are not returned.
std::vector<VibrationRecord> Vibrator::RecordsAfter(uint64_t serial) const {
    std::lock_guard lock(mutex_);
    std::vector<VibrationRecord> newer;
    for (const auto& r : records_)
        if (r.serial > serial) newer.push_back(r);
    return newer;
}

std::optional<VibrationRecord> Vibrator::Last() const {
    std::lock_guard lock(mutex_);
    if (records_.empty()) return std::nullopt;
    return records_.back();
}

// Counts the records still kept, so it stays at the limit once old ones give way.
size_t Vibrator::Count() const {
    std::lock_guard lock(mutex_);
    return records_.size();
}

// The serial counter runs on, so a serial remembered from before still works with RecordsAfter.
void Vibrator::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
    activeUntil_.reset();
}

void Handheld::Vibrate() {
    Vibrator::Device().VibrateDefault();
}

}  // namespace platform
