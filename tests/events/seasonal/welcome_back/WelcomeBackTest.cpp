// The returning-player values the analytics layer reads: the "user_lapse" text, the clock it is
// read at, and the diagnostic trail of what was sent.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "events/seasonal/welcome_back/WelcomeBackDiagnostics.h"
#include "events/seasonal/welcome_back/WelcomeBackRules.h"
#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

// Checks how the welcome-back code reads the time, records the values sent to analytics and
// formats its debug dump. The fixture starts an engine over temporary directories, installs a
// player record and freezes the device clocks, so timestamps can be compared exactly.
// WelcomeBackDiagnostics keeps its history and listeners in static state that the tests share, so
// SetUp clears the history and TearDown resets the session. The formatting tests at the end need
// no fixture, because they pass the state and the time in as arguments.
constexpr int64_t kDay = 86400;
// A whole number of days after the epoch, 20,600 * 86,400 = 1,779,840,000, so adding or
// subtracting multiples of kDay lands on midnight again.
constexpr int64_t kMidnight = 20'600 * kDay;  // 00:00:00 UTC

// The log lines written while a sink is installed.
class LogLines final : public platform::ILogSink {
  public:
    // The view is copied into an owned string, so the stored line does not depend on the caller's
    // buffer. The log type is dropped, so tests can tell lines apart by text alone.
    void Write(platform::LogType, std::string_view message) override { lines.emplace_back(message); }
    // Counts lines, not occurrences: a line that holds the text twice still adds one.
    int Count(std::string_view text) const {
        int n = 0;
        for (const std::string& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    std::string All() const {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }
    std::vector<std::string> lines;
};

// An engine with a store, a player record, and device clocks that stand still.
class WelcomeBackClockTest : public ::testing::Test {
  protected:
    // The clocks are set before the engine starts, so whatever reads them during start-up already
    // sees the fixed time. Clearing the history last makes the first record of each test number 1.
    void SetUp() override {
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(kMidnight + 100));
        platform::DeviceClock::SetTickCount64(1'000'000);
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        GameData::Install(GameData::CreateGameData());
        WelcomeBackDiagnostics::ClearHistory();
    }
    // The session is reset first because listeners may hold references to locals of a test body
    // that has already returned. The record and engine go next, and the device clock is given back
    // at the end.
    void TearDown() override {
        WelcomeBackDiagnostics::ResetSession();
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
    }
    // Plays the part of a server answer arriving. The ASSERT leaves only this helper when it
    // fails, so the calling test would carry on with untrusted time.
    void TrustedAt(int64_t unixSeconds) {
        TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(unixSeconds));
        ASSERT_TRUE(TrustTimeProvider::Instance()->IsTrusted());
    }

    test::TempDir data;
    test::TempDir resources;
    // Declared after the two directories, so it is destroyed before them and they outlive the
    // engine that was given their paths.
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(WelcomeBackClockTest, NowIsTheDeviceClockUntilTimeIsTrustedThenTheTrustedTime) {
    EXPECT_EQ(WelcomeBackService::Now(), kMidnight + 100);
    // Has to come before the first Instance() call below, which brings a provider into being and
    // would make this check meaningless.
    EXPECT_FALSE(TrustTimeProvider::Exists()) << "reading the time made no provider";

    TrustTimeProvider::Instance();
    EXPECT_EQ(WelcomeBackService::Now(), kMidnight + 100) << "a provider still waiting for its server";

    TrustedAt(kMidnight + 5 * kDay);
    EXPECT_EQ(WelcomeBackService::Now(), kMidnight + 5 * kDay);
    // Puts the device fifteen days behind the trusted time, so any use of the device clock would
    // show in the result.
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(kMidnight - 10 * kDay));
    EXPECT_EQ(WelcomeBackService::Now(), kMidnight + 5 * kDay) << "the device clock no longer counts";
}

TEST_F(WelcomeBackClockTest, EachSentValueIsRecordedWithBothClocksAndTheStateDump) {
    GameData::Instance()->WelcomeBack().lapseDays = 4;
    GameData::Instance()->WelcomeBack().cycleId = "wb-7";
    WelcomeBackDiagnostics::RecordPropertySet("4_1_0");
    ASSERT_EQ(WelcomeBackDiagnostics::Count(), 1u);
    // Taken by value, so these fields stay those of the first record after another one becomes the
    // newest.
    const WelcomeBackDiagnostics::PropertySet first = WelcomeBackDiagnostics::Newest(0);
    EXPECT_EQ(first.sequence, 1);
    EXPECT_EQ(first.value, "4_1_0");
    EXPECT_EQ(first.recordedUtc.ToUnixTimeSeconds(), kMidnight + 100);
    EXPECT_EQ(first.providerUtc, kMidnight + 100);
    EXPECT_FALSE(first.trusted);
    // The two texts can match only because the state is unchanged since the recording and the
    // clock stands still.
    EXPECT_EQ(first.snapshot, WelcomeBackDiagnostics::StateText(GameData::Instance(), kMidnight + 100));
    EXPECT_NE(first.snapshot.find("wb-7"), std::string::npos) << first.snapshot;

    TrustedAt(kMidnight + kDay);
    // With no player record the value must still be recorded; only the snapshot falls back to a
    // fixed sentence.
    GameData::Install(nullptr);
    WelcomeBackDiagnostics::RecordPropertySet("4_0_0");
    const WelcomeBackDiagnostics::PropertySet& second = WelcomeBackDiagnostics::Newest(0);
    EXPECT_EQ(second.sequence, 2);
    EXPECT_TRUE(second.trusted);
    EXPECT_EQ(second.recordedUtc.ToUnixTimeSeconds(), kMidnight + 100) << "the device clock, not the trusted one";
    EXPECT_EQ(second.providerUtc, kMidnight + kDay);
    EXPECT_EQ(second.snapshot, "GameData not loaded.");
    EXPECT_EQ(WelcomeBackDiagnostics::Newest(1).value, "4_1_0");
}

