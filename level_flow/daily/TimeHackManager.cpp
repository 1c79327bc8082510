/*
 * Stores one JSON record of two clock readings per feature key, and answers both daily checks with
 * a fixed allow that looks at neither the record nor the clock. LoadData and SaveData share the
 * key prefix, so a record saved under a key is read back under the same one. Without a current
 * device store, a load gives zeros and a save is dropped with no report.
 */
#include "level_flow/daily/TimeHackManager.h"

#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"

bool TimeHackManager::TryConsumeDaily(const std::string&, bool& isCheat, double) {
    isCheat = false;
    return true;
}

bool TimeHackManager::CanConsumeDaily(const std::string&, bool& isCheat, double) {
    isCheat = false;
    return true;
}

TimeHackData TimeHackManager::LoadData(const std::string& key) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return {};
    const std::string text = store->GetString(PrefKeyPrefix + key, "");
    if (text.empty()) return {};
    try {
        return platform::JsonUtility::FromJson<TimeHackData>(text);
    } catch (const std::exception& e) {
        platform::Debug::LogWarning("TimeHackManager: unreadable \"" + std::string(PrefKeyPrefix) + key +
                                    "\", starting from zeros: " + e.what());
        return {};
    }
}

void TimeHackManager::SaveData(const std::string& key, int64_t utcTicks, int64_t monoMillis) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return;
    TimeHackData data;
    data.lastUtcTicks = utcTicks;
    data.lastMonoMillis = monoMillis;
    store->SetString(PrefKeyPrefix + key, platform::JsonUtility::ToJson(data));
    store->Flush();
}

int64_t TimeHackManager::GetNowMono() {
    // Widened from unsigned, a count of 2147483648 stays positive; as a signed 32-bit value it
    // would turn negative.
    return static_cast<int64_t>(platform::DeviceClock::TickCountUnsigned());
}
