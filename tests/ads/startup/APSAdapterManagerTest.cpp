// Header bidding through the mediation manager on the embedded networks: nothing before the start,
// the banner size by device, the answer to the unit current at the request, the response or error
// object under its key, no retry, and the key kept out of every log line.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "ads/MediationFixture.h"
#include "ads/startup/APSAdapterManager.h"
#include "platform/engine/Debug.h"
#include "platform/services/header_bidding/EmbeddedHeaderBiddingService.h"

namespace {

using platform::HeaderBidErrorObject;
using platform::HeaderBidFormat;
using platform::HeaderBidResponseObject;

class APSAdapterManagerTest : public test::MediationFixture {
  protected:
    // A distinctive text, so that the log test can search every message for it.
    static constexpr const char* kApsKey = "aps-key-SECRET-0042";

    // The settings are in place before any test starts the bidding, because the start takes its
    // key from them. Each format has its own slot id, which lets a request be traced back to its
    // format.
    void SetUp() override {
        MediationFixture::SetUp();
        AdsSettings settings;
        settings.sdkKey = kSdkKey;
        settings.amazonApiKey = kApsKey;
        settings.amazonInterstitialId = "aps-inter";
        settings.amazonRewardedId = "aps-video";
        settings.amazonBannerId = "aps-banner";
        AdsSettings::Set(settings);
    }
    static platform::EmbeddedHeaderBiddingService& Bids() { return platform::Services::EmbeddedHeaderBidding(); }
    // Counts every recorded request for the slot, failed ones included, so a hidden retry would
    // show up as an extra one.
    static size_t RequestsFor(const std::string& slot) {
        size_t n = 0;
        for (const auto& r : Bids().Requests()) n += r.shape.slotId == slot ? 1 : 0;
        return n;
    }
};

// Covers all six ways to ask, with and without an id, since each one needs the guard against
// asking too early.
TEST_F(APSAdapterManagerTest, NothingIsAskedBeforeTheStart) {
    const std::vector<std::pair<const char*, std::function<void()>>> requests{
        {"banner", [] { APSAdapterManager::RequestBannerAPS(); }},
        {"banner for an id", [] { APSAdapterManager::RequestBannerBid("banner-x"); }},
        {"interstitial for an id", [] { APSAdapterManager::RequestInterstitialAPS("inter-x"); }},
        {"interstitial, last of the list", [] { APSAdapterManager::RequestInterstitialAPS(); }},
        {"video for an id", [] { APSAdapterManager::RequestRewardVideoAPS("reward-x"); }},
        {"video, last of the list", [] { APSAdapterManager::RequestRewardVideoAPS(); }},
    };
    Manager();  // the manager exists, the mediation service has not started
    for (const auto& [name, request] : requests) {
        SCOPED_TRACE(name);
        request();
        // Time runs after each call, so a request that was merely put off would be caught too.
        engine->RunSeconds(1.0);
        EXPECT_TRUE(Bids().Requests().empty());
    }
    EXPECT_FALSE(Bids().IsInitialized());
    // The refusal is silent: the unit does not get an error object either.
    EXPECT_EQ(Network().InterstitialLocalExtraParameter("inter-x", APSAdapterManager::ErrorKey), nullptr);
}

TEST_F(APSAdapterManagerTest, TheStartUsesTheKeyFromTheSettingsAndNeverLogsIt) {
    // Opened before the start, so the lines written during initialisation are among those searched
    // for the key.
    platform::ScopedLogCapture log;
    // Set before Start, because test mode and logging are chosen when the bidding starts.
    Manager()._isDebug = true;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(APSAdapterManager::Started());
    EXPECT_TRUE(Bids().AppKeyEquals(kApsKey));
    EXPECT_TRUE(log->Contains("Init Amazon Publishing Services"));
    for (const auto& entry : log->Entries()) EXPECT_EQ(entry.message.find(kApsKey), std::string::npos) << entry.message;
#ifdef NDEBUG
    EXPECT_FALSE(Bids().IsTestMode());  // never in a release build
#else
    EXPECT_TRUE(Bids().IsTestMode());
#endif
    // Logging follows the debug flag in both builds, whereas test mode also needs a build without
    // NDEBUG.
    EXPECT_TRUE(Bids().IsLogging());
}

// The counterpart of the test above: _isDebug is not set here, so both stay off whatever the
// build.
TEST_F(APSAdapterManagerTest, TestingModeIsOffWithoutTheDebugFlag) {
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Bids().IsTestMode());
    EXPECT_FALSE(Bids().IsLogging());
}

