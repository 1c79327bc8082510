// The anniversary one-plus-two deal's saved record and its service: the stored form, the clock guard
// with its 300 s tolerance, the session marks with the one-grant-per-session key, and the cycle
// queries, on a device clock the tests set (20:00 local time, UTC+7, 1 May 2026).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "events/EventPayloadStorage.h"
#include "events/UserEventCycleSnapshot.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/deals/anniversary/Anniversary1Plus2Payload.h"
#include "shop/deals/anniversary/Anniversary1Plus2Service.h"
#include "shop/offers/TimedOfferFixture.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;
using Service = Anniversary1Plus2Service;

// 13:00 UTC is 20:00 at UTC+7, so this is the same instant as the text in Start.
const DateTime T0(2026, 5, 1, 13, 0, 0, DateTimeKind::Utc);
const int64_t T0Unix = T0.ToUnixTimeSeconds();
// The form in which a session start is stored: seven fraction digits and the offset, which lets
// the text be read back as the same instant.
constexpr const char* Start = "2026-05-01T20:00:00.0000000+07:00";

// Adds the player's game data to the timed offer fixture and clears the static state these tests
// change, so that no tier, record or flag reaches the next test.
class Anniversary1Plus2ServiceTest : public test::TimedOfferTest {
  protected:
    void SetUp() override {
        // The base sets up the environment first, and the game data is loaded into it afterwards.
        TimedOfferTest::SetUp();
        GameData::Load();
    }
    void TearDown() override {
        UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::F);
        GameData::Install(nullptr);
        EventPayloadStorage::ForgetAll();
        // Runs last, mirroring the set-up: the static state above is released while the base
        // environment is still there.
        TimedOfferTest::TearDown();
    }
    // Offsets count from T0 and not from the current clock, so successive calls do not add up.
    void At(int64_t secondsFromT0) { DeviceClock::SetUtcNow(T0 + TimeSpan::FromSeconds(secondsFromT0)); }
    std::string Stored() { return engine->Store()->GetString(EventPayloadStorage::Key(Service::EventId)); }
    // What a later launch reads.
    Anniversary1Plus2Payload Reread() {
        // Dropping the payloads held in memory makes the lookup read the store, so a mark that
        // changed the object without saving it would show. With no record the result is a payload
        // of segment -1, a value no test expects.
        EventPayloadStorage::ForgetAll();
        const auto payload = Service::FindPayload();
        return payload ? *payload : Anniversary1Plus2Payload(-1);
    }
    void Save(const Anniversary1Plus2Payload& payload) {
        // Stores a copy, so the caller's payload stays separate from the record.
        Service::SavePayload(std::make_shared<Anniversary1Plus2Payload>(payload));
    }
};

TEST_F(Anniversary1Plus2ServiceTest, TheRecordKeepsItsNineFieldsInOrderAndANewCycleGetsTheSegment) {
    constexpr const char* Fresh =
        R"({"startShowPopupTime":"","segmentType":4,"paidBought":false,"unlockedFreeMask":0,"claimedFreeMask":0,)"
        R"("pendingExpiredLastChance":false,"finalized":false,"processedSessionKey":"","lastValidLoginUnixTime":0})";
    // The tier has to be set before the record is created, because the segment is taken at that
    // moment: tier A gives the 4 in the text above.
    UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::A);
    Service::InitPayload();
    EXPECT_EQ(Stored(), Fresh) << "saved under event_anniversary_1plus2";
    EXPECT_EQ(platform::JsonUtility::ToJson(Reread()), Fresh) << "round-trips unchanged";
    // A default payload has segment 2 even while the cached tier is A; taking the segment from the
    // tier is the work of InitPayload.
    EXPECT_EQ(Anniversary1Plus2Payload().segmentType, 2);

    // Start texts: local time in round-trip form; the minimum date, empty or junk mean no session.
    Anniversary1Plus2Payload payload;
    payload.SetStartShowPopupTime(DateTime::Now());
    EXPECT_EQ(payload.startShowPopupTime, Start);
    EXPECT_EQ(payload.StartShowPopupTime().ToUnixTimeSeconds(), T0Unix);
    payload.SetStartShowPopupTime(DateTime::MinValue());
    // The minimum date is written without an offset, unlike a real start.
    EXPECT_EQ(payload.startShowPopupTime, "0001-01-01T00:00:00.0000000");
    // The last text has the right shape but names month 13, so parsing must reject impossible
    // dates as well as junk, and must do so without throwing.
    for (const char* none : {"0001-01-01T00:00:00.0000000", "", "yesterday", "2026-13-01T00:00:00.0000000"}) {
        payload.startShowPopupTime = none;
        EXPECT_EQ(payload.StartShowPopupTime(), DateTime::MinValue()) << none;
        EXPECT_FALSE(payload.HasSessionStart()) << none;
    }
}

