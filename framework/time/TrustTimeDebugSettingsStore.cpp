/*
 * Reads and writes the debug settings as one JSON record in the engine's current device store,
 * converts between the two panel texts and UTC, and works out a running custom time from a target.
 * Loading goes through Deserialize, which answers defaults for blank or unreadable text, so
 * callers get a usable record. The Update and Clear methods of the store load the whole record,
 * change it and save it at once. SetTarget, ResetOverrides and the policy's methods work on a
 * record or values the caller passes in, and their changes last only if the caller then saves. No
 * state is held here between calls.
 */
#include "framework/time/TrustTimeDebugSettingsStore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/store/DeviceStore.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DateTimeStyles;

void RequireRecord(const TrustTimeDebugSettingsData* data) {
    if (!data) throw platform::ArgumentNullException("Value cannot be null. (Parameter 'data')");
}

// Empty text counts as blank too, since all_of is true for an empty range. Taking each character
// as unsigned char keeps isspace defined for bytes above 127, which may be negative as plain char.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void LogInvalidStoredSettingsWarning(const std::string& why) {
    platform::Debug::LogWarning(std::string("[TrustTimeDebug] The debug settings stored under \"") +
                                TrustTimeDebugSettingsStore::SavingKey +
                                "\" are invalid; defaults will be used (" + why + ").");
}

// "dd/MM/yyyy HH:mm:ss" exactly, as a clock reading of no particular zone.
bool TryParseReading(std::string_view dateCheat, std::string_view hoursCheat, DateTime& reading) {
    std::string text;
    text.reserve(dateCheat.size() + 1 + hoursCheat.size());
    // The single space matches the one in the format: "05/03/2024" and "07:08:09" become
    // "05/03/2024 07:08:09", 5 March.
    text.append(dateCheat).append(" ").append(hoursCheat);
    return DateTime::TryParseExact(text, TrustTimeDebugSettingsStore::UtcDateTimeFormat, DateTimeStyles::None,
                                   reading);
}

}  // namespace

TrustTimeDebugSettingsData TrustTimeDebugSettingsStore::Load() {
    auto* store = platform::Engine::CurrentStore();
    // Without a store the text is empty, which Deserialize turns into defaults without a warning.
    return Deserialize(store ? store->GetString(SavingKey, "") : std::string());
}

TrustTimeDebugSettingsData TrustTimeDebugSettingsStore::Deserialize(std::string_view json) {
    if (IsBlank(json)) return CreateDefault();
    try {
        // Strings cannot be null here, so the read record needs no mending of its texts.
        return platform::JsonUtility::FromJson<TrustTimeDebugSettingsData>(json);
    } catch (const platform::ArgumentException& e) {
        LogInvalidStoredSettingsWarning(e.what());
    } catch (const platform::InvalidOperationException& e) {
        LogInvalidStoredSettingsWarning(e.what());
    } catch (const platform::OverflowException& e) {
        LogInvalidStoredSettingsWarning(e.what());
    }
    return CreateDefault();
}

void TrustTimeDebugSettingsStore::Save(const TrustTimeDebugSettingsData* data) {
    RequireRecord(data);
    // The null check comes first, so a null record throws even when there is no store; a missing
    // store is only logged.
    auto* store = platform::Engine::CurrentStore();
    if (!store) {
        platform::Debug::LogError(std::string("[TrustTimeDebug] No device store; \"") + SavingKey +
                                  "\" was not saved.");
        return;
    }
    store->SetString(SavingKey, platform::JsonUtility::ToJson(*data));
    store->Flush();
}

// The whole record is rewritten, so the other fields keep their loaded values. If the stored text
// was unreadable, Load gave defaults and this save replaces that text with them.
void TrustTimeDebugSettingsStore::UpdateCurrentTimeOffset(int64_t offset) {
    auto data = Load();
    data.currentTimeOffset = offset;
    Save(&data);
}

void TrustTimeDebugSettingsStore::UpdateSimulateRemoteFetchFailure(bool enabled) {
    auto data = Load();
    data.simulateRemoteFetchFailure = enabled;
    Save(&data);
}

void TrustTimeDebugSettingsStore::ClearCustomTarget() {
    auto data = Load();
    // This also sets the time shift to 0, not just the target; the input texts and the simulated
    // failure setting stay.
    TrustTimeDebugRuntimePolicy::ClearSessionTarget(&data);
    Save(&data);
}

bool TrustTimeDebugSettingsStore::TryParseUtc(std::string_view dateCheat, std::string_view hoursCheat,
                                              DateTime& utc) {
    DateTime reading;
    if (!TryParseReading(dateCheat, hoursCheat, reading)) {
        utc = DateTime();
        return false;
    }
    // SpecifyKind only labels the reading as UTC; the clock digits do not move.
    utc = DateTime::SpecifyKind(reading, DateTimeKind::Utc);
    return true;
}

