/*
 * Covers the debug settings that replace the game's time with a chosen one: how the record is
 * stored, how typed dates are parsed, and how the custom time runs on. The store class keeps the
 * record as JSON text under one key in the device store, and its update calls change that stored
 * copy. The runtime policy works on a record in memory or on plain numbers. Local time is fixed at
 * +07:00, so conversions give the same result on every machine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/time/TrustTimeDebugSettingsStore.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/TimeZoneInfo.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;
using Mode = TrustTimeDebugInputMode;

class TrustTimeDebugSettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    void TearDown() override {
        // The engine owns the store, so it goes first, while the data directory still exists.
        engine.reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    platform::DeviceStore& Store() { return *engine->Store(); }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(TrustTimeDebugSettingsStoreTest, TheRecordIsStoredWithItsFieldsInOrderAndReadBack) {
    auto data = TrustTimeDebugSettingsStore::Load();  // nothing stored: defaults
    EXPECT_EQ(data.dateCheat, "");
    EXPECT_EQ(data.currentTimeOffset, 0);
    EXPECT_EQ(data.inputMode, Mode::Utc);

    data.currentTimeOffset = 3'600;
    data.inputMode = Mode::Local;
    data.persistenceMode = TrustTimeDebugPersistenceMode::ResetAfterPlay;
    // 23:59:59 at +07:00 is 16:59:59 UTC, which gives 1767200399 Unix seconds. The call also
    // switches the custom time on and fills the date and time texts, which are expected in UTC
    // here although the input mode is Local.
    TrustTimeDebugSettingsStore::SetTarget(&data, DateTime(2025, 12, 31, 23, 59, 59, DateTimeKind::Local));
    TrustTimeDebugSettingsStore::Save(&data);
    // Comparing the whole text pins the field names, their order and the enums being written as
    // numbers, so renaming or reordering a field shows up here.
    EXPECT_EQ(
        Store().GetString(TrustTimeDebugSettingsStore::SavingKey),
        R"({"dateCheat":"31/12/2025","hoursCheat":"16:59:59","currentTimeOffset":3600,"useCustomTime":true,)"
        R"("targetUtcUnixSeconds":1767200399,"simulateRemoteFetchFailure":false,)"
        R"("useDeviceClockForWinStreak":false,"persistenceMode":1,"inputMode":1})");

    // Durable: a new store opened on the same directory reads the same record.
    engine.reset();
    platform::EngineOptions options;
    options.dataDir = dir.path();
    engine = std::make_unique<platform::Engine>(options);
    const auto read = TrustTimeDebugSettingsStore::Load();
    EXPECT_EQ(read.currentTimeOffset, 3'600);
    EXPECT_EQ(read.targetUtcUnixSeconds, 1'767'200'399);
    EXPECT_TRUE(read.useCustomTime);
    EXPECT_EQ(read.inputMode, Mode::Local);

    // Each update changes one field of the stored record by itself, without a Save, and has to
    // keep the fields it does not name.
    TrustTimeDebugSettingsStore::UpdateCurrentTimeOffset(-60);
    TrustTimeDebugSettingsStore::UpdateSimulateRemoteFetchFailure(true);
    EXPECT_EQ(TrustTimeDebugSettingsStore::Load().currentTimeOffset, -60);
    TrustTimeDebugSettingsStore::ClearCustomTarget();
    const auto cleared = TrustTimeDebugSettingsStore::Load();
    EXPECT_EQ(cleared.currentTimeOffset, 0);
    EXPECT_FALSE(cleared.useCustomTime);
    EXPECT_EQ(cleared.targetUtcUnixSeconds, 0);
    EXPECT_TRUE(cleared.simulateRemoteFetchFailure);  // not a target setting
    // Clearing the target zeroes the offset, the flag and the target seconds, but the typed date
    // stays for the input field.
    EXPECT_EQ(cleared.dateCheat, "31/12/2025");
}

TEST_F(TrustTimeDebugSettingsStoreTest, UnreadableStoredTextGivesDefaultsWithAWarning) {
    struct Case {
        const char* text;
        bool warns;
        int64_t offset;
    };
    // Blank text counts as nothing stored and gives no warning. Valid JSON that is not an object,
    // such as null or an array, is reported like broken JSON. An unknown field is ignored and the
    // known ones are still read.
    const std::vector<Case> cases = {
        {"", false, 0},    {" \n\t", false, 0}, {"{\"currentTimeOffset\":", true, 0},
        {"null", true, 0}, {"[3600]", true, 0}, {R"({"currentTimeOffset":3600,"unknown":1})", false, 3'600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform::ScopedLogCapture log;
        Store().SetString(TrustTimeDebugSettingsStore::SavingKey, c.text);
        EXPECT_EQ(TrustTimeDebugSettingsStore::Load().currentTimeOffset, c.offset);
        EXPECT_EQ(log->Contains(platform::LogType::Warning, "\"trust_time_panel_saving_data\" are invalid"),
                  c.warns);
        // Loading may not repair or erase text it can't read.
        EXPECT_EQ(Store().GetString(TrustTimeDebugSettingsStore::SavingKey), c.text);  // left as it was
    }
}

TEST_F(TrustTimeDebugSettingsStoreTest, InputsParseOnlyInTheExactFormat) {
    struct Case {
        Mode mode;
        const char* date;
        const char* time;
        const char* utc;  // nullptr: refused
    };
    // Day and month need two digits, the year needs four, and spaces are refused. Values must also
    // exist: 2025 has no 29 February, 24:00:00 is not a time, and 12/31/2025 would mean month 31.
    // In Local mode, 03:00 on 1 January becomes 20:00 UTC on 31 December.
    const std::vector<Case> cases = {
        {Mode::Local, "31/12/2025", "23:59:59", "2025-12-31T16:59:59.0000000Z"},
        {Mode::Utc, "31/12/2025", "23:59:59", "2025-12-31T23:59:59.0000000Z"},
        {Mode::Local, "01/01/2026", "03:00:00", "2025-12-31T20:00:00.0000000Z"},
        {Mode::Utc, "1/2/2025", "10:00:00", nullptr},
        {Mode::Local, "01/02/2025", "1:02:03", nullptr},
        {Mode::Utc, "31/12/25", "23:59:59", nullptr},
        {Mode::Utc, " 31/12/2025", "23:59:59", nullptr},
        {Mode::Utc, "31/12/2025", "23:59:59 ", nullptr},
        {Mode::Utc, "32/12/2025", "23:59:59", nullptr},
        {Mode::Utc, "29/02/2025", "00:00:00", nullptr},
        {Mode::Utc, "31/12/2025", "24:00:00", nullptr},
        {Mode::Utc, "12/31/2025", "23:59:59", nullptr},
        {Mode::Utc, "", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        // Starts from a real date so that a refused input can be seen to set the result to tick 0
        // instead of leaving it alone.
        DateTime utc(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc);
        const bool parsed = TrustTimeDebugSettingsStore::TryParse(c.mode, c.date, c.time, utc);
        EXPECT_EQ(parsed, c.utc != nullptr);
        if (c.utc) {
            EXPECT_EQ(utc.ToString("o"), c.utc);
            EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
            // Formatting in the same mode gives the texts back.
            std::string date, time;
            TrustTimeDebugSettingsStore::Format(c.mode, utc, date, time);
            EXPECT_EQ(date, c.date);
            EXPECT_EQ(time, c.time);
        } else {
            EXPECT_EQ(utc.Ticks(), 0);
        }
    }
}

TEST_F(TrustTimeDebugSettingsStoreTest, OperationsOnARecordRefuseAMissingOneAndResetWhatTheySay) {
    // True only if the call throws ArgumentNullException with a message that names the argument
    // "data". Another exception type escapes and fails the test, and a call that returns normally
    // gives false.
    const auto refusesNull = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const platform::ArgumentNullException& e) {
            return std::string(e.what()).find("data") != std::string::npos;
        }
        return false;
    };
    EXPECT_TRUE(refusesNull([] { TrustTimeDebugSettingsStore::Save(nullptr); }));
    EXPECT_TRUE(refusesNull([] { TrustTimeDebugSettingsStore::SetTarget(nullptr, DateTime::UnixEpoch()); }));
    EXPECT_TRUE(refusesNull([] { TrustTimeDebugSettingsStore::ResetOverrides(nullptr); }));
    EXPECT_TRUE(refusesNull([] { TrustTimeDebugRuntimePolicy::ClearSessionTarget(nullptr); }));
    EXPECT_TRUE(refusesNull([] { TrustTimeDebugRuntimePolicy::UpdateSessionTarget(nullptr, 1); }));

    TrustTimeDebugSettingsData data;
    data.dateCheat = "01/01/2026";
    data.currentTimeOffset = 60;
    data.simulateRemoteFetchFailure = true;
    // 1,767,225,600 is midnight UTC on 1 January 2026. Setting a session target also switches the
    // custom time on.
    TrustTimeDebugRuntimePolicy::UpdateSessionTarget(&data, 1'767'225'600);
    EXPECT_TRUE(data.useCustomTime);
    // A simulated failure needs both the record's flag and the second argument. A missing record
    // means no here, unlike the calls above, which throw.
    EXPECT_TRUE(TrustTimeDebugRuntimePolicy::ShouldSimulateRemoteFetchFailure(&data, true));
    EXPECT_FALSE(TrustTimeDebugRuntimePolicy::ShouldSimulateRemoteFetchFailure(&data, false));
    EXPECT_FALSE(TrustTimeDebugRuntimePolicy::ShouldSimulateRemoteFetchFailure(nullptr, true));
    // Unlike ClearCustomTarget, this also switches off the simulated fetch failure.
    TrustTimeDebugSettingsStore::ResetOverrides(&data);
    EXPECT_EQ(data.currentTimeOffset, 0);
    EXPECT_FALSE(data.useCustomTime);
    EXPECT_EQ(data.targetUtcUnixSeconds, 0);
    EXPECT_FALSE(data.simulateRemoteFetchFailure);
    EXPECT_EQ(data.dateCheat, "01/01/2026");  // the inputs stay
}

TEST(TrustTimeDebugRuntimePolicyTest, CustomTimeMovesOnWithRealTimeWithinTheDateRange) {
    // Not-a-number and infinity are tried because an elapsed time computed from them can't be
    // turned into ticks.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int64_t target;
        double start;
        double current;
        const char* expected;  // nullptr: false and the zero date-time
    };
    // The custom time is the target plus current minus start: 100.25 - 10 is 90.25 seconds, so
    // midnight becomes 00:01:30.25. The fourth target is the last second of 9999, and five more
    // seconds leave the calendar. The largest 64-bit value is no valid date even before anything
    // is added.
    const std::vector<Case> cases = {
        {"90.25 s later", 1'767'225'600, 10.0, 100.25, "2026-01-01T00:01:30.2500000Z"},
        {"current not a number", 1'767'225'600, 10.0, nan, nullptr},
        {"start infinite", 1'767'225'600, inf, 10.0, nullptr},
        {"past the year 9999", 253'402'300'799, 0.0, 5.0, nullptr},
        {"target out of range", std::numeric_limits<int64_t>::max(), 0.0, 1.0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The epoch has a nonzero tick count, so a failed call must overwrite it with zero to
        // pass.
        DateTime result = DateTime::UnixEpoch();
        const bool ok =
            TrustTimeDebugRuntimePolicy::TryGetCustomTimeNow(c.target, c.start, c.current, result);
        EXPECT_EQ(ok, c.expected != nullptr);
        // One comparison serves both outcomes: the ISO text on success, the tick count "0" on
        // failure.
        EXPECT_EQ(ok ? result.ToString("o") : std::to_string(result.Ticks()), c.expected ? c.expected : "0");
    }
}

}  // namespace
