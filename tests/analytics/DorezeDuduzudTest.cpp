/*
 * Feeds ad impressions to the tracker on a live engine, then checks the events that come out and
 * the state left in the device store. A case writes the settings, sends impressions with a
 * revenue, an ad type and a country, and reads the events back from the analytics backend and the
 * counters from the storage. Each threshold is a bucket, numbered from 1 by its place in the list.
 * Counters, revenue sums and totals last in the store from run to run, while the fire counts
 * belong to one run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analytics/DorezeDuduzud.h"
#include "analytics/ZidaduConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/FirebaseManager.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::AnalyticsParameter;
using platform::AnalyticsRecord;

const char* kTable = R"(
    {"VariableName": "new_sdk_v4_configs", "Type": 2, "DefaultValue": ""},
    {"VariableName": "BB_enabled", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "BB_thresholds", "Type": 2, "DefaultValue": ""},
    {"VariableName": "BB_min_revenue_filter", "Type": 2, "DefaultValue": ""}
)";

// "x" every 3 rewarded impressions; interstitials do not count.
const char* kRewardedEvery3 =
    R"({"thresholds": [{"event_name": "x", "rewarded": true, "interstitial": false, "count": 3, "continuous": false}]})";

// The tracker on an engine of the test's own, with the bridge ready and its first fetch done (so
// the fetch copy cannot overwrite the values a case writes), sending to a backend the test holds.
class DorezeDuduzudTest : public ::testing::Test {
  protected:
    // The backend goes in before the engine is made, so the engine never runs a frame with a
    // different one. The ASSERT lines end the setup at once when the bridge is missing or not
    // ready within 600 frames, as the cases would mean nothing after that.
    void SetUp() override {
        analytics = std::make_shared<platform::EmbeddedAnalyticsService>(data.path());
        platform::Services::SetAnalytics(analytics);
        engine = test::EngineWithTable(data.path(), resources.path(), kTable);
        ASSERT_NE(FirebaseManager::Instance(), nullptr);
        ASSERT_TRUE(engine->RunUntil(
            [] { return FirebaseManager::IsReady() && FirebaseManager::IsRemoteConfigReady(); }, 600));
        // Drops whatever was sent while starting up, so that a case can count events from zero or
        // expect no records at all.
        analytics->ClearRecords();
    }
    // The engine goes first, while the services it may still use are in place. The backend itself
    // lives on until the fixture lets go of its own pointer.
    void TearDown() override {
        engine.reset();
        platform::Services::Reset();
    }

    platform::DeviceStore& Store() { return *engine->Store(); }
    // Writes straight to the store and leaves the counters alone, so a case may call it again to
    // change the settings between two impressions. An empty filter means no minimum revenue.
    void Configure(const std::string& thresholds, const std::string& filter = "", bool enabled = true) {
        Store().SetInt(ZidaduConfig::EnabledKey, enabled ? 1 : 0);
        Store().SetString(ZidaduConfig::ThresholdsKey, thresholds);
        Store().SetString(ZidaduConfig::MinRevenueFilterKey, filter);
    }
    // Network and country are fixed here; cases that depend on either call TrackAdImpression
    // themselves.
    static void Rewarded(double revenue) { DorezeDuduzud::TrackAdImpression(revenue, ZidaduAdType::Rewarded, "net", "US"); }
    std::vector<AnalyticsRecord> Events(const char* name) const { return analytics->Events(name); }
    // Keeps the order in which the parameters were sent, so comparing the result checks their
    // order as well as their presence.
    static std::vector<std::string> Names(const AnalyticsRecord& record) {
        std::vector<std::string> names;
        for (const auto& p : record.parameters) names.push_back(p.name);
        return names;
    }

    // The directories are declared before the engine and so are destroyed after it, which keeps
    // its files in place for as long as it lives.
    test::TempDir data;
    test::TempDir resources;
    std::shared_ptr<platform::EmbeddedAnalyticsService> analytics;
    std::unique_ptr<platform::Engine> engine;
};

// The count example: the third rewarded impression fires with the three revenues, the report of
// that impression shows the count reached while the store is back to 0, interstitials are not
// counted, and the next firing is not a first cross.
TEST_F(DorezeDuduzudTest, ANonContinuousThresholdFiresEveryCountMatchingImpressionsWithTheirRevenue) {
    // The bucket's counter goes 1, 2, 3 and its revenue buffer 0.01, 0.03, 0.06. The event is sent
    // only at the third impression, with the whole buffer as its value.
    Configure(kRewardedEvery3);
    Rewarded(0.01);
    Rewarded(0.02);
    EXPECT_TRUE(Events("x").empty());
    Rewarded(0.03);

    auto fired = Events("x");
    ASSERT_EQ(fired.size(), 1u);
    ASSERT_EQ(fired[0].parameters.size(), 2u);
    EXPECT_DOUBLE_EQ(fired[0].Find("value")->Double(), 0.06);
    EXPECT_EQ(fired[0].Find("currency")->Text(), "USD");

    auto impressions = Events(DorezeDuduzud::AdImpressionEvent);
    ASSERT_EQ(impressions.size(), 3u);
    const AnalyticsRecord& third = impressions[2];
    // The full list is compared, so adding, dropping or moving a parameter fails here. Both
    // buckets have their parameters even though only one threshold is configured.
    EXPECT_EQ(Names(third), (std::vector<std::string>{"value", "ad_format", "ad_cumulative", "bucket_crossed",
                                                      "ad_network", "bb_counter_b1", "bb_counter_b2", "bb_mode_b1",
                                                      "bb_mode_b2", "b1_continuous", "b2_continuous", "b1_applied",
                                                      "b2_applied"}));
    EXPECT_DOUBLE_EQ(third.Find("value")->Double(), 0.03);
    EXPECT_EQ(third.Find("ad_format")->Text(), "REWARDED");
    EXPECT_DOUBLE_EQ(third.Find("ad_cumulative")->Double(), 0.06);
    EXPECT_EQ(third.Find("bucket_crossed")->Text(), "b1");
    EXPECT_EQ(third.Find("ad_network")->Text(), "net");
    // The report has to carry the 3 that was reached, although firing puts the stored counter back
    // to 0, as checked further down. Reading the counter from the store after the firing would
    // report 0 instead.
    EXPECT_EQ(third.Find("bb_counter_b1")->Long(), 3);
    EXPECT_EQ(third.Find("bb_counter_b2")->Long(), 0);
    // The mode is 1 for a bucket that counts rewarded ads only, and 0 for a bucket with no
    // threshold. Other cases here show 2 for a bucket that counts both types.
    EXPECT_EQ(third.Find("bb_mode_b1")->Long(), 1);
    EXPECT_EQ(third.Find("bb_mode_b2")->Long(), 0);
    EXPECT_EQ(third.Find("b1_continuous")->Long(), 0);
    // The applied value is the count set in the threshold, not the progress towards it, and 0
    // where there is no threshold.
    EXPECT_EQ(third.Find("b1_applied")->Long(), 3);
    EXPECT_EQ(third.Find("b2_applied")->Long(), 0);
    // When no bucket is crossed the parameter is still sent, as the text "null".
    EXPECT_EQ(impressions[0].Find("bucket_crossed")->Text(), "null");
    EXPECT_EQ(ZidaduStorage::Counter(1), 0);
    EXPECT_EQ(ZidaduStorage::Buffer(1), platform::Decimal::Zero);

    // The impression is reported all the same, but bucket 1 takes rewarded ads only, so neither
    // its counter nor its interstitial total moves.
    DorezeDuduzud::TrackAdImpression(0.5, ZidaduAdType::Interstitial, "", "US");
    auto inter = Events(DorezeDuduzud::AdImpressionEvent).back();
    EXPECT_EQ(inter.Find("ad_format")->Text(), "INTER");
    EXPECT_EQ(inter.Find("bb_counter_b1")->Long(), 0) << "an uncounted bucket reports its stored counter";
    EXPECT_EQ(ZidaduStorage::InterstitialTotal(1), 0);

    // The second round adds up to 0.1 + 0.2 + 0.3 = 0.6. The interstitial's 0.5 is not in it,
    // which shows that an uncounted impression stays out of the bucket's buffer too.
    for (double r : {0.1, 0.2, 0.3}) Rewarded(r);
    fired = Events("x");
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_DOUBLE_EQ(fired[1].Find("value")->Double(), 0.6);
    EXPECT_EQ(Events(DorezeDuduzud::AdImpressionEvent).back().Find("bucket_crossed")->Text(), "null");
    // The total is not cleared by a firing: two rounds of three make 6, while the counter has gone
    // back to 0 twice.
    EXPECT_EQ(ZidaduStorage::RewardedTotal(1), 6);
    EXPECT_EQ(DorezeDuduzud::GetSessionFireCount(1), 2);
}

// The first firing waits for the count and carries the sum so far, 0.01 + 0.02 = 0.03. From then
// on each matching impression fires alone with its own revenue, 0.05 and then 0.07, which makes
// three firings from four impressions.
TEST_F(DorezeDuduzudTest, AContinuousThresholdFiresOnEveryMatchingImpressionAfterItsFirstTime) {
    Configure(R"({"thresholds": [{"event_name": "x", "rewarded": true, "interstitial": true, "count": 2, "continuous": true}]})");
    Rewarded(0.01);
    DorezeDuduzud::TrackAdImpression(0.02, ZidaduAdType::Interstitial, "net", "US");
    Rewarded(0.05);
    Rewarded(0.07);

    auto fired = Events("x");
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_DOUBLE_EQ(fired[0].Find("value")->Double(), 0.03);
    EXPECT_DOUBLE_EQ(fired[1].Find("value")->Double(), 0.05);
    EXPECT_DOUBLE_EQ(fired[2].Find("value")->Double(), 0.07);
    auto impressions = Events(DorezeDuduzud::AdImpressionEvent);
    // Only the first firing is named as a crossing. The third impression fires as well, yet
    // reports "null".
    EXPECT_EQ(impressions[1].Find("bucket_crossed")->Text(), "b1");
    EXPECT_EQ(impressions[2].Find("bucket_crossed")->Text(), "null");
    EXPECT_EQ(impressions[2].Find("bb_mode_b1")->Long(), 2);
    EXPECT_EQ(impressions[2].Find("b1_continuous")->Long(), 1);
    EXPECT_EQ(DorezeDuduzud::GetSessionFireCount(1), 3);
}

// Unusable thresholds are skipped but still reported by position; a third threshold is tracked
// and fires without showing in the per-bucket parameters.
TEST_F(DorezeDuduzudTest, UnusableThresholdsAreSkippedAndLaterBucketsAreTrackedButNotReported) {
    // The first threshold has a count of 0 and the second has no event name, so neither can fire.
    // They keep their places in the list, which is why the usable one is bucket 3 and not bucket
    // 1.
    Configure(R"({"thresholds": [
        {"event_name": "a", "rewarded": true, "count": 0},
        {"event_name": "", "rewarded": true, "interstitial": true, "count": 1},
        {"event_name": "third", "rewarded": true, "count": 1}]})");
    Rewarded(0.02);

    EXPECT_TRUE(Events("a").empty());
    ASSERT_EQ(Events("third").size(), 1u);
    auto impression = Events(DorezeDuduzud::AdImpressionEvent).at(0);
    // A third bucket adds no parameters: the list stays at 13. It can still be named in
    // bucket_crossed.
    EXPECT_EQ(impression.parameters.size(), 13u);
    EXPECT_EQ(impression.Find("bucket_crossed")->Text(), "b3");
    EXPECT_EQ(impression.Find("bb_counter_b1")->Long(), 0);
    EXPECT_EQ(impression.Find("bb_counter_b2")->Long(), 0);
    // Mode and applied count come from the settings even for a skipped threshold, so bucket 2
    // shows 2 and 1 while its counter stays at 0. The missing interstitial flag of bucket 1 reads
    // as false, giving mode 1.
    EXPECT_EQ(impression.Find("bb_mode_b1")->Long(), 1);
    EXPECT_EQ(impression.Find("bb_mode_b2")->Long(), 2);
    EXPECT_EQ(impression.Find("b1_applied")->Long(), 0);
    EXPECT_EQ(impression.Find("b2_applied")->Long(), 1);
    EXPECT_EQ(ZidaduStorage::RewardedTotal(1), 0);
    EXPECT_EQ(ZidaduStorage::RewardedTotal(3), 1);
    EXPECT_EQ(DorezeDuduzud::GetSessionFireCount(3), 1);
}

TEST_F(DorezeDuduzudTest, TheMinimumRevenueIsPerCountryIgnoringCaseAndRevenueIsRoundedToEightPlaces) {
    struct Case {
        double revenue;
        const char* country;
        bool counted;
    };
    // A revenue equal to the minimum counts. VN has its own minimum of 0.05, so 0.04 is dropped
    // there, while US has no entry and an empty country matches none, so both use the default
    // 0.01. The last revenue is below 0.01 until it is rounded, so rounding has to come before the
    // comparison.
    const Case cases[] = {
        {0.009, "", false},  {0.01, "", true},     {0.04, "vn", false},
        {0.05, "Vn", true},  {0.02, "US", true},   {0.009999999996, "", true},  // rounds up to 0.01
    };
    Configure(kRewardedEvery3, R"({"defaultThreshold": 0.01, "countries": [{"countryCode": "VN", "threshold": 0.05}]})");
    // Each impression is judged by what it changed: a dropped one must neither send an event nor
    // add to the lifetime sum.
    for (const Case& c : cases) {
        const size_t before = Events(DorezeDuduzud::AdImpressionEvent).size();
        const platform::Decimal cumulative = ZidaduStorage::Cumulative();
        DorezeDuduzud::TrackAdImpression(c.revenue, ZidaduAdType::Rewarded, "", c.country);
        const bool counted = Events(DorezeDuduzud::AdImpressionEvent).size() > before;
        EXPECT_EQ(counted, c.counted) << c.revenue << " in '" << c.country << "'";
        EXPECT_EQ(ZidaduStorage::Cumulative() != cumulative, c.counted) << c.revenue;
    }
    // The counted revenues are 0.01 + 0.05 + 0.02 + 0.01. The sum is kept as decimal text, so it
    // reads exactly 0.09 with no binary rounding error.
    EXPECT_EQ(Store().GetString(ZidaduStorage::CumulativeKey), "0.09");

    // Without a filter nothing is too small, a zero revenue included; halves round away from zero.
    ZidaduStorage::ResetForDebug(1);
    Configure(kRewardedEvery3);
    Rewarded(0);
    Rewarded(0.000000005);
    // Four impressions passed the filter above and both of these count, which makes six. The reset
    // clears stored state, not the events already sent.
    EXPECT_EQ(Events(DorezeDuduzud::AdImpressionEvent).size(), 6u);
    // The sum started again from nothing, 0 added nothing, and 0.000000005 was rounded up to
    // 0.00000001, which is written in exponent form.
    EXPECT_EQ(Store().GetString(ZidaduStorage::CumulativeKey), "1E-08");
    EXPECT_EQ(ZidaduStorage::Counter(1), 2);
}

// Nothing counts while off or badly configured; a broken text warns once, and a broken revenue
// never reaches the lifetime sum.
TEST_F(DorezeDuduzudTest, NothingIsCountedWhenDisabledUnconfiguredOrGivenABrokenRevenue) {
    Configure(kRewardedEvery3, "", false);
    Rewarded(0.5);
    Configure(R"({"thresholds": []})");
    Rewarded(0.5);
    {
        platform::ScopedLogCapture log;
        // The text is cut off, so it cannot be parsed. Two impressions meet the same broken text,
        // but the log may hold only one warning.
        Configure(R"({"thresholds": [)");
        Rewarded(0.5);
        Rewarded(0.5);
        EXPECT_EQ(log->CountContaining("[ZIDADU] Failed to parse ZidaduThresholdConfig: "), 1);
    }
    // The settings are good again here, so the two impressions below can only be dropped because
    // of their revenue, one not a number and one negative.
    Configure(kRewardedEvery3);
    Rewarded(std::numeric_limits<double>::quiet_NaN());
    Rewarded(-0.5);
    EXPECT_TRUE(analytics->Records().empty());
    // The key must not exist at all: even a sum of 0 written by one of these impressions would
    // fail this.
    EXPECT_FALSE(Store().HasKey(ZidaduStorage::CumulativeKey));
}

TEST_F(DorezeDuduzudTest, TheRunStartReportsTheStoredStateAndStartsTheRunsFireCountsAfresh) {
    Configure(R"({"thresholds": [
        {"event_name": "x", "rewarded": true, "count": 2},
        {"event_name": "y", "rewarded": true, "interstitial": true, "count": 1}]})");
    // The rewarded ad counts in both buckets and the interstitial only in the second. Bucket 1 is
    // left at 1 of 2, and bucket 2, with a count of 1, has fired twice.
    Rewarded(0.25);
    DorezeDuduzud::TrackAdImpression(0.5, ZidaduAdType::Interstitial, "", "US");
    ASSERT_EQ(DorezeDuduzud::GetSessionFireCount(2), 2);

    DorezeDuduzud::TrackStateOnSessionStart();
    auto state = Events(DorezeDuduzud::StateEvent);
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(Names(state[0]), (std::vector<std::string>{"ad_cumulative", "bb_counter_b1", "bb_counter_b2",
                                                         "bb_mode_b1", "bb_mode_b2", "ss_rwd_cum_b1", "ss_rwd_cum_b2",
                                                         "ss_int_cum_b1", "ss_int_cum_b2"}));
    EXPECT_DOUBLE_EQ(state[0].Find("ad_cumulative")->Double(), 0.75);
    EXPECT_EQ(state[0].Find("bb_counter_b1")->Long(), 1);
    EXPECT_EQ(state[0].Find("bb_mode_b2")->Long(), 2);
    EXPECT_EQ(state[0].Find("ss_rwd_cum_b1")->Long(), 1);
    EXPECT_EQ(state[0].Find("ss_rwd_cum_b2")->Long(), 1);
    EXPECT_EQ(state[0].Find("ss_int_cum_b1")->Long(), 0);
    EXPECT_EQ(state[0].Find("ss_int_cum_b2")->Long(), 1);
    // Reporting the state is also what clears the fire counts of the run, so they must be read
    // before this call.
    EXPECT_EQ(DorezeDuduzud::GetSessionFireCount(2), 0);

    Store().SetInt(ZidaduConfig::EnabledKey, 0);
    DorezeDuduzud::TrackStateOnSessionStart();
    EXPECT_EQ(Events(DorezeDuduzud::StateEvent).size(), 1u);
}

TEST_F(DorezeDuduzudTest, AThresholdChangeMarksTheVersionAndReportsChangedCountsOnly) {
    const auto config = [](const char* text) { return ZidaduConfig::ParseThresholdConfig(text); };
    const auto one = config(R"({"thresholds": [{"event_name": "x", "rewarded": true, "count": 3}]})");
    const auto two = config(R"({"thresholds": [{"event_name": "x", "rewarded": true, "count": 3},
                                               {"event_name": "y", "interstitial": true, "count": 5}]})");
    Configure(kRewardedEvery3, "", false);
    DorezeDuduzud::TrackApplied(one, two);
    EXPECT_TRUE(analytics->Records().empty()) << "nothing while off";

    Configure(kRewardedEvery3);
    // With no earlier thresholds to compare, the version is marked but no change event goes out.
    // The empty list checked after the next call covers this one as well.
    DorezeDuduzud::TrackApplied(std::nullopt, two);
    EXPECT_EQ(analytics->UserProperties().at(DorezeDuduzud::VersionProperty), "Duzazo v1");
    DorezeDuduzud::TrackApplied(one, one);
    EXPECT_TRUE(Events(DorezeDuduzud::AppliedEvent).empty());

    DorezeDuduzud::TrackApplied(one, two);
    auto applied = Events(DorezeDuduzud::AppliedEvent);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(Names(applied[0]), (std::vector<std::string>{"b1_old", "b1_new", "b2_old", "b2_new"}));
    EXPECT_EQ(applied[0].Find("b1_old")->Long(), 3);
    EXPECT_EQ(applied[0].Find("b1_new")->Long(), 3);
    // A bucket that did not exist before reports an old count of 0, so the added threshold shows
    // as 0 to 5.
    EXPECT_EQ(applied[0].Find("b2_old")->Long(), 0);
    EXPECT_EQ(applied[0].Find("b2_new")->Long(), 5);

    // The copy's hand-over reads the thresholds before and after the new values are written.
    auto apply = DorezeDuduzud::CaptureThresholdChange();
    // This write has to fall between the capture and the call to apply: the capture has already
    // taken the count of 3, and apply reads the store again and finds 4.
    Store().SetString(ZidaduConfig::ThresholdsKey, R"({"thresholds": [{"event_name": "x", "rewarded": true, "count": 4}]})");
    apply();
    applied = Events(DorezeDuduzud::AppliedEvent);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[1].Find("b1_old")->Long(), 3);
    EXPECT_EQ(applied[1].Find("b1_new")->Long(), 4);
}

// State persists across runs; only the per-run fire counts start again with the next engine.
TEST_F(DorezeDuduzudTest, StateCarriesOverToTheNextRunButTheFireCountsDoNot) {
    Configure(kRewardedEvery3);
    // The first three impressions fire and empty the bucket. The fourth opens the next round,
    // leaving a counter of 1, a buffer of 0.2 and a lifetime sum of 0.5 for the next run to find.
    for (double r : {0.1, 0.1, 0.1, 0.2}) Rewarded(r);
    ASSERT_EQ(DorezeDuduzud::GetSessionFireCount(1), 1);

    // The old engine is gone before another opens the same directories, so the values below come
    // from what was saved there and not from memory.
    engine.reset();
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = resources.path();
    engine = std::make_unique<platform::Engine>(options);
    EXPECT_EQ(DorezeDuduzud::GetSessionFireCount(1), 0);
    EXPECT_EQ(ZidaduStorage::Counter(1), 1);
    EXPECT_EQ(ZidaduStorage::Buffer(1), platform::Decimal(0.2));
    EXPECT_TRUE(ZidaduStorage::IsFired(1));
    EXPECT_EQ(ZidaduStorage::Cumulative(), platform::Decimal(0.5));
}

}  // namespace
