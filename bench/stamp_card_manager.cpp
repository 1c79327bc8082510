// The stamp card manager's two frequent paths, inside an open window of the card season with the
// shipped stamp-card configuration:
//  - Reconcile in its steady state (the window already joined, nothing to change), as every home
//    start, earned pack, claim and access-monitor change pays it, over an archive of 1 or 100
//    cycles (99 ended cycles that still owe rewards, which no prune removes), on an untrusted and
//    on a trusted clock (the trusted one also prunes, the untrusted one also asks whether the
//    window is the latest on record);
//  - React to one grant of 100 Amethyst packs on an empty Tier1 card (three stamps land, the rest
//    is not carried over): the reconcile, the stamps, the queue, one save and the analytics.
// Counters: flushes of the device store per iteration (0 for a steady reconcile, 1 for React).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "events/cards/CardPackEarnedEvent.h"
#include "events/cards/stamp_card/StampCardCycleStore.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "support/CardBenchGame.h"

namespace {

constexpr const char* kCardConfig =
    R"({"isCardEventEnabled": true, "packCardDatas": [{"type": 6, "quantity": 5}]})";

struct Game : CardBenchGame {
    StampCardManager* manager = nullptr;

    Game(int archived, bool trusted) : CardBenchGame(kCardConfig) {
        for (const char* file : {"RemoteConfig/RemoteConfigData.json", "Configs/StampCardConfigSO.json"}) {
            const auto target = dir / "resources" / file;
            std::filesystem::create_directories(target.parent_path());
            std::filesystem::copy_file(platform::Resources::DefaultRoot() / file, target,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        for (const char* key : {"turn_on_card_album", "card_collection_feature", "ca_stampcard"})
            engine.Store()->SetInt(key, 1);
        GameData::Instance()->level = 30;
        // Sunday of the old season's first window.
        const platform::DateTime now(2026, 8, 2, 10, 0, 0, platform::DateTimeKind::Utc);
        platform::DeviceClock::SetUtcNow(now);
        if (trusted) {
            platform::GameObject::Create("TrustTime")->AddComponent<TrustTimeProvider>();
            TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset(now));
        }
        auto* object = platform::GameObject::Create("StampCardManager");
        object->SetActive(false);
        manager = object->AddComponent<StampCardManager>();
        manager->enableSystem = true;
        object->SetActive(true);
        engine.RunSeconds(0.2);
        // Ended cycles before the window, each owing its milestone.
        StampCardPayload& record = *manager->GetPayload();
        for (int i = 1; i < archived; ++i) {
            StampCardCyclePayload cycle;
            cycle.cycleKey = "bench:cycle:" + std::to_string(i);
            cycle.seasonKey = "bench";
            cycle.cycleStartUtcTicks = now.AddDays(-3.0 * (archived - i) - 10).Ticks();
            cycle.cycleEndUtcTicks = cycle.cycleStartUtcTicks + 1;
            cycle.tier = StampCardTier::Tier1;
            cycle.stamps = 3;
            cycle.isResolved = true;
            cycle.pendingRewards.push_back({cycle.cycleKey, StampCardTier::Tier1, 1});
            record.cycleStates.push_back(cycle);
        }
        manager->Reconcile();
    }
    ~Game() { platform::DeviceClock::Reset(); }
};

void BM_StampCardReconcile(benchmark::State& state) {
    platform::Debug::SetLogEnabled(false);
    {
        Game game(static_cast<int>(state.range(0)), state.range(1) != 0);
        if (!game.manager->IsCurrentCycleAvailable() ||
            game.manager->GetPayload()->cycleStates.size() != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("the window was not joined with the archive asked for");
            platform::Debug::SetLogEnabled(true);
            return;
        }
        const int64_t flushesBefore = game.flushes;
        for (auto _ : state) game.manager->Reconcile();
        state.counters["flushes"] = benchmark::Counter(static_cast<double>(game.flushes - flushesBefore),
                                                       benchmark::Counter::kAvgIterations);
    }
    platform::Debug::SetLogEnabled(true);
}

void BM_StampCardReact_100Packs(benchmark::State& state) {
    platform::Debug::SetLogEnabled(false);
    {
        Game game(1, false);
        CardPackEarnedEvent grant;
        grant.RequestedType = grant.ResolvedType = CardPackType::Amethyst;
        grant.Amount = 100;
        grant.Reason = "purchase";
        grant.Placement = "shop";
        grant.ParticipatesInStampCard = true;
        grant.ShowStampCardPopup = true;
        int64_t flushes = 0;
        int64_t stamps = 0;
        for (auto _ : state) {
            state.PauseTiming();
            StampCardPayload& record = *game.manager->GetPayload();
            record.stamps = 0;
            record.pendingStampAnimationCount = 0;
            StampCardCycleStore::CaptureActive(&record);
            const int64_t flushesBefore = game.flushes;
            state.ResumeTiming();
            platform::Bus::Send(grant);
            state.PauseTiming();
            flushes += game.flushes - flushesBefore;
            stamps += game.manager->GetPayload()->stamps;
            state.ResumeTiming();
        }
        state.counters["flushes"] =
            benchmark::Counter(static_cast<double>(flushes), benchmark::Counter::kAvgIterations);
        state.counters["stamps"] =
            benchmark::Counter(static_cast<double>(stamps), benchmark::Counter::kAvgIterations);
    }
    platform::Debug::SetLogEnabled(true);
}

}  // namespace

BENCHMARK(BM_StampCardReconcile)
    ->ArgNames({"archived", "trusted"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampCardReact_100Packs)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
