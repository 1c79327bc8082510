// Revenue reporting of the mediation manager on the embedded mediation network: what each paid
// impression becomes, per format, and what is held back while the analytics backend is not ready.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MediationFixture.h"
#include "ads/MediationManager.h"
#include "analytics/Metricove.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/services/attribution/EmbeddedAttributionService.h"
#include "platform/services/marketing/EmbeddedMarketingService.h"
#include "platform/text/Format.h"
#include "remote_config/BackendTestSupport.h"
#include "remote_config/FirebaseManager.h"

namespace {

using platform::AnalyticsRecord;
using platform::MediationAdInfo;

class AdRevenueReportingTest : public test::MediationFixture {
  protected:
    // The replacing-interstitial test calls this again by hand, so it has to leave the fixture
    // ready for a new Start each time it runs.
    void SetUp() override {
        MediationFixture::SetUp();
        AdsSettings settings;
        settings.sdkKey = kSdkKey;
        settings.tiktokAndroidAppId = "mk-app";
        settings.tiktokAndroidAppSecret = "mk-secret";
        AdsSettings::Set(settings);
    }

    // Each field gets its own value, so a check can tell which one was read: Ad("MREC", 0.001) has
    // placement "pl-MREC" and network placement "np-MREC". The default unit differs from the
    // default callback unit of Pay for the same reason.
    static MediationAdInfo Ad(const std::string& format, double revenue, const std::string& unit = "unit-1") {
        MediationAdInfo info;
        info.adFormat = format;
        info.revenue = revenue;
        info.adUnitIdentifier = unit;
        info.networkName = "net-a";
        info.placement = "pl-" + format;
        info.networkPlacement = "np-" + format;
        return info;
    }
    // The service's revenue-paid callback of the format, as the network raises it.
    static void Pay(const MediationAdInfo& info, const std::string& callbackUnit = "cb-unit") {
        // Raising the event directly runs the revenue handlers without loading or showing an ad,
        // and no frame passes. A format outside these four raises nothing.
        auto& network = Network();
        if (info.adFormat == "INTER") network.InterstitialEvents().onAdRevenuePaid.Invoke(callbackUnit, info);
        if (info.adFormat == "REWARDED") network.RewardedEvents().onAdRevenuePaid.Invoke(callbackUnit, info);
        if (info.adFormat == "BANNER") network.BannerEvents().onAdRevenuePaid.Invoke(callbackUnit, info);
        if (info.adFormat == "MREC") network.MRecEvents().onAdRevenuePaid.Invoke(callbackUnit, info);
    }
    static std::vector<AnalyticsRecord> Sent(const std::string& name) {
        return platform::Services::EmbeddedAnalytics().Events(name);
    }
    // An absent parameter and one of another type both give the marker text, so the comparison
    // fails with a readable message and no null pointer is followed.
    static std::string Text(const AnalyticsRecord& record, const char* name) {
        const auto* parameter = record.Find(name);
        return parameter && parameter->IsText() ? parameter->Text() : "<missing>";
    }
    // The revenues in these tests are positive, so -1 cannot be mistaken for one. An integer
    // parameter also gives -1, which makes this a check of the type as well.
    static double Double(const AnalyticsRecord& record, const char* name) {
        const auto* parameter = record.Find(name);
        return parameter && parameter->IsDouble() ? parameter->Double() : -1;
    }
    // The attribution service records other kinds of events too; counting them would spoil the
    // one-record-per-impression checks.
    static std::vector<platform::AttributionRecord> AdRevenues() {
        std::vector<platform::AttributionRecord> out;
        for (const auto& r : platform::Services::EmbeddedAttribution().Records())
            if (r.kind == platform::AttributionRecord::Kind::AdRevenue) out.push_back(r);
        return out;
    }
    void BackendReady() { backend_test::RunUntilReady(*engine); }
    // The backend's dependency check answers only after kLateSeconds of game time.
    static constexpr double kLateSeconds = 40.0;
    // The delay has to be scripted before the check is made, so the tests call this ahead of
    // Start.
    void BackendLate() {
        platform::Services::EmbeddedAnalytics().Script().DelaySeconds(kLateSeconds, "CheckDependencies");
    }
    // If the earlier steps had used up the delay, the held-back list would already have been sent
    // and the test would prove nothing; the first assertion catches that. A failed ASSERT here
    // leaves this helper, not the calling test.
    void AwaitLateBackend() {
        ASSERT_FALSE(FirebaseManager::IsReady()) << "the test ran past the late backend";
        ASSERT_TRUE(engine->RunUntil([] { return FirebaseManager::IsReady(); }, 100000));
    }
    // Started with the backend ready and nothing recorded yet.
    void StartReady() {
        // Readiness comes first so that nothing is held back, and the records are cleared last so
        // that events sent during the start do not enter the counts.
        BackendReady();
        ASSERT_TRUE(Start());
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    // The result holds the placement once for each time the completion ran, so a size of 1 means
    // it was answered exactly once and an empty list means the wait ran out. Neither wait is
    // asserted here, and the reward value is ignored; the caller judges the size.
    std::vector<std::string> ShowRewarded(const std::string& placement) {
        std::vector<std::string> done;
        engine->RunUntil([] { return Manager().IsRewardedAvailable(); }, kMaxFrames);
        Manager().ShowRewarded(placement, [&](bool) { done.push_back(placement); });
        engine->RunUntil([&] { return !done.empty(); }, kMaxFrames);
        return done;
    }
};

// ---- per format: which handlers run, in their order ----

TEST_F(AdRevenueReportingTest, EachFormatRunsItsHandlersInOrder) {
    StartReady();
    // One row is one paid impression, with the multi-id switch on or off, and what it must leave
    // in each service.
    struct Case {
        const char* format;
        bool multiId;
        std::vector<std::string> analytics;  // impression events in the order sent
        // Zero means that no such event is expected, and the size check is skipped. The 7
        // parameters of a banner or MREC are the 13 of the other formats without the threshold,
        // uecpm, id type, retry count and two timestamps.
        size_t maxSdkParameters;
        // Entries that one impression adds to the Metricove lists: an interstitial adds to the
        // first, a banner to the second, and the other two formats to neither.
        size_t interSums, bannerSums;
    };
    const std::vector<Case> cases{
        {"INTER", true, {"ad_impression", "maxsdk_ad_impression"}, 13, 1, 0},
        {"REWARDED", true, {"ad_impression", "maxsdk_ad_impression"}, 13, 0, 0},
        {"BANNER", true, {"ad_impression", "maxsdk_ad_impression"}, 7, 0, 1},
        {"MREC", true, {"ad_impression", "maxsdk_ad_impression"}, 7, 0, 0},
        {"INTER", false, {"ad_impression"}, 0, 1, 0},
        {"BANNER", false, {"ad_impression"}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + (c.multiId ? " multi-id" : " classic"));
        // The same manager serves all rows, so the switch is set for each of them and does not
        // carry over from the row before.
        Manager().SetUseNewSdkV4ForTests(c.multiId);
        platform::Services::EmbeddedAnalytics().ClearRecords();
        platform::Services::EmbeddedAttribution().ClearRecords();
        Network().ClearShownAds();
        // These lists are not cleared between rows, so the test compares their growth and not
        // their size.
        const size_t inter = Metricove::Data().interRevenues.size();
        const size_t banner = Metricove::Data().bannerRevenues.size();
        auto& marketing = platform::Services::EmbeddedMarketing();
        marketing.ClearCalls();

        Pay(Ad(c.format, 0.004));

        // Both event names go into one list in the order they were recorded, so a swapped order
        // fails as well as a missing event. Other events are left out.
        std::vector<std::string> names;
        for (const auto& r : platform::Services::EmbeddedAnalytics().Records())
            if (r.name == "ad_impression" || r.name == "maxsdk_ad_impression") names.push_back(r.name);
        EXPECT_EQ(names, c.analytics);
        if (c.maxSdkParameters) {
            EXPECT_EQ(Sent("maxsdk_ad_impression").at(0).parameters.size(), c.maxSdkParameters);
        }
        EXPECT_EQ(Metricove::Data().interRevenues.size() - inter, c.interSums);
        EXPECT_EQ(Metricove::Data().bannerRevenues.size() - banner, c.bannerSums);
        // Attribution and marketing each get one report per impression, whatever the format and
        // the switch.
        EXPECT_EQ(AdRevenues().size(), 1u);
        ASSERT_EQ(marketing.Calls().size(), 1u);
        EXPECT_EQ(marketing.Calls()[0].kind, "RevenueEvent");
    }
}

TEST_F(AdRevenueReportingTest, ImpressionsCarryTheirFormatAndPlacement) {
    StartReady();
    // A list, not a flag, because the wait below needs to see that the completion ran, whatever
    // value it brought.
    std::vector<bool> interDone;
    Manager().ShowInterstitials(
        "break_lv7", false, [&](bool shown) { interDone.push_back(shown); }, true);
    ASSERT_TRUE(engine->RunUntil([&] { return !interDone.empty(); }, kMaxFrames));
    ASSERT_EQ(ShowRewarded("win_x2").size(), 1u);
    Pay(Ad("BANNER", 0.001));
    Pay(Ad("MREC", 0.001));

    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& r : Sent("ad_impression")) seen.emplace_back(Text(r, "ad_format"), Text(r, "placement"));
    // The shown ads carry the placement given to the show call. The banner and MREC values are
    // fixed texts: the info paid in has "pl-BANNER" and "pl-MREC", and neither may appear here.
    // The MREC placement is the four-letter text "null", not a missing parameter.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"ads_break", "break_lv7"}, {"video_reward", "win_x2"}, {"banner", "banner"}, {"mrec", "null"}};
    EXPECT_EQ(seen, expected);
}

// ---- held back until the backend is ready ----

TEST_F(AdRevenueReportingTest, HeldBackImpressionsKeepThePlacementOfTheirArrival) {
    BackendLate();
    ASSERT_TRUE(Start());
    // Two different placements are needed: if the placement were read when the list is sent, both
    // events would name "second_rw".
    ASSERT_EQ(ShowRewarded("first_rw").size(), 1u);
    ASSERT_EQ(ShowRewarded("second_rw").size(), 1u);
    // Everything else went out at once.
    EXPECT_EQ(AdRevenues().size(), 2u);
    // Only the analytics event waits for the backend; the two attribution records checked above
    // have already been made.
    EXPECT_EQ(Manager().HeldBackImpressions().size(), 2u);

    AwaitLateBackend();
    std::vector<std::string> placements;
    for (const auto& r : Sent("ad_impression")) placements.push_back(Text(r, "placement"));
    // The list is sent in order of arrival and is empty afterwards, so a later payment cannot send
    // it again.
    EXPECT_EQ(placements, (std::vector<std::string>{"first_rw", "second_rw"}));
    EXPECT_TRUE(Manager().HeldBackImpressions().empty());

    // After readiness nothing is held.
    Pay(Ad("BANNER", 0.001));
    // Two events from the held-back list and the banner that was just paid make three.
    EXPECT_EQ(Sent("ad_impression").size(), 3u);
    EXPECT_TRUE(Manager().HeldBackImpressions().empty());
}

TEST_F(AdRevenueReportingTest, TheHeldBackListDropsItsOldestBeyondTheCap) {
    BackendLate();
    ASSERT_TRUE(Start());
    const size_t extra = 3;
    // Rising revenues work as serial numbers: payment i carries 0.001 * (i + 1), so the values
    // that come out show which entries were kept. The loop runs no frame, so the late backend
    // cannot become ready during it.
    for (size_t i = 0; i < MediationManager::HeldBackCap + extra; ++i) Pay(Ad("BANNER", 0.001 * (i + 1)));
    EXPECT_EQ(Manager().HeldBackImpressions().size(), MediationManager::HeldBackCap);
    // Each entry pushed out is counted, so the loss can still be seen after the list has been
    // sent.
    EXPECT_EQ(Manager().DroppedHeldBackCount(), static_cast<int32_t>(extra));

    AwaitLateBackend();
    const auto sent = Sent("ad_impression");
    ASSERT_EQ(sent.size(), MediationManager::HeldBackCap);
    // With 3 extra payments the entries 0.001, 0.002 and 0.003 are gone and the first one sent is
    // 0.004. The last one is the newest payment, so it is the oldest entries that make room.
    EXPECT_DOUBLE_EQ(Double(sent.front(), "value"), 0.001 * (extra + 1));
    EXPECT_DOUBLE_EQ(Double(sent.back(), "value"), 0.001 * (MediationManager::HeldBackCap + extra));
}

// ---- "ad_remote" of a replacing interstitial ----

TEST_F(AdRevenueReportingTest, AReplacingInterstitialReportsAdRemoteOnce) {
    // Both passes run in one test, so the fixture is taken down and set up by hand. The first
    // TearDown matches the SetUp that gtest ran, and gtest's own TearDown matches the last SetUp.
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "backend ready" : "held back");
        TearDown();
        SetUp();
        Store().SetInt(MediationManager::ReplaceRwOnEcpmKey, 1);
        // Interstitials pay 0.02 and the rewarded units are then set to 0.002, so the interstitial
        // wins the comparison and takes the place of the rewarded video.
        Network().SetRevenue(0.02);
        for (const auto& id : AdsSettings::Resolve().rewardedAndroidIds) Network().SetUnitRevenue(id, 0.002);
        if (ready)
            BackendReady();
        else
            BackendLate();
        ASSERT_TRUE(Start());

