/*
 * Compares how far the device's UTC clock and its boot counter moved since a stored pair of
 * readings, and takes too large a lead of the UTC clock for a forward cheat. A start-up hook runs
 * AutoInitialize, which lets TimeCheatingDetector take its login time and then stores the pair.
 * Each forward query reads the pair back from the device store; the backward half is passed on to
 * the detector.
 */
#include "framework/time/TimeCheatValidator.h"

#include <exception>
#include <string>

#include "framework/time/TimeCheatingDetector.h"
#include "platform/bus/StartupHooks.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"

namespace {

const platform::StartupHook autoInitialize(platform::StartupPhase::BeforeFirstScene,
                                           &TimeCheatValidator::AutoInitialize);

// The stored anchors, or nothing when they are absent, empty or unreadable.
bool ReadAnchors(TimeCheatValidator::ForwardCheatData& anchors) {
    auto* store = platform::Engine::CurrentStore();
    const std::string text = store ? store->GetString(TimeCheatValidator::PREF_KEY_FORWARD_CHEAT, "") : "";
    if (text.empty()) return false;
    try {
        anchors = platform::JsonUtility::FromJson<TimeCheatValidator::ForwardCheatData>(text);
        return true;
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[TimeCheatValidator] unreadable \"") +
                                    TimeCheatValidator::PREF_KEY_FORWARD_CHEAT + "\", read as absent: " + e.what());
        return false;
    }
}

}  // namespace

void TimeCheatValidator::AutoInitialize() {
    if (_isInitialized) return;
    _isInitialized = true;
    TimeCheatingDetector::Initilize();
    UpdateForwardCheatAnchors();
}

void TimeCheatValidator::UpdateForwardCheatAnchors() {
    auto* store = platform::Engine::CurrentStore();
    if (!store) return;
    ForwardCheatData anchors;
    anchors.lastUtcTicks = platform::DeviceClock::UtcNowTicks();
    anchors.lastMonoMillis = platform::DeviceClock::TickCountUnsigned();
    store->SetString(PREF_KEY_FORWARD_CHEAT, platform::JsonUtility::ToJson(anchors));
    store->Flush();
}

bool TimeCheatValidator::IsCheatingForward() {
    ForwardCheatData anchors;
    // A record that parses but holds 0 ticks counts as no anchors; otherwise the whole time since
    // year 1 would look like drift.
    if (!ReadAnchors(anchors) || anchors.lastUtcTicks == 0) return false;
    // The counter is a 32-bit number, so it wraps after about 49.7 days; a wrap that leaves it
    // below the anchor ends in false, like a restart.
    const int64_t monoNow = platform::DeviceClock::TickCountUnsigned();
    // The boot clock went back: the device restarted since the anchors, nothing to compare.
    if (monoNow < anchors.lastMonoMillis) return false;
    const double utcHours = static_cast<double>(platform::DeviceClock::UtcNowTicks() - anchors.lastUtcTicks) /
                            static_cast<double>(platform::TimeSpan::TicksPerHour);
    const double monoHours = static_cast<double>(monoNow - anchors.lastMonoMillis) / 3'600'000.0;
    // If UTC moved 5 hours while 1.5 really passed, the drift is 3.5 and counts as cheating;
    // exactly 2 does not. A clock set back gives a negative drift and is left to the backward
    // check.
    if (utcHours - monoHours > MAX_DRIFT_HOURS) {
        platform::Debug::LogWarning("[TimeCheatValidator] Phát hiện người chơi TUA NHANH thời gian!");
        return true;
    }
    return false;
}

bool TimeCheatValidator::IsCheatingBackward() {
    return TimeCheatingDetector::IsCheatingTimeBackward();
}

bool TimeCheatValidator::IsCheatingTime() {
    return IsCheatingBackward() || IsCheatingForward();
}
