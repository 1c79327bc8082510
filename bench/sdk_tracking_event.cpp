// SDKManager::AddTrackingEvent per second with the backend ready, over a 400-row default table:
// the log line, the user-property refresh, the conversion and the send to the embedded backend
// (which appends one journal line per record). The refresh stand-in sets 17 properties, each
// from a remote-value read spread over the table, the way the analytics layer's refresh reads
// its inputs; only changed values would be sent by the real layer, this one sends all 17.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/text/Decimal.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"
#include "remote_config/SDKManager.h"
#include "support/BenchFolder.h"

namespace {

constexpr int kRows = 400;
constexpr int kProperties = 17;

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
        SDKManager::RefreshUserProperties = [] {
            for (int p = 0; p < kProperties; ++p) {
                const int row = (p * (kRows - 1)) / (kProperties - 1);
                FirebaseManager::SetUserProperty(
                    "user_prop_" + std::to_string(p),
                    std::to_string(CV_Data::GetIntData("remote_key_" + std::to_string(row))));
            }
        };
    }
    ~Fixture() {
        SDKManager::RefreshUserProperties = nullptr;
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