TEST_F(Anniversary1Plus2ServiceTest, ClockGuardToleratesFiveMinutesBackAndMovesOnlyForward) {
    EXPECT_TRUE(Service::IsValidLoginTime()) << "no record";
    EXPECT_FALSE(Service::TouchLastSeenLocalTime()) << "touching brings no record into being";
    EXPECT_EQ(Service::FindPayload(), nullptr);

    // The saved record starts with a last seen time of 0, so the first touch moves it up to T0.
    Save(Anniversary1Plus2Payload(3));
    EXPECT_TRUE(Service::TouchLastSeenLocalTime());
    EXPECT_EQ(Reread().lastValidLoginUnixTime, T0Unix) << "saved when it moved";
    EXPECT_FALSE(Service::TouchLastSeenLocalTime()) << "the same second is no move";

    // The tolerance includes its boundary: 300 seconds back still passes and 301 does not. The
    // final step returns to T0 to show that a rejected rollback leaves no lasting mark.
    const struct {
        int64_t at;
        bool valid;
    } steps[] = {{-10, true}, {-300, true}, {-301, false}, {-86400, false}, {0, true}};
    for (const auto& s : steps) {
        At(s.at);
        EXPECT_EQ(Service::IsValidLoginTime(), s.valid) << s.at;
        // The payload's own check must agree with the service's at every step.
        EXPECT_EQ(Service::FindPayload()->IsValidLoginTime(), s.valid) << s.at;
        EXPECT_FALSE(Service::TouchLastSeenLocalTime()) << "never lowered: " << s.at;
        // Even a tolerated step back keeps the old maximum. Were it lowered, repeated small
        // rollbacks could walk the clock back without ever crossing the tolerance.
        EXPECT_EQ(Reread().lastValidLoginUnixTime, T0Unix) << s.at;
    }
    At(7);
    EXPECT_TRUE(Service::TouchLastSeenLocalTime());
    EXPECT_EQ(Reread().lastValidLoginUnixTime, T0Unix + 7);

    // The payload form does not save, and a rollback beyond the tolerance leaves it alone.
    Anniversary1Plus2Payload loose;
    // The clock stands at T0 + 7, so this payload is 993 seconds ahead, well past the 300 allowed.
    loose.lastValidLoginUnixTime = T0Unix + 1000;
    EXPECT_FALSE(Service::IsValidLoginTime(loose));
    EXPECT_FALSE(Service::TouchLastSeenLocalTime(loose));
    EXPECT_EQ(loose.lastValidLoginUnixTime, T0Unix + 1000);
    // A null payload counts as valid, in line with the missing record at the top of the test.
    EXPECT_TRUE(Service::IsValidLoginTime(nullptr));
}

TEST_F(Anniversary1Plus2ServiceTest, BuyClaimAndFinalizeMarksKeepOneGrantPerSession) {
    UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::B);
    Service::InitPayload();
    TimeSpan span;
    EXPECT_FALSE(Service::TryGetSpanFromStart(span)) << "no session yet";
    EXPECT_EQ(Service::BuildCurrentSessionKey(), "");
    {
        // Fills two fields with leftovers, so that starting the session has something to clear.
        // The shared payload is edited in place, without a save.
        auto payload = Service::GetPayload();
        payload->processedSessionKey = "stale";
        payload->pendingExpiredLastChance = true;
    }
    Service::MarkStartShowPopup();
    Anniversary1Plus2Payload saved = Reread();
    EXPECT_EQ(saved.startShowPopupTime, Start);
    EXPECT_EQ(saved.processedSessionKey, "");
    EXPECT_FALSE(saved.pendingExpiredLastChance);
    EXPECT_EQ(saved.lastValidLoginUnixTime, T0Unix) << "the start touches the guard";

    const std::string key = Service::BuildCurrentSessionKey();
    // The key joins event id, segment and stored start text, so a new start time yields a new key
    // and the same session rebuilds the same one.
    EXPECT_EQ(key, std::string("anniversary_1plus2:3:") + Start);
    EXPECT_FALSE(Service::IsSessionPurchaseProcessed(key));
    // Between sessions the key is empty. Accepting it as processed would make every later check
    // without a session look like a repeated purchase.
    Service::MarkSessionPurchaseProcessed("");
    EXPECT_FALSE(Service::IsSessionPurchaseProcessed("")) << "an empty key is never processed";
    Service::MarkSessionPurchaseProcessed(key);
    EXPECT_TRUE(Service::IsSessionPurchaseProcessed(key));
    EXPECT_FALSE(Service::IsSessionPurchaseProcessed("ANNIVERSARY_1PLUS2:3:" + std::string(Start))) << "ordinal";

    // Moves one hour and five seconds past the start, giving the span of 3605 seconds.
    At(3600 + 5);
    ASSERT_TRUE(Service::TryGetSpanFromStart(span));
    EXPECT_EQ(span, TimeSpan::FromSeconds(3605));

    // A claim made before the purchase is cleared by it; both gifts open, the offer stays on show.
    Service::MarkFreeClaimed(0);
    Service::MarkPaidBought();
    saved = Reread();
    EXPECT_TRUE(saved.paidBought);
    EXPECT_EQ(saved.unlockedFreeMask, 3);
    EXPECT_EQ(saved.claimedFreeMask, 0);
    // The key marked earlier is gone after the purchase, so a caller that needs the session
    // recorded as processed has to mark it after MarkPaidBought; marked before, it would be lost.
    EXPECT_EQ(saved.processedSessionKey, "");
    EXPECT_TRUE(saved.pendingExpiredLastChance);

    Service::MarkFreeClaimed(1);
    EXPECT_THROW(Service::MarkFreeClaimed(2), platform::ArgumentOutOfRangeException);
    // Gift 1 is bit 2. The stored mask is read again after the exception to show that the rejected
    // index did not reach the record.
    EXPECT_EQ(Reread().claimedFreeMask, 2) << "a bad index changes nothing";

    Service::MarkFinalized();
    saved = Reread();
    EXPECT_TRUE(saved.finalized);
    // Finalizing resets the start to the minimum date, which reads as no session; the empty key
    // and the missing span below follow from that.
    EXPECT_EQ(saved.startShowPopupTime, "0001-01-01T00:00:00.0000000");
    EXPECT_FALSE(saved.pendingExpiredLastChance);
    EXPECT_EQ(Service::BuildCurrentSessionKey(), "") << "no session after finalizing";
    EXPECT_FALSE(Service::TryGetSpanFromStart(span));
    EXPECT_EQ(saved.segmentType, 3) << "the segment stays fixed for the cycle";

    // A start ahead of the clock gives no span.
    Service::MarkStartShowPopup();
    At(-60);
    EXPECT_FALSE(Service::TryGetSpanFromStart(span));
    EXPECT_EQ(span, TimeSpan::Zero());
}