        ASSERT_EQ(ShowRewarded("rw_chest").size(), 1u);
        // A rewarded show was asked for, but the last ad shown must be an interstitial; otherwise
        // the checks below would not concern a replacement.
        ASSERT_EQ(Network().ShownAds().back().format, "INTER");
        // The replace flag has to be down by now. If it stayed up, the ordinary payment of 0.5
        // that follows would send a second "ad_remote".
        EXPECT_FALSE(Manager().IsReplaceReward());
        // A later interstitial revenue is no replace.
        Pay(Ad("INTER", 0.5));
        if (!ready) {
            // Replacement reports wait in a list of their own, apart from the held-back
            // impressions. The 0.5 payment has added nothing to it.
            EXPECT_EQ(Manager().HeldBackAdRemotes().size(), 1u);
            AwaitLateBackend();
        }
        const auto remote = Sent("ad_remote");
        ASSERT_EQ(remote.size(), 1u);
        EXPECT_EQ(Text(remote[0], "ad_format"), "interstitial");
        EXPECT_EQ(Text(remote[0], "placement"), "rw_chest");
        // Both compared values are reported, 0.02 against 0.002, and "value" is that of the
        // interstitial that was shown, not the later 0.5. In the held-back pass this also shows
        // that the numbers were kept from the time of arrival.
        EXPECT_DOUBLE_EQ(Double(remote[0], "best_value_call_int"), 0.02);
        EXPECT_DOUBLE_EQ(Double(remote[0], "best_value_call_rw"), 0.002);
        EXPECT_DOUBLE_EQ(Double(remote[0], "value"), 0.02);
    }
}

