// One second of three running deal sessions (purchase bonus, card treasures, anniversary deal): each
// session timer step moves its payload's last valid login time forward, which saves the payload
// (JSON text into the device store) and flushes the store. Three saves and three flushes per second
// of play; the flushes report wall time, which includes waiting for the disk that the machine's
// other users share, and beside it the process's CPU time. Each run checks that every payload moved.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "shop/deals/anniversary/Anniversary1Plus2Payload.h"
#include "shop/deals/anniversary/Anniversary1Plus2Service.h"
#include "shop/deals/card_treasures/BirthdayIap2Payload.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/deals/purchase_bonus/PurchaseBonusPayload.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"
#include "support/BenchFolder.h"

namespace {

const platform::DateTime Start(2026, 12, 18, 3, 0, 0, platform::DateTimeKind::Utc);

// An engine over a fresh data folder with the three deals' payloads each in a running session.
struct RunningDeals {
    BenchFolder folder;
    std::unique_ptr<platform::Engine> engine;

    RunningDeals() {
        platform::DeviceClock::SetUtcNow(Start);
        engine = std::make_unique<platform::Engine>(folder.Options(false));
        const int64_t now = Start.ToUnixTimeSeconds();

        auto bonus = std::make_shared<PurchaseBonusPayload>(2, false);
        bonus->SetStartShowPopupTime(platform::DateTime::Now());
        bonus->lastValidLoginUnixTime = now;
        PurchaseBonusService::SavePayLoad(bonus);

        auto treasures = std::make_shared<BirthdayIap2Payload>();
        treasures->SetStartShowPopupTime(platform::DateTime::Now());
        treasures->lastValidLoginUnixTime = now;
        BirthdayIap2Service::SavePayload(treasures);

        auto anniversary = std::make_shared<Anniversary1Plus2Payload>(3);
        anniversary->SetStartShowPopupTime(platform::DateTime::Now());
        anniversary->lastValidLoginUnixTime = now;
        Anniversary1Plus2Service::SavePayload(anniversary);
    }
    ~RunningDeals() {
        engine.reset();
        platform::DeviceClock::Reset();
    }

    // What the three session timers do at one step.
    static void StepAll() {
        PurchaseBonusService::TouchLastSeenLocalTime();
        BirthdayIap2Service::TouchLastSeenLocalTime();
        Anniversary1Plus2Service::TouchLastSeenLocalTime();
    }
};

void BM_ThreeDealTimersOneSecond(benchmark::State& state) {
    RunningDeals deals;
    platform::DateTime now = Start;
    for (auto _ : state) {
        now = now + platform::TimeSpan::FromSeconds(1);
        platform::DeviceClock::SetUtcNow(now);
        RunningDeals::StepAll();
    }
    const int64_t expected = now.ToUnixTimeSeconds();
    if (PurchaseBonusService::FindPayLoad()->lastValidLoginUnixTime != expected ||
        BirthdayIap2Service::FindPayload()->lastValidLoginUnixTime != expected ||
        Anniversary1Plus2Service::FindPayload()->lastValidLoginUnixTime != expected)
        state.SkipWithError("a deal's payload did not move with the clock");
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_ThreeDealTimersOneSecond)->MeasureProcessCPUTime()->UseRealTime();

// The same step within one second of the clock: nothing moves, so nothing is saved or flushed.
void BM_ThreeDealTimersSameSecond(benchmark::State& state) {
    RunningDeals deals;
    RunningDeals::StepAll();
    for (auto _ : state) RunningDeals::StepAll();
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_ThreeDealTimersSameSecond);

}  // namespace
