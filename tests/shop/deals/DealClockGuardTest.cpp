// The clock guard of the three deals with timed sessions (purchase bonus, card treasures,
// anniversary deal), as their session timers move it every second: each move is in the store at
// once, while the store is flushed only as the guard crosses a half minute.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "shop/deals/anniversary/Anniversary1Plus2Payload.h"
#include "shop/deals/anniversary/Anniversary1Plus2Service.h"
#include "shop/deals/card_treasures/BirthdayIap2Payload.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/deals/purchase_bonus/PurchaseBonusPayload.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

// On a whole minute, so the half minutes fall on seconds 30 and 60 after it.
const DateTime T0(2026, 12, 18, 3, 0, 0, DateTimeKind::Utc);
const int64_t T0Unix = T0.ToUnixTimeSeconds();

class DealClockGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DeviceClock::SetUtcNow(T0);
        Restart();
    }
    // A new engine on the same data folder (the old one closes its store first).
    void Restart() {
        engine.reset();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    void TearDown() override {
        engine->Store()->SetFlushObserver(nullptr);
        engine.reset();
        DeviceClock::Reset();
    }
    void At(int64_t secondsFromT0) { DeviceClock::SetUtcNow(T0 + TimeSpan::FromSeconds(secondsFromT0)); }
    std::string Stored(const char* eventId) {
        return engine->Store()->GetString(EventPayloadStorage::Key(eventId));
    }
    // A purchase bonus session whose guard stands at T0, and the seconds at which the store
    // flushes from now on (`second` is the test's own clock in seconds after T0).
    void StartPurchaseBonusGuard() {
        auto payload = std::make_shared<PurchaseBonusPayload>(2, false);
        payload->SetStartShowPopupTime(DateTime::Now());
        payload->lastValidLoginUnixTime = T0Unix;
        PurchaseBonusService::SavePayLoad(payload);
        engine->Store()->SetFlushObserver([this](bool, const std::string&) { flushedAt.push_back(second); });
    }
    std::vector<int64_t> flushedAt;
    int64_t second = 0;

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(DealClockGuardTest, EachMoveIsStoredAtOnceAndFlushedOncePerHalfMinute) {
    struct Deal {
        const char* name;
        const char* eventId;
        std::function<void()> start;  // a running session's payload, its guard at T0
        std::function<void()> touch;  // the session timer's step
    };
    const Deal deals[] = {
        {"purchase bonus", PurchaseBonusService::EventId,
         [] {
             auto payload = std::make_shared<PurchaseBonusPayload>(2, false);
             payload->SetStartShowPopupTime(DateTime::Now());
             payload->lastValidLoginUnixTime = T0Unix;
             PurchaseBonusService::SavePayLoad(payload);
         },
         [] { PurchaseBonusService::TouchLastSeenLocalTime(); }},
        {"card treasures", BirthdayIap2Service::EventId,
         [] {
             auto payload = std::make_shared<BirthdayIap2Payload>();
             payload->SetStartShowPopupTime(DateTime::Now());
             payload->lastValidLoginUnixTime = T0Unix;
             BirthdayIap2Service::SavePayload(payload);
         },
         [] { BirthdayIap2Service::TouchLastSeenLocalTime(); }},
        {"anniversary deal", Anniversary1Plus2Service::EventId,
         [] {
             auto payload = std::make_shared<Anniversary1Plus2Payload>(3);
             payload->SetStartShowPopupTime(DateTime::Now());
             payload->lastValidLoginUnixTime = T0Unix;
             Anniversary1Plus2Service::SavePayload(payload);
         },
         [] { Anniversary1Plus2Service::TouchLastSeenLocalTime(); }},
    };
    for (const Deal& deal : deals) {
        SCOPED_TRACE(deal.name);
        At(0);
        deal.start();
        std::vector<int64_t> flushedAt;
        int64_t second = 0;
        engine->Store()->SetFlushObserver([&](bool, const std::string&) { flushedAt.push_back(second); });
        for (second = 1; second <= 61; ++second) {
            At(second);
            deal.touch();
            const std::string guard = "\"lastValidLoginUnixTime\":" + std::to_string(T0Unix + second);
            ASSERT_NE(Stored(deal.eventId).find(guard), std::string::npos) << "second " << second;
        }
        EXPECT_EQ(flushedAt, (std::vector<int64_t>{30, 60}));

        // The move after the last flush reaches the disk as the store closes.
        engine->Store()->SetFlushObserver(nullptr);
        Restart();
        EXPECT_NE(Stored(deal.eventId).find(std::to_string(T0Unix + 61)), std::string::npos);
    }
}

// Any other flush of the store after a move puts that move in the file, so the guard's own flush
// waits until it is a half minute past that; a guard set by anything else is not trusted to be in
// the file, and its moves are flushed across each half minute again.
TEST_F(DealClockGuardTest, AnotherFlushOfTheStoreTakesTheGuardAlong) {
    StartPurchaseBonusGuard();
    auto otherSave = [&] {
        engine->Store()->SetInt("coins", static_cast<int32_t>(second));
        engine->Store()->Flush();
    };
    for (second = 1; second <= 100; ++second) {
        At(second);
        PurchaseBonusService::TouchLastSeenLocalTime();
        if (second == 20 || second == 75) otherSave();
        if (second == 85) {
            // Set by another road, unflushed: its later moves are flushed across the half minute.
            auto held = PurchaseBonusService::GetPayLoad();
            held->lastValidLoginUnixTime = T0Unix + 85 + 3;
            EventService::SavePayload(PurchaseBonusService::EventId, held, false);
        }
    }
    // 20 and 75: the other saves; 50 is 30 after the move of 20; 75 put the move of 75 in the
    // file, so 105 would be next, but from 85 on the guard is another road's: 90 crosses.
    EXPECT_EQ(flushedAt, (std::vector<int64_t>{20, 50, 75, 90}));
    engine->Store()->SetFlushObserver(nullptr);
    Restart();
    EXPECT_NE(Stored(PurchaseBonusService::EventId).find(std::to_string(T0Unix + 100)), std::string::npos);
}

// A disk that refuses the flushes: the guard tries again a half minute on, not at every move.
TEST_F(DealClockGuardTest, AFailedGuardFlushIsTriedAgainAHalfMinuteOn) {
    StartPurchaseBonusGuard();
    for (second = 1; second <= 70; ++second) {
        At(second);
        if (second == 40) engine->Store()->FailFlushesForTesting("disk full");
        PurchaseBonusService::TouchLastSeenLocalTime();
    }
    EXPECT_EQ(flushedAt, (std::vector<int64_t>{30, 60}));
    engine->Store()->FailFlushesForTesting("");
}

// A guard that never moved before (no session yet) reaches the disk at its first move.
TEST_F(DealClockGuardTest, TheFirstMoveOfAGuardIsFlushed) {
    PurchaseBonusService::SavePayLoad(std::make_shared<PurchaseBonusPayload>(1, false));
    int flushes = 0;
    engine->Store()->SetFlushObserver([&](bool, const std::string&) { ++flushes; });
    At(7);
    EXPECT_TRUE(PurchaseBonusService::TouchLastSeenLocalTime());
    EXPECT_EQ(flushes, 1);
}

}  // namespace
