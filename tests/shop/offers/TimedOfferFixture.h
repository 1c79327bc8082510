/*
 * Gives timed offer tests a fixed clock and time zone, an engine started with a remote table, and
 * a cycle manager whose answers come from a map. A test calls Window to list an event's window,
 * and code asking the manager for that id gets the stored snapshot back. Clock, zone, remote
 * lifecycles, services and the catalogue are shared by the whole process, so TearDown resets them
 * for the next test.
 */
#pragma once
// A cycle manager answering listed windows, and a fixture at 20:00 local time (UTC+7) on 1 May
// with the timed offers' remote switches on.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "events/EventCycleManager.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "events/UserEventCycleSnapshot.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/IAPRewardCatalogService.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace test {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

// A cycle manager that answers the windows the test lists.
class ListedCycles : public EventCycleManager {
  public:
    std::map<std::string, UserEventCycleSnapshot> snapshots;
    // Copies the listed snapshot into out. For an id that was not listed it returns false and
    // leaves out as it was.
    bool GetSnapshot(const std::string& id, UserEventCycleSnapshot& out) override {
        const auto it = snapshots.find(id);
        if (it == snapshots.end()) return false;
        out = it->second;
        return true;
    }
    // A listed window that was not joined still fills out before false is returned, so callers
    // have to go by the result and not by the contents of out.
    bool TryGetJoinedSnapshot(const std::string& id, UserEventCycleSnapshot& out) override {
        return GetSnapshot(id, out) && out.joined;
    }
};

// 20:00 local time (UTC+7) on 1 May; the offers' remote switches on.
class TimedOfferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        // 13:00 UTC plus the seven hours of the fixed zone is 20:00 local. Zone and clock are set
        // before the engine is created, so startup already sees them.
        DeviceClock::SetUtcNow(DateTime(2026, 5, 1, 13, 0, 0, DateTimeKind::Utc));
        // A case's own catalogue service installs only where none is left from an earlier case.
        IAPRewardCatalogService::ResetInstanceForTests();
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "laborday_1plus1", "Type": 1, "DefaultValue": "true"},
                                          {"VariableName": "halloween_iap", "Type": 1, "DefaultValue": "true"})");
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        backend_test::RunUntilReady(*engine);
        // Drops what was recorded during startup, so a test counts only its own events.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        cycles = platform::GameObject::Create("Cycles")->AddComponent<ListedCycles>();
    }
    void TearDown() override {
        // The manager lives on a game object, so it is destroyed while the engine is still
        // running. The check covers a SetUp that stopped before creating it.
        if (cycles) platform::Object::DestroyImmediate(&cycles->gameObject());
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        IAPRewardCatalogService::ResetInstanceForTests();
        engine.reset();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    // Start and end are local times. The remaining time is worked out once, from the clock at the
    // moment of the call: at 20:00 an end at 22:00 stores two hours and an end at 19:00 stores
    // zero. After moving the clock, call it again for the same id, which replaces the snapshot.
    void Window(const std::string& id, DateTime start, DateTime end, bool joined = true) {
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = id;
        snapshot.joined = joined;
        snapshot.cycleStartLocal = start;
        snapshot.cycleEndLocal = end;
        const DateTime now = DateTime::Now();
        snapshot.remainingTime = end > now ? end - now : TimeSpan();
        cycles->snapshots[id] = snapshot;
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    ListedCycles* cycles = nullptr;
    platform::ScopedLogCapture log;
};

}  // namespace test