// ---- postbacks ----

TEST_F(AdRevenueReportingTest, TheMediationPostbackCarriesItsMembersInOrder) {
    StartReady();
    auto& marketing = platform::Services::EmbeddedMarketing();
    // Checked on its own, so that a marketing service that did not start is not mistaken for a
    // missing postback.
    ASSERT_TRUE(marketing.IsInitialized());
    marketing.ClearCalls();
    // The unit in the info is "rw-unit" while the callback argument stays "cb-unit". The postback
    // must name the former.
    Pay(Ad("REWARDED", 0.25, "rw-unit"));
    ASSERT_EQ(marketing.Calls().size(), 1u);
    const auto& event = marketing.Calls()[0].event;
    EXPECT_DOUBLE_EQ(event.value, 0.25);
    EXPECT_EQ(event.currency, "USD");
    // The pairs are compared as a list, so their order counts as well as their values. The revenue
    // is text here, 0.25 without padding zeros, while event.value holds the number.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"revenue", "0.25"},
        {"country_code", MediationManager::CountryCode},
        {"currency", "USD"},
        {"network_name", "net-a"},
        {"ad_unit_id", "rw-unit"},
        {"ad_format", "REWARDED"},
        {"placement", "pl-REWARDED"},
        {"network_placement", "np-REWARDED"},
        {"device_ad_mediation_platform", "applovin_max_sdk"},
    };
    EXPECT_EQ(event.properties, expected);
    const auto records = AdRevenues();
    // Guards the back() calls below, which need at least one record.
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().revenue.mediationNetwork, MediationManager::AttributionMediationNetwork);
    EXPECT_EQ(records.back().revenue.monetizationNetwork, "net-a");
    EXPECT_DOUBLE_EQ(records.back().revenue.revenue, 0.25);
}

