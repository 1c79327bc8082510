/*
 * Loads the event cycle database through a real engine, once from the shipped resources and
 * otherwise from JSON written to a temporary directory, and checks the configs, schedules and
 * logged errors that result. A test starts the engine on a resource directory, calls the loader
 * and inspects the list it answers. Faults show at three depths: a root that is no object gives no
 * database, a bad entry becomes a null in the list, and a bad schedule leaves its config without
 * one. Tests that load repeatedly drop the engine in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace {

using platform::LogType;

class EventCycleDatabaseTest : public ::testing::Test {
  protected:
    void Start(const std::filesystem::path& resourceDir) {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resourceDir;
        // The new engine is built before the assignment releases the old one, so a second Start
        // with an engine still in place would have two alive at once. The tests that load again
        // reset it first.
        engine = std::make_unique<platform::Engine>(options);
    }
    EventCycleDatabaseSO* LoadText(const std::string& text) {
        auto file = resources.path() / "Configs" / "EventCycleDatabaseSO.json";
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the engine starts and the loader reads it.
        std::ofstream(file) << text;
        Start(resources.path());
        return EventCycleDatabaseSO::Load();
    }

    // Members are destroyed in reverse order, so the engine goes before the two directories it was
    // started on.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    // In place before any engine is started, so errors logged during a start are caught as well.
    platform::ScopedLogCapture logs;
};

TEST_F(EventCycleDatabaseTest, ShippedAssetUsesTheKindsAndAFourWeekPass) {
    Start(TANGLORY_RESOURCE_DIR);
    EventCycleDatabaseSO* db = EventCycleDatabaseSO::Load();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(logs->Count(LogType::Error), 0);
    std::set<std::string> kinds;
    std::shared_ptr<EventCycleConfigSO> pass;
    for (const auto& config : db->events) {
        // Stops at a null entry, which is how the loader marks one it refused; the lines below
        // dereference it.
        ASSERT_TRUE(config && config->schedule);
        kinds.insert(config->schedule->KindName());
        // Only the win streak, the card-treasures offer and the chain offer run on trusted time (all
        // three take part in the rollback); no event starts a new cycle on a clock set back.
        EXPECT_EQ(config->useTrustTime, config->eventId == "win_streak" || config->eventId == "ca2_cardtreasures" ||
                                            config->eventId == "chain_offer")
            << config->eventId;
        EXPECT_FALSE(config->resetPayloadOnRevertedTime) << config->eventId;
        if (config->eventId == "master_pass") pass = config;
    }
    // Every kind but calendar months, which no shipped event follows since the pass left them.
    EXPECT_EQ(kinds.size(), 5u);
    EXPECT_EQ(kinds.count("MonthlyFirstDayAtSchedule"), 0u);
    ASSERT_TRUE(pass);
    // The cast checks the schedule's kind before its fields are read.
    auto* seasons = dynamic_cast<FixedPeriodSchedule*>(pass->schedule.get());
    ASSERT_NE(seasons, nullptr);
    EXPECT_EQ(seasons->periodDays, 28);
    EXPECT_EQ(seasons->anchorTime, 1792972800);  // Monday 2026-10-26 00:00 UTC
    // The asset has to give this number itself: an entry without the field gets version 1, as the
    // next test shows.
    EXPECT_EQ(pass->scheduleVersion, 2);
}

TEST_F(EventCycleDatabaseTest, ReadsEveryFieldOfEachKind) {
    // Entry a fills the common fields; b leaves them out and comes back enabled with version 1.
    // The zeros in b have to be taken as values, not as missing ones. Days count from Sunday, so 0
    // is Sunday and 3 is Wednesday. An anchor before 1970 is accepted: -86400 is one day before
    // the epoch.
    EventCycleDatabaseSO* db = LoadText(R"({"events": [
        {"eventId": "a", "enabled": false, "useTrustTime": true, "resetPayloadOnRevertedTime": true,
         "scheduleVersion": 4,
         "schedule": {"kind": "WeeklyAtSchedule", "useUTC": true, "startDay": 3, "startHour": 20, "durationHours": 48}},
        {"eventId": "b", "schedule": {"kind": "ContinuousIntervalAtWeekdaySchedule", "startDay": 0, "startHour": 0}},
        {"eventId": "c", "schedule": {"kind": "MonthlyFirstDayAtSchedule", "useUtcTime": true}},
        {"eventId": "d", "schedule": {"kind": "SeasonalSchedule", "eventStartTime": 1700000000, "eventEndTime": 1700086400}},
        {"eventId": "e", "schedule": {"kind": "CardTreasureLocalSchedule"}},
        {"eventId": "f", "schedule": {"kind": "FixedPeriodSchedule", "anchorTime": -86400, "periodDays": 14}}
    ]})");
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->events.size(), 6u);
    const auto& a = *db->events[0];
    EXPECT_EQ(a.eventId, "a");
    EXPECT_FALSE(a.enabled);
    EXPECT_TRUE(a.useTrustTime);
    EXPECT_TRUE(a.resetPayloadOnRevertedTime);
    EXPECT_EQ(a.scheduleVersion, 4);
    auto* weekly = dynamic_cast<WeeklyAtSchedule*>(a.schedule.get());
    ASSERT_NE(weekly, nullptr);
    EXPECT_TRUE(weekly->useUTC);
    EXPECT_EQ(weekly->startDay, platform::DayOfWeek::Wednesday);
    EXPECT_EQ(weekly->startHour, 20);
    EXPECT_EQ(weekly->durationHours, 48);
    auto* continuous = dynamic_cast<ContinuousIntervalAtWeekdaySchedule*>(db->events[1]->schedule.get());
    ASSERT_NE(continuous, nullptr);
    EXPECT_EQ(continuous->startDay, platform::DayOfWeek::Sunday);
    EXPECT_EQ(continuous->startHour, 0);
    EXPECT_TRUE(db->events[1]->enabled);
    EXPECT_EQ(db->events[1]->scheduleVersion, 1);
    auto* monthly = dynamic_cast<MonthlyFirstDayAtSchedule*>(db->events[2]->schedule.get());
    ASSERT_NE(monthly, nullptr);
    EXPECT_TRUE(monthly->useUtcTime);
    auto* seasonal = dynamic_cast<SeasonalSchedule*>(db->events[3]->schedule.get());
    ASSERT_NE(seasonal, nullptr);
    EXPECT_EQ(seasonal->eventStartTime, 1700000000);
    EXPECT_EQ(seasonal->eventEndTime, 1700086400);
    EXPECT_NE(dynamic_cast<CardTreasureLocalSchedule*>(db->events[4]->schedule.get()), nullptr);
    auto* fixed = dynamic_cast<FixedPeriodSchedule*>(db->events[5]->schedule.get());
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->anchorTime, -86400);
    EXPECT_EQ(fixed->periodDays, 14);
    EXPECT_EQ(logs->Count(LogType::Error), 0);
}

// Each broken entry is logged; the list keeps its length and the good entry loads.
TEST_F(EventCycleDatabaseTest, BrokenEntriesAreLoggedAndTheRestLoads) {
    struct Case {
        const char* entry;
        bool configKept;  // false: a null entry
        // Null where the entry must be refused without an error in the log.
        const char* log;
    };
    // The rows fall into two groups. A bad value in the entry's own fields refuses the whole
    // config, while a bad schedule keeps the config and drops the schedule alone. Several rows sit
    // just outside a range: day 7, hour 24, a duration of 0 and a period of 0.
    const Case cases[] = {
        {R"(null)", false, nullptr},
        {R"(7)", false, "is not an object"},
        {R"({"eventId": 5, "schedule": {"kind": "CardTreasureLocalSchedule"}})", false,
         "Bad field \"eventId\""},
        {R"({"eventId": "x", "enabled": "yes"})", false, "Bad field \"enabled\""},
        {R"({"eventId": "x", "scheduleVersion": 1.5})", false, "Bad field \"scheduleVersion\""},
        {R"({"eventId": "x", "schedule": {"kind": "HourlySchedule"}})", true,
         "Unknown schedule kind \"HourlySchedule\""},
        {R"({"eventId": "x", "schedule": {"startDay": 1}})", true, "has no \"kind\""},
        {R"({"eventId": "x", "schedule": "weekly"})", true, "is not an object"},
        {R"({"eventId": "x", "schedule": {"kind": "WeeklyAtSchedule", "startDay": 7}})", true,
         "\"startDay\""},
        {R"({"eventId": "x", "schedule": {"kind": "WeeklyAtSchedule", "startHour": 24}})", true,
         "\"startHour\""},
        {R"({"eventId": "x", "schedule": {"kind": "WeeklyAtSchedule", "durationHours": 0}})", true,
         "\"durationHours\""},
        {R"({"eventId": "x", "schedule": {"kind": "SeasonalSchedule", "eventEndTime": 999999999999999}})",
         true, "\"eventEndTime\""},
        {R"({"eventId": "x", "schedule": {"kind": "MonthlyFirstDayAtSchedule", "useUtcTime": 1}})", true,
         "\"useUtcTime\""},
        {R"({"eventId": "x", "schedule": {"kind": "FixedPeriodSchedule", "periodDays": 0}})", true,
         "\"periodDays\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // The capture spans the whole test, so the errors of one row would otherwise count for the
        // next.
        logs->Clear();
        // A good entry follows the broken one, to show that reading goes on after it.
        EventCycleDatabaseSO* db =
            LoadText(std::string(R"({"events": [)") + c.entry +
                     R"(, {"eventId": "ok", "schedule": {"kind": "MonthlyFirstDayAtSchedule"}}]})");
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->events.size(), 2u);
        EXPECT_EQ(db->events[0] != nullptr, c.configKept);
        if (db->events[0]) { EXPECT_EQ(db->events[0]->schedule, nullptr); }
        ASSERT_TRUE(db->events[1] && db->events[1]->schedule);
        if (c.log)
            EXPECT_TRUE(logs->Contains(LogType::Error, c.log));
        else
            EXPECT_EQ(logs->Count(LogType::Error), 0);
        // Ends this row's engine, and the use of `db` with it, before the next LoadText starts
        // another.
        engine.reset();
    }
}

// The two shapes fail differently: a caller has to expect null for a root that is no object, but
// an empty list when just `events` has the wrong type.
TEST_F(EventCycleDatabaseTest, TextThatIsNoObjectLoadsNothing) {
    EXPECT_EQ(LoadText("[1, 2]"), nullptr);
    EXPECT_GT(logs->Count(LogType::Error), 0);
    engine.reset();
    EventCycleDatabaseSO* db = LoadText(R"({"events": {"eventId": "x"}})");
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->events.empty());
    // The errors of the first load are still in the capture, so this looks for the message itself
    // and not for a count.
    EXPECT_TRUE(logs->Contains(LogType::Error, "\"events\" is not a list"));
}

}  // namespace
