// The two weekly offers' sessions: the shared week parity, session starts, the purchase window
// tests and the end-of-session check, on a device clock the tests set.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "player_data/record/GameData.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTimeOffset.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/TimedOfferFixture.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/RecurringOneOrAllPayload.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

constexpr int64_t kWeek = 604800;
constexpr int64_t kDay = 86400;
// Monday 2 February 2026 00:00 UTC: the base week, odd.
constexpr int64_t kBaseMonday = 1769990400;

void SetUtc(int64_t unix) { DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(unix)); }

class RecurringServicesTest : public test::TimedOfferTest {
  protected:
    void SetUp() override {
        TimedOfferTest::SetUp();
        GameData::Load();
    }
    void TearDown() override {
        GameData::Install(nullptr);
        UserSegmentUtils::SetCurrentSegmentTier(previousTier);
        RecurringOneOrAllService::IsUpdateVisual = false;
        EventPayloadStorage::ForgetAll();
        TimedOfferTest::TearDown();
    }
    // The recurring cycles as one UTC week from the Monday of `unix`.
    void WeekWindows(int64_t unix) {
        const int64_t monday = kBaseMonday + (unix - kBaseMonday) / kWeek * kWeek;
        for (const char* id : {"recurring_1plus1", "recurring_1_or_all"})
            Window(id, DateTime::FromUnixTimeSeconds(monday).ToLocalTime(),
                   DateTime::FromUnixTimeSeconds(monday + kWeek).ToLocalTime());
    }
    int64_t Pivot() { return GameData::Instance()->RecurringOneForAllOddWeekPivotTimeUnix(); }
    std::string Stored(const char* id) { return engine->Store()->GetString(EventPayloadStorage::Key(id)); }

    const UserSegmentTier previousTier = UserSegmentUtils::CurrentSegmentTier();
};

TEST_F(RecurringServicesTest, WeeksAlternateFromTheBaseWeekAndEachStartMovesThePivot) {
    // Tuesday 10:00 UTC of four weeks from the base week, with the session each week allows
    // started as the home screen would. The pivot's first read snaps to the base Monday.
    const struct {
        int64_t now;
        bool onePlusOne, oneOrAll;
        int64_t pivotAfter;
    } weeks[] = {
        {kBaseMonday + kDay + 36000, true, false, kBaseMonday},
        {kBaseMonday + kWeek + kDay + 36000, false, true, kBaseMonday},
        {kBaseMonday + 2 * kWeek + kDay + 36000, true, false, kBaseMonday + 2 * kWeek},
        {kBaseMonday + 3 * kWeek + kDay + 36000, false, true, kBaseMonday + 2 * kWeek},
    };
    for (const auto& w : weeks) {
        SCOPED_TRACE(w.now);
        SetUtc(w.now);
        WeekWindows(w.now);
        EXPECT_EQ(Recurring1Plus1Service::CanInitPayload(), w.onePlusOne);
        EXPECT_EQ(RecurringOneOrAllService::CanInitPayload(), w.oneOrAll);
        if (w.onePlusOne) Recurring1Plus1Service::InitRecurring1Plus1Payload();
        if (w.oneOrAll) RecurringOneOrAllService::InitPayload();
        EXPECT_EQ(Pivot(), w.pivotAfter);
        // The session that just started owns its week; the other offer may not take it.
        EXPECT_EQ(Recurring1Plus1Service::CanInitPayload(), w.onePlusOne);
        EXPECT_EQ(RecurringOneOrAllService::CanInitPayload(), w.oneOrAll);
    }
    // A clock set back to any week before the pivot's reads odd, whatever the count of weeks.
    for (const int64_t back : {kBaseMonday + 2 * kWeek - 1, kBaseMonday + 2 * kWeek - 2 * kWeek}) {
        SetUtc(back);
        EXPECT_TRUE(Recurring1Plus1Service::CanInitPayload()) << back;
    }
}

