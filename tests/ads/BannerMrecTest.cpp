/*
 * Runs the banner and the MREC against a simulated ad network on the engine's clock. Tests set
 * fill rate, refresh interval and reachability, let simulated seconds pass, and then compare the
 * ad object's own state with what the network recorded, mostly the number of creations. Settings
 * that shape the first load, such as ids and fill rate, have to be in place before Start. The
 * waits are chosen to fall on either side of a time limit, so changing a limit in the ads code
 * means changing them too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MediationFixture.h"
#include "ads/Banner.h"
#include "ads/Mrec.h"
#include "ads/NoAdsTime.h"
#include "ads/RuzIRE.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SystemInfo.h"

namespace {

constexpr const char* kBannerId = "test-banner-android";
constexpr const char* kMrecId = "test-mrec-android";

class BannerMrecTest : public test::MediationFixture {
  protected:
    Banner& TheBanner() { return *Manager().BannerAd(); }
    Mrec& TheMrec() { return *Manager().MrecAd(); }
    // Gives 0 while the network knows no such banner, so it can be called before the first
    // creation.
    int BannerCreations() {
        auto state = Network().BannerState(kBannerId);
        return state ? state->createCount : 0;
    }
    // Started with the start-up load over, the banner created and loaded, and shown on request.
    void StartWithShownBanner() {
        InstallPlayer();
        TempData::IsDoneLoading = true;
        ASSERT_TRUE(Start(2.0));
        ASSERT_TRUE(TheBanner().IsInit());
        ASSERT_TRUE(TheBanner().HasLoadedBanner());
        TheBanner().ShowBanner(true);
        ASSERT_TRUE(TheBanner().IsShow());
    }
};

// ---- banner start ----

TEST_F(BannerMrecTest, TheBannerWaitsForTheStartUpLoadThenAThirdOfASecond) {
    InstallPlayer();
    ASSERT_TRUE(Start(3.0));
    EXPECT_FALSE(TheBanner().IsInit()) << "the start-up load has not finished";
    EXPECT_EQ(BannerCreations(), 0);
    EXPECT_TRUE(AdsInitializationDiagnostics::BannerWaitingForGameData());

    TempData::IsDoneLoading = true;
    // The delay of a third of a second lies between the two checks: nothing at 0.30 s, one
    // creation by 0.40 s.
    engine->RunSeconds(0.30);
    EXPECT_EQ(BannerCreations(), 0);
    engine->RunSeconds(0.10);
    EXPECT_EQ(BannerCreations(), 1);
    EXPECT_TRUE(TheBanner().IsInit());
    auto state = Network().BannerState(kBannerId);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->position, platform::AdViewPosition::BottomCenter);
    EXPECT_EQ(state->backgroundColor, "#FF000000");
    ASSERT_FALSE(state->extraParameters.empty());
    // Only the last parameter is compared, so others may be set before it.
    EXPECT_EQ(state->extraParameters.back(), (std::pair<std::string, std::string>{"adaptive_banner", "true"}));
    EXPECT_TRUE(AdsInitializationDiagnostics::BannerInitialized());
}

TEST_F(BannerMrecTest, EmptyIdsLeaveTheUnitsUninitialised) {
    InstallPlayer();
    TempData::IsDoneLoading = true;
    // Cleared before Start, since both units decide there whether to initialise.
    Manager().BANNER_ANDROID_ID.clear();
    Manager().MREC_ANDROID_ID.clear();
    platform::ScopedLogCapture log;
    ASSERT_TRUE(Start(2.0));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "BannerAds key empty, Aborting"));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "MrecAd key empty, Aborting"));
    EXPECT_FALSE(TheBanner().IsInit());
    EXPECT_FALSE(TheMrec().IsInit());
    EXPECT_EQ(AdsInitializationDiagnostics::BannerLoadState(), AdsInitializationDiagnostics::InitFailedState);
    // A show request on a unit that never initialised must leave it not shown.
    TheBanner().ShowBanner(true);
    TheMrec().ShowMrec(true);
    EXPECT_FALSE(TheBanner().IsShow());
    EXPECT_FALSE(TheMrec().IsShow());
    EXPECT_EQ(Network().InitializedAdUnitIds().size(), 6u) << "empty ids are not in the start list";
}

TEST_F(BannerMrecTest, ShowingFollowsTheRequestAndHidesWhileAdsAreBlocked) {
    StartWithShownBanner();
    EXPECT_TRUE(Manager().IsAdsBannerLoaded);
    EXPECT_TRUE(Network().BannerState(kBannerId)->shown);

    GameData::Instance()->noAdTimeExpiryUtc = NoAdsTime::Now() + 600;  // timed no-ads starts
    // The block takes effect through the request itself: asking to show during no-ads time hides a
    // banner that was visible.
    TheBanner().ShowBanner(true);
    EXPECT_FALSE(TheBanner().IsShow());
    EXPECT_FALSE(Manager().IsAdsBannerLoaded);
    EXPECT_FALSE(Network().BannerState(kBannerId)->shown);
}

// ---- the health check on the engine's clock ----

TEST_F(BannerMrecTest, OfflineABannerOlderThanTheGracePeriodIsHidden) {
    StartWithShownBanner();
    Network().SetViewRefreshSeconds(1000);  // no further loads: the last one ages
    platform::ScopedLogCapture log;
    platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
    // The banner loaded during the 2 seconds of Start, so its age is at most about 32 s here,
    // below the 45 s limit, and at least 50 s after the next 20 seconds.
    engine->RunSeconds(30);
    EXPECT_TRUE(TheBanner().HasUsableLoadedBanner()) << "within 45 s a loaded banner stays usable offline";
    EXPECT_EQ(log->CountContaining("hiding banner"), 0);
    engine->RunSeconds(20);
    EXPECT_EQ(log->CountContaining("[Banner] Offline without a usable loaded banner, hiding banner"), 1);
    EXPECT_FALSE(TheBanner().IsShow());
    EXPECT_FALSE(TheBanner().HasLoadedBanner());

    // Back online: the watch recreates the banner that has no load since.
    platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Taken before any time passes online, so the recreation by the watch is counted.
    const int before = BannerCreations();
    engine->RunSeconds(2);
    EXPECT_EQ(log->CountContaining("[Banner] Network restored, recreating banner"), 1);
    EXPECT_EQ(BannerCreations(), before + 1);
}

TEST_F(BannerMrecTest, OnlineAStaleFailingBannerIsRecreatedOnceAndNotAgainWhileItNeverLoads) {
    StartWithShownBanner();
    Network().SetViewRefreshSeconds(10);
    Network().SetUnitFillRate(kBannerId, 0.0);  // every refresh from now on fails
    platform::ScopedLogCapture log;
    const int before = BannerCreations();

    // With the last load inside the 2 seconds of Start, its age is at most 117 s now and at least
    // 130 s after the next 15, which puts the 120 s limit between the two checks.
    engine->RunSeconds(115);
    EXPECT_EQ(log->CountContaining("recreating banner"), 0) << "the last success is under 120 s old";
    engine->RunSeconds(15);
    EXPECT_EQ(log->CountContaining("[Banner] Online but no successful refresh for "), 1);
    EXPECT_EQ(BannerCreations(), before + 1);
    EXPECT_FALSE(TheBanner().HasLoadedBanner());

    // Kept on screen whatever the facade decided: a banner that has not loaded since its
    // recreation is left to the service's refresh, not recreated every pass.
    TheBanner().ShowBanner(true);
    // Longer than two further 120 s limits, so a check that went by age alone would recreate the
    // banner again.
    engine->RunSeconds(300);
    EXPECT_EQ(log->CountContaining("recreating banner"), 1);
    EXPECT_EQ(BannerCreations(), before + 1);
}

TEST_F(BannerMrecTest, NetworkRestoredRecreatesOnlyAFailedBanner) {
    StartWithShownBanner();
    platform::ScopedLogCapture log;
    const int before = BannerCreations();
    // Called directly, without a change of reachability, so only the handler's own decision is
    // tested: a loaded banner is kept.
    TheBanner().HandleNetworkRestored();
    EXPECT_TRUE(log->Contains("[Banner] Network restored, banner already loaded"));
    EXPECT_EQ(BannerCreations(), before);

    Network().SetUnitFillRate(kBannerId, 0.0);
    engine->RunSeconds(31);  // the next refresh fails
    // Without a failed load the handler would take the already-loaded path again and the test
    // would show nothing new.
    ASSERT_TRUE(TheBanner().LastLoadFailed());
    TheBanner().HandleNetworkRestored();
    EXPECT_TRUE(log->Contains("[Banner] Network restored, recreating banner"));
    EXPECT_EQ(BannerCreations(), before + 1);
    EXPECT_FALSE(TheBanner().HasLoadedBanner());
}

// ---- MREC ----

TEST_F(BannerMrecTest, MrecPlacesAreInDensityIndependentPoints) {
    // Width and height are in pixels, while the expected x and y are in dp, for an MREC of 300 x
    // 250 dp.
    struct Case {
        CustomMRECPosition position;
        float width, height, dpi;
        float x, y;
    };
    // 1080 x 2160 px at 480 dpi: d = 3, 360 x 720 dp.
    const std::vector<Case> cases{
        {CustomMRECPosition::CenterUp, 1080, 2160, 480, 30.0f, 110.0f},
        {CustomMRECPosition::CenterDown, 1080, 2160, 480, 30.0f, (360.0f + 10.0f / 3 + 720.0f - 60.0f - 250.0f) / 2},
        {CustomMRECPosition::BottomDown, 1080, 2160, 480, 30.0f, 720.0f - 250.0f - 188.0f / 3},
        {CustomMRECPosition::CenterUp, 720, 1280, 160, 210.0f, 390.0f},
    };
    // CenterUp sits just above the middle: x = (360 - 300) / 2 = 30 and y = 720 / 2 - 250 = 110.
    // At 160 dpi the density is 1, so 720 x 1280 gives x = 210 and y = 640 - 250 = 390.
    for (const auto& c : cases) {
        auto point = Mrec::PositionFor(c.position, c.width, c.height, c.dpi);
        ASSERT_TRUE(point);
        EXPECT_NEAR(point->x, c.x, 1e-3);
        EXPECT_NEAR(point->y, c.y, 1e-3);
    }
    // Center yields no point, so a caller must handle the empty result and use the network's own
    // centred position.
    EXPECT_FALSE(Mrec::PositionFor(CustomMRECPosition::Center, 1080, 2160, 480)) << "the service's centre";
    EXPECT_NEAR(Mrec::PositionFor(CustomMRECPosition::BottomDown, 1080, 2160, 480)->y, 407.333f, 1e-3);
}

TEST_F(BannerMrecTest, TheMrecStartsHiddenAndMovesWhereAsked) {
    InstallPlayer();
    // The start-up load is not marked as done here, yet the MREC initialises: unlike the banner,
    // it does not wait for it.
    ASSERT_TRUE(Start());
    ASSERT_TRUE(TheMrec().IsInit());
    auto state = Network().MRecState(kMrecId);
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->shown);
    EXPECT_EQ(state->position, platform::AdViewPosition::Centered);

    // The same screen as the first CenterUp case above, so the move must land on 30 and 110 dp.
    platform::Screen::SetSafeArea(platform::Rect{0, 0, 1080, 2160});
    platform::Screen::SetDpi(480);
    TheMrec().ShowMrec(true);
    TheMrec().UpdateMrecPosition(false);
    state = Network().MRecState(kMrecId);
    EXPECT_TRUE(state->shown);
    ASSERT_TRUE(state->customDp);
    EXPECT_NEAR(state->customDp->first, 30.0f, 1e-3);
    EXPECT_NEAR(state->customDp->second, 110.0f, 1e-3);
    TheMrec().UpdateMrecPosition(true);
    EXPECT_EQ(Network().MRecState(kMrecId)->position, platform::AdViewPosition::Centered);
}

TEST_F(BannerMrecTest, AFailedMrecLoadIsRetriedWithGrowingDelaysAndHidesIt) {
    std::vector<float> delays;
    // The delay doubles with each attempt and is capped: attempt 5 gives 32 s, and attempt 6 stays
    // there instead of reaching 64 s.
    for (int n = 1; n <= 7; ++n) delays.push_back(Mrec::RetryDelaySeconds(n));
    EXPECT_EQ(delays, (std::vector<float>{2, 4, 8, 16, 32, 32, 32}));

    InstallPlayer();
    // Set before Start so that the very first load fails and the retry count is already 1 when the
    // checks begin.
    Network().SetUnitFillRate(kMrecId, 0.0);
    Network().SetViewRefreshSeconds(10000);  // only creations load
    ASSERT_TRUE(Start(0.5));
    ASSERT_TRUE(TheMrec().IsInit());
    EXPECT_EQ(TheMrec().RetryAttempt(), 1);
    // Requested while a retry is pending, to show that the recreation does not keep the request.
    TheMrec().ShowMrec(true);
    const int created = Network().MRecState(kMrecId)->createCount;
    // At most 2 s have passed since the failure, which came during Start, so the retry is not due
    // yet; one more second takes it past the delay.
    engine->RunSeconds(1.5);
    EXPECT_EQ(Network().MRecState(kMrecId)->createCount, created) << "the first retry waits 2 s";
    engine->RunSeconds(1.0);
    EXPECT_EQ(Network().MRecState(kMrecId)->createCount, created + 1);
    EXPECT_FALSE(TheMrec().IsShow()) << "recreated hidden";
    EXPECT_FALSE(Network().MRecState(kMrecId)->shown);

    // The first retry failed as well, which makes the next delay 4 s; 5 seconds cover it, and the
    // successful load sets the count back to 0.
    Network().SetUnitFillRate(kMrecId, 1.0);
    engine->RunSeconds(5.0);  // the second retry (4 s) loads
    EXPECT_EQ(TheMrec().RetryAttempt(), 0);
}

}  // namespace
