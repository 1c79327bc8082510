/*
 * Checks the facade's stored flags, its ad-blocking rule and its event relays. Setters are
 * verified by opening a second store on the same data, which shows what reached the disk. The
 * blocking rule joins a stored flag with an expiry time in the player's record, compared against a
 * pinned device clock. The relays are used only once the Firebase manager is ready, and their list
 * of recent names is cleared before and after. The clock and that list are shared by all tests, so
 * whichever test changes them restores them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "ads/AdsTestSupport.h"
#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "ads/startup/AppOpenAdManager.h"
#include "platform/services/Services.h"
#include "remote_config/FirebaseManager.h"
#include <string>
#include "framework/kit/KitVariableRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"

namespace {

using test::AdsTest;

TEST_F(AdsTest, TheAppOpenCounterAndTheNoAdsLatchAreFlushedAtOnce) {
    EXPECT_EQ(RuzIRE::AppOpenCount(), 0);
    RuzIRE::SetAppOpenCount(3);
    RuzIRE::SetIsNoAds(true);
    RuzIRE::SetIsNoAds(false);  // a one-way latch
    EXPECT_TRUE(RuzIRE::IsNoAds());

    // A second store over the same file sees only what was flushed.
    auto reopened = platform::DeviceStore::Open(data.path());
    ASSERT_NE(reopened, nullptr);
    // The default of -1 would come back if the key had not been written, so it cannot be confused
    // with a stored value.
    EXPECT_EQ(reopened->GetInt(RuzIRE::AppOpenCountKey, -1), 3);
    EXPECT_EQ(reopened->GetInt(RuzIRE::NoAdKey, -1), 1);
}

TEST_F(AdsTest, AdsAreBlockedByTheBoughtFlagOrByRunningNoAdsTime) {
    // The clock is pinned to this moment so that offsets of 0 and -1 second are exact and do not
    // depend on how fast the test runs.
    const int64_t now = 1'750'000'000;
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(now));
    struct Case {
        const char* name;
        int32_t storedNoAd;  // -1: key absent
        bool withRecord;
        // Takes effect only with a record, since the record holds the expiry; without one, even
        // 600 seconds of remaining time blocks nothing.
        std::optional<int64_t> expiryOffset;  // from now
        bool blocked;
    };
    const Case cases[] = {
        {"nothing", -1, true, std::nullopt, false},
        {"bought, without a record", 1, false, std::nullopt, true},
        {"stored 2 is not bought", 2, true, std::nullopt, false},
        {"time running", -1, true, 600, true},
        {"time ends now", -1, true, 0, false},
        {"time over", -1, true, -1, false},
        {"time running, no record", -1, false, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting first makes -1 mean a key that is truly absent, not one left behind by the
        // previous row.
        Store().DeleteKey(RuzIRE::NoAdKey);
        if (c.storedNoAd >= 0) Store().SetInt(RuzIRE::NoAdKey, c.storedNoAd);
        // The previous row's record is removed, so rows without a record do not inherit an expiry
        // time.
        GameData::Install(nullptr);
        if (c.withRecord) {
            GameData& record = InstallPlayer();
            // The expiry must lie strictly after now: 600 blocks, while 0 means the time has just
            // ended and does not.
            if (c.expiryOffset) record.noAdTimeExpiryUtc = now + *c.expiryOffset;
        }
        EXPECT_EQ(RuzIRE::IsAdsBlocked(), c.blocked);
    }
    platform::DeviceClock::Reset();
}

}  // namespace

namespace {

// The relays used to keep the names only, growing all run; now they send.
using test::AdsTest;

TEST_F(AdsTest, TheRelaysSendTheirEventsAndKeepOnlyTheLatest) {
    platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
    // The manager becomes ready only as the engine runs, so the test waits for it before sending
    // events that must arrive.
    ASSERT_TRUE(engine->RunUntil([] { return FirebaseManager::IsReady(); }, 600));
    // Whatever was relayed during startup is dropped, so the list begins empty.
    RuzIRE::ClearSentEvents();

    RuzIRE::AddTrackingEventFirebase("btn_shop_display");
    RuzIRE::AddTrackingEventAppsflyer("af_level", {{"complete_level", "7"}});
    RuzIRE::AddTrackingEventAppsflyer("af_open");
    EXPECT_EQ(platform::Services::EmbeddedAnalytics().Events("btn_shop_display").size(), 1u);
    const auto attributed = platform::Services::EmbeddedAttribution().InAppEvents("af_level");
    ASSERT_EQ(attributed.size(), 1u);
    EXPECT_EQ(platform::FindAttributionValue(attributed[0].values, "complete_level"), std::optional<std::string>("7"));
    EXPECT_EQ(platform::Services::EmbeddedAttribution().InAppEvents("af_open").size(), 1u);

    // With the shop event, 101 names have now been relayed, more than the list keeps, so the
    // oldest must have been pushed out.
    for (int i = 0; i < 100; ++i) RuzIRE::AddTrackingEventFirebase("e" + std::to_string(i));
    const auto kept = RuzIRE::SentFirebaseEvents();
    ASSERT_EQ(kept.size(), RuzIRE::SentEventsKept);
    // New names are added at the back, so the last one sent is the last one kept.
    EXPECT_EQ(kept.back(), "e99");
    EXPECT_EQ(platform::Services::EmbeddedAnalytics().Events("e0").size(), 1u) << "sent, though no longer kept";
    RuzIRE::ClearSentEvents();
}

}  // namespace
