// The pick-your-poison pack's per-second work: the banner, the home icon and the popup each ask,
// once a second, whether the pack is on sale and how long it has left. One iteration is one
// availability check plus one countdown over realistic lifecycle texts (the pack's own sale
// window and the Nightmare event's week), with a joined player on a running event. The goal is
// well under 0.1 ms: the texts are parsed once per distinct text, the record comes from the
// payload cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "shop/deals/pick_your_poison/NightmareIapConfig.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "support/BenchFolder.h"

namespace {

struct OnSaleGame {
    std::unique_ptr<platform::Engine> engine;

    explicit OnSaleGame(const BenchFolder& folder) {
        const auto table = folder / "resources" / "RemoteConfig" / "RemoteConfigData.json";
        std::filesystem::create_directories(table.parent_path());
        std::ofstream(table) << R"({"data": [
            {"VariableName": "IAP_pick_your_poison_pack_config", "Type": 2, "DefaultValue": ""},
            {"VariableName": "IAP_pick_your_poison_pack_lifecycle", "Type": 2, "DefaultValue": ""},
            {"VariableName": "diziv_udedaruve_lifecycle", "Type": 2, "DefaultValue": ""},
            {"VariableName": "diziv_udedaruve_config", "Type": 2, "DefaultValue": ""}]})";
        platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 11, 8, 14, 25, 0, platform::DateTimeKind::Utc));
        engine = std::make_unique<platform::Engine>(folder.Options(true));
        platform::DeviceStore& store = *engine->Store();
        store.SetString(NightmareIapConfig::LifecycleRemoteKey,
                        R"({"events":[{"eventId":"pyp_2026_11","realStartTime":"2026-11-06 02:00:00",)"
                        R"("realDuration":{"days":5,"hours":12,"minutes":0,"seconds":0},"timezone":"UTC"}]})");
        store.SetString(DizivUdedaruveService::LifecycleRemoteKey,
                        R"({"events":[{"eventId":"nightmare_2026_11","realStartTime":"2026-11-06 00:00:00",)"
                        R"("realDuration":{"days":7,"hours":0,"minutes":0,"seconds":0}},)"
                        R"({"eventId":"nightmare_2026_12","realStartTime":"2026-12-04 00:00:00",)"
                        R"("realDuration":{"days":7,"hours":0,"minutes":0,"seconds":0}}]})");
        store.SetString(DizivUdedaruveService::ConfigRemoteKey,
                        R"({"enable":true,"unlock_level":50,"diziv_udedaruve_cadence":[0,2,3,4,5]})");
        store.SetString(DizivUdedaruveService::PayloadKey,
                        R"({"lbEventId":"","joined":true,"joinConfirmed":true,"nightmaresPlayed":3})");
        GameData::Load();
        GameData::Instance()->level = 120;
    }
    ~OnSaleGame() {
        GameData::Install(nullptr);
        EventPayloadStorage::ForgetAll();
        NightmareIapService::ForgetCaches();
        DizivUdedaruveService::ForgetConfig();
        engine.reset();
        platform::DeviceClock::Reset();
    }
};

void BM_PickYourPoison_AvailabilityAndCountdown(benchmark::State& state) {
    BenchFolder folder;
    OnSaleGame game(folder);
    for (auto _ : state) {
        const bool available = NightmareIapService::IsAvailableNow();
        platform::TimeSpan left;
        const bool counting = NightmareIapService::TryGetTimeRemaining(left);
        benchmark::DoNotOptimize(left);
        if (!available || !counting || left <= platform::TimeSpan::Zero()) {
            state.SkipWithError("the pack should be on sale with time left");
            break;
        }
    }
}
BENCHMARK(BM_PickYourPoison_AvailabilityAndCountdown)->Unit(benchmark::kMicrosecond);

}  // namespace
