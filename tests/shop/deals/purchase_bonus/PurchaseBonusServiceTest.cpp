// The purchase bonus's saved record and its service: the stored form, the clock-rollback guard, the
// pack's start and purchase marks with the session keys, and the cycle counter, on a device clock
// the tests set (20:00 local time, UTC+7, 1 May 2026).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "shop/deals/purchase_bonus/PurchaseBonusPayload.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"
#include "shop/offers/TimedOfferFixture.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;
using Service = PurchaseBonusService;

const DateTime T0(2026, 5, 1, 13, 0, 0, DateTimeKind::Utc);
// Built from T0, so it must stay below it: objects in one file are initialised in the order they
// are written.
const int64_t T0Unix = T0.ToUnixTimeSeconds();

// Puts game data and an event record cache on top of the timed offer fixture. Both are static
// state, so TearDown clears them before the base class takes its own part down, and one test's
// record does not reach the next.
class PurchaseBonusServiceTest : public test::TimedOfferTest {
  protected:
    void SetUp() override {
        TimedOfferTest::SetUp();
        GameData::Load();
    }
    void TearDown() override {
        GameData::Install(nullptr);
        EventPayloadStorage::ForgetAll();
        TimedOfferTest::TearDown();
    }
    // The offset counts from T0 and not from the previous call: At(90 * 60) is 21:30 local time
    // whatever was set before.
    void At(int64_t secondsFromT0) { DeviceClock::SetUtcNow(T0 + TimeSpan::FromSeconds(secondsFromT0)); }
    // Reads the raw saved text, so a change that sits in the cached record alone does not show
    // here.
    std::string Stored() { return engine->Store()->GetString(EventPayloadStorage::Key(Service::EventId)); }
    // Drops the cached record first, so the result comes from the store and unsaved changes are
    // lost. It returns a copy, and editing that copy does not touch the service's record.
    PurchaseBonusPayload Reread() {
        EventPayloadStorage::ForgetAll();
        return *Service::GetPayLoad();
    }
};

TEST_F(PurchaseBonusServiceTest, RecordKeepsItsFifteenFieldsInOrderAndReadsBadTimesAsUnset) {
    // The comparison is on the whole text, so renaming, reordering or adding a field fails here.
    // Progression is the one number whose default is 1 and not 0.
    EXPECT_EQ(platform::JsonUtility::ToJson(PurchaseBonusPayload()),
              R"({"startShowPopupTime":"","step":0,"segmentType":0,"progression":1,"sessionSet":0,"sessionTier":0,)"
              R"("sessionProductId":"","lastSeenLocalTimeIso":"","lastValidLoginUnixTime":0,"processedSessionKey":"",)"
              R"("pendingExpiredLastChance":false,"isShowRewardCardAlbum":false,"endLastPackageTime":0,)"
              R"("firstTimeShowPackage":0,"hasStartedSessionInCycle":false})");
    const PurchaseBonusPayload made(3, true);
    EXPECT_EQ(made.progression, 1);
    EXPECT_EQ(made.SegmentType(), 3);
    EXPECT_TRUE(made.isShowRewardCardAlbum);

    PurchaseBonusPayload payload;
    payload.SetStartShowPopupTime(DateTime::Now());
    EXPECT_EQ(payload.startShowPopupTime, "2026-05-01T20:00:00.0000000+07:00") << "local time in the round-trip form";
    EXPECT_EQ(payload.StartShowPopupTime().ToUnixTimeSeconds(), T0Unix);
    // Text that cannot be parsed reads as MinValue. With the last-seen text empty and the unix
    // field at 0, there is no guard time to hold the clock against.
    payload.startShowPopupTime = "not a date";
    payload.lastSeenLocalTimeIso = "";
    EXPECT_EQ(payload.StartShowPopupTime(), DateTime::MinValue());
    EXPECT_EQ(payload.LastValidLoginUnixTime(), 0);
    EXPECT_TRUE(payload.IsValidLoginTime()) << "no guard yet";
    // Without the unix field the last-seen local text stands in for it.
    payload.lastSeenLocalTimeIso = "2026-05-01T21:00:00.0000000+07:00";
    // 21:00 at +07:00 is 14:00 UTC, one hour after T0. The clock still stands at T0, behind that
    // guard, so the login time is invalid.
    EXPECT_EQ(payload.LastValidLoginUnixTime(), T0Unix + 3600);
    EXPECT_FALSE(payload.IsValidLoginTime());

    // The stored flag stays false throughout; setting the set is enough to turn the answer true. A
    // pinned offer needs both set and tier, but no product id, which is still empty here.
    EXPECT_FALSE(payload.HasStartedSessionInCycle());
    payload.sessionSet = 2;
    EXPECT_TRUE(payload.HasStartedSessionInCycle()) << "a pinned set means a session ran in this cycle";
    EXPECT_FALSE(payload.HasPinnedOffer());
    payload.sessionTier = 1;
    EXPECT_TRUE(payload.HasPinnedOffer());

    // The service is handed a copy, so the local payload stays separate and can be compared with
    // what comes back from the store.
    Service::SavePayLoad(std::make_shared<PurchaseBonusPayload>(payload));
    EXPECT_NE(Stored().find(R"("sessionSet":2)"), std::string::npos) << "saved under event_purchase_bonus";
    EXPECT_EQ(Reread().lastSeenLocalTimeIso, payload.lastSeenLocalTimeIso);
}

