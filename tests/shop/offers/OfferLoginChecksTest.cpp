// The offers' login checks on a frozen device clock in UTC+7: which payloads a login on a new local
// day touches, what it changes, and that it is saved.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/dazzling_drop/DazzlingDropService.h"
#include "shop/offers/seasonal/SpringDayIapService.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/secret_deal/SecretDealService.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;

// 2026-11-18 18:06:40 local (UTC+7), 11:06:40 UTC.
constexpr int64_t T = 1'795'000'000;
// 2026-11-18 00:30 local: the same local day, but the UTC date before.
constexpr int64_t kJustAfterLocalMidnight = T - 63'400;

// What a login check leaves in the stored payload.
struct Stored {
    bool dailyOpenPopup;
    int64_t lastLoginUnixTime;
};

// The payload types share no common base here, so the flag is set only where the type has one. For
// the others the requires check drops the assignment at compile time and `daily` has no effect.
template <class Payload>
void Store(const char* id, int64_t lastSeen, bool daily) {
    auto payload = std::make_shared<Payload>();
    payload->lastLoginUnixTime = lastSeen;
    if constexpr (requires { payload->dailyOpenPopup; }) payload->dailyOpenPopup = daily;
    EventService::SavePayload(id, payload);
}

template <class Payload>
Stored Read(const char* id) {
    // From the device store, not the cache: the check must have saved what it changed.
    EventPayloadStorage::ResetCache(id);
    const auto payload = EventService::FindPayload<Payload>(id);
    // -1 marks a payload that was not found. No case stores that time, so a lost payload cannot
    // pass for an untouched one.
    if (!payload) return {false, -1};
    bool daily = false;
    if constexpr (requires { payload->dailyOpenPopup; }) daily = payload->dailyOpenPopup;
    return {daily, payload->lastLoginUnixTime};
}

// One offer's payload and check. Daily offers clear their daily popup flag on a new day and leave
// the last login; the others raise the last login to now.
struct Offer {
    const char* name;
    const char* eventId;
    bool daily;
    std::function<void(int64_t)> store;
    std::function<Stored()> read;
    std::function<void()> trigger;
};

// Store and Read are bound to the same Payload and id, so an entry cannot write one type and read
// back another.
template <class Payload>
Offer MakeOffer(const char* name, const char* id, bool daily, void (*trigger)()) {
    return {name, id, daily, [id, daily](int64_t seen) { Store<Payload>(id, seen, daily); },
            [id] { return Read<Payload>(id); }, trigger};
}

std::vector<Offer> Offers() {
    // The three christmas offers share one trigger. The case loop stores one payload at a time, so
    // that trigger also runs with the other two absent and must still handle the one that is
    // there.
    return {
        MakeOffer<ChristmasIapEndlessPayload>("christmas endless", EventIds::ChristmasIapEndless, true,
                                              &ChristmasIapService::TriggerLoginGame),
        MakeOffer<ChristmasIapBonusPayload>("christmas bonus", EventIds::ChristmasIapBonus, true,
                                            &ChristmasIapService::TriggerLoginGame),
        MakeOffer<ChristmasIapWishListPayload>("christmas wishlist", EventIds::ChristmasIapWishList, true,
                                               &ChristmasIapService::TriggerLoginGame),
        MakeOffer<DazzlingDropPayload>("dazzling drop", EventIds::DazzlingDrop, true,
                                       &DazzlingDropService::TriggerLoginGame),
        MakeOffer<StarterPackIapPayload>("starter pack", EventIds::StarterPackIap, true,
                                         &StarterPackIapService::TriggerLoginGame),
        MakeOffer<SummerOffer1Payload>("summer offer 1", EventIds::SummerOffer1, false,
                                       &SummerOffer1Service::TriggerLoginGame),
        MakeOffer<SummerOffer2Payload>("summer offer 2", EventIds::SummerOffer2, false,
                                       &SummerOffer2Service::TriggerLoginGame),
        MakeOffer<SpringDayIapPayload>("spring day", EventIds::SpringDay, false,
                                       &SpringDayIapService::TriggerLoginGame),
        MakeOffer<SecretDealPayload>("secret deal", EventIds::SecretDeal, false, &SecretDealService::TriggerLoginGame),
    };
}

class OfferLoginChecksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed zone makes the local day the same on every machine. With UTC+7 the local date
        // changes at 17:00 UTC, which lets a case separate the local day from the UTC day.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(T));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    void TearDown() override {
        EventPayloadStorage::ForgetAll();
        engine.reset();
        // These flags are static. Left raised, they would let the launch flag test pass even if
        // its own triggers did nothing.
        SummerOffer1Service::NewSessionOpenPopup = SummerOffer2Service::NewSessionOpenPopup = false;
        SpringDayIapService::NewSessionOpenPopup = SecretDealService::NewSessionOpenPopup = false;
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(OfferLoginChecksTest, OnlyALoginOnAnEarlierLocalDayTouchesThePayload) {
    struct Case {
        const char* name;
        int64_t lastSeen;
        bool newDay;
    };
    // T falls on 18 November at 18:06:40 local time. T - 3600 is 17:06:40 that day, while T -
    // 86'400 is the same time on the 17th and counts as a new day. kJustAfterLocalMidnight is
    // 17:30 UTC on the 17th, so comparing UTC dates would wrongly report a new day. The largest
    // int64_t has no calendar date at all, and the check must leave such a payload as it is.
    const Case cases[] = {
        {"earlier the same local day", T - 3600, false},
        {"after local midnight, the UTC day before", kJustAfterLocalMidnight, false},
        {"the local day before", T - 86'400, true},
        {"a week before", T - 7 * 86'400, true},
        {"a later day: the clock was set back", T + 86'400, false},
        {"a time outside the calendar", std::numeric_limits<int64_t>::max(), false},
    };
    for (const Offer& offer : Offers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(offer.name) + ": " + c.name);
            offer.store(c.lastSeen);
            offer.trigger();
            const Stored after = offer.read();
            if (offer.daily) {
                // Daily offers are stored with the flag set to true, so it must read false after a
                // new day and still true otherwise.
                EXPECT_EQ(after.dailyOpenPopup, !c.newDay);
                // This holds for the starter pack as well: it does raise its last login, but not
                // in the saved copy that Read looks at.
                EXPECT_EQ(after.lastLoginUnixTime, c.lastSeen) << "a daily check leaves the last login";
            } else {
                // A login from the day before, T - 86'400, becomes T. One from the day after, T +
                // 86'400, stays, so a clock that was set back does not lower it.
                EXPECT_EQ(after.lastLoginUnixTime, c.newDay ? T : c.lastSeen);
            }
            // Clears the entry so that the next offer's trigger does not meet a payload left over
            // from this one.
            EventService::ResetPayload(offer.eventId);
        }
    }
}

TEST_F(OfferLoginChecksTest, WithoutPayloadsNothingIsStoredAndTheLaunchFlagsStillRise) {
    // All triggers run before the first key is looked at, so a payload written by one offer's
    // check under another offer's id would show up too.
    for (const Offer& offer : Offers()) offer.trigger();
    for (const Offer& offer : Offers()) {
        EXPECT_FALSE(engine->Store()->HasKey(EventPayloadStorage::Key(offer.eventId))) << offer.name;
    }
    EXPECT_TRUE(SummerOffer1Service::NewSessionOpenPopup);
    EXPECT_TRUE(SummerOffer2Service::NewSessionOpenPopup);
    EXPECT_TRUE(SpringDayIapService::NewSessionOpenPopup);
    EXPECT_TRUE(SecretDealService::NewSessionOpenPopup);
}

TEST_F(OfferLoginChecksTest, TheStarterPackRaisesItsLastLoginInMemoryOnly) {
    // An hour ago is still the same local day, so the daily part has nothing to change or save,
    // and the raise can be seen on its own.
    Store<StarterPackIapPayload>(EventIds::StarterPackIap, T - 3600, true);
    StarterPackIapService::TriggerLoginGame();
    // This line must come before the Read below, which drops the cached payload. The cache holds
    // T, while the device store still has T - 3600.
    EXPECT_EQ(StarterPackIapService::FindPayload()->lastLoginUnixTime, T);
    EXPECT_EQ(Read<StarterPackIapPayload>(EventIds::StarterPackIap).lastLoginUnixTime, T - 3600);

    // A clock set back never lowers it.
    Store<StarterPackIapPayload>(EventIds::StarterPackIap, T + 500, true);
    StarterPackIapService::TriggerLoginGame();
    EXPECT_EQ(StarterPackIapService::FindPayload()->lastLoginUnixTime, T + 500);
}

}  // namespace
