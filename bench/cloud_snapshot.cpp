// The cloud copy of a player's progress, built from a device store that holds every synced key:
// a full player record (level 842, a month of coin spend, 60 of each cosmetic), the analytics
// record (800 levels played, every feature entry), 42 event payloads of about 1.5 KB each, the
// season-pass counters, the card album and the other fixed keys.
//  - Build: BuildFirestoreData, the push's whole local work before the write (the store's memory
//    copy read for 85 keys, one log line per text key, the five-field document);
//  - WriteBackAll: the restore's write of that document's "data" back into the store (85 typed
//    writes, not flushed: the restore flushes once after).
// Counters: bytes is the size of the keys and values in "data" (texts as their length, numbers as
// 8 bytes), keys the entries in it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "analytics/Metricove.h"
#include "player_data/cloud/EventIds.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "player_data/cloud/CloudSnapshotBuilder.h"
#include "player_data/cloud/CloudSyncKeyRegistry.h"
#include "player_data/record/GameData.h"
#include "support/BenchFolder.h"

namespace {

std::string FullGameDataText() {
    auto data = GameData::CreateGameData();
    data->isNewUser = false;
    data->uid = "3f0c9a52-8d1e-4b6a-9c77-2e5d1f0a8b34";
    data->coin = 123456;
    data->level = 842;
    data->playerName = "Nguyễn Thị Mai";
    for (int t = 0; t < 5; ++t) {
        data->boosters.push_back({static_cast<BoosterType>(t), 10 + t});
        data->shownBoosterTutorials.push_back({static_cast<BoosterType>(t), true});
    }
    const platform::DateTime today(2026, 12, 26);
    for (int d = 0; d < 30; ++d)
        data->_coinSpendHistory.push_back(
            {(today - platform::TimeSpan::FromDays(d)).ToString("yyyy-MM-dd"), 900 + d});
    for (int i = 0; i < 60; ++i) {
        data->listAvatarSaveData.push_back({"Avatar_" + std::to_string(i), i % 7, i % 3 == 0});
        data->listFrameSaveData.push_back({"Frame_" + std::to_string(i), i % 5, i % 2 == 0});
        data->listBadgeSaveData.push_back({"Badge_" + std::to_string(i), i % 4, i % 4 == 0});
        data->listHomeData.push_back("Avatar_" + std::to_string(i));
        data->listFrameData.push_back("Frame_" + std::to_string(i));
    }
    data->levelProgressionSnapshot = {"set_b", 300, 349, {}, "v7"};
    for (int i = 300; i <= 349; ++i) data->levelProgressionSnapshot.levelIds.push_back(i * 3);
    return data->ToJson();
}

std::string FullAnalyticsText() {
    MetricoveData data;
    for (int level = 1; level <= 800; ++level) {
        data.AddLevelData(level, PlayResult::play);
        data.AddLevelData(level, PlayResult::win);
    }
    data.UpdateAffterLoaded();  // one entry per feature type
    for (int i = 0; i < MetricoveData::MAX_REVENUE_TRACK; ++i) {
        data.AddInterRevenue(0.0123 * i);
        data.AddBannerRevenue(0.0011 * i);
    }
    return data.ToJson();
}

// An event payload of about 1.5 KB: a stage, a claimed list and a reward table.
std::string PayloadText(const std::string& id) {
    std::string text = "{\"eventId\":\"" + id + "\",\"stage\":7,\"claimed\":[";
    for (int i = 0; i < 40; ++i) text += (i ? "," : "") + std::to_string(i);
    text += "],\"rewards\":[";
    for (int i = 0; i < 30; ++i)
        text += std::string(i ? "," : "") + "{\"type\":" + std::to_string(i % 9) +
                ",\"amount\":" + std::to_string(10 * i) + "}";
    return text + "],\"startTime\":\"2026-12-20T08:00:00.0000000Z\"}";
}

struct FullStore {
    BenchFolder folder;
    std::unique_ptr<platform::Engine> engine;

    FullStore() {
        platform::DeviceClock::SetUtcNow(
            platform::DateTime(2026, 12, 26, 9, 30, 0, platform::DateTimeKind::Utc));
        engine = std::make_unique<platform::Engine>(folder.Options(false));
        platform::DeviceStore& store = *engine->Store();
        const std::string record = FullGameDataText();
        const std::string analytics = FullAnalyticsText();
        for (const PrefEntry& entry : CloudSyncKeyRegistry::Entries()) {
            const std::string& key = entry.Key();
            switch (entry.Type()) {
                case PrefValueType::Int:
                    store.SetInt(key, 3);
                    break;
                case PrefValueType::Float:
                    store.SetFloat(key, 19.97f);
                    break;
                case PrefValueType::String:
                    if (key == SaveCloudKeys::GameData) {
                        store.SetString(key, record);
                    } else if (key == SaveCloudKeys::MetricoveKey) {
                        store.SetString(key, analytics);
                    } else if (key.rfind(SaveCloudKeys::EventPayloadPrefix, 0) == 0 &&
                               key != SaveCloudKeys::EventCycles &&
                               key != SaveCloudKeys::EventCycleRollbackJournal) {
                        store.SetString(key, PayloadText(key.substr(6)));
                    } else {
                        store.SetString(key, "{\"value\":\"" + key + "\"}");
                    }
                    break;
            }
        }
        store.Flush();
    }
    ~FullStore() {
        engine.reset();
        platform::DeviceClock::Reset();
    }
};

const platform::DocumentMap& DataOf(const platform::DocumentMap& doc) {
    return doc.Find(CloudSnapshotBuilder::dataParam)->AsMap();
}

void CountSize(benchmark::State& state, const platform::DocumentMap& data) {
    double bytes = 0;
    for (const auto& [key, value] : data)
        bytes += static_cast<double>(key.size() + (value.IsText() ? value.AsText().size() : 8));
    state.counters["bytes"] = bytes;
    state.counters["keys"] = static_cast<double>(data.Size());
}

void BM_CloudSnapshotBuild(benchmark::State& state) {
    FullStore world;
    for (auto _ : state) {
        platform::DocumentMap doc = CloudSnapshotBuilder::BuildFirestoreData();
        benchmark::DoNotOptimize(doc);
    }
    CountSize(state, DataOf(CloudSnapshotBuilder::BuildFirestoreData()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CloudSnapshotBuild)->Unit(benchmark::kMicrosecond);

void BM_CloudSnapshotWriteBackAll(benchmark::State& state) {
    FullStore world;
    const platform::DocumentMap doc = CloudSnapshotBuilder::BuildFirestoreData();
    const platform::DocumentMap& data = DataOf(doc);
    for (auto _ : state) benchmark::DoNotOptimize(CloudSnapshotBuilder::WriteBackAll(data));
    CountSize(state, data);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CloudSnapshotWriteBackAll)->Unit(benchmark::kMicrosecond);

}  // namespace
