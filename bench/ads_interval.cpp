// The interstitial interval: the call every spacing check makes (remote reads, a cached table),
// and the parse of range tables of about 10 KB and 100 KB, as JSON and in the hand-written form
// (read up to its 8 KB cap and refused past it, so its 10 KB and 100 KB costs are the JSON attempt
// and the refusal).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "ads/rules/AdsIntervalConfigParser.h"
#include "ads/rules/AdsIntervalResolver.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/FirebaseManager.h"
#include "support/BenchFolder.h"

namespace {

std::string JsonTable(size_t bytes) {
    std::string text = "[";
    for (int i = 0; text.size() < bytes; ++i)
        text += "{\"min\":" + std::to_string(i * 10) + ",\"max\":" + std::to_string(i * 10 + 9) +
                ",\"interval\":45},";
    text.back() = ']';
    return text;
}

// Rows up to, not past, the given size, so the 8 KB table is the largest the pattern form reads.
std::string HandWrittenTable(size_t bytes) {
    std::string text = "[";
    for (int i = 0;; ++i) {
        const std::string row =
            "{min:" + std::to_string(i * 10) + ", max:" + std::to_string(i * 10 + 9) + ", interval:45}, ";
        if (text.size() + row.size() + 1 > bytes) break;
        text += row;
    }
    return text + "]";
}

struct Fixture {
    BenchFolder root;
    std::unique_ptr<platform::Engine> engine;

    Fixture() {
        auto table = root / "resources" / "RemoteConfig" / "RemoteConfigData.json";
        std::filesystem::create_directories(table.parent_path());
        std::ofstream(table) << R"({"data":[)"
                             << R"({"VariableName":"ads_interval","Type":0,"DefaultValue":"30"},)"
                             << R"({"VariableName":"ads_interval_option","Type":0,"DefaultValue":"1"},)"
                             << R"({"VariableName":"ads_interval_level_based","Type":2,"DefaultValue":""}]})";
        engine = std::make_unique<platform::Engine>(root.Options(true));
        FirebaseManager::Instance();
        engine->Store()->SetString(AdsIntervalResolver::LevelBasedKey,
                                   "[{min:1, max:20, interval:60}, {min:21, max:9999, interval:45}]");
    }
    ~Fixture() { engine.reset(); }
};

void BM_GetCurrentIntervalCached(benchmark::State& state) {
    static Fixture fixture;
    AdsIntervalResolver::ResetCache();
    int level = 0;
    for (auto _ : state) benchmark::DoNotOptimize(AdsIntervalResolver::GetCurrentInterval(++level % 100));
}
BENCHMARK(BM_GetCurrentIntervalCached);

void BM_ParseJsonRanges(benchmark::State& state) {
    const std::optional<std::string> text = JsonTable(static_cast<size_t>(state.range(0)));
    AdsIntervalRanges out;
    for (auto _ : state) benchmark::DoNotOptimize(AdsIntervalConfigParser::TryParseRanges(text, out));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text->size()));
}
BENCHMARK(BM_ParseJsonRanges)->Arg(10 * 1024)->Arg(100 * 1024);

void BM_ParseHandWrittenRanges(benchmark::State& state) {
    const std::optional<std::string> text = HandWrittenTable(static_cast<size_t>(state.range(0)));
    AdsIntervalRanges out;
    for (auto _ : state) benchmark::DoNotOptimize(AdsIntervalConfigParser::TryParseRanges(text, out));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text->size()));
}
BENCHMARK(BM_ParseHandWrittenRanges)->Arg(8 * 1024)->Arg(10 * 1024)->Arg(100 * 1024);

}  // namespace