TEST_F(PurchaseBonusServiceTest, ClockGuardMovesStrictlyForwardAndBlocksAnyBackwardClock) {
    EXPECT_TRUE(Service::IsValidLoginTime());
    EXPECT_TRUE(Service::TouchLastSeenLocalTime());
    EXPECT_NE(Stored().find(R"("lastValidLoginUnixTime":)" + std::to_string(T0Unix)), std::string::npos)
        << "saved when it moved";
    EXPECT_FALSE(Service::TouchLastSeenLocalTime()) << "the same second is no move";

    // The guard stands at T0 for all these steps. Exactly 300 seconds back is still within
    // tolerance and 301 is beyond it, while a clock equal to the guard is valid.
    const struct {
        int64_t at;
        bool valid, beyondTolerance;
    } steps[] = {
        {-10, false, false},  // 10 s back: blocked at once, although within the 5-minute tolerance
        {-300, false, false}, {-301, false, true}, {0, true, false}, {5, true, false},
    };
    for (const auto& s : steps) {
        At(s.at);
        EXPECT_EQ(Service::IsValidLoginTime(), s.valid) << s.at;
        EXPECT_EQ(Service::IsClockRollbackDetected(), !s.valid) << s.at;
        EXPECT_EQ(Service::IsClockRollbackBeyondTolerance(), s.beyondTolerance) << s.at;
        // The touch is skipped at +5, because it would succeed there and use up the move that is
        // checked after the loop.
        if (s.at <= 0) {
            EXPECT_FALSE(Service::TouchLastSeenLocalTime()) << "never lowered: " << s.at;
        }
    }
    // The clock is still at +5 from the last step, so the guard moves by five seconds, in both the
    // unix field and the local text.
    EXPECT_TRUE(Service::TouchLastSeenLocalTime());
    const PurchaseBonusPayload saved = Reread();
    EXPECT_EQ(saved.lastValidLoginUnixTime, T0Unix + 5);
    EXPECT_EQ(saved.lastSeenLocalTimeIso, "2026-05-01T20:00:05.0000000+07:00");
}