TEST_F(AdRevenueReportingTest, TheAppOpenPostbackNamesMissingMediationExtrasUnknown) {
    StartReady();
    auto& marketing = platform::Services::EmbeddedMarketing();
    marketing.ClearCalls();
    // This static call needs no ad. Of the mediation extras only the group name is passed, so the
    // two A/B test members have to come out as "unknown" and not be left out. The format goes in
    // as "APP_OPEN" and comes out in lower case.
    MediationManager::PostbackIAAToTikTokAdmob(0.03, "admob-net", "APP_OPEN", {"EUR", "precise"},
                                               {{"mediation_group_name", "g1"}},
                                               {"src-1", "inst-name", "inst-1"}, "ao-unit");
    ASSERT_EQ(marketing.Calls().size(), 1u);
    const auto& event = marketing.Calls()[0].event;
    const std::vector<std::pair<std::string, std::string>> expected{
        {"value", "0.03"},
        {"ad_format", "app_open"},
        {"device_ad_mediation_platform", "admob_sdk"},
        {"currency_code", "EUR"},
        {"precision", "precise"},
        {"ad_unit_id", "ao-unit"},
        {"ad_source_name", "admob-net"},
        {"ad_source_id", "src-1"},
        {"ad_source_instance_name", "inst-name"},
        {"ad_source_instance_id", "inst-1"},
        {"mediation_group_name", "g1"},
        {"mediation_ab_test_name", "unknown"},
        {"mediation_ab_test_variant", "unknown"},
    };
    EXPECT_EQ(event.properties, expected);
}