// The answer arrives later than the request, so the banner id must be remembered with the request.
// Reading it again in the callback would hand the bid to "banner-b".
TEST_F(APSAdapterManagerTest, ABannerBidIsSizedByTheDeviceAndAnswersTheBannerIdOfItsRequest) {
    struct Case {
        bool tablet;
        int width, height;
    };
    for (const Case c : {Case{false, 320, 50}, Case{true, 728, 90}}) {
        SCOPED_TRACE(c.tablet ? "tablet" : "phone");
        // Clears the started state, so that AmazonInit runs again for each kind of device.
        APSAdapterManager::Reset();
        Network().SetTablet(c.tablet);
        APSAdapterManager::AmazonInit();
        Manager().BANNER_ANDROID_ID = "banner-a";
        // Requests are compared with this count, so the second row does not depend on whether the
        // first row's request is still recorded.
        const size_t before = Bids().Requests().size();
        APSAdapterManager::RequestBannerAPS();
        Manager().BANNER_ANDROID_ID = "banner-b";  // changed before the answer comes
        engine->RunSeconds(1.0);
        ASSERT_EQ(Bids().Requests().size(), before + 1);
        const auto& record = Bids().Requests().back();
        EXPECT_EQ(record.shape.format, HeaderBidFormat::Banner);
        EXPECT_EQ(record.shape.slotId, "aps-banner");
        EXPECT_EQ(record.shape.width, c.width);
        EXPECT_EQ(record.shape.height, c.height);
        EXPECT_EQ(record.shape.mediationNetwork, platform::HeaderBidMediation::Max);
        EXPECT_TRUE(record.released);  // banner requests are released in their callback
        // A null pointer means that nothing was set under the key; otherwise the any holds the
        // response object itself.
        const std::any* answer = Network().BannerLocalExtraParameter("banner-a", APSAdapterManager::ResponseKey);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(std::any_cast<HeaderBidResponseObject>(*answer).width, c.width);
        // The id that became current after the request must receive nothing.
        EXPECT_EQ(Network().BannerLocalExtraParameter("banner-b", APSAdapterManager::ResponseKey), nullptr);
    }
}

