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

namespace {

// Every switch on; every event joined on its first ask and inside a week-long window now; the
// services behind the rest answer as they stand.
class EveryEventOn : public HomeLiveOps {
  public:
    bool HasJoined(const std::string& eventId) override { return joined_.count(eventId) != 0; }
    bool EnsureJoined(const std::string& eventId) override { return joined_.insert(eventId), true; }
    bool GetSnapshot(const std::string& eventId, UserEventCycleSnapshot& out) override {
        const platform::DateTime now = platform::DateTime::Now();
        out.eventId = eventId;
        out.joined = HasJoined(eventId);
        out.cycleStartLocal = now.AddDays(-1);
        out.cycleEndLocal = now.AddDays(6);
        out.remainingTime = out.cycleEndLocal - now;
        out.isFinishedByTime = false;
        out.isActiveNow = true;
        return true;
    }
    bool TryGetJoinedSnapshot(const std::string& eventId, UserEventCycleSnapshot& out) override {
        return HasJoined(eventId) && GetSnapshot(eventId, out);
    }
    void ProcessCycleOnHomeEnter(const std::string&, std::function<void()>, bool) override {}
    bool IsEventFrameworkPresent() override { return true; }

    bool IsTokenCollectionEnabled() override { return true; }
    bool IsHalloWeenEnabled() override { return true; }
    bool IsHalloweenIAPEnabled() override { return true; }
    bool IsMasterPassEnabled() override { return true; }
    bool IsMasterPassEnabled(std::vector<std::string>& keys) override {
        keys = {"master_pass"};
        return true;
    }
    bool IsChainOfferEnabled() override { return true; }
    bool IsThanksGivingEnable() override { return true; }
    bool UmbrellaIsEnable() override { return true; }
    bool AnniversaryIsEnabled() override { return true; }
    bool IsPiggyBankEnabled() override { return true; }
    bool IsSuperOutOfCoinsEnabled() override { return true; }
    bool IsRotationRandomBoostPackEnabled() override { return true; }
    bool IsRecurring1Plus1Enabled() override { return true; }
    bool IsRecurringOneOrAllEnabled() override { return true; }
    bool IsSummerOffer1() override { return true; }
    bool IsSummerOffer2() override { return true; }
    bool IsLaborDayIapEnabled() override { return true; }
    bool IsStarterPackIapEnabled() override { return true; }
    bool IsWinStreakEnabled() override { return true; }
    bool IsPurchaseBonusEnabled() override { return true; }
    bool IsAnniversary1Plus2Enabled() override { return true; }
    bool IsBirthdayIap2Enabled() override { return true; }
    bool IsLuckyChanceRotationEnabled() override { return true; }
    bool IsSPBPRotationEnabled() override { return true; }
    bool IsSurpriseBoostEnabled() override { return true; }
    bool IsHappyHourEnabled() override { return true; }

    size_t JoinedCount() const { return joined_.size(); }

  private:
    std::set<std::string> joined_;
};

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
        HomeLiveOps::Install(&events);
        HomeFrame::RegisterTemplates();
        auto* controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
        engine->RunFrames(1);
        frame = controller->HomeFrame();
        if (!frame || !engine->RunUntil([this] { return !frame->ShowTrace().empty(); }, 120)) {
            std::fprintf(stderr, "home_show: the home screen did not show\n");
            std::exit(1);
        }
    }
    ~ShownHome() {
        engine.reset();
        HomeLiveOps::Install(nullptr);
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