TEST_F(RecurringServicesTest, ASessionStartFillsThePayloadInItsFieldOrder) {
    SetUtc(kBaseMonday + kDay + 3 * 3600);  // Tuesday 10:00 local (UTC+7)
    WeekWindows(kBaseMonday);
    GameData::Instance()->SetRecurring1Plus1Concept(0);
    Recurring1Plus1Service::InitRecurring1Plus1Payload();
    const auto payload = Recurring1Plus1Service::FindPayload();
    ASSERT_TRUE(payload);
    const int64_t now = kBaseMonday + kDay + 3 * 3600;
    EXPECT_TRUE(payload->isInitialized && payload->startedSession);
    EXPECT_EQ(payload->startEventUnixTime, now);
    EXPECT_EQ(payload->lastLoginUnixTime, now);
    EXPECT_EQ(payload->endEventUnixTime, kBaseMonday + kWeek);
    EXPECT_EQ(payload->expiredOfferUnixTime, now + kDay);
    EXPECT_EQ(payload->currentPackId, 0);  // no purchases
    EXPECT_EQ(payload->cardAlbumPackOption, 0);
    EXPECT_FALSE(payload->isLaborDay);
    EXPECT_EQ(GameData::Instance()->Recurring1Plus1Concept(), 1);
    EXPECT_TRUE(log->Contains("recurring_1plus1: init payload data done!"));
    const std::string text = Stored("recurring_1plus1");
    ASSERT_NE(text.find("\"startEventUnixTime\""), std::string::npos) << text;
    EXPECT_LT(text.find("\"endEventUnixTime\""), text.find("\"startEventUnixTime\"")) << text;

    SetUtc(kBaseMonday + kWeek + kDay);
    WeekWindows(kBaseMonday + kWeek);
    UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::S);
    RecurringOneOrAllService::InitPayload();
    const auto oneOrAll = RecurringOneOrAllService::FindPayload();
    ASSERT_TRUE(oneOrAll);
    EXPECT_EQ(oneOrAll->currentPackId, 4);
    EXPECT_TRUE(RecurringOneOrAllService::IsUpdateVisual);
    const std::string saved = Stored("recurring_1_or_all");
    EXPECT_LT(saved.find("\"startEventUnixTime\""), saved.find("\"endEventUnixTime\"")) << saved;

    // No joined cycle: no session with an end of zero.
    EventPayloadStorage::ForgetAll();
    engine->Store()->DeleteKey(EventPayloadStorage::Key("recurring_1_or_all"));
    cycles->snapshots.clear();
    RecurringOneOrAllService::InitPayload();
    EXPECT_FALSE(RecurringOneOrAllService::FindPayload());
}

TEST_F(RecurringServicesTest, TheButtonTestUsesTheLoginStoredBeforeThisCall) {
    const int64_t start = kBaseMonday + kDay;
    auto payload = std::make_shared<Recurring1Plus1Payload>();
    payload->isInitialized = payload->startedSession = true;
    payload->startEventUnixTime = payload->lastLoginUnixTime = start;
    payload->expiredOfferUnixTime = start + kDay;
    payload->endEventUnixTime = kBaseMonday + kWeek;
    Recurring1Plus1Service::SavePayload(payload);
    const std::string before = Stored("recurring_1plus1");

    SetUtc(start + kDay + 60);  // past the window, the stored login still inside it
    EXPECT_TRUE(Recurring1Plus1Service::CanInteractButton());
    EXPECT_FALSE(Recurring1Plus1Service::CanInteractButton());  // the raise counts from now on
    EXPECT_EQ(Stored("recurring_1plus1"), before);               // and was not saved
    EXPECT_FALSE(Recurring1Plus1Service::CanShow());

    // A clock set back below the stored login blocks the screens and lowers nothing.
    SetUtc(start - 3600);
    EXPECT_FALSE(Recurring1Plus1Service::IsValidLoginTime());
    Recurring1Plus1Service::CheckEndSession();
    EXPECT_EQ(Recurring1Plus1Service::FindPayload()->lastLoginUnixTime, start + kDay + 60);
}