TEST_F(PurchaseBonusServiceTest, PackMarksDriveTheSpanAndTheOneGrantPerSessionKey) {
    TimeSpan span;
    // With no start time stored there is neither a span nor a session key, whatever set and tier
    // are given.
    EXPECT_FALSE(Service::TryGetSpanFromStart(span)) << "no pack yet";
    EXPECT_EQ(Service::BuildSessionKey(1, 1), "");
    {
        // These edits go straight into the cached record and are not saved here. The start mark
        // below saves that same record, so the pin reaches the store while the stale key and the
        // pending flag are cleared.
        auto payload = Service::GetPayLoad();
        payload->processedSessionKey = "stale";
        payload->pendingExpiredLastChance = true;
        payload->sessionSet = 2;
        payload->sessionTier = 3;
        payload->sessionProductId = "p";
    }
    Service::MarkStartShowPopup();
    PurchaseBonusPayload saved = Reread();
    EXPECT_EQ(saved.startShowPopupTime, "2026-05-01T20:00:00.0000000+07:00");
    EXPECT_EQ(saved.processedSessionKey, "");
    EXPECT_FALSE(saved.pendingExpiredLastChance);
    EXPECT_EQ(saved.lastValidLoginUnixTime, T0Unix) << "the start touches the guard";

    At(90 * 60);
    ASSERT_TRUE(Service::TryGetSpanFromStart(span));
    EXPECT_EQ(span, TimeSpan::FromMinutes(90));
    const std::string key = Service::BuildCurrentSessionKey();
    EXPECT_EQ(key, "2:3:2026-05-01T20:00:00.0000000+07:00") << "the pinned set and tier";
    EXPECT_FALSE(Service::IsSessionPurchaseProcessed(key));
    Service::MarkSessionPurchaseProcessed("");
    EXPECT_EQ(Reread().processedSessionKey, "") << "an empty key is ignored";
    // The stored key is now "legacy:2:3:" plus the start time, and the plain key still counts as
    // processed.
    Service::MarkSessionPurchaseProcessed("legacy:" + key);
    EXPECT_TRUE(Service::IsSessionPurchaseProcessed(key)) << "a stored key ending in ':' + the key";
    Service::MarkSessionPurchaseProcessed(key);
    EXPECT_TRUE(Service::IsSessionPurchaseProcessed(key));
    EXPECT_FALSE(Service::IsSessionPurchaseProcessed(""));
    // Tier 4 with the same start time is a different key, so a purchase at tier 3 does not mark it
    // as processed.
    EXPECT_FALSE(Service::IsSessionPurchaseProcessed(Service::BuildSessionKey(2, 4)));

    // The span still holds 90 minutes from the earlier call. A clock one minute before the start
    // must reset it to zero and not leave a negative or old value.
    At(-60);
    EXPECT_FALSE(Service::TryGetSpanFromStart(span)) << "a start in the future";
    EXPECT_EQ(span, TimeSpan::Zero());
    At(2 * 3600);
    // Buying clears the start time and the processed key together. Without a start no session key
    // can be built, and the guard moves on to the time of purchase, 7200 seconds after T0.
    Service::MarkBought();
    saved = Reread();
    EXPECT_EQ(Service::GetStartShowTime(), DateTime::MinValue());
    EXPECT_EQ(saved.processedSessionKey, "");
    EXPECT_EQ(Service::BuildSessionKey(2, 3), "");
    EXPECT_FALSE(Service::TryGetSpanFromStart(span));
    EXPECT_EQ(saved.lastValidLoginUnixTime, T0Unix + 2 * 3600);

    Service::SetEndTimeLastPackage(DateTime::Now());
    Service::SetStartShowPackage(DateTime::Now() - TimeSpan::FromHours(1));
    EXPECT_EQ(Reread().endLastPackageTime, 0) << "these two leave the save to the caller";
    // This overload takes the number as it is. ClearPinnedOffer then saves the whole record, which
    // is how the 77 reaches the store.
    Service::SetEndTimeLastPackage(int64_t{77});
    Service::ClearPinnedOffer();
    saved = Reread();
    EXPECT_EQ(saved.endLastPackageTime, 77);
    EXPECT_EQ(saved.sessionSet, 2) << "the set stays";
    EXPECT_EQ(saved.sessionTier, 0);
    EXPECT_EQ(saved.sessionProductId, "");
    // This mark and SetProgression save on their own, as the reread after each shows.
    Service::MarkPendingExpiredLastChance(true);
    EXPECT_TRUE(Reread().pendingExpiredLastChance);
    Service::SetProgression(5);
    EXPECT_EQ(Reread().progression, 5);
}

TEST_F(PurchaseBonusServiceTest, CycleCounterNamesTheComingCycleBetweenWindows) {
    GameData::Instance()->SetPurchaseBonusCycleCount(3);
    // The stored count is 3. The counter returns it unchanged while a cycle is active, and 3 + 1 =
    // 4 when the event is not joined or is between cycles.
    EXPECT_EQ(Service::GetEventCycleCounter(), 4) << "not joined";
    Window(Service::EventId, DateTime::Now() - TimeSpan::FromDays(1), DateTime::Now() + TimeSpan::FromDays(6));
    cycles->snapshots[Service::EventId].isActiveNow = true;
    EXPECT_EQ(Service::GetEventCycleCounter(), 3);
    cycles->snapshots[Service::EventId].isActiveNow = false;
    EXPECT_EQ(Service::GetEventCycleCounter(), 4) << "joined, between two cycles";
    Service::IncrementEventCycleCounter();
    // Removing the game data in memory and loading it again makes the 4 come from the save.
    GameData::Install(nullptr);
    GameData::Load();
    EXPECT_EQ(GameData::Instance()->PurchaseBonusCycleCount(), 4) << "saved";

    // Without a manager the feature is off: nothing joins, and a new window still gets a record.
    EXPECT_FALSE(EventService::IsPurchaseBonusEnabled());
    Service::EnsureJoinEvent();
    EXPECT_FALSE(EventService::HasJoined(Service::EventId));
    // A default record has segmentType 0, so the 1 read below tells the new record apart from an
    // untouched one.
    Service::InitPayload();
    const PurchaseBonusPayload made = Reread();
    EXPECT_EQ(made.segmentType, 1);
    EXPECT_EQ(made.progression, 1);
    EXPECT_FALSE(made.isShowRewardCardAlbum);
}

}  // namespace