// The reads must come first: once a mark has created the record, the check for a missing one could
// no longer hold.
TEST_F(Anniversary1Plus2ServiceTest, ReadsCreateNoRecordWhileMarksStartFromTheDefault) {
    EXPECT_EQ(Service::GetStartShowTime(), DateTime::MinValue());
    EXPECT_EQ(Service::BuildCurrentSessionKey(), "");
    EXPECT_FALSE(Service::IsSessionPurchaseProcessed("k"));
    EXPECT_EQ(Service::FindPayload(), nullptr) << "no read leaves a default record behind for the cycle to find";

    Service::MarkPendingExpiredLastChance(true);
    const Anniversary1Plus2Payload saved = Reread();
    // The mark created the record from the default payload, hence segment 2.
    EXPECT_EQ(saved.segmentType, 2);
    EXPECT_TRUE(saved.pendingExpiredLastChance);
}

TEST_F(Anniversary1Plus2ServiceTest, OnlyAJoinedActiveWindowCountsAndTheJustStartedFlagIsThePlayers) {
    const DateTime now = DateTime::Now();
    // Times are offsets from now. The last row is a joined window that ended an hour ago, and the
    // first lists no window, so its offsets go unused.
    const struct {
        bool listed, joined;
        TimeSpan fromStart, toEnd;
        bool active;
    } cases[] = {
        {false, false, {}, {}, false},
        {true, false, TimeSpan::FromHours(-1), TimeSpan::FromHours(1), false},
        {true, true, TimeSpan::FromHours(-1), TimeSpan::FromHours(1), true},
        {true, true, TimeSpan::FromHours(-2), TimeSpan::FromHours(-1), false},
    };
    for (const auto& c : cases) {
        // Removes the window of the previous case, which would otherwise still be found in the
        // unlisted one.
        cycles->snapshots.clear();
        if (c.listed) {
            Window(Service::EventId, now + c.fromStart, now + c.toEnd, c.joined);
            // The active flag is set by hand from the sign of the end offset: one hour ahead is
            // active, one hour ago is not.
            cycles->snapshots[Service::EventId].isActiveNow = c.toEnd > TimeSpan::Zero();
        }
        UserEventCycleSnapshot snapshot;
        // Text left in the output must not survive a failed query, or a caller could take an old
        // event for the current one.
        snapshot.eventId = "left over";
        EXPECT_EQ(Service::TryGetActiveJoinedSnapshot(snapshot), c.active) << c.listed << c.joined;
        if (!c.listed) {
            EXPECT_EQ(snapshot.eventId, "") << "cleared first";
        }
    }
    platform::Object::DestroyImmediate(&cycles->gameObject());
    // The manager went with its game object, so the fixture's pointer is cleared to keep it from
    // dangling.
    cycles = nullptr;
    UserEventCycleSnapshot snapshot;
    EXPECT_FALSE(Service::TryGetActiveJoinedSnapshot(snapshot)) << "no cycle manager";

    EXPECT_FALSE(Service::IsJustStartedSession());
    Service::SetJustStartedSession(true);
    // The flag is read back through the game data, which shows that it is kept there and not in
    // the deal's payload. Consuming it resets it, so it reports a start once.
    EXPECT_TRUE(GameData::Instance()->IsAnniversary1Plus2SessionJustStarted());
    Service::ConsumeJustStartedFlag();
    EXPECT_FALSE(Service::IsJustStartedSession());
}

}  // namespace