// Two successful bids come first, then a failed one, all on one record of requests, so the counts
// at the end cover the whole test.
TEST_F(APSAdapterManagerTest, ABidOrItsErrorGoesToTheUnitAndAFailureIsNotRetried) {
    APSAdapterManager::AmazonInit();
    APSAdapterManager::RequestInterstitialAPS("inter-1");
    APSAdapterManager::RequestRewardVideoAPS("reward-1");
    engine->RunSeconds(1.0);
    const std::any* inter = Network().InterstitialLocalExtraParameter("inter-1", APSAdapterManager::ResponseKey);
    ASSERT_NE(inter, nullptr);
    EXPECT_EQ(std::any_cast<HeaderBidResponseObject>(*inter).slotId, "aps-inter");
    const std::any* video = Network().RewardedAdLocalExtraParameter("reward-1", APSAdapterManager::ResponseKey);
    ASSERT_NE(video, nullptr);
    // A cast to a reference throws if the any holds another type, so this line also checks that an
    // object, not its text, was passed on.
    const auto& object = std::any_cast<HeaderBidResponseObject>(*video);
    EXPECT_EQ(object.format, HeaderBidFormat::Video);
    EXPECT_EQ(object.width, 320);
    EXPECT_EQ(object.height, 480);

    platform::ScopedLogCapture log;
    // From here every bid fails; the two answers above have already arrived.
    Bids().SetBidRate(0.0);
    APSAdapterManager::RequestInterstitialAPS("inter-2");
    // One second was enough for an answer above, so ten leave ample room for a retry to show
    // itself.
    engine->RunSeconds(10.0);
    const std::any* error = Network().InterstitialLocalExtraParameter("inter-2", APSAdapterManager::ErrorKey);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(std::any_cast<HeaderBidErrorObject>(*error).message, "no bid");
    // A unit gets either the error or the response, so a failure must leave the response key
    // unset.
    EXPECT_EQ(Network().InterstitialLocalExtraParameter("inter-2", APSAdapterManager::ResponseKey), nullptr);
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "Amazon ads inter failed: no bid"));
    // One for "inter-1" and one for "inter-2".
    EXPECT_EQ(RequestsFor("aps-inter"), 2u);  // one per ask: the failure is not asked again
    // The request object was loaded once, which also rules out a retry that reuses it without a
    // new record.
    EXPECT_EQ(Bids().Requests().back().loads, 1);
    EXPECT_FALSE(Bids().Requests().back().released);  // interstitial and video requests are kept

    // An empty mediation id asks for nothing.
    APSAdapterManager::RequestInterstitialAPS("");
    APSAdapterManager::RequestRewardVideoAPS("");
    // Still the two interstitials and one video from above.
    EXPECT_EQ(Bids().Requests().size(), 3u);
}

// The lists are emptied first, since there is then no last id to take and no bid may be asked.
// With two ids each, only the "low" one at the end may get an answer.
TEST_F(APSAdapterManagerTest, TheFormsWithoutAnIdTakeTheLastIdOfTheListAndNothingWhenItIsEmpty) {
    APSAdapterManager::AmazonInit();
    Manager().LIST_INTERSTITIAL_ID.clear();
    Manager().LIST_REWARDED_ID.clear();
    APSAdapterManager::RequestInterstitialAPS();
    APSAdapterManager::RequestRewardVideoAPS();
    EXPECT_TRUE(Bids().Requests().empty());

    Manager().LIST_INTERSTITIAL_ID = {"inter-high", "inter-low"};
    Manager().LIST_REWARDED_ID = {"reward-high", "reward-low"};
    APSAdapterManager::RequestInterstitialAPS();
    APSAdapterManager::RequestRewardVideoAPS();
    engine->RunSeconds(1.0);
    EXPECT_NE(Network().InterstitialLocalExtraParameter("inter-low", APSAdapterManager::ResponseKey), nullptr);
    EXPECT_NE(Network().RewardedAdLocalExtraParameter("reward-low", APSAdapterManager::ResponseKey), nullptr);
    // The first id of the list stays without a bid.
    EXPECT_EQ(Network().InterstitialLocalExtraParameter("inter-high", APSAdapterManager::ResponseKey), nullptr);
}

TEST_F(APSAdapterManagerTest, WithoutASlotIdThatFormatAsksNoBid) {
    // Set replaces the settings from SetUp as a whole, so the interstitial and banner slots not
    // filled in here are gone, while the key and the video slot remain.
    AdsSettings settings;
    settings.sdkKey = kSdkKey;
    settings.amazonApiKey = kApsKey;
    settings.amazonRewardedId = "aps-video";
    AdsSettings::Set(settings);
    APSAdapterManager::Reset();
    APSAdapterManager::AmazonInit();
    APSAdapterManager::RequestInterstitialAPS("inter-1");
    APSAdapterManager::RequestBannerBid("banner-1");
    APSAdapterManager::RequestRewardVideoAPS("reward-1");
    // Three formats ask, but only the video has a slot. A missing slot stops its own format and
    // not the others.
    ASSERT_EQ(Bids().Requests().size(), 1u);
    EXPECT_EQ(Bids().Requests()[0].shape.slotId, "aps-video");
}

}  // namespace
