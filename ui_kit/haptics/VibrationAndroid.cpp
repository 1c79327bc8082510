/*
 * Plays pulses and waveforms on the phone's vibrator service. The playing calls run Init first,
 * which fetches the service once and reads its system level; on a platform that does not count as
 * Android it stays uninitialized and they do nothing. The system level and the amplitude control
 * then decide how much of a request is passed on. Vibration kinds are turned into pulses or
 * waveforms and go through the same two overloads, except Default, which uses the engine's own
 * vibration.
 */
#include "ui_kit/haptics/VibrationAndroid.h"

#include <algorithm>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/haptics/Vibrator.h"

namespace Brontil::Vibration {

// The views point at string literals and stay valid. An empty result marks a value outside the
// enum, which the caller then logs as a number.
std::string_view VibrationTypeName(VibrationType type) {
    switch (type) {
        case VibrationType::Default:
            return "Default";
        case VibrationType::ImpactSoft:
            return "ImpactSoft";
        case VibrationType::ImpactLight:
            return "ImpactLight";
        case VibrationType::ImpactMedium:
            return "ImpactMedium";
        case VibrationType::ImpactHeavy:
            return "ImpactHeavy";
        case VibrationType::ImpactRigid:
            return "ImpactRigid";
        case VibrationType::Success:
            return "Success";
        case VibrationType::Failure:
            return "Failure";
        case VibrationType::Warning:
            return "Warning";
    }
    return "";
}

namespace {

// Vibration effects (amplitudes, waveform effects) exist from this system level on.
constexpr int kFirstEffectLevel = 26;

// The library's own waveforms: the game's timings with the library's amplitudes.
const std::vector<int64_t> kSuccessPattern{0, VibrationAndroid::LightDuration,
                                           VibrationAndroid::LightDuration, VibrationAndroid::HeavyDuration};
// Matches the pattern entry by entry: a wait of 0, a light pulse, a pause of the light duration, a
// heavy pulse. The two lists must stay equally long.
const std::vector<int> kSuccessAmplitudes{0, VibrationAndroid::LightAmplitude, 0,
                                          VibrationAndroid::HeavyAmplitude};
// A heavy pulse, a pause of the light duration, then a medium pulse.
const std::vector<int64_t> kWarningPattern{0, VibrationAndroid::HeavyDuration,
                                           VibrationAndroid::LightDuration, VibrationAndroid::MediumDuration};
const std::vector<int> kWarningAmplitudes{0, VibrationAndroid::HeavyAmplitude, 0,
                                          VibrationAndroid::MediumAmplitude};
// Four pulses, medium, medium, heavy and light, each parted from the next by a pause of the light
// duration.
const std::vector<int64_t> kFailurePattern{0,
                                           VibrationAndroid::MediumDuration,
                                           VibrationAndroid::LightDuration,
                                           VibrationAndroid::MediumDuration,
                                           VibrationAndroid::LightDuration,
                                           VibrationAndroid::HeavyDuration,
                                           VibrationAndroid::LightDuration,
                                           VibrationAndroid::LightDuration};
const std::vector<int> kFailureAmplitudes{
    0, VibrationAndroid::MediumAmplitude, 0, VibrationAndroid::MediumAmplitude,
    0, VibrationAndroid::HeavyAmplitude,  0, VibrationAndroid::LightAmplitude};

bool RunsOnAndroid() {
    const auto p = platform::Application::platform();
    // The headless platform stands for the Android phone: its vibrator is the phone's service.
    return p == platform::RuntimePlatform::Android || p == platform::RuntimePlatform::Headless;
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

std::mutex VibrationAndroid::initMutex_;
// Guards the fields below: Init fills them under the mutex and sets this flag last.
std::atomic<bool> VibrationAndroid::_isInitialized{false};
int VibrationAndroid::_apiLevel = 1;
platform::Vibrator* VibrationAndroid::_vibrator = nullptr;
bool VibrationAndroid::_vibrationEffectClass = false;
// Stays 255 on levels below the first effect level, where Init does not replace it.
int VibrationAndroid::_defaultAmplitude = 255;

void VibrationAndroid::Init() {
    // The usual call ends here without taking the lock. The acquire load pairs with the release
    // store at the end, so a thread that sees true also sees the filled fields.
    if (_isInitialized.load(std::memory_order_acquire) || !RunsOnAndroid()) return;
    std::lock_guard lock(initMutex_);
    // Two threads can both get past the first check; the one that waited for the lock finds the
    // work done. Relaxed is enough because the mutex already orders the two.
    if (_isInitialized.load(std::memory_order_relaxed)) return;
    platform::Vibrator& service = platform::Vibrator::Device();
    _apiLevel = service.apiLevel();
    // The activity's "vibrator" system service.
    _vibrator = &service;
    if (_apiLevel >= kFirstEffectLevel) {
        _vibrationEffectClass = true;
        // The effects' DEFAULT_AMPLITUDE asks the vibrator for its own strength. It is kept as it
        // is: clamped to 1..255 it would turn every request for "the default" into the weakest
        // pulse there is.
        _defaultAmplitude = platform::Vibrator::kDefaultAmplitude;
    }
    const bool hasVibrator = _vibrator->hasVibrator();
    // The order of the tests keeps the amplitude question from a phone without a vibrator or below
    // level 26.
    const bool amplitudeControl =
        hasVibrator && _apiLevel >= kFirstEffectLevel && _vibrator->hasAmplitudeControl();
    platform::Debug::Log(std::string("Initialized") + "\nDevice has Vibrator = " + BoolText(hasVibrator) +
                         "\nDevice support Amplitude Control = " + BoolText(amplitudeControl) +
                         "\nDefault amplitude = " + std::to_string(_defaultAmplitude));
    // Must stay the last step, or another thread could use the service before its fields are set.
    _isInitialized.store(true, std::memory_order_release);
}

platform::Vibrator* VibrationAndroid::Service() {
    return IsInitialized() ? _vibrator : nullptr;
}

// False also where Init found no supported platform, since Service is then null.
bool VibrationAndroid::HasVibrator() {
    Init();
    platform::Vibrator* v = Service();
    return v && v->hasVibrator();
}

bool VibrationAndroid::HasAmplitudeControl() {
    // HasVibrator comes first because it runs Init and proves that Service is not null before it
    // is dereferenced.
    return HasVibrator() && _apiLevel >= kFirstEffectLevel && Service()->hasAmplitudeControl();
}

void VibrationAndroid::Cancel() {
    Init();
    if (platform::Vibrator* v = Service()) v->Cancel();
}

void VibrationAndroid::Vibrate(int64_t milliseconds, int amplitude, bool cancel) {
    Init();
    if (!HasVibrator()) return;
    // The phone refuses a pulse of no length (buttons without haptics ask for 0 ms); the caller's
    // work goes on, and what vibrates now is left alone.
    if (milliseconds <= 0) return;
    platform::Vibrator& v = *Service();
    if (cancel) v.Cancel();
    // Below level 26 only the length can be passed on, so the amplitude is dropped.
    if (_apiLevel < kFirstEffectLevel) {
        v.Vibrate(milliseconds);
        return;
    }
    // With amplitude control, 40 stays 40, 300 becomes 255, 0 becomes the default amplitude and -5
    // becomes 255. Without it every request gets 255, even 0.
    const int strength = amplitude < 0 || !HasAmplitudeControl() ? 255
                         : amplitude == 0                        ? _defaultAmplitude
                                                                 : std::min(amplitude, 255);
    v.Vibrate(milliseconds, strength);
}

// The vectors are taken by value, so clamping the amplitudes changes neither the caller's lists
// nor the constant waveforms above.
void VibrationAndroid::Vibrate(std::vector<int64_t> pattern, std::vector<int> amplitudes, int repeat,
                               bool cancel) {
    Init();
    if (!HasVibrator()) return;
    bool useAmplitudes = false;
    if (!amplitudes.empty()) {
        // A mismatch costs only the strengths; the pattern itself still plays.
        if (amplitudes.size() != pattern.size()) {
            platform::Debug::LogWarning(
                "Length of Amplitudes array is not equal to Pattern array. Amplitudes will be ignored.");
        } else if (HasAmplitudeControl()) {
            // A negative amplitude becomes 0 here and so a silent segment, whereas a single pulse
            // turns it into full strength.
            useAmplitudes = true;
            // 0 is an off segment of the waveform and stays one; the rest is held to what the
            // phone takes.
            for (int& a : amplitudes) a = std::clamp(a, 0, 255);
        }
    }
    platform::Vibrator& v = *Service();
    if (cancel) v.Cancel();
    // Without usable amplitudes the timings are played alone, as pauses and pulses in turn.
    if (_apiLevel < kFirstEffectLevel || !useAmplitudes) {
        v.Vibrate(pattern, repeat);
        return;
    }
    v.Vibrate(pattern, amplitudes, repeat);
}

void VibrationAndroid::Vibrate(VibrationType type) {
    switch (type) {
        case VibrationType::Default:
            // Goes past Init and the vibrator service altogether.
            platform::Handheld::Vibrate();
            return;
        case VibrationType::ImpactLight:
            Vibrate(LightDuration, LightAmplitude);
            return;
        case VibrationType::ImpactMedium:
            Vibrate(MediumDuration, MediumAmplitude);
            return;
        case VibrationType::ImpactHeavy:
            Vibrate(HeavyDuration, HeavyAmplitude);
            return;
        case VibrationType::Success:
            Vibrate(kSuccessPattern, kSuccessAmplitudes, -1);
            return;
        case VibrationType::Failure:
            Vibrate(kFailurePattern, kFailureAmplitudes, -1);
            return;
        case VibrationType::Warning:
            Vibrate(kWarningPattern, kWarningAmplitudes, -1);
            return;
        // ImpactSoft and ImpactRigid end up here as well and are logged by name; a value outside
        // the enum, say 42, is logged as "42". VibrationAdapter plays those two as plain pulses
        // instead of passing the kind on.
        default: {
            const std::string_view name = VibrationTypeName(type);
            platform::Debug::LogWarning(
                "Undefined vibration type " +
                (name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name)));
            return;
        }
    }
}

void VibrationAndroid::VibrateEffectPredefined(int effectId) {
    Init();
    if (platform::Vibrator* v = Service()) v->VibratePredefined(effectId);
}

// Does not run Init, so it answers 1 until another call has done so.
int VibrationAndroid::ApiLevel() {
    return IsInitialized() ? _apiLevel : 1;
}

// Like ApiLevel, it only reports: 255 until Init has run.
int VibrationAndroid::DefaultAmplitude() {
    return IsInitialized() ? _defaultAmplitude : 255;
}

// Takes the same lock as Init so that the two cannot interleave. The values repeat the static
// initial ones and have to change with them; the next call that runs Init fetches the service
// anew.
void VibrationAndroid::Reset() {
    std::lock_guard lock(initMutex_);
    _isInitialized.store(false, std::memory_order_release);
    _apiLevel = 1;
    _vibrator = nullptr;
    _vibrationEffectClass = false;
    _defaultAmplitude = 255;
}

}  // namespace Brontil::Vibration
