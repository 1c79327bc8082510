// The haptics half of SettingManager: every form of vibration the game asks for, checked against
// the player's vibration switch and passed on through VibrationAdapter.
#include <atomic>
#include <chrono>
#include <string>
#include <utility>

#include "framework/util/LogUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Vibrator.h"
#include "player_data/record/GameData.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationAdapter.h"

namespace {

constexpr const char* kRepeatedTick = "VibrateRepeated";

// The switch as the main thread last read it. The player record belongs to the main thread (it
// is replaced when loaded), so a worker thread reads this copy instead, which the main thread
// refreshes at each request and, while a timed pulse list runs, every frame.
std::atomic<bool> g_vibrationSwitch{true};

// The player's vibration switch, read at each request; without a loaded record the record's
// default holds: on.
bool VibrationEnabled() {
    if (!platform::MainThread::IsMainThread()) return g_vibrationSwitch.load(std::memory_order_acquire);
    const GameData* record = GameData::Instance();
    const bool on = !record || record->IsEnableVibra();
    g_vibrationSwitch.store(on, std::memory_order_release);
    return on;
}

}  // namespace

std::mutex SettingManager::_vibrationLock;
std::shared_ptr<platform::CancellationTokenSource> SettingManager::_vibrationCts;
platform::WorkerTask SettingManager::vibrationList_;

void SettingManager::Vibrate(int amplitude, float /*frequency*/, int64_t duration) {
    if (!VibrationEnabled()) return;
    // Every pulse cuts off the one before.
    VibrationAdapter::VibrateAndroid(duration, amplitude, true);
}

void SettingManager::Vibrate(Brontil::Vibration::VibrationType type) {
    if (!VibrationEnabled()) return;
    LogUtils::Log("Vibration Type: " + std::string(Brontil::Vibration::VibrationTypeName(type)));
    VibrationAdapter::VibrateAndroid(type);
}

// ---- the repeated pulse, on game time

void SettingManager::VibratePattern(int amplitude, float frequency, int64_t duration, int num, int waitTime,
                                    int delayTime, bool stop) {
    if (!VibrationEnabled()) return;
    try {
        if (!vibrateTickRegistered_) {
            RegisterInvokable(kRepeatedTick, [this] { VibrateRepeatedTick(); });
            vibrateTickRegistered_ = true;
        }
        CancelInvoke(kRepeatedTick);
        _vibrateCount = 0;
        _vibrateAmplitude = amplitude;
        _vibrateFrequency = frequency;
        _vibrateDuration = duration;
        _stopVibrateRepeated = stop;
        _vibrateTarget = num;
        const int64_t period = duration + waitTime;
        // A period of no length would tick once and never again.
        if (period <= 0)
            throw platform::ArgumentOutOfRangeException("the repeat period must be above 0 ms, not " +
                                                        std::to_string(period));
        // Ticks keep their own schedule (the delay, then one period after another), so frame
        // lengths never push the pulses later.
        InvokeRepeating(kRepeatedTick, static_cast<float>(delayTime) / 1000.f,
                        static_cast<float>(period) / 1000.f);
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("Exception caught: ") + e.what() + "\n");
    }
}

void SettingManager::VibrateRepeatedTick() {
    // A tick while vibration is off neither pulses nor counts: switching it on again resumes.
    if (!VibrationEnabled()) return;
    if (_vibrateCount >= _vibrateTarget) {
        CancelInvoke(kRepeatedTick);
        return;
    }
    ++_vibrateCount;
    VibrationAdapter::VibrateAndroid(_vibrateDuration, _vibrateAmplitude, _stopVibrateRepeated);
}

// ---- the segment sequence, stepped once per frame

void SettingManager::VibratePatternAndroid(std::vector<int> amplitudes, std::vector<int64_t> durations) {
    if (!VibrationEnabled()) return;
    StartCoroutine(VibrateAndroidCoroutine(std::move(amplitudes), std::move(durations)));
}

platform::Routine SettingManager::VibrateAndroidCoroutine(std::vector<int> amplitudes,
                                                          std::vector<int64_t> durations) {
    // Arrays are values here and never missing ("amplitudes or pattern null" cannot arise).
    if (amplitudes.size() != durations.size()) {
        platform::Debug::LogError("amplitudes or pattern empty");
        co_return;
    }
    // Each segment ends where the sum of the durations so far says, so frame lengths do not
    // stretch the rhythm segment after segment.
    double due = platform::Time::timeAsDouble();
    for (size_t i = 0; i < amplitudes.size(); ++i) {
        if (amplitudes[i] > 0) Vibrate(amplitudes[i], 220.f, durations[i]);
        // A pause lasts as long as a pulse of the same length would.
        due += static_cast<double>(durations[i]) / 1000.0;
        const platform::WaitUntil segmentEnd{[due] { return platform::Time::timeAsDouble() + 1e-6 >= due; }};
        co_await segmentEnd;
    }
}

// ---- the timed pulse list, on a worker thread

bool SettingManager::RefreshVibrationSwitch() { return VibrationEnabled(); }

void SettingManager::StopVibrationSync() {
    std::lock_guard lock(_vibrationLock);
    if (!_vibrationCts) return;
    try {
        if (!_vibrationCts->IsCancellationRequested()) _vibrationCts->Cancel();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("Cancel vibration failed: ") + e.what());
    }
    _vibrationCts.reset();
}

platform::WorkerTask SettingManager::VibrationListTask() {
    std::lock_guard lock(_vibrationLock);
    return vibrationList_;
}

void SettingManager::VibratePattern(std::vector<int> amplitudes, float frequency,
                                    std::vector<int64_t> durations, std::vector<int64_t> timings) {
    if (!VibrationEnabled()) return;
    if (amplitudes.empty() || amplitudes.size() != durations.size() || amplitudes.size() != timings.size())
        return;
    StopVibrationSync();
    // The phone's vibrator exists before the first worker does, so at exit the workers are joined
    // before it goes away.
    platform::Vibrator::Device();
    auto source = std::make_shared<platform::CancellationTokenSource>();
    auto work = [amplitudes = std::move(amplitudes), frequency, durations = std::move(durations),
                 timings = std::move(timings)](const platform::CancellationToken& token) {
        const auto start = std::chrono::steady_clock::now();
        try {
            for (size_t i = 0; i < timings.size() && !token.IsCancellationRequested(); ++i) {
                // Absolute start times: each pulse starts at its timing after the list began,
                // however long the pulses before it took to ask for.
                if (!token.WaitUntil(start + std::chrono::milliseconds(timings[i]))) return;
                // Under the lock the next list cancels with: once a newer list has started, no
                // pulse of this one plays.
                std::lock_guard lock(_vibrationLock);
                if (token.IsCancellationRequested()) return;
                Vibrate(amplitudes[i], frequency, durations[i]);
            }
        } catch (const std::exception& e) {
            platform::Debug::LogWarning(std::string("Vibration pattern error: ") + e.what());
        }
    };
    platform::WorkerTask list;
    {
        // Stored under the lock too, so a cancel from any thread sees either no list or this one.
        std::lock_guard lock(_vibrationLock);
        _vibrationCts = source;
        list = platform::WorkerTask::Run(std::move(work), source->Token());
        vibrationList_ = list;
    }
    if (isActiveAndEnabled()) StartCoroutine(MirrorVibrationSwitch(list));
}

platform::Routine SettingManager::MirrorVibrationSwitch(platform::WorkerTask list) {
    while (!list.IsCompleted()) {
        VibrationEnabled();
        co_await platform::WaitForNextFrame{};
    }
}
