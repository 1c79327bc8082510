// The rollback layer's home-entry step and the size of its journal.
//  - ProcessHome: 10 events that take part in the rollback, each entry holding 5 snapshots of
//    10 KB payloads; every iteration is one home-entry pass of one event (walking the events in
//    turn) on trusted time with the stored window already the trusted one, the steady state of a
//    home entry: load the journal, capture, save, confirm. The journal lives in memory, so this
//    measures the layer itself, not the device store's flush. items_per_second is passes per second.
//  - JournalSize/N: one event through N cycles, each played on the device clock and then
//    reconciled by trusted time; the counter "bytes" is the stored journal's length, which the
//    snapshot limit keeps flat however many cycles pass.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "events/rollback/EventCycleRollbackCoordinator.h"
#include "events/rollback/EventCycleRollbackSnapshotStorage.h"
#include "events/rollback/IEventCycleRollbackPreferences.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"

namespace {

constexpr int64_t kWeek = 7LL * 24 * 3600 * 10'000'000;
constexpr int64_t kStart = 639'080'000'000'000'000;

EventCycleRollbackCycleIdentity Cycle(int64_t n) {
    return {kStart + n * kWeek, kStart + (n + 1) * kWeek, 1};
}

class MemoryPreferences : public IEventCycleRollbackPreferences {
  public:
    std::string GetString(const std::string& key, const std::string& def) override {
        auto it = values.find(key);
        return it == values.end() ? def : it->second;
    }
    void SetString(const std::string& key, const std::string& value) override { values[key] = value; }
    void TouchLocalSaveClock() override {}
    void Save() override {}
    std::string KeepAside(const std::string& prefix, const std::string& text) override {
        values[prefix + "0"] = text;
        return prefix + "0";
    }
    std::map<std::string, std::string> values;
};

// Each event's window and payload in memory.
class MemoryRuntime : public IEventCycleRollbackRuntime {
  public:
    bool TryGetCurrentWindow(const std::string& id, EventCycleRollbackCycleIdentity& identity) override {
        identity = windows[id];
        return identity.IsValid();
    }
    bool TryReadRawPayload(const std::string& id, std::string& json) override {
        json = payloads[id];
        return !json.empty();
    }
    bool TryGetTargetWindow(const std::string&, platform::DateTime,
                            EventCycleRollbackCycleIdentity& identity) override {
        identity = target;
        return true;
    }
    void SetWindow(const std::string& id, const EventCycleRollbackCycleIdentity& identity) override {
        windows[id] = identity;
    }
    void WriteRawPayload(const std::string& id, const std::string& json) override { payloads[id] = json; }
    void ResetPayload(const std::string& id) override { payloads[id].clear(); }
    void ResetPayloadCache(const std::string&) override {}
    void SavePrefs() override {}
    void MarkCycleJustStarted(const std::string&) override {}

    std::map<std::string, EventCycleRollbackCycleIdentity> windows;
    std::map<std::string, std::string> payloads;
    EventCycleRollbackCycleIdentity target;
};

class NoPublisher : public IEventCycleRollbackEventPublisher {
  public:
    void PublishStarted(const EventCycleRollbackContext&) override {}
    void PublishCompleted(const EventCycleRollbackContext&) override {}
};

struct Layer {
    std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
    std::shared_ptr<MemoryRuntime> runtime = std::make_shared<MemoryRuntime>();
    std::shared_ptr<EventCycleRollbackSnapshotStorage> storage =
        std::make_shared<EventCycleRollbackSnapshotStorage>(prefs);
    EventCycleRollbackCoordinator coordinator{runtime, storage, std::make_shared<NoPublisher>()};
    std::vector<std::unique_ptr<EventCycleRollbackConfigSO>> configs;

    EventCycleRollbackHomeRequest Request(size_t event, EventCycleRollbackClockSource clock, int64_t ticks) {
        EventCycleRollbackHomeRequest request;
        request.eventId = configs[event]->eventId;
        request.rollbackConfig = configs[event].get();
        request.clockSource = clock;
        request.observedNow =
            platform::DateTimeOffset(platform::DateTime(ticks, platform::DateTimeKind::Utc));
        request.resolvedNow = platform::DateTime(ticks, platform::DateTimeKind::Utc);
        return request;
    }
    void AddEvent(const std::string& id) {
        auto config = std::make_unique<EventCycleRollbackConfigSO>();
        config->eventId = id;
        config->enableRollback = true;
        config->maxStoredSnapshots = 5;
        configs.push_back(std::move(config));
    }
};

std::string Payload(int64_t cycle, size_t bytes) {
    std::string text = "{\"cycle\":" + std::to_string(cycle) + ",\"pad\":\"";
    text.append(bytes > text.size() + 2 ? bytes - text.size() - 2 : 0, 'x');
    return text + "\"}";
}

void ProcessHome(benchmark::State& state) {
    const bool logging = platform::Debug::logEnabled();
    platform::Debug::SetLogEnabled(false);
    Layer layer;
    constexpr size_t kEvents = 10;
    for (size_t e = 0; e < kEvents; ++e) layer.AddEvent("event_" + std::to_string(e));
    // Five device-clock cycles per event leave five 10 KB copies in each entry.
    for (int64_t c = 0; c < 5; ++c) {
        for (size_t e = 0; e < kEvents; ++e) {
            const std::string& id = layer.configs[e]->eventId;
            layer.runtime->windows[id] = Cycle(c);
            layer.runtime->payloads[id] = Payload(c, 10 * 1024);
            layer.coordinator.ProcessHome(
                layer.Request(e, EventCycleRollbackClockSource::LegacyLocal, Cycle(c).startUtcTicks + 1));
        }
    }
    layer.runtime->target = Cycle(4);
    const int64_t now = Cycle(4).startUtcTicks + 2;
    size_t e = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layer.coordinator.ProcessHome(
            layer.Request(e, EventCycleRollbackClockSource::TrustedServer, now)));
        e = (e + 1) % kEvents;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["journal_bytes"] =
        static_cast<double>(layer.prefs->GetString(EventCycleRollbackSnapshotStorage::Key, "").size());
    platform::Debug::SetLogEnabled(logging);
}
BENCHMARK(ProcessHome);

void JournalSize(benchmark::State& state) {
    const bool logging = platform::Debug::logEnabled();
    platform::Debug::SetLogEnabled(false);
    const int64_t cycles = state.range(0);
    size_t bytes = 0;
    for (auto _ : state) {
        Layer layer;
        layer.AddEvent("win_streak");
        for (int64_t c = 0; c < cycles; ++c) {
            layer.runtime->windows["win_streak"] = Cycle(c);
            layer.runtime->payloads["win_streak"] = Payload(c, 1024);
            const int64_t inside = Cycle(c).startUtcTicks + 1;
            layer.coordinator.ProcessHome(
                layer.Request(0, EventCycleRollbackClockSource::LegacyLocal, inside));
            layer.runtime->target = Cycle(c);
            layer.coordinator.ProcessHome(
                layer.Request(0, EventCycleRollbackClockSource::TrustedServer, inside));
        }
        bytes = layer.prefs->GetString(EventCycleRollbackSnapshotStorage::Key, "").size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    platform::Debug::SetLogEnabled(logging);
}
BENCHMARK(JournalSize)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
