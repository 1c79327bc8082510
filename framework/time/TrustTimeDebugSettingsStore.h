#pragma once
// What the developer's trusted-time panel keeps between runs: the time shift added to trusted
// time, a fixed target time and the panel's two input texts, in one record stored as JSON under
// "trust_time_panel_saving_data". Only development builds let the shift reach the clock (the
// provider ignores the record in release builds).
//
// The panel's inputs are "dd/MM/yyyy" and "HH:mm:ss", read together as "dd/MM/yyyy HH:mm:ss"
// exactly (two digits for day, month, hour, minute and second; no white space around), either as
// UTC or as the device's local time.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"

// Carried in the record; nothing reads it yet.
enum class TrustTimeDebugPersistenceMode : int32_t { Keep = 0, ResetAfterPlay = 1 };
// Whether the panel's inputs are read and shown in UTC or in the device's local time.
enum class TrustTimeDebugInputMode : int32_t { Utc = 0, Local = 1 };

struct TrustTimeDebugSettingsData {
    std::string dateCheat;          // "dd/MM/yyyy"
    std::string hoursCheat;         // "HH:mm:ss"
    int64_t currentTimeOffset = 0;  // seconds added to trusted time
    bool useCustomTime = false;
    int64_t targetUtcUnixSeconds = 0;
    // Honoured only inside the editor (TrustTimeDebugRuntimePolicy::ShouldSimulateRemoteFetchFailure).
    bool simulateRemoteFetchFailure = false;
    bool useDeviceClockForWinStreak = false;  // carried; nothing reads it
    TrustTimeDebugPersistenceMode persistenceMode = TrustTimeDebugPersistenceMode::Keep;
    TrustTimeDebugInputMode inputMode = TrustTimeDebugInputMode::Utc;
};
PLATFORM_RECORD(TrustTimeDebugSettingsData, dateCheat, hoursCheat, currentTimeOffset, useCustomTime,
                targetUtcUnixSeconds, simulateRemoteFetchFailure, useDeviceClockForWinStreak, persistenceMode,
                inputMode)

class TrustTimeDebugSettingsStore {
  public:
    static constexpr const char* SavingKey = "trust_time_panel_saving_data";
    static constexpr const char* UtcDateTimeFormat = "dd/MM/yyyy HH:mm:ss";
    static constexpr const char* DateFormat = "dd/MM/yyyy";
    static constexpr const char* TimeFormat = "HH:mm:ss";

    // The stored record, or defaults when there is none (or no device store).
    static TrustTimeDebugSettingsData Load();
    // Empty or blank text: defaults. Unreadable text: a warning and defaults (the text stays in the
    // store until the next save). Other errors propagate.
    static TrustTimeDebugSettingsData Deserialize(std::string_view json);
    static TrustTimeDebugSettingsData CreateDefault() { return {}; }
    // Writes the record and flushes the store. A null record throws ArgumentNullException ("data").
    static void Save(const TrustTimeDebugSettingsData* data);
    static void UpdateCurrentTimeOffset(int64_t offset);
    static void UpdateSimulateRemoteFetchFailure(bool enabled);
    static void ClearCustomTarget();

    // The two texts as UTC. On failure answers false and sets utc to the zero date-time.
    static bool TryParseUtc(std::string_view dateCheat, std::string_view hoursCheat, platform::DateTime& utc);
    // The two texts as the device's local time, answered as UTC.
    static bool TryParseLocal(std::string_view dateCheat, std::string_view hoursCheat,
                              platform::DateTime& utc);
    // Local reads local time, every other mode UTC.
    static bool TryParse(TrustTimeDebugInputMode inputMode, std::string_view dateCheat,
                         std::string_view hoursCheat, platform::DateTime& utc);
    // The instant as the two texts, in the device's local time for Local, in UTC otherwise.
    static void Format(TrustTimeDebugInputMode inputMode, platform::DateTime utc, std::string& dateCheat,
                       std::string& hoursCheat);

    // Stores the target (converted to UTC) as the two UTC texts and its Unix seconds, and turns the
    // custom time on. Does not save. A null record throws ArgumentNullException ("data").
    static void SetTarget(TrustTimeDebugSettingsData* data, platform::DateTime target);
    // Offset 0, no custom time, no target, no simulated fetch failure. Does not save.
    static void ResetOverrides(TrustTimeDebugSettingsData* data);
};

class TrustTimeDebugRuntimePolicy {
  public:
    // No custom time, target 0, offset 0. A null record throws ArgumentNullException ("data").
    static void ClearSessionTarget(TrustTimeDebugSettingsData* data);
    static void UpdateSessionTarget(TrustTimeDebugSettingsData* data, int64_t targetUtcUnixSeconds);
    static bool ShouldSimulateRemoteFetchFailure(const TrustTimeDebugSettingsData* data, bool isEditor);
    // The target moved on by the real time passed since the session started. False (and the zero
    // date-time) when a real-time value is not finite or the result is outside the date range.
    static bool TryGetCustomTimeNow(int64_t targetUtcUnixSeconds, double sessionStartRealtime,
                                    double currentRealtime, platform::DateTime& customTime);
};
