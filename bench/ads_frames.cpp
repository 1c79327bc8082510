// Frames of a game whose advertising has started: the mediation manager with its four classic
// units (interstitial and rewarded tiers loaded, banner and MREC views refreshing on the embedded
// network), the once-a-second network watch, the banner's real-time health check and the
// start-up's main-thread queue drained every frame. One iteration is 10,000 frames; the counter
// "frame" is the cost of one frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "ads/AdsSettings.h"
#include "ads/MediationManager.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "ads/startup/UMPManager.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "player_data/record/GameData.h"
#include "support/BenchFolder.h"

namespace {

constexpr int kFrames = 10'000;

struct Fixture {
    BenchFolder root;
    std::unique_ptr<platform::Engine> engine;
    UMPManager* ump = nullptr;

    Fixture() {
        engine = std::make_unique<platform::Engine>(root.Options(false));
        GameData::Load();
        TempData::IsDoneLoading = true;
        AdsSettings settings;
        settings.sdkKey = "bench-sdk-key";  // any non-empty key starts the embedded network
        AdsSettings::Set(settings);
        // Half the loads fail, so the tier walks and the back-off run too.
        platform::Services::EmbeddedMediation().SetFillRate(0.5);
        ump = platform::GameObject::Create("Ump")->AddComponent<UMPManager>();
        MediationManager::Instance()->Init();
        if (!engine->RunUntil([] { return AdsInitializationDiagnostics::FormatConfigurationCaptured(); }, 600))
            std::abort();
        engine->RunFrames(600);  // first loads, the banner's decision
        // A fixture whose formats did not start would measure an empty frame.
        if (!AdsInitializationDiagnostics::InterstitialInitialized() ||
            !AdsInitializationDiagnostics::RewardedInitialized() || !AdsInitializationDiagnostics::BannerInitialized())
            std::abort();
    }
    ~Fixture() {
        AdsSettings::Reset();
        GameData::Install(nullptr);
        TempData::IsDoneLoading = false;
        engine.reset();
        MediationManager::ResetStatics();
        platform::Services::Reset();
    }
};

void BM_AdsFrames(benchmark::State& state) {
    Fixture fixture;
    int handedOver = 0;
    for (auto _ : state) {
        // Work handed over from another thread, as the consent and mobile-ads completions are,
        // waits in the queue for the first frame of the batch.
        state.PauseTiming();
        std::thread worker([&] {
            for (int i = 0; i < 100; ++i) fixture.ump->RunOnMainThread([&handedOver] { ++handedOver; });
        });
        worker.join();
        state.ResumeTiming();
        fixture.engine->RunFrames(kFrames);
    }
    if (handedOver != 100 * static_cast<int>(state.iterations())) state.SkipWithError("queued work was lost");
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations() * kFrames),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AdsFrames)->Unit(benchmark::kMillisecond);

}  // namespace
