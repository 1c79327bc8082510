#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "ads/AdsTestSupport.h"
#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "ads/startup/AppOpenAdManager.h"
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
    EXPECT_EQ(reopened->GetInt(RuzIRE::AppOpenCountKey, -1), 3);
    EXPECT_EQ(reopened->GetInt(RuzIRE::NoAdKey, -1), 1);
}

TEST_F(AdsTest, AdsAreBlockedByTheBoughtFlagOrByRunningNoAdsTime) {
    const int64_t now = 1'750'000'000;
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(now));
    struct Case {
        const char* name;
        int32_t storedNoAd;  // -1: key absent
        bool withRecord;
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
        Store().DeleteKey(RuzIRE::NoAdKey);
        if (c.storedNoAd >= 0) Store().SetInt(RuzIRE::NoAdKey, c.storedNoAd);
        GameData::Install(nullptr);
        if (c.withRecord) {
            GameData& record = InstallPlayer();
            if (c.expiryOffset) record.noAdTimeExpiryUtc = now + *c.expiryOffset;
        }
        EXPECT_EQ(RuzIRE::IsAdsBlocked(), c.blocked);
    }
    platform::DeviceClock::Reset();
}

TEST_F(AdsTest, TheBannerShowsOnlyWithMediationStartedAndAdsNotBlocked) {
    RuzIRE::ShowBanner();
    EXPECT_FALSE(RuzIRE::IsBannerShown()) << "no mediation yet";

    MediationManager::IsInitialize = true;
    RuzIRE::ShowBanner();
    EXPECT_TRUE(RuzIRE::IsBannerShown());

    RuzIRE::SetIsNoAds(true);
    RuzIRE::ShowBanner();
    EXPECT_FALSE(RuzIRE::IsBannerShown()) << "showing while blocked hides";
    MediationManager::IsInitialize = false;
}

TEST_F(AdsTest, AnAppOpenAdShowsOnlyPastEveryRefusal) {
    struct Case {
        const char* name;
        bool noAds;
        bool showOpenAds;
        bool showOnFirstOpen;
        int32_t appOpenCount;
        bool loaded;
        bool opens;
    };
    const Case cases[] = {
        {"all clear", false, true, true, 1, true, true},
        {"nothing loaded", false, true, true, 5, false, false},
        {"ads blocked", true, true, true, 5, true, false},
        {"switched off", false, false, true, 5, true, false},
        {"first open refused", false, true, false, 1, true, false},
        {"second open allowed", false, true, false, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteKey(RuzIRE::NoAdKey);
        // A deleted key reads as the last value set until the reset a restore ends with.
        KitVariableRegistry::ResetAll();
        if (c.noAds) RuzIRE::SetIsNoAds(true);
        SetRemoteBool("show_open_ads", c.showOpenAds);
        SetRemoteBool("show_open_ads_first_open", c.showOnFirstOpen);
        RuzIRE::SetAppOpenCount(c.appOpenCount);

        auto* ad = platform::GameObject::Create("AppOpen")->AddComponent<AppOpenAdManager>();
        int opened = 0;
        ad->OnAdOpenedEvent.Add(platform::Delegate<>([&opened] { ++opened; }));
        ad->SetLoadedForTests(c.loaded);
        EXPECT_EQ(ad->CanShowAd(), c.loaded);

        EXPECT_EQ(ad->ShowAppOpenAd(), c.opens);
        EXPECT_EQ(opened, c.opens ? 1 : 0);
        EXPECT_EQ(ad->ShowCalls(), 1);
        // An ad that opened is used up.
        EXPECT_EQ(ad->CanShowAd(), c.loaded && !c.opens);
    }
}

}  // namespace
