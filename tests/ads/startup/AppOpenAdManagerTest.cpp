/*
 * Runs the app-open ad manager under every mix of switches that might let an ad through, and
 * through a pause and resume, and expects nothing to show. Init is called in each case, yet the
 * manager must stay unready, raise neither of its events and send no analytics.
 */
#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "ads/startup/AppOpenAdManager.h"
#include "framework/kit/KitVariableRegistry.h"
#include "platform/engine/GameObject.h"

namespace {

using test::AdsTest;

TEST_F(AdsTest, TheAppOpenFormatNeverStartsSoNothingEverShows) {
    struct Case {
        const char* name;
        bool noAds;
        bool showOpenAds;
        bool showOnFirstOpen;
        int32_t appOpenCount;
    };
    const Case cases[] = {
        {"every switch on, many opens", false, true, true, 50},
        {"first open allowed", false, true, true, 1},
        {"second open", false, true, false, 2},
        {"switched off", false, false, true, 5},
        {"ads blocked", true, true, true, 5},
    };
    auto* ad = AppOpenAdManager::Instance();
    ASSERT_NE(ad, nullptr);
    const size_t eventsBefore = platform::Services::EmbeddedAnalytics().Records().size();
    int opened = 0, closed = 0;
    ad->OnAdOpenedEvent.Add(platform::Delegate<>([&opened] { ++opened; }));
    ad->OnAdClosedEvent.Add(platform::Delegate<>([&closed] { ++closed; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The no-ads mark is stored, so it is deleted along with the remote values; otherwise one
        // row's settings would carry over into the next.
        Store().DeleteKey(RuzIRE::NoAdKey);
        KitVariableRegistry::ResetAll();
        if (c.noAds) RuzIRE::SetIsNoAds(true);
        SetRemoteBool("show_open_ads", c.showOpenAds);
        SetRemoteBool("show_open_ads_first_open", c.showOnFirstOpen);
        RuzIRE::SetAppOpenCount(c.appOpenCount);
        ad->Init();
        EXPECT_FALSE(ad->CanShowAd());
        EXPECT_FALSE(ad->ShowAppOpenAd());
        EXPECT_FALSE(ad->IsShowing());
    }
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closed, 0);
    // Compared with the count from before the loop, so events sent while the test was being set up
    // do not matter.
    EXPECT_EQ(platform::Services::EmbeddedAnalytics().Records().size(), eventsBefore) << "no analytics event";
}

TEST_F(AdsTest, ReturningToTheGameShowsNothingAndLeavesTheResumeSkip) {
    auto* ad = AppOpenAdManager::Instance();
    MediationManager::IsSkipResumeAds = true;
    engine->SetPaused(true);
    engine->RunFrames(2);
    engine->SetPaused(false);
    engine->RunFrames(60);
    EXPECT_FALSE(ad->IsShowing());
    EXPECT_TRUE(MediationManager::IsSkipResumeAds) << "this manager never clears it";
    // The flag is static and would otherwise stay set for the tests that follow.
    MediationManager::IsSkipResumeAds = false;
}

}  // namespace