bool TrustTimeDebugSettingsStore::TryParseLocal(std::string_view dateCheat, std::string_view hoursCheat,
                                                DateTime& utc) {
    DateTime reading;
    if (!TryParseReading(dateCheat, hoursCheat, reading)) {
        utc = DateTime();
        return false;
    }
    // The reading must be labelled local before the conversion. On a device at UTC+7, "07:00:00"
    // becomes 00:00:00 UTC.
    utc = DateTime::SpecifyKind(reading, DateTimeKind::Local).ToUniversalTime();
    return true;
}

bool TrustTimeDebugSettingsStore::TryParse(TrustTimeDebugInputMode inputMode, std::string_view dateCheat,
                                           std::string_view hoursCheat, DateTime& utc) {
    if (inputMode == TrustTimeDebugInputMode::Local) return TryParseLocal(dateCheat, hoursCheat, utc);
    return TryParseUtc(dateCheat, hoursCheat, utc);
}

void TrustTimeDebugSettingsStore::Format(TrustTimeDebugInputMode inputMode, DateTime utc,
                                         std::string& dateCheat, std::string& hoursCheat) {
    // The inverse of TryParse for the same mode, to the whole second: the formats have no place
    // for fractions.
    const DateTime shown =
        inputMode == TrustTimeDebugInputMode::Local ? utc.ToLocalTime() : utc.ToUniversalTime();
    dateCheat = shown.ToString(DateFormat);
    hoursCheat = shown.ToString(TimeFormat);
}

void TrustTimeDebugSettingsStore::SetTarget(TrustTimeDebugSettingsData* data, DateTime target) {
    RequireRecord(data);
    // Both texts and the seconds come from this one value, so they name the same instant: midnight
    // UTC on 2 January 1970 gives "02/01/1970", "00:00:00" and 86400.
    const DateTime utc = target.ToUniversalTime();
    data->dateCheat = utc.ToString(DateFormat);
    data->hoursCheat = utc.ToString(TimeFormat);
    data->targetUtcUnixSeconds = utc.ToUnixTimeSeconds();
    data->useCustomTime = true;
}

// Goes further than ClearSessionTarget by also ending the simulated fetch failure. The input
// texts, input mode and persistence mode are left as they were.
void TrustTimeDebugSettingsStore::ResetOverrides(TrustTimeDebugSettingsData* data) {
    RequireRecord(data);
    data->currentTimeOffset = 0;
    data->useCustomTime = false;
    data->targetUtcUnixSeconds = 0;
    data->simulateRemoteFetchFailure = false;
}

void TrustTimeDebugRuntimePolicy::ClearSessionTarget(TrustTimeDebugSettingsData* data) {
    RequireRecord(data);
    data->useCustomTime = false;
    data->targetUtcUnixSeconds = 0;
    data->currentTimeOffset = 0;
}

// Leaves the input texts and the time shift untouched, unlike SetTarget, which rewrites the texts.
void TrustTimeDebugRuntimePolicy::UpdateSessionTarget(TrustTimeDebugSettingsData* data,
                                                      int64_t targetUtcUnixSeconds) {
    RequireRecord(data);
    data->targetUtcUnixSeconds = targetUtcUnixSeconds;
    data->useCustomTime = true;
}

bool TrustTimeDebugRuntimePolicy::ShouldSimulateRemoteFetchFailure(const TrustTimeDebugSettingsData* data,
                                                                   bool isEditor) {
    // A null record answers false here instead of throwing; the null test must stay first, before
    // the field is read.
    return data && isEditor && data->simulateRemoteFetchFailure;
}

bool TrustTimeDebugRuntimePolicy::TryGetCustomTimeNow(int64_t targetUtcUnixSeconds,
                                                      double sessionStartRealtime, double currentRealtime,
                                                      DateTime& customTime) {
    // Set before the checks, so that the early returns leave the zero date-time.
    customTime = DateTime();
    if (!std::isfinite(sessionStartRealtime) || !std::isfinite(currentRealtime)) return false;
    const double elapsed = currentRealtime - sessionStartRealtime;
    // Two finite values can still differ by more than a double holds, as 1e308 and -1e308 do, so
    // the difference is checked as well.
    if (!std::isfinite(elapsed)) return false;
    try {
        // With target 1000, session start 10.0 and current 12.5, the result is 1002.5 seconds
        // after the Unix epoch. A current value below the start gives a time before the target.
        customTime = DateTime::FromUnixTimeSeconds(targetUtcUnixSeconds).AddSeconds(elapsed);
        return true;
    } catch (const platform::ArgumentOutOfRangeException&) {
        customTime = DateTime();
        return false;
    }
}
