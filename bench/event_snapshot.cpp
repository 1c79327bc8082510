// Event snapshots, which home-screen buttons, countdown widgets and home-flow steps ask for
// freely: 42 configured events (every id of EventIds::All, the five schedule kinds in turn) and
// a full index (every id joined, each with a stored window). Each iteration asks one snapshot,
// walking the ids in turn:
//  - Joined: TryGetJoinedSnapshot (the join test, the window look-up, the clock);
//  - Snapshot: GetSnapshot;
//  - Upcoming: TryGetUpcomingCycleStart.
// items_per_second is snapshots per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "support/BenchFolder.h"

namespace {

// Picks the kind from the remainder of i by 5, so neighbouring ids get different kinds. Over 42
// ids, kinds 0 and 1 come up nine times and the other three eight times.
std::shared_ptr<CycleSchedule> ScheduleOfKind(size_t i) {
    switch (i % 5) {
        case 0: {
            auto weekly = std::make_shared<WeeklyAtSchedule>();
            weekly->durationHours = 48;
            return weekly;
        }
        case 1:
            return std::make_shared<ContinuousIntervalAtWeekdaySchedule>();
        case 2:
            return std::make_shared<MonthlyFirstDayAtSchedule>();
        case 3: {
            auto seasonal = std::make_shared<SeasonalSchedule>();
            // The season spans 31 days, and the clock that SnapshotWorld sets, 5 March 2026 03:00
            // UTC, falls inside it.
            seasonal->eventStartTime = 1'772'323'200;  // 2026-03-01 00:00 UTC
            seasonal->eventEndTime = 1'775'001'600;    // 2026-04-01 00:00 UTC
            return seasonal;
        }
        default:
            return std::make_shared<CardTreasureLocalSchedule>();
    }
}

// Builds the whole setting for one benchmark run: a fixed clock, an engine over its own folder, a
// stored join and window for every id, and an active manager with the matching configurations. The
// index and payload storages and the device clock are reached through static calls and outlive
// this object, so the constructor and destructor both clear the storages and the destructor resets
// the clock.
class SnapshotWorld {
  public:
    SnapshotWorld() {
        // Set ahead of the engine and the manager, so both start under the fixed time.
        platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 3, 5, 3, 0, 0, platform::DateTimeKind::Utc));
        engine_ = std::make_unique<platform::Engine>(folder_.Options(false));
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        auto* database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        // Local kind, so the instant depends on the machine's zone. The stored window closes two
        // days later, on 4 March at 08:00 local time, which is before the fixed clock in every
        // zone.
        const platform::DateTime start(2026, 3, 2, 8, 0, 0, platform::DateTimeKind::Local);
        for (size_t i = 0; i < EventIds::All().size(); ++i) {
            const std::string& id = EventIds::All()[i];
            auto config = std::make_shared<EventCycleConfigSO>();
            config->eventId = id;
            config->schedule = ScheduleOfKind(i);
            database->events.push_back(config);
            // Kept in the order of EventIds::All, so Id(i) has the schedule kind i % 5 for the
            // first pass through the ids.
            ids_.push_back(id);
            EventIndexStorage::EnsureJoined(id);
            EventIndexStorage::SetCycleWindow(id, start, start + platform::TimeSpan::FromDays(2), 1);
        }
        auto* object = platform::GameObject::Create("EventCycleManager");
        // The object stays inactive while the component is added, so the database is already
        // assigned when the manager becomes active.
        object->SetActive(false);
        manager_ = object->AddComponent<EventCycleManager>();
        manager_->database = database;
        object->SetActive(true);
    }
    ~SnapshotWorld() {
        // The engine goes first, while the storages, the clock and the folder are still in place.
        // The folder is removed last: members are destroyed after this body, and folder_ is
        // declared before engine_.
        engine_.reset();
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        platform::DeviceClock::Reset();
    }

    EventCycleManager& manager() { return *manager_; }
    // Wraps round, so callers can pass an ever-growing counter: with 42 ids, Id(42) is Id(0)
    // again. The list must not be empty, as the remainder by zero is undefined.
    const std::string& Id(size_t i) const { return ids_[i % ids_.size()]; }
    size_t Count() const { return ids_.size(); }

  private:
    BenchFolder folder_;
    std::unique_ptr<platform::Engine> engine_;
    EventCycleManager* manager_ = nullptr;
    std::vector<std::string> ids_;
};

void BM_Joined(benchmark::State& state) {
    SnapshotWorld world;
    size_t i = 0;
    for (auto _ : state) {
        // A new snapshot for each call, so no field filled for the previous id carries over; its
        // construction is part of the measured time.
        UserEventCycleSnapshot snapshot;
        benchmark::DoNotOptimize(world.manager().TryGetJoinedSnapshot(world.Id(i++), snapshot));
        benchmark::DoNotOptimize(snapshot);
    }
    state.SetItemsProcessed(state.iterations());
    // Reports how many ids the loop walked, which shows in the results if the list of ids changes.
    state.counters["events"] = static_cast<double>(world.Count());
}
BENCHMARK(BM_Joined);

void BM_Snapshot(benchmark::State& state) {
    SnapshotWorld world;
    size_t i = 0;
    for (auto _ : state) {
        UserEventCycleSnapshot snapshot;
        // Walks the same ids in the same order as BM_Joined, so the two rates can be compared
        // directly.
        benchmark::DoNotOptimize(world.manager().GetSnapshot(world.Id(i++), snapshot));
        benchmark::DoNotOptimize(snapshot);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Snapshot);

void BM_Upcoming(benchmark::State& state) {
    SnapshotWorld world;
    size_t i = 0;
    for (auto _ : state) {
        platform::DateTime upcoming;
        // Both the returned flag and the time written to the out parameter are kept from the
        // optimiser.
        benchmark::DoNotOptimize(world.manager().TryGetUpcomingCycleStart(world.Id(i++), upcoming));
        benchmark::DoNotOptimize(upcoming);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Upcoming);

}  // namespace