// ---- "maxsdk_ad_impression" with the multi-id switch ----

TEST_F(AdRevenueReportingTest, MaxSdkImpressionTakesTheControllersDetailsOnlyForItsOwnIds) {
    StartReady();
    Manager().SetUseNewSdkV4ForTests(true);
    // Three functions stand in for the controller: the details of a shown ad by its id, one eCPM
    // threshold, and a uecpm per placement. An id other than "own-id" gets default details, as for
    // an ad the controller did not show.
    MediationManager::SetMaxSdkImpressionSource(
        {[](AdPlacementV4 placement, const std::string& id) {
             MaxSdkShownAdDetails details;
             if (id != "own-id") return details;
             details = {true,    placement == AdPlacementV4::Reward ? AdIdV4::Id2 : AdIdV4::Id4,
                        1.5,     3,
                        "t-req", "t-ok"};
             return details;
         },
         [] { return 0.7; }, [](AdPlacementV4 p) { return p == AdPlacementV4::Reward ? 0.9 : 0.1; }});
    struct Case {
        const char* format;
        const char* callbackId;
        std::string expected;  // name=value (t text, i integer, d double) in order
    };
    // The first row takes all its details from the source. In the second the id is foreign, so
    // floor, id type, retries and timestamps fall back to zero or empty, while the threshold 0.7
    // and the uecpm 0.1 are still filled in. The MREC row uses "own-id" and still gets no details:
    // its floor is a plain 0.
    const std::vector<Case> cases{
        {"REWARDED", "own-id",
         "ad_format=t:REWARDED ad_platform=t:AppLovin ad_network=t:net-a ad_unit_id=t:own-id "
         "ad_unit_name=t:unit-1 "
         "floor_price=d:1.5 ecpm_threshold=d:0.7 uecpm=d:0.9 id_type=t:ID2 retry_count=i:3 "
         "ad_request_timestamp=t:t-req ad_success_timestamp=t:t-ok value=d:0.04 "},
        {"INTER", "other-id",
         "ad_format=t:INTER ad_platform=t:AppLovin ad_network=t:net-a ad_unit_id=t:other-id "
         "ad_unit_name=t:unit-1 "
         "floor_price=d:0 ecpm_threshold=d:0.7 uecpm=d:0.1 id_type=t: retry_count=i:0 "
         "ad_request_timestamp=t: ad_success_timestamp=t: value=d:0.04 "},
        {"MREC", "own-id",
         "ad_format=t:MREC ad_platform=t:AppLovin ad_network=t:net-a ad_unit_id=t:own-id "
         "ad_unit_name=t:unit-1 "
         "floor_price=i:0 value=d:0.04 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        platform::Services::EmbeddedAnalytics().ClearRecords();
        Pay(Ad(c.format, 0.04), c.callbackId);
        const auto sent = Sent("maxsdk_ad_impression");
        ASSERT_EQ(sent.size(), 1u);
        std::string text;
        // Writes each parameter as name=type:value and a space, in the order sent. The type letter
        // matters: an MREC floor of i:0 and an interstitial floor of d:0 are equal as numbers but
        // differ as parameters.
        for (const auto& p : sent[0].parameters) {
            text += p.name + "=";
            if (p.IsText()) text += "t:" + p.Text();
            if (p.IsLong()) text += "i:" + std::to_string(p.Long());
            if (p.IsDouble()) text += "d:" + platform::Format("{0}", p.Double());
            text += " ";
        }
        EXPECT_EQ(text, c.expected);
    }
}

}  // namespace