TEST_F(WelcomeBackClockTest, TheHistoryIsARingOfTheNewestRecordsCountedSinceTheLastClear) {
    // Forty records overfill the ring of 32, so the last eight writes replace v1 to v8.
    for (int i = 1; i <= 40; ++i) WelcomeBackDiagnostics::RecordPropertySet("v" + std::to_string(i));
    ASSERT_EQ(WelcomeBackDiagnostics::Count(), WelcomeBackDiagnostics::Capacity);
    EXPECT_EQ(WelcomeBackDiagnostics::TotalSets(), 40);
    EXPECT_EQ(WelcomeBackDiagnostics::Newest(0).sequence, 40);
    EXPECT_EQ(WelcomeBackDiagnostics::Newest(0).value, "v40");
    // Index 0 is the newest, so index 31 is the oldest one kept: 40 - 31 = 9.
    EXPECT_EQ(WelcomeBackDiagnostics::Newest(31).sequence, 9) << "the eight oldest were overwritten";
    EXPECT_EQ(WelcomeBackDiagnostics::Newest(31).value, "v9");
    EXPECT_THROW(WelcomeBackDiagnostics::Newest(32), std::out_of_range);

    WelcomeBackDiagnostics::ClearHistory();
    EXPECT_EQ(WelcomeBackDiagnostics::Count(), 0u);
    EXPECT_EQ(WelcomeBackDiagnostics::TotalSets(), 0);
    EXPECT_THROW(WelcomeBackDiagnostics::Newest(0), std::out_of_range);
    WelcomeBackDiagnostics::RecordPropertySet("after");
    EXPECT_EQ(WelcomeBackDiagnostics::Newest(0).sequence, 1) << "counting starts again after a clear";
    EXPECT_EQ(WelcomeBackDiagnostics::Count(), 1u);
}

TEST_F(WelcomeBackClockTest, AFailingPanelIsAWarningAndTheOthersStillHearOfEachChange) {
    auto log = std::make_shared<LogLines>();
    platform::Debug::AddSink(log);
    int heard = 0;
    // The throwing panel is added ahead of the counting one, so a count of 1 shows that the
    // exception did not stop the round.
    WelcomeBackDiagnostics::Changed().Add(platform::Delegate<>([] { throw std::runtime_error("panel gone"); }));
    WelcomeBackDiagnostics::Changed().Add(platform::Delegate<>([&heard] { ++heard; }));

    WelcomeBackDiagnostics::RecordPropertySet("1_0_0");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(WelcomeBackDiagnostics::Count(), 1u) << "the record is kept whatever a panel does";
    WelcomeBackDiagnostics::ClearHistory();
    EXPECT_EQ(heard, 2) << "a clear is a change too";
    // One warning for the record and one for the clear, since the broken panel stays subscribed
    // after it throws.
    EXPECT_EQ(log->Count("[WelcomeBack debug] panel gone"), 2) << log->All();

    WelcomeBackDiagnostics::ResetSession();
    WelcomeBackDiagnostics::RecordPropertySet("1_0_0");
    EXPECT_EQ(heard, 2) << "a new session starts without the old panels";
    EXPECT_EQ(WelcomeBackDiagnostics::Count(), 1u);
    // Still reached when a check above fails, because this body uses only EXPECT macros, which do
    // not return.
    platform::Debug::RemoveSink(log);
}

TEST_F(WelcomeBackClockTest, TheHistoryAndItsPanelsEndWithTheEngine) {
    int heard = 0;
    WelcomeBackDiagnostics::Changed().Add(platform::Delegate<>([&heard] { ++heard; }));
    WelcomeBackDiagnostics::RecordPropertySet("2_1_0");
    ASSERT_EQ(heard, 1);

    // Same order as TearDown, the record before the engine. TearDown then repeats these steps with
    // nothing left to release.
    GameData::Install(nullptr);
    engine.reset();
    EXPECT_EQ(WelcomeBackDiagnostics::Count(), 0u) << "the history belongs to one run";
    EXPECT_EQ(WelcomeBackDiagnostics::TotalSets(), 0);
    EXPECT_TRUE(WelcomeBackDiagnostics::Changed().Empty());
}

