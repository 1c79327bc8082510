// Cost of the device store's hot paths: a save point (writes + flush) and reads. The flushes
// report wall time, which includes waiting for the disk that the machine's other users share,
// and beside it the process's CPU time, the store's own work.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/DeviceStore.h"

using platform::DeviceStore;

namespace {

// A store in a temp directory of its own, removed afterwards.
class TempStore {
  public:
    TempStore() {
        char pattern[] = "/tmp/devicestore-bench-XXXXXX";
        if (mkdtemp(pattern)) dir_ = pattern;
        if (!dir_.empty()) store_ = DeviceStore::Open(dir_);
    }
    ~TempStore() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    DeviceStore* get() { return store_.get(); }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<DeviceStore> store_;
};

void BM_SetIntFlush(benchmark::State& state) {
    TempStore store;
    if (!store.get()) return state.SkipWithError("cannot open a store");
    int32_t value = 0;
    for (auto _ : state) {
        store.get()->SetInt("score", ++value);
        store.get()->Flush();
    }
}
BENCHMARK(BM_SetIntFlush)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_SetIntFlushBatch100(benchmark::State& state) {
    TempStore store;
    if (!store.get()) return state.SkipWithError("cannot open a store");
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) keys.push_back("level/" + std::to_string(i) + "/stars");
    int32_t value = 0;
    for (auto _ : state) {
        ++value;
        for (const auto& key : keys) store.get()->SetInt(key, value);
        store.get()->Flush();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SetIntFlushBatch100)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    TempStore store;
    if (!store.get()) return state.SkipWithError("cannot open a store");
    for (int i = 0; i < 1000; ++i) store.get()->SetInt("key" + std::to_string(i), i);
    store.get()->Flush();
    for (auto _ : state) benchmark::DoNotOptimize(store.get()->GetInt("key500"));
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
    TempStore store;
    if (!store.get()) return state.SkipWithError("cannot open a store");
    for (int i = 0; i < 1000; ++i) store.get()->SetString("key" + std::to_string(i), std::string(32, 'v'));
    store.get()->Flush();
    for (auto _ : state) benchmark::DoNotOptimize(store.get()->GetString("key500"));
}
BENCHMARK(BM_GetString);

}  // namespace
