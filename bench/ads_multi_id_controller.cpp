// Frames of a game whose advertising runs the multi-id controller: both placements filling on the
// embedded network (four ad-unit ids each, the bid ids asking after the smoothed eCPM, fills
// flushed to the eCPM stores), an interstitial and a rewarded ad shown and closed every few
// seconds so the cache keeps turning over, and the play-time waits ticking. One iteration is
// 10,000 frames; the counter "frame" is the cost of one frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "ads/AdsSettings.h"
#include "ads/MediationManager.h"
#include "ads/multi_id/AdConfigV4.h"
#include "ads/multi_id/AdControllerV4.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "support/BenchFolder.h"

namespace {

constexpr int kFrames = 10'000;
constexpr int kShowEveryFrames = 300;

struct Fixture {
    BenchFolder root;
    std::unique_ptr<platform::Engine> engine;

    Fixture() {
        engine = std::make_unique<platform::Engine>(root.Options(false));
        GameData::Load();
        TempData::IsDoneLoading = true;
        AdsSettings settings;
        settings.sdkKey = "bench-sdk-key";
        AdsSettings::Set(settings);
        auto& network = platform::Services::EmbeddedMediation();
        network.SetFillRate(0.7);  // some failures, so retries and delayed loads run too
        network.SetLoadLatency(0.2, 0.8);
        network.SetAdDurationSeconds(1.0);
        NewSDKV4::AdConfigV4::UpdateConfig(
            R"({"bid_high_id1_cache_ad_0": 1.2, "bid_high_id2_cache_ad_0": 1.0, "bid_high_id1_cache_ad_1": 1.1,
                "bid_high_id2_cache_ad_1": 0.9, "bid_high_id3_cache_ad_1": 0.8, "reload_timing": [1, 2, 4],
                "cache_ad_size": 3, "UeCPM_mul": 0.6, "UeCPM_save": true, "Swap_ecpm_rw": true,
                "Time_to_backup_inter": 2, "Time_to_backup_rw": 2, "v4_id4_enable": "on",
                "v4_id4_request_gap": 1})");
        // The remote switch as a fetch stores it: read once by Init.
        engine->Store()->SetInt(NewSDKV4::AdConfigV4::EnableNewSDKV4Key, 1);
        MediationManager* manager = MediationManager::Instance();
        manager->Init();
        if (!manager->UseNewSdkV4() ||
            !engine->RunUntil([] { return NewSDKV4::AdControllerV4::Instance()->IsInitialized(); }, 600))
            std::abort();
        engine->RunFrames(300);
    }
    ~Fixture() {
        AdsSettings::Reset();
        GameData::Install(nullptr);
        TempData::IsDoneLoading = false;
        engine.reset();
        MediationManager::ResetStatics();
        NewSDKV4::AdConfigV4::ResetForTests();
        AdsInitializationDiagnostics::Reset();
        platform::Services::Reset();
    }
};

void BM_MultiIdControllerFrames(benchmark::State& state) {
    Fixture fixture;
    MediationManager* manager = MediationManager::Instance();
    int shown = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; frame += kShowEveryFrames) {
            manager->ShowInterstitials("level_end", true, [&shown](bool ok) { shown += ok ? 1 : 0; });
            fixture.engine->RunFrames(kShowEveryFrames / 2);
            manager->ShowRewarded("free_coin", [&shown](bool ok) { shown += ok ? 1 : 0; });
            fixture.engine->RunFrames(kShowEveryFrames / 2);
        }
    }
    if (shown == 0) state.SkipWithError("no ad was shown: the controller did not fill");
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations() * kFrames),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MultiIdControllerFrames)->Unit(benchmark::kMillisecond);

}  // namespace