TEST(WelcomeBackDiagnosticsTest, TimestampsNameTheUtcTimeAndTheSecondsOrSayWhyNot) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // The rows sit on the edges: zero reads as unset, while -1 is a real time just before the
    // epoch. The last second of year 9999 is valid and the next one is not; the second before year
    // 1 and the smallest 64-bit value must give text as well.
    const Case cases[] = {
        {0, "-- (0)"},
        {kMidnight + 3661, "2026-05-27 01:01:01 UTC [1779843661]"},
        {-1, "1969-12-31 23:59:59 UTC [-1]"},
        {253'402'300'799, "9999-12-31 23:59:59 UTC [253402300799]"},
        {253'402'300'800, "Invalid UTC [253402300800]"},
        {-62'135'596'801, "Invalid UTC [-62135596801]"},
        {std::numeric_limits<int64_t>::min(), "Invalid UTC [-9223372036854775808]"},
    };
    for (const Case& c : cases) EXPECT_EQ(WelcomeBackDiagnostics::Timestamp(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(WelcomeBackDiagnostics::Heading("X"), "<color=#70E890><b>X</b></color>");
    EXPECT_EQ(WelcomeBackDiagnostics::Flag(true), "<color=#70E890>True</color>");
    EXPECT_EQ(WelcomeBackDiagnostics::Flag(false), "<color=#FFC66D>False</color>");
}

TEST(WelcomeBackDiagnosticsTest, TheDumpShowsTheFiveSectionsInOrderWithTheStateInThem) {
    EXPECT_EQ(WelcomeBackDiagnostics::StateText(nullptr, kMidnight), "GameData not loaded.");

    const int64_t now = kMidnight + 3661;
    GameData data;
    data.lastLoginUnixTime = kMidnight - 30 * kDay;
    WelcomeBackState& state = data.welcomeBack;
    // From here to the visit start is 15 * 86,400 + 3,600 = 1,299,600 seconds, which the dump
    // shows as 15 days, with the odd hour visible only in the seconds.
    state.debugPreviousActivityUtc = kMidnight - 15 * kDay;
    state.debugVisitStartedUtc = kMidnight + 3600;
    state.debugPreviousActivityUsesLegacy = true;
    state.lastActiveUtc = now;
    state.lastActiveTrusted = true;
    state.cycleId = "c0ffee";
    state.tier = WelcomeBackTier::Long;
    state.lapseInitialized = true;
    state.lapseDays = 15;
    state.lapseDayUtc = 20'600;
    // One second past year 9999, so the dump has to carry the invalid text inside a section and
    // still finish the rest.
    state.pendingReturnUtc = 253'402'300'800;
    state.laterOfflineReturns.resize(2);

    const std::string text = WelcomeBackDiagnostics::StateText(&data, now);
    const char* const headings[] = {
        "PREVIOUS VISIT — preserved before activity update",
        "USER_LAPSE — 15_1_0",
        "EVENT PROGRESS",
        "CURRENT UTC TIMESTAMPS",
        "PENDING RETURN — temporary eligibility input",
    };
    // Each search starts where the previous heading was found, so a heading that comes too early
    // in the text is reported as missing.
    size_t at = 0;
    for (const char* heading : headings) {
        const size_t found = text.find(WelcomeBackDiagnostics::Heading(heading), at);
        ASSERT_NE(found, std::string::npos) << heading << "\n" << text;
        at = found;
    }
    // These are looked for anywhere in the text, so this loop does not tie a value to its section.
    for (const char* part : {
             "Legacy login (before first participation)",
             "15 days (1299600 s)",
             "2026-05-12 00:00:00 UTC [1778544000]",  // the previous activity
             "2026-05-27 01:01:01 UTC [1779843661]",  // the last activity
             "2026-04-27 00:00:00 UTC [1777248000]",  // the legacy login
             "c0ffee",
             "Claimed: 0/3",
             "Tier: Long",
             "Invalid UTC [253402300800]",
             "Queued returns: 2",
         })
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    EXPECT_NE(text.find("Last activity trusted: " + WelcomeBackDiagnostics::Flag(true)), std::string::npos) << text;
    // The test leaves the pending return's trust at its default, so this also shows that the flag
    // is separate from the last activity's, which is true.
    EXPECT_NE(text.find("Return trusted: " + WelcomeBackDiagnostics::Flag(false)), std::string::npos) << text;

    // Only this flag changes, so the different source label must come from it and not from the
    // timestamps.
    state.debugPreviousActivityUsesLegacy = false;
    EXPECT_NE(WelcomeBackDiagnostics::StateText(&data, now).find("Welcome Back lastActiveUtc"), std::string::npos);
}

}  // namespace
