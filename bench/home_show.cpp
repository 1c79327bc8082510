// The home screen's show (OnShow and the frame after it) with every live-ops event and offer
// switched on, joined and inside its window, through a scripted event seam: the whole entry
// (joins, per-event processing, every button rule, the gate, the collection check) runs each time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "events/UserEventCycleSnapshot.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "home/widgets/HomeController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "support/BenchFolder.h"
#include "support/EveryEventOn.h"

namespace {

// A high-level player on the home screen, shown once, with the seam installed.
struct ShownHome {
    BenchFolder folder;
    std::unique_ptr<platform::Engine> engine;
    EveryEventOn events;
    HomeFrame* frame = nullptr;

    ShownHome() {
        engine = std::make_unique<platform::Engine>(folder.Options(false));
        GameData::Install(GameData::CreateGameData());
        GameData::Instance()->level = 120;
        TempData::FromGamePlay = true;
        events.Install();
        frame = ShowHomeScreen(*engine, "home_show");
    }
    ~ShownHome() {
        engine.reset();
        EveryEventOn::Uninstall();
        wiring::UnwireHomeScreen();
        HomeAutoPopupGate::Init(nullptr);
        GameData::Install(nullptr);
        TempData::FromGamePlay = false;
    }
};

void BM_HomeShow_EveryEventOn(benchmark::State& state) {
    ShownHome home;
    for (auto _ : state) {
        home.frame->OnShow({}, true);
        home.engine->Tick();
        benchmark::DoNotOptimize(home.frame->ShowTrace().size());
    }
    // How many events the entry joined: every row of the join table that the seam answers for.
    state.counters["events_joined"] = static_cast<double>(home.events.JoinedCount());
}
BENCHMARK(BM_HomeShow_EveryEventOn)->Unit(benchmark::kMicrosecond);

}  // namespace