TEST_F(RecurringServicesTest, OnePlusOneEndsAfterItsCycleOnlyOnceNothingIsOwed) {
    // Session from Tuesday 10:00 local; cycle to Monday 00:00 UTC of the next week.
    const int64_t start = kBaseMonday + kDay + 3 * 3600;
    const int64_t end = kBaseMonday + kWeek;
    SetUtc(start);
    WeekWindows(kBaseMonday);
    Recurring1Plus1Service::InitRecurring1Plus1Payload();
    ASSERT_TRUE(Recurring1Plus1Service::FindPayload());
    EventIndexStorage::EnsureJoined("recurring_1plus1");

    const struct {
        const char* what;
        int64_t now;
        bool buy, claim;
        bool closed, ended;
        const char* log;
    } steps[] = {
        {"an hour in", start + 3600, false, false, false, false, "recurring_1plus1: the event remaining time: "},
        {"bought", start + 7200, true, false, false, false, "the event remaining time: "},
        {"the window's last second", start + kDay - 1, false, false, false, false, "remaining time"},
        {"the window over", start + kDay, false, false, true, false, "recurring_1plus1: the session is closed"},
        {"the cycle's last seconds", end - 2, false, false, true, false, nullptr},
        {"after the cycle, free pack owed", end + 5, false, false, true, false, nullptr},
        {"claimed", end + 10, false, true, true, true, "recurring_1plus1: the event ended"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        log->Clear();
        SetUtc(s.now);
        auto payload = Recurring1Plus1Service::FindPayload();
        if (s.buy) payload->isPurchasePack = true;
        if (s.claim) payload->isClaimFree = true;
        Recurring1Plus1Service::SavePayload(payload);
        Recurring1Plus1Service::CheckEndSession();
        payload = Recurring1Plus1Service::FindPayload();
        EXPECT_EQ(payload->lastLoginUnixTime, s.now);
        EXPECT_EQ(payload->isClosedSession, s.closed);
        EXPECT_EQ(payload->endedSession, s.ended);
        if (s.log) {
            EXPECT_TRUE(log->Contains(s.log));
        }
        // The remaining time counts from the stored login to the cycle end.
        if (s.now == start + 3600) {
            EXPECT_TRUE(log->Contains("the event remaining time: 5.20:00:00"));
        }
    }
    EXPECT_FALSE(EventIndexStorage::HasJoined("recurring_1plus1"));
}

TEST_F(RecurringServicesTest, OneOrAllStaysOpenForItsWindowAndEndsAtTheFirstCheckAfterTheCycle) {
    const int64_t start = kBaseMonday + kWeek + kDay + 3 * 3600;
    const int64_t end = kBaseMonday + 2 * kWeek;
    SetUtc(start);
    WeekWindows(start);
    RecurringOneOrAllService::InitPayload();
    ASSERT_TRUE(RecurringOneOrAllService::CanShow());
    const struct {
        int64_t now;
        bool canShow, ended;
    } steps[] = {
        {start + kDay - 1, true, false},
        {start + kDay, false, false},  // the window is over; one-or-all has no close of its own
        {end, false, false},           // the cycle's end itself is not after it
        {end + 1, false, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.now);
        SetUtc(s.now);
        RecurringOneOrAllService::CheckEndSession();
        EXPECT_EQ(RecurringOneOrAllService::CanShow(), s.canShow);
        EXPECT_FALSE(RecurringOneOrAllService::FindPayload()->isClosedSession);
        EXPECT_EQ(RecurringOneOrAllService::FindPayload()->endedSession, s.ended);
    }
    EXPECT_TRUE(log->Contains("recurring_one_or_all: the event ended"));
    // The next week is odd: the one-or-all offer does not start itself again.
    EXPECT_FALSE(log->Contains("recurring_one_or_all: start next cycle immediately"));
}

}  // namespace
