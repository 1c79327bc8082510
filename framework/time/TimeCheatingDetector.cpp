/*
 * Projects what the device clock should read, from a login time taken once plus the real time
 * elapsed since, and reports a backward cheat when the clock lags that projection by more than
 * thresHoldTimeDiff. Initilize has to run first, since it sets both anchors of the projection. It
 * also saves the login time for the next run to load as the last session's; the comparison does
 * not use that value.
 */
#include "framework/time/TimeCheatingDetector.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/Format.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/DateTime.h"

namespace {

int64_t DeviceNowUnixSeconds() {
    return platform::DateTime::UtcNow().ToUnixTimeSeconds();
}

int64_t WholeRealtimeSeconds() {
    return static_cast<int64_t>(platform::Time::realtimeSinceStartupAsDouble());
}

}  // namespace

void TimeCheatingDetector::Initilize() {
    if (isInitialize) return;
    platform::Debug::Log("Initilize TimeCheatingDetector");
    // Has to come before SaveData, which overwrites the same key with this run's login.
    lastSessionLoginTime = LoadData().sessionLoginTime;
    // Read right beside the login time so both describe one moment; a gap between them would shift
    // every later projection.
    timeInitialize = WholeRealtimeSeconds();
    loginTime_ = DeviceNowUnixSeconds();
    SaveData(loginTime_);
    isInitialize = true;
}

int64_t TimeCheatingDetector::CurrentTime() {
    // A login at 1000 taken at real second 3 projects 1060 at real second 63, whatever the device
    // clock says by then.
    return loginTime_ + WholeRealtimeSeconds() - timeInitialize;
}

bool TimeCheatingDetector::IsCheatingTimeBackward() {
    const int64_t now = DeviceNowUnixSeconds();
    const int64_t current = CurrentTime();
    // The absolute value is for the log line only; the verdict below uses the signed difference,
    // so a clock set ahead is not reported here.
    const float difference = static_cast<float>(std::llabs(now - current));
    platform::Debug::Log("CurrentTime: " + std::to_string(current) +
                         " lastSessionLoginTime: " + std::to_string(lastSessionLoginTime) +
                         platform::Format(" Current Login Time: {0}", loginTime_) +
                         " nowSeconds: " + std::to_string(now) + ", Difference: " + platform::ToString(difference));
    // Before initialization there is no login to carry forward.
    if (loginTime_ == 0) return false;
    return current - now > thresHoldTimeDiff;
}

TimeCheatingData TimeCheatingDetector::LoadData() {
    auto* store = platform::Engine::CurrentStore();
    const std::string text = store ? store->GetString(PrefKey, "") : std::string();
    if (text.empty()) return {};
    try {
        return platform::JsonUtility::FromJson<TimeCheatingData>(text);
    } catch (const std::exception& e) {
        // An unreadable record counts as absent: no login to compare with.
        platform::Debug::LogWarning(std::string("[TimeCheatingDetector] unreadable \"") + PrefKey +
                                    "\", read as absent: " + e.what());
        return {};
    }
}

void TimeCheatingDetector::SaveData(int64_t loginTime) {
    auto* store = platform::Engine::CurrentStore();
    if (!store) return;
    TimeCheatingData data;
    data.sessionLoginTime = loginTime;
    store->SetString(PrefKey, platform::JsonUtility::ToJson(data));
    store->Flush();
}

// A zero login time makes IsCheatingTimeBackward answer false until the next Initilize; the stored
// record stays.
void TimeCheatingDetector::ResetForTests() {
    loginTime_ = 0;
    lastSessionLoginTime = 0;
    isInitialize = false;
    timeInitialize = 0;
}
