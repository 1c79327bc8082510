/*
 * Gives cycle manager tests a controlled world and the means to observe it. SetUp fixes the zone,
 * the clock and the engine, clears the statics, then attaches the log and bus observers and the
 * boot wiring; TearDown takes these down again, wiring first. A test builds configs from Config
 * and one of the Monday schedules, hands them to MakeManager, moves the clock with SetLocalNow,
 * and reads the outcome from the stored window, the log lines or the recorded messages.
 */
#pragma once
// A fresh engine with a device store, the device zone at UTC+7 and a settable device clock, a
// cycle manager made the way the boot makes it, a log capture and a listener for the bus
// messages of the event framework. Every static the manager touches (index, payload cache,
// lifecycles, trusted-time source, rollback plugin, server time) is dropped before and after
// each case.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "events/CycleSchedule.h"
#include "events/EventBusMessages.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/rollback/EventCycleRollbackHooks.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace cycle_test {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DateTimeOffset;
using platform::TimeSpan;

inline DateTime Local(int y, int mo, int d, int h, int mi = 0) {
    return DateTime(y, mo, d, h, mi, 0, DateTimeKind::Local);
}
inline TimeSpan Days(int days) { return TimeSpan(days * TimeSpan::TicksPerDay); }

class LogCapture final : public platform::ILogSink {
  public:
    std::vector<std::string> lines;
    void Write(platform::LogType, std::string_view message) override { lines.emplace_back(message); }
    // Counts lines, not occurrences: a line holding the text twice adds one, and an empty text
    // matches every line.
    int Count(std::string_view text) const {
        int n = 0;
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    std::string All() const {
        std::string all;
        for (const auto& line : lines) all += line + "\n";
        return all;
    }
};

// Records the framework's three bus messages in arrival order ("updated:<id>", "expired:<id>",
// "rebuilt").
class BusRecorder final : public platform::IListener<CycleWindowUpdatedEvent>,
                          public platform::IListener<EventExpiredEvent>,
                          public platform::IListener<EventDeadlinesRebuiltEvent> {
  public:
    std::vector<std::string> messages;
    void React(const CycleWindowUpdatedEvent& m) override { messages.push_back("updated:" + m.eventId); }
    void React(const EventExpiredEvent& m) override { messages.push_back("expired:" + m.eventId); }
    void React(const EventDeadlinesRebuiltEvent&) override { messages.push_back("rebuilt"); }
};

inline std::shared_ptr<EventCycleConfigSO> Config(std::string id, std::shared_ptr<CycleSchedule> schedule,
                                                  bool resetOnRevert = false, bool useTrustTime = false) {
    auto config = std::make_shared<EventCycleConfigSO>();
    config->eventId = std::move(id);
    config->schedule = std::move(schedule);
    config->resetPayloadOnRevertedTime = resetOnRevert;
    config->useTrustTime = useTrustTime;
    return config;
}

// Monday 08:00 device time, for `hours`.
inline std::shared_ptr<CycleSchedule> WeeklyMonday(int hours) {
    auto schedule = std::make_shared<WeeklyAtSchedule>();
    schedule->startDay = platform::DayOfWeek::Monday;
    schedule->startHour = 8;
    schedule->durationHours = hours;
    return schedule;
}

// Sets no duration: a window runs until the next Monday 08:00, whereas WeeklyMonday(48) closes on
// Wednesday 08:00 and leaves a gap.
inline std::shared_ptr<CycleSchedule> ContinuousMonday() {
    auto schedule = std::make_shared<ContinuousIntervalAtWeekdaySchedule>();
    schedule->startDay = platform::DayOfWeek::Monday;
    schedule->startHour = 8;
    return schedule;
}

class CycleManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The zone comes first because SetLocalNow converts through it: 10:00 at UTC+7 becomes
        // 03:00 UTC on the device clock.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        // This moment lies in the week that began on Monday 2 March 08:00, but a 48-hour window
        // from that Monday has already closed, on 4 March 08:00.
        SetLocalNow(Local(2026, 3, 5, 10));  // a Thursday
        platform::EngineOptions options;
        options.dataDir = dir.path();
        options.resourceDir = TANGLORY_RESOURCE_DIR;  // the shipped assets
        engine = std::make_unique<platform::Engine>(options);
        ForgetStatics();
        GameData::Install(GameData::CreateGameData());
        database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        platform::Debug::AddSink(log);
        platform::Bus::Subscribe<CycleWindowUpdatedEvent>(&bus);
        platform::Bus::Subscribe<EventExpiredEvent>(&bus);
        platform::Bus::Subscribe<EventDeadlinesRebuiltEvent>(&bus);
        // The rollback layer, the features' cycle counters, switches and countdown sources reach
        // the manager through the boot's wiring.
        wiring::Cores();
    }
    void TearDown() override {
        wiring::UnwireCores();
        // The recorder was subscribed by address, so it must leave the bus before the fixture that
        // holds it is destroyed.
        platform::Bus::Unsubscribe<CycleWindowUpdatedEvent>(&bus);
        platform::Bus::Unsubscribe<EventExpiredEvent>(&bus);
        platform::Bus::Unsubscribe<EventDeadlinesRebuiltEvent>(&bus);
        platform::Debug::RemoveSink(log);
        // A case may install its own trusted-time source; clearing it here keeps it from reaching
        // the next case.
        EventCycleManager::SetTrustTimeSource(nullptr);
        EventCycleRollbackHooks::Reset();
        GameData::Install(nullptr);
        engine.reset();
        // Runs after the engine is gone, so whatever its objects put into the statics while being
        // destroyed is dropped too.
        ForgetStatics();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        EventCycleManager::ResetServerTime();
    }
    static void SetLocalNow(DateTime local) { platform::DeviceClock::SetUtcNow(local.ToUniversalTime()); }

    // Adds the component while its object is inactive, so the manager already has its database
    // when the object is activated.
    EventCycleManager* MakeManager(std::vector<std::shared_ptr<EventCycleConfigSO>> events) {
        // The fixture has one database, so a second call also replaces the list of a manager made
        // earlier, and `manager` then points at the newer one.
        database->events = std::move(events);
        auto* object = platform::GameObject::Create("EventCycleManager");
        object->SetActive(false);
        manager = object->AddComponent<EventCycleManager>();
        manager->database = database;
        object->SetActive(true);
        return manager;
    }

    // The stored window in device-local time; false when none.
    static bool Stored(const std::string& id, DateTime& start, DateTime& end) {
        // The index hands back a version along with the window; callers of this helper do not get
        // it.
        int32_t version = 0;
        return EventIndexStorage::TryGetCycleWindow(id, start, end, version);
    }

    // Declared before the engine and so destroyed after it: the directory outlives the engine that
    // stores its data there.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    EventCycleDatabaseSO* database = nullptr;
    EventCycleManager* manager = nullptr;
    std::shared_ptr<LogCapture> log = std::make_shared<LogCapture>();
    BusRecorder bus;
};

}  // namespace cycle_test
