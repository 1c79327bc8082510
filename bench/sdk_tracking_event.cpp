// SDKManager::AddTrackingEvent per second with the backend ready, over a 400-row default table:
// the log line, the user-property refresh, the conversion and the send to the embedded backend
// (which appends one journal line per record). The refresh is the analytics layer's own, hooked in
// by its component as the game does: "user_lapse" and the 17 properties gathered from the player
// record, the analytics record, the segment data and the live-operations list, each sent only when
// it changed (after the first event none does, as in a steady session).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "analytics/Metricove.h"
#include "platform/engine/Engine.h"
#include "platform/text/Decimal.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "remote_config/SDKManager.h"
#include "support/BenchFolder.h"

namespace {

constexpr int kRows = 400;

struct Fixture {
    BenchFolder root;
    std::unique_ptr<platform::Engine> engine;

    Fixture() {
        auto table = root / "resources" / "RemoteConfig" / "RemoteConfigData.json";
        std::filesystem::create_directories(table.parent_path());
        std::ofstream out(table);
        out << "{\"data\":[";
        for (int i = 0; i < kRows; ++i) {
            if (i) out << ",";
            out << "{\"VariableName\":\"remote_key_" << i << "\",\"Type\":0,\"DefaultValue\":\"" << i << "\"}";
        }
        out << "]}";
        out.close();
        engine = std::make_unique<platform::Engine>(root.Options(true));
        FirebaseManager::Instance();
        if (!engine->RunUntil([] { return FirebaseManager::IsReady(); }, 120)) std::abort();
        GameData::Load();
        GameData::Instance()->SetLevel(20);
        Metricove::Instance();
        if (!SDKManager::RefreshUserProperties) std::abort();
        // The IP lookup of the first refresh ends before the measured sends.
        Metricove::SetUserProperty();
        if (!engine->RunUntil([] { return !Metricove::IsFetchingIp(); }, 600)) std::abort();
    }
    ~Fixture() {
        SDKManager::RefreshUserProperties = nullptr;
        FirebaseManager::RefreshUserLapseProperty = nullptr;
        GameData::Install(nullptr);
        engine.reset();
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_AddTrackingEvent(benchmark::State& state) {
    Shared();
    const TrackingParameters params{{"level", 42},
                                    {"mode", std::string("normal")},
                                    {"loop_by", std::string("home")},
                                    {"progress", 50},
                                    {"time_play", 73.5},
                                    {"revenue", platform::Decimal::Parse("0.0312")},
                                    {"first_try", true}};
    for (auto _ : state) SDKManager::AddTrackingEvent("level_progress", params);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddTrackingEvent);

}  // namespace
