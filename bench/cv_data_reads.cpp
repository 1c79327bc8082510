// Typed remote-value reads over a 400-row default table: each read walks the table by exact key
// and then reads the device store. The first, middle and last rows show the cost of the walk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"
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
            const int type = i % 3;
            const char* def = type == 0 ? "15" : type == 1 ? "true" : "{\\\"enabled\\\":true}";
            out << "{\"VariableName\":\"remote_key_" << i << "\",\"Type\":" << type << ",\"DefaultValue\":\""
                << def << "\"}";
        }
        out << "]}";
        out.close();
        engine = std::make_unique<platform::Engine>(root.Options(true));
        FirebaseManager::Instance();
        // Half the keys have a fetched copy, as after a first fetch that published some of them.
        for (int i = 0; i < kRows; i += 2) {
            const std::string key = "remote_key_" + std::to_string(i);
            if (i % 3 == 2) {
                engine->Store()->SetString(key, "{\"enabled\":false}");
            } else {
                engine->Store()->SetInt(key, 7);
            }
        }
    }
    ~Fixture() { engine.reset(); }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_CvDataGetInt(benchmark::State& state) {
    Shared();
    const std::string key = "remote_key_" + std::to_string(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(CV_Data::GetIntData(key));
}
BENCHMARK(BM_CvDataGetInt)->Arg(0)->Arg(198)->Arg(399);

void BM_CvDataGetBool(benchmark::State& state) {
    Shared();
    const std::string key = "remote_key_" + std::to_string(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(CV_Data::GetBoolData(key));
}
BENCHMARK(BM_CvDataGetBool)->Arg(1)->Arg(199)->Arg(397);

void BM_CvDataGetString(benchmark::State& state) {
    Shared();
    const std::string key = "remote_key_" + std::to_string(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(CV_Data::GetStringData(key));
}
BENCHMARK(BM_CvDataGetString)->Arg(2)->Arg(200)->Arg(398);

}  // namespace
