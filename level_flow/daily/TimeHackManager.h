#pragma once
// A guard against daily rewards farmed by moving the device clock. The daily calendar does not
// consult it (the calendar itself never moves back when the clock does), and its checks always
// allow; what it offers today is the record of the last seen times per feature, kept in the
// device store under "THM_" + the feature key.
#include <cstdint>
#include <string>

#include "platform/json/Record.h"

struct TimeHackData {
    int64_t lastUtcTicks = 0;
    int64_t lastMonoMillis = 0;
};
PLATFORM_RECORD(TimeHackData, lastUtcTicks, lastMonoMillis)

class TimeHackManager {
  public:
    static constexpr const char* PrefKeyPrefix = "THM_";
    static constexpr double DefaultMaxDriftDays = 0.08;

    // Both allow: isCheat false, true.
    static bool TryConsumeDaily(const std::string& featureKey, bool& isCheat,
                                double maxDriftDays = DefaultMaxDriftDays);
    static bool CanConsumeDaily(const std::string& featureKey, bool& isCheat,
                                double maxDriftDays = DefaultMaxDriftDays);
    // The record under "THM_" + key; an empty or unreadable value gives zeros.
    static TimeHackData LoadData(const std::string& key);
    // Writes the record as JSON under "THM_" + key and flushes the store.
    static void SaveData(const std::string& key, int64_t utcTicks, int64_t monoMillis);
    // The device tick count in milliseconds, read as an unsigned 32-bit value (it wraps after
    // about 49.7 days of uptime, never negative).
    static int64_t GetNowMono();
};
