// The timed offers' clock test behind their home buttons: a device clock set earlier than the
// last login the offer recorded is refused, and so is an offer without a payload.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "platform/engine/Engine.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/secret_deal/SecretDealService.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "support/TempDir.h"

namespace {

// The frozen "now" of these tests, in Unix seconds. The cases are offsets from it, so the result
// does not depend on the machine's clock.
constexpr int64_t T = 1'795'000'000;

// Hides the payload type behind plain functions, so one loop can run the same cases over services
// that share no base class here.
struct Offer {
    const char* name;
    const char* eventId;
    std::function<void(int64_t)> storeLastLogin;
    std::function<bool()> isValidLoginTime;
};

// Each call saves a new payload in which just the last login is set. The lambda keeps the pointer
// and not the text, so id must outlive the returned function.
template <class Payload>
std::function<void(int64_t)> Store(const char* id) {
    return [id](int64_t lastLogin) {
        auto payload = std::make_shared<Payload>();
        payload->lastLoginUnixTime = lastLogin;
        EventService::SavePayload(id, payload);
    };
}

std::vector<Offer> Offers() {
    // An entry names its event id twice, for the reset and for Store. The two must agree, or the
    // reset would leave the payload behind.
    return {
        {"starter pack", EventIds::StarterPackIap, Store<StarterPackIapPayload>(EventIds::StarterPackIap),
         &StarterPackIapService::IsValidLoginTime},
        {"secret deal", EventIds::SecretDeal, Store<SecretDealPayload>(EventIds::SecretDeal),
         &SecretDealService::IsValidLoginTime},
        {"summer offer 1", EventIds::SummerOffer1, Store<SummerOffer1Payload>(EventIds::SummerOffer1),
         &SummerOffer1Service::IsValidLoginTime},
        {"summer offer 2", EventIds::SummerOffer2, Store<SummerOffer2Payload>(EventIds::SummerOffer2),
         &SummerOffer2Service::IsValidLoginTime},
    };
}

class OfferHomeLoginTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(T));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    void TearDown() override {
        // The payload storage is static and would otherwise carry payloads from one test into the
        // next.
        EventPayloadStorage::ForgetAll();
        engine.reset();
        platform::DeviceClock::Reset();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(OfferHomeLoginTimeTest, AClockEarlierThanTheLastLoginIsRefused) {
    struct Case {
        const char* name;
        int64_t lastLogin;
        bool valid;
    };
    // Equality is the edge: a last login of exactly T is accepted, and T + 1 is already refused.
    const Case cases[] = {
        {"last login an hour ago", T - 3600, true},
        {"last login this very second", T, true},
        {"last login a second ahead: the clock was set back", T + 1, false},
        {"last login a day ahead", T + 86'400, false},
    };
    for (const Offer& offer : Offers()) {
        SCOPED_TRACE(offer.name);
        // Has to come before the first storeLastLogin, while this offer has nothing stored yet.
        EXPECT_FALSE(offer.isValidLoginTime()) << "no payload, no offer to open";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            offer.storeLastLogin(c.lastLogin);
            EXPECT_EQ(offer.isValidLoginTime(), c.valid);
        }
        EventService::ResetPayload(offer.eventId);
    }
}

}  // namespace
