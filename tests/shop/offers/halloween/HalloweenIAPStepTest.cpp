#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/engine/ScriptableObject.h"
#include "shop/offers/TimedOfferFixture.h"
#include "shop/offers/halloween/HalloweenIAPStepSO.h"
#include "shop/offers/halloween/HalloweenIapPayload.h"
#include "shop/offers/halloween/HalloweenIapService.h"

namespace {

using namespace test;
using Facts = HalloweenIAPStepSO::Facts;

// Every condition of a showing met: a first showing of a buyable offer.
Facts Buyable() {
    Facts f;
    f.hasPayload = f.remoteEnabled = f.unlocked = true;
    return f;
}

TEST(HalloweenIAPStepConditionsTest, FirstTimeOnceThenOncePerNewDayNeverAfterAPurchaseOrACheat) {
    struct Case {
        const char* name;
        void (*change)(Facts&);
        bool shows;
    };
    const Case cases[] = {
        {"first showing", [](Facts&) {}, true},
        {"opened before, same day", [](Facts& f) { f.firstOpened = true; }, false},
        {"opened before, new day", [](Facts& f) { f.firstOpened = f.newDay = true; }, true},
        {"bought, first showing", [](Facts& f) { f.purchased = true; }, false},
        {"bought, new day", [](Facts& f) { f.purchased = f.firstOpened = f.newDay = true; }, false},
        {"clock cheat", [](Facts& f) { f.timeCheat = true; }, false},
        {"switch off", [](Facts& f) { f.remoteEnabled = false; }, false},
        {"not buyable", [](Facts& f) { f.unlocked = false; }, false},
        {"no payload", [](Facts& f) { f.hasPayload = false; }, false},
    };
    for (const Case& c : cases) {
        Facts f = Buyable();
        c.change(f);
        EXPECT_EQ(HalloweenIAPStepSO::ShouldShow(f), c.shows) << c.name;
    }
}

// The fixture: 20:00 local (UTC+7) on 1 May.
TEST_F(TimedOfferTest, TheDailyStampCountsLocalDaysAndIsSaved) {
    auto payload = std::make_shared<HalloweenIapPayload>();
    EXPECT_FALSE(HalloweenIapService::IsNewDayForDailyPopup(nullptr));
    EXPECT_TRUE(HalloweenIapService::IsNewDayForDailyPopup(payload.get())) << "never shown";

    HalloweenIapService::MarkDailyPopupShown(payload);
    auto stored = HalloweenIapService::FindPayload();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->lastDailyPopupUnixTime, DateTime::UtcNow().ToUnixTimeSeconds());
    EXPECT_FALSE(HalloweenIapService::IsNewDayForDailyPopup(stored.get()));

    // 23:59 local is still the same day; 00:00 local (17:00 UTC) is the next one.
    DeviceClock::SetUtcNow(DateTime(2026, 5, 1, 16, 59, 0, DateTimeKind::Utc));
    EXPECT_FALSE(HalloweenIapService::IsNewDayForDailyPopup(stored.get()));
    DeviceClock::SetUtcNow(DateTime(2026, 5, 1, 17, 0, 0, DateTimeKind::Utc));
    EXPECT_TRUE(HalloweenIapService::IsNewDayForDailyPopup(stored.get()));

    // A stamp no calendar holds counts as a new day, so the next showing writes a sound one.
    stored->lastDailyPopupUnixTime = INT64_MAX / 2;
    EXPECT_TRUE(HalloweenIapService::IsNewDayForDailyPopup(stored.get()));
}

// A record whose session never started is not buyable: the step stays silent and stamps nothing.
TEST_F(TimedOfferTest, TheStepIsSilentWhileTheOfferCannotBeBought) {
    HalloweenIapService::SavePayload(std::make_shared<HalloweenIapPayload>());
    auto* step = platform::ScriptableObject::CreateInstance<HalloweenIAPStepSO>();
    EXPECT_FALSE(step->CanExecute());
    EXPECT_EQ(HalloweenIapService::FindPayload()->lastDailyPopupUnixTime, 0);
}

}  // namespace
