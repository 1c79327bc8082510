/*
 * Drives the ViroRazirad tracker with made-up ad impressions and checks what comes out: analytics
 * events, attribution events and the values left in the device store. Configure writes the
 * settings, Impression feeds in one revenue, and the two bridges installed by SetUp append to sent
 * and pushed, which the tests then search by name. The counted state lives in the store, on a
 * directory that Restart reuses, so sums and fired marks carry over into a second run. The
 * bridges, the pending threshold report and the country code are static and outlive an engine, so
 * TearDown has to put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "analytics/ViroRazirad.h"
#include "boot/wiring/Wiring.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::AnalyticsParameter;

// A bare list of table rows, without enclosing brackets, that EngineWithTable takes as its table
// content. The names must match the keys Configure writes.
constexpr const char* kRows = R"(
    {"VariableName": "VOZE_enabled", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "VOZE_buckets", "Type": 2, "DefaultValue": ""},
    {"VariableName": "af_VOZE_buckets", "Type": 2, "DefaultValue": ""},
    {"VariableName": "VOZE_min_revenue_filter", "Type": 2, "DefaultValue": ""})";

// The events number these buckets by position, not by name: "a" is b1, "b" is b2 and "c" is b3.
constexpr const char* kThreeBuckets =
    R"({"buckets": [{"name": "a", "threshold": 0.05}, {"name": "b", "threshold": 0.2}, {"name": "c", "threshold": 1.0}]})";
// Not the same as an empty filter text: a minimum of 0 lets the impressions of these tests
// through, while "" counts nothing.
constexpr const char* kNoMinimum = R"({"defaultThreshold": 0})";

// Parameters stay in a vector rather than a map because their order is part of what the tests
// check.
struct SentEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    // The result refers into this event, so with a temporary such as Sent("x")[0] it must be used
    // within the same expression and not bound to a reference.
    const AnalyticsParameter& Param(const std::string& key) const {
        for (const auto& p : parameters)
            if (p.name == key) return p;
        // Marks the test as failed but does not stop it, so a value must still be returned for the
        // caller's comparison to run on.
        ADD_FAILURE() << name << " has no parameter " << key;
        // Static because the function returns a reference; a plain local would be gone by the time
        // the caller reads it.
        static const AnalyticsParameter none;
        return none;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& p : parameters) names.push_back(p.name);
        return names;
    }
};

// Attribution values are pairs of name and text, so revenue is compared here as exact text such as
// "0.03", not as a double.
struct PushedEvent {
    std::string name;
    platform::AttributionValues values;
};

// The tracker on an engine of the test's own, its remote values written straight into the device
// store (as a fetch would), its events caught by recording bridges.
class ViroRaziradTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartEngine();
        // The mediation's country code reaches the tracker through the boot's wiring.
        wiring::Foundation();
        // The lambda captures this fixture while the hook itself is static, so it must not stay
        // installed after the test ends.
        ViroRazirad::SendAnalyticsEvent = [this](const std::string& name,
                                                 const std::vector<AnalyticsParameter>& parameters) {
            sent.push_back({name, parameters});
            return true;
        };
        ViroRazirad::SendAttributionEvent = [this](const std::string& name, const platform::AttributionValues& values) {
            pushed.push_back({name, values});
        };
    }
    // Undoes the static state that would otherwise leak into the next test: hooks pointing at a
    // destroyed fixture, a report still waiting for its country, and a known country code, which
    // would make a threshold change go out at once instead of waiting.
    void TearDown() override {
        ViroRazirad::SendAnalyticsEvent = nullptr;
        ViroRazirad::SendAttributionEvent = nullptr;
        ViroRazirad::ClearPendingAfThresholdReport();
        MediationManager::CountryCode.clear();
        wiring::UnwireFoundation();
        engine.reset();
    }

    void StartEngine() { engine = test::EngineWithTable(data.path(), resources.path(), kRows); }
    // A new run on the same device data.
    void Restart() {
        // The old engine has to be gone before the new one is built. The assignment in StartEngine
        // alone would construct the new engine first and only then destroy the old, leaving two on
        // the same data directory for a moment.
        engine.reset();
        StartEngine();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }

    // Overwrites all four settings on each call, so leaving out afBuckets also removes attribution
    // buckets set earlier. Sums, buffers and fired marks are untouched, which lets a test change
    // the thresholds in the middle of a run.
    void Configure(const char* buckets, const char* filter, const char* afBuckets = "", bool enabled = true) {
        Store().SetInt("VOZE_enabled", enabled ? 1 : 0);
        Store().SetString("VOZE_buckets", buckets);
        Store().SetString("af_VOZE_buckets", afBuckets);
        Store().SetString("VOZE_min_revenue_filter", filter);
    }
    static void Impression(double revenue, const char* country = "US") {
        ViroRazirad::TrackAdRevenue(revenue, "REWARDED", "net", "", country);
    }
    // Returns copies in sending order, so a result stays valid after sent is cleared or grows.
    std::vector<SentEvent> Sent(const std::string& name) const {
        std::vector<SentEvent> found;
        for (const auto& e : sent)
            if (e.name == name) found.push_back(e);
        return found;
    }
    std::vector<std::string> PushedNames() const {
        std::vector<std::string> names;
        for (const auto& e : pushed) names.push_back(e.name);
        return names;
    }

    // The directories are declared before the engine and so are destroyed after it.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    std::vector<SentEvent> sent;
    std::vector<PushedEvent> pushed;
};

// Thresholds 0.05 / 0.2 / 1.0 and four impressions of 0.03: bucket 1 fires once, at 0.06; its
// buffer fires on the 2nd and again on the 4th impression; bucket 2's buffer never reaches 0.2.
TEST_F(ViroRaziradTest, BucketsFireOnceAndTheFirstBufferRefills) {
    // The sum runs 0.03, 0.06, 0.09, 0.12. Buffer 1 runs 0.03, 0.06 (fires, back to 0), 0.03, 0.06
    // (fires again), while buffer 2 simply follows the sum.
    Configure(kThreeBuckets, kNoMinimum);
    for (int i = 0; i < 4; ++i) Impression(0.03);

    const auto buckets = Sent("cb_VOZE_b1");
    ASSERT_EQ(buckets.size(), 1u);
    // The event carries the sum at the moment of crossing, 0.06, not the threshold of 0.05.
    EXPECT_DOUBLE_EQ(buckets[0].Param("value").Double(), 0.06);
    EXPECT_EQ(buckets[0].Param("currency").Text(), "USD");
    EXPECT_TRUE(Sent("cb_VOZE_b2").empty());
    EXPECT_TRUE(Sent("ad_revenue_b2").empty());

    const auto buffers = Sent("ad_revenue_b1");
    ASSERT_EQ(buffers.size(), 2u);
    EXPECT_DOUBLE_EQ(buffers[0].Param("value").Double(), 0.06);
    EXPECT_DOUBLE_EQ(buffers[1].Param("value").Double(), 0.06);

    const auto impressions = Sent("voze_ad_impression");
    ASSERT_EQ(impressions.size(), 4u);
    // Four thresholds are listed although three buckets are configured, but only the first two
    // buckets have a buffer here.
    EXPECT_EQ(impressions[0].Names(),
              (std::vector<std::string>{"value", "ad_format", "ad_cumulative", "bucket_crossed", "ad_network",
                                        "b1_applied", "b2_applied", "b3_applied", "b4_applied", "ad_rev_buffer_b1",
                                        "ad_rev_buffer_b2"}));
    EXPECT_EQ(impressions[0].Param("bucket_crossed").Text(), "null");
    EXPECT_EQ(impressions[1].Param("bucket_crossed").Text(), "b1");
    // The sum is 0.09 by now, still above 0.05, but a bucket counts as crossed only on the
    // impression that fires it.
    EXPECT_EQ(impressions[2].Param("bucket_crossed").Text(), "null");
    // The buffers as predicted before the reset, the thresholds as applied (0 past the list).
    EXPECT_DOUBLE_EQ(impressions[1].Param("ad_rev_buffer_b1").Double(), 0.06);
    EXPECT_DOUBLE_EQ(impressions[2].Param("ad_rev_buffer_b1").Double(), 0.03);
    EXPECT_DOUBLE_EQ(impressions[3].Param("ad_rev_buffer_b2").Double(), 0.12);
    EXPECT_DOUBLE_EQ(impressions[3].Param("b3_applied").Double(), 1.0);
    EXPECT_DOUBLE_EQ(impressions[3].Param("b4_applied").Double(), 0.0);
    EXPECT_EQ(impressions[3].Param("ad_format").Text(), "REWARDED");

    EXPECT_EQ(Store().GetString("voze_ad_cumulative"), "0.12");
    // The fourth impression reported 0.06 for this buffer and fired it; the store holds the value
    // after the reset.
    EXPECT_EQ(Store().GetString("voze_buffer_bucket_1"), "0");
    EXPECT_EQ(Store().GetString("voze_buffer_bucket_2"), "0.12");
}

// Decimal sums, not doubles: ten 0.1 make exactly 1, the 9th decimal rounds half away from zero,
// and tiny sums keep their "G29" scientific text through a store round trip.
TEST_F(ViroRaziradTest, RevenueIsSummedInDecimalsRoundedToEightPlaces) {
    Configure(R"({"buckets": [{"name": "a", "threshold": 1.0}]})", kNoMinimum);
    for (int i = 0; i < 10; ++i) Impression(0.1);
    EXPECT_EQ(Store().GetString("voze_ad_cumulative"), "1");
    ASSERT_EQ(Sent("cb_VOZE_b1").size(), 1u) << "a double sum stops at 0.9999999999999999";

    // Only the sum restarts. The fired mark and the buffers stay, which does not matter here
    // because the following checks look at the sum alone.
    Store().DeleteKey("voze_ad_cumulative");
    // The ninth decimal is a 5, so the eighth moves up from 8 to 9.
    Impression(0.123456785);
    EXPECT_EQ(Store().GetString("voze_ad_cumulative"), "0.12345679");

    Store().DeleteKey("voze_ad_cumulative");
    Impression(0.00001);
    Impression(0.000014);
    EXPECT_EQ(Store().GetString("voze_ad_cumulative"), "2.4E-05");
    // Reading the scientific text back must give the same decimal, or the next impression would
    // add to a wrong sum.
    EXPECT_EQ(VozeStorage::Cumulative(), platform::Decimal::Parse("0.000024"));
}

// What is counted at all: the switch, the minimum-revenue filter (country ignoring case, else the
// default) and a broken filter text, which counts nothing.
TEST_F(ViroRaziradTest, OnlyImpressionsPassingAConfiguredFilterAreCounted) {
    constexpr const char* kFilter =
        R"({"defaultThreshold": 0.01, "countries": [{"countryCode": "us", "threshold": 0.05}]})";
    // The revenues sit between the two minimums where that tells something: 0.04 passes the
    // default of 0.01, so its rejection shows that "US" matched the "us" entry. Exactly 0.05 is
    // counted, so the minimum is inclusive.
    struct Case {
        const char* label;
        bool enabled;
        const char* filter;
        double revenue;
        const char* country;
        bool counted;
    } cases[] = {
        {"switched off", false, kFilter, 0.5, "US", false},
        {"no filter configured", true, "", 0.5, "US", false},
        {"filter does not parse", true, "{broken", 0.5, "US", false},
        {"below the country minimum, code in other case", true, kFilter, 0.04, "US", false},
        {"at the country minimum", true, kFilter, 0.05, "US", true},
        {"other country uses the default", true, kFilter, 0.02, "VN", true},
        {"empty country uses the default", true, kFilter, 0.005, "", false},
        {"revenue that is not a number", true, kFilter, std::nan(""), "VN", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Must come before Configure, since it wipes the settings as well as the counts of the
        // previous case.
        Store().DeleteAll();
        sent.clear();
        Configure(kThreeBuckets, c.filter, "", c.enabled);
        Impression(c.revenue, c.country);
        // An uncounted impression leaves the key absent altogether, rather than stored as zero.
        EXPECT_EQ(Store().HasKey("voze_ad_cumulative"), c.counted);
        EXPECT_EQ(Sent("voze_ad_impression").size(), c.counted ? 1u : 0u);
        EXPECT_EQ(Store().GetInt("voze_session_impression_count"), c.counted ? 1 : 0);
    }
}

TEST_F(ViroRaziradTest, AnUnparseableBucketListIsWarnedAboutAndCountsNothing) {
    platform::ScopedLogCapture log;
    // The filter would admit the 0.5, so the broken bucket list alone is what stops the counting.
    Configure("[not json", kNoMinimum);
    Impression(0.5);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[VOZE] Failed to parse VozeBucketConfig: "));
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(Store().HasKey("voze_ad_cumulative"));
}

// A zero threshold fires its bucket at once but never its buffer; a null entry is skipped yet
// keeps its place in the numbering.
TEST_F(ViroRaziradTest, ZeroThresholdsAndNullEntries) {
    // Positions are 1 for the null entry, 2 for "z" and 3 for "c". The first 0.02 reaches both 0
    // and 0.01, so b2 and b3 fire together; the second finds both already fired.
    Configure(R"({"buckets": [null, {"name": "z", "threshold": 0}, {"name": "c", "threshold": 0.01}]})", kNoMinimum);
    Impression(0.02);
    Impression(0.02);
    EXPECT_TRUE(Sent("cb_VOZE_b1").empty());
    EXPECT_EQ(Sent("cb_VOZE_b2").size(), 1u);
    EXPECT_EQ(Sent("cb_VOZE_b3").size(), 1u);
    EXPECT_TRUE(Sent("ad_revenue_b1").empty());
    EXPECT_TRUE(Sent("ad_revenue_b2").empty());
    // Several buckets crossed by one impression are joined with commas in bucket order.
    EXPECT_EQ(Sent("voze_ad_impression")[0].Param("bucket_crossed").Text(), "b2,b3");
}

// A fired bucket never fires again whatever its new threshold; lowering an unfired one below the
// sum fires it at the next counted impression.
TEST_F(ViroRaziradTest, RemoteChangesNeverRefireABucket) {
    Configure(kThreeBuckets, kNoMinimum);
    Impression(0.1);
    ASSERT_EQ(Sent("cb_VOZE_b1").size(), 1u);
    // At a sum of 0.1 only b1 had fired. The next impression brings the sum to 0.2, past both new
    // thresholds of 0.15 and 0.12, yet b2 alone fires because b1 is already marked.
    Configure(R"({"buckets": [{"name": "a", "threshold": 0.15}, {"name": "b", "threshold": 0.12}]})", kNoMinimum);
    Impression(0.1);
    EXPECT_EQ(Sent("cb_VOZE_b1").size(), 1u);
    ASSERT_EQ(Sent("cb_VOZE_b2").size(), 1u);
    EXPECT_DOUBLE_EQ(Sent("cb_VOZE_b2")[0].Param("value").Double(), 0.2);
}

// 0 means that the name gives no number. The digits must directly follow the b: "Bb5" gives 5
// through its lowercase b, while in "bB2" a capital follows it and the result is 0. A number too
// large for an int also gives 0 instead of a wrapped value.
TEST_F(ViroRaziradTest, BucketNumbersParsedFromNames) {
    struct Case {
        const char* name;
        int number;
    } cases[] = {{"bucket_b3", 3}, {"top", 0},    {"b", 0},         {"B7", 7},
                 {"b12x", 12},     {"bB2", 0},    {"abc_b", 0},     {"", 0},
                 {"Bb5", 5},       {"b0", 0},     {"b99999999999", 0}};
    for (const Case& c : cases) EXPECT_EQ(ViroRazirad::ParseBucketNumber(c.name), c.number) << c.name;
}

// Attribution buckets: numbered by name or position, thresholds for the country ignoring case, a
// bucket without the country skipped; a continuous bucket reports every impression once its
// buffer has filled.
TEST_F(ViroRaziradTest, AttributionBucketsByCountry) {
    // The first entry is bucket 3 by its name, "top" has no number and becomes bucket 2 by its
    // position, and the last is bucket 1 but lists only VN.
    Configure("", kNoMinimum, R"({"buckets": [
        {"name": "bucket_b3", "countries": [{"countryCode": "US", "threshold": 0.05}]},
        {"name": "top", "continuous": true, "countries": [{"countryCode": "us", "threshold": 0.02}]},
        {"name": "b1", "countries": [{"countryCode": "VN", "threshold": 0.01}]}]})");
    Impression(0.03, "Us");
    // At 0.03 bucket 2 passes its 0.02 both in the sum and in its buffer, giving two events;
    // bucket 3 still lacks 0.02 to its 0.05.
    EXPECT_EQ(PushedNames(), (std::vector<std::string>{"af_cb_VOZE_b2", "af_ad_revenue_b2"}));
    EXPECT_EQ(pushed[0].values, (platform::AttributionValues{{"af_revenue", "0.03"}, {"currency", "USD"}}));

    const auto first = Sent("af_voze_ad_impression");
    ASSERT_EQ(first.size(), 1u);
    // Unlike the analytics event, this one lists the continuous flags and has buffers for all four
    // buckets.
    EXPECT_EQ(first[0].Names(),
              (std::vector<std::string>{"value", "ad_format", "ad_cumulative", "bucket_crossed", "ad_network",
                                        "b1_continuous", "b2_continuous", "b3_continuous", "b4_continuous",
                                        "b1_applied", "b2_applied", "b3_applied", "b4_applied", "ad_rev_buffer_b1",
                                        "ad_rev_buffer_b2", "ad_rev_buffer_b3", "ad_rev_buffer_b4"}));
    EXPECT_EQ(first[0].Param("bucket_crossed").Text(), "b2");
    EXPECT_EQ(first[0].Param("b2_continuous").Long(), 1);
    EXPECT_EQ(first[0].Param("b3_continuous").Long(), 0);
    EXPECT_DOUBLE_EQ(first[0].Param("b1_applied").Double(), 0.0) << "bucket b1 has no entry for US";
    EXPECT_DOUBLE_EQ(first[0].Param("b2_applied").Double(), 0.02);
    EXPECT_DOUBLE_EQ(first[0].Param("b3_applied").Double(), 0.05);
    EXPECT_DOUBLE_EQ(first[0].Param("ad_rev_buffer_b2").Double(), 0.03);
    EXPECT_DOUBLE_EQ(first[0].Param("ad_rev_buffer_b3").Double(), 0.03);
    EXPECT_TRUE(Sent("voze_ad_impression").empty()) << "no analytics buckets configured";

    pushed.clear();
    Impression(0.03, "US");
    Impression(0.01, "US");
    // The first impression lifts the sum and buffer 3 to 0.06, so b3 sends both its events, ahead
    // of b2 because it comes first in the list. The second adds only b2, which reports its 0.01
    // although that is below the threshold of 0.02.
    EXPECT_EQ(PushedNames(), (std::vector<std::string>{"af_cb_VOZE_b3", "af_ad_revenue_b3", "af_ad_revenue_b2",
                                                       "af_ad_revenue_b2"}));
    EXPECT_EQ(pushed[0].values[0].second, "0.06");
    EXPECT_EQ(pushed[3].values[0].second, "0.01") << "continuous: each impression once filled";
    // Buffer 3 was emptied when it fired at 0.06, so it holds just the last impression.
    EXPECT_EQ(Store().GetString("voze_af_buffer_bucket_3"), "0.01");
    EXPECT_EQ(Store().GetInt("voze_af_ad_revenue_fired_bucket_2"), 1);

    // Without a threshold for the country nothing is tracked, but the impression is reported.
    pushed.clear();
    Impression(0.5, "FR");
    EXPECT_TRUE(pushed.empty());
    EXPECT_EQ(Sent("af_voze_ad_impression").back().Param("bucket_crossed").Text(), "null");
    // Still 0.01: the 0.5 from a country without a threshold was not added to the buffer.
    EXPECT_DOUBLE_EQ(Sent("af_voze_ad_impression").back().Param("ad_rev_buffer_b3").Double(), 0.01);
}

// Each run reports the counters of the run before and clears them.
TEST_F(ViroRaziradTest, SessionCountersAreReportedAtTheNextRun) {
    // The attribution threshold of 1 is out of reach here, so its buffer keeps the full 0.06,
    // whereas analytics buffer 1 fires at 0.06 and empties. That is why buffer_b2 is the analytics
    // buffer checked below.
    Configure(kThreeBuckets, kNoMinimum,
              R"({"buckets": [{"name": "b1", "countries": [{"countryCode": "US", "threshold": 1}]}]})");
    Impression(0.03);
    Impression(0.03);

    Restart();
    // Restart replaces only the engine; events recorded in the first run are still in the list.
    sent.clear();
    ViroRazirad::TrackBufferStateOnSessionStart();
    const auto state = Sent("voze_buffer_state");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].Names(), (std::vector<std::string>{"buffer_b1", "buffer_b2", "ad_cumulative",
                                                          "session_impression_count", "session_revenue"}));
    EXPECT_EQ(state[0].Param("session_impression_count").Long(), 2);
    EXPECT_DOUBLE_EQ(state[0].Param("session_revenue").Double(), 0.06);
    EXPECT_DOUBLE_EQ(state[0].Param("buffer_b2").Double(), 0.06);
    const auto afState = Sent("af_voze_buffer_state");
    ASSERT_EQ(afState.size(), 1u);
    EXPECT_EQ(afState[0].Names(), (std::vector<std::string>{"buffer_b1", "buffer_b2", "buffer_b3", "buffer_b4",
                                                            "ad_cumulative", "session_impression_count",
                                                            "session_revenue"}));
    EXPECT_DOUBLE_EQ(afState[0].Param("buffer_b1").Double(), 0.06);

    Impression(0.03);
    Restart();
    sent.clear();
    ViroRazirad::TrackBufferStateOnSessionStart();
    // The earlier report cleared the session counters, so only the one impression since then
    // shows. The cumulative sum is not a session value and goes on to 0.09.
    EXPECT_EQ(Sent("voze_buffer_state")[0].Param("session_impression_count").Long(), 1);
    EXPECT_DOUBLE_EQ(Sent("voze_buffer_state")[0].Param("ad_cumulative").Double(), 0.09);
}

TEST_F(ViroRaziradTest, ThresholdChangesAreReportedOnlyWhenOneDiffers) {
    Configure(kThreeBuckets, kNoMinimum);
    auto before = VozeConfig::ParseBucketConfig(kThreeBuckets);
    // The names are missing and the last threshold is written 1 instead of 1.0, so this differs
    // from the first list in everything but its threshold values.
    auto same = VozeConfig::ParseBucketConfig(R"({"buckets": [{"threshold": 0.05}, {"threshold": 0.2}, {"threshold": 1}]})");
    auto changed = VozeConfig::ParseBucketConfig(R"({"buckets": [{"threshold": 0.05}, {"threshold": 0.3}]})");
    auto empty = VozeConfig::ParseBucketConfig(R"({"buckets": []})");

    ViroRazirad::TrackThresholdApplied(before, same);
    // With an empty or null old list there is nothing to compare against, and no change is
    // reported.
    ViroRazirad::TrackThresholdApplied(empty, changed);
    ViroRazirad::TrackThresholdApplied(nullptr, changed);
    EXPECT_TRUE(sent.empty());

    ViroRazirad::TrackThresholdApplied(before, changed);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "voze_threshold_applied");
    // Once one threshold differs all four pairs are sent, including the unchanged b1 and the
    // unused b4.
    EXPECT_EQ(sent[0].Names(), (std::vector<std::string>{"b1_old", "b1_new", "b2_old", "b2_new", "b3_old", "b3_new",
                                                         "b4_old", "b4_new"}));
    EXPECT_DOUBLE_EQ(sent[0].Param("b2_new").Double(), 0.3);
    EXPECT_DOUBLE_EQ(sent[0].Param("b3_old").Double(), 1.0);
    // The new list has only two buckets, so the dropped third one is reported as going from 1.0 to
    // 0.
    EXPECT_DOUBLE_EQ(sent[0].Param("b3_new").Double(), 0.0);
}

// Before the mediation country code is known the attribution change waits; the latest pair is
// reported once a non-empty code arrives, and only once.
TEST_F(ViroRaziradTest, AttributionThresholdChangeWaitsForTheCountryCode) {
    Configure("", kNoMinimum);
    // Builds one bucket with a threshold for each of two countries, so that a pair of configs can
    // differ for one country and agree for the other.
    auto af = [](double us, double vn) {
        return VozeConfig::ParseAfBucketConfig(
            R"({"buckets": [{"name": "b1", "countries": [{"countryCode": "US", "threshold": )" + std::to_string(us) +
            R"(}, {"countryCode": "VN", "threshold": )" + std::to_string(vn) + "}]}]}");
    };
    platform::ScopedLogCapture log;
    ViroRazirad::LogAfVozeThresholdAppliedToFirebase(af(0.1, 0.1), af(0.2, 0.1));
    // Replaces the waiting pair instead of queueing behind it: the US change from 0.1 to 0.2 is
    // dropped and only VN, 0.1 to 0.3, remains.
    ViroRazirad::LogAfVozeThresholdAppliedToFirebase(af(0.1, 0.1), af(0.1, 0.3));
    EXPECT_EQ(log->CountContaining("[VOZE] AF threshold applied pending until country code is ready"), 2);
    EXPECT_TRUE(ViroRazirad::HasPendingAfThresholdReport());

    // An empty code must not use up the waiting report.
    MediationManager::OnCountryCodeReady.Invoke("");
    EXPECT_TRUE(sent.empty());
    // Uses up the report although US has no difference in it, so the "vn" that follows finds
    // nothing left to send.
    MediationManager::OnCountryCodeReady.Invoke("us");
    MediationManager::OnCountryCodeReady.Invoke("vn");
    EXPECT_TRUE(sent.empty()) << "the latest pair changes VN only";
    EXPECT_FALSE(ViroRazirad::HasPendingAfThresholdReport());

    ViroRazirad::LogAfVozeThresholdAppliedToFirebase(af(0.1, 0.1), af(0.1, 0.3));
    MediationManager::OnCountryCodeReady.Invoke("VN");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "af_voze_threshold_applied");
    EXPECT_DOUBLE_EQ(sent[0].Param("b1_old").Double(), 0.1);
    EXPECT_DOUBLE_EQ(sent[0].Param("b1_new").Double(), 0.3);

    // With the code already known the report goes at once.
    MediationManager::CountryCode = "US";
    ViroRazirad::LogAfVozeThresholdAppliedToFirebase(af(0.1, 0.1), af(0.2, 0.1));
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_FALSE(ViroRazirad::HasPendingAfThresholdReport());
}

// A failing send still leaves the counted state on disk, then reaches the caller.
TEST_F(ViroRaziradTest, AFailedSendKeepsTheCountedStateAndPropagates) {
    Configure(kThreeBuckets, kNoMinimum);
    ViroRazirad::SendAnalyticsEvent = [](const std::string&, const std::vector<AnalyticsParameter>&) -> bool {
        throw std::runtime_error("backend gone");
    };
    int flushes = 0;
    // The observer captures a local counter, so it is detached before the restart, which also
    // keeps the count to flushes made during the impression.
    Store().SetFlushObserver([&flushes](bool, const std::string&) { ++flushes; });
    EXPECT_THROW(Impression(0.1), std::runtime_error);
    Store().SetFlushObserver(nullptr);
    EXPECT_EQ(flushes, 1);
    // Only a new engine on the same directory shows that the state reached the disk and was not
    // just held in memory.
    Restart();
    EXPECT_EQ(Store().GetString("voze_ad_cumulative"), "0.1");
    EXPECT_EQ(Store().GetInt("voze_session_impression_count"), 1);
}

}  // namespace
