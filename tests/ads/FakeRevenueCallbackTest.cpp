// The ad-revenue callbacks of the mediation manager hand the trackers the developer's fake
// revenue while its switch is on, and never an amount that could spoil their stored sums.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "MediationFixture.h"
#include "ads/VozeDebugRevenueTool.h"
#include "ads/ZidaduDebugTool.h"
#include "analytics/ViroRaziradConfig.h"
#include "analytics/ZidaduConfig.h"
#include "platform/engine/Debug.h"

namespace {

using platform::MediationAdInfo;

// Both trackers run with thresholds of 100 while the sums in this test stay below 1, so what a
// payment changes can be read from the stored cumulative sums.
class FakeRevenueCallbackTest : public test::MediationFixture {
  protected:
    void SetUp() override {
        MediationFixture::SetUp();
        // The fixture's engine again, its table with the trackers' switches added.
        engine.reset();
        // The first engine is already destroyed at this point, so two engines never share the same
        // data and resource directories.
        engine = test::EngineWithTable(data.path(), resources.path(), R"(
            {"VariableName": "new_sdk_v4_configs", "Type": 2, "DefaultValue": ""},
            {"VariableName": "show_banner_max", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "BB_enabled", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "BB_thresholds", "Type": 2, "DefaultValue": ""},
            {"VariableName": "BB_min_revenue_filter", "Type": 2, "DefaultValue": ""},
            {"VariableName": "VOZE_enabled", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "VOZE_buckets", "Type": 2, "DefaultValue": ""},
            {"VariableName": "af_VOZE_buckets", "Type": 2, "DefaultValue": ""},
            {"VariableName": "VOZE_min_revenue_filter", "Type": 2, "DefaultValue": ""})");
        ASSERT_TRUE(Start());
        // The table's defaults leave both trackers off; these stored values switch them on for the
        // payments that follow.
        Store().SetInt(ZidaduConfig::EnabledKey, 1);
        Store().SetString(ZidaduConfig::ThresholdsKey,
                          R"({"thresholds": [{"event_name": "x", "rewarded": true, "interstitial": true, "count": 100, "continuous": false}]})");
        Store().SetInt(VozeConfig::EnabledKey, 1);
        Store().SetString(VozeConfig::BucketsKey, R"({"buckets": [{"name": "a", "threshold": 100}]})");
        Store().SetString(VozeConfig::MinRevenueFilterKey, R"({"defaultThreshold": 0})");
    }
    // The tools' switches and amounts are static. Without these resets a fake amount would reach
    // the payments of a later test.
    void TearDown() override {
        ZidaduDebugTool::Reset();
        VozeDebugRevenueTool::Reset();
        MediationFixture::TearDown();
    }
    // Raises the network's own paid event, so the amount passes through the manager's callback and
    // its checks instead of going to the trackers directly.
    static void PayRewarded(double revenue) {
        MediationAdInfo info;
        info.adFormat = "REWARDED";
        info.revenue = revenue;
        info.networkName = "net-a";
        Network().RewardedEvents().onAdRevenuePaid.Invoke("cb-unit", info);
    }
    // Joins the two stored sums, the Zidadu one first, so that one comparison covers both
    // trackers.
    std::string Sums() {
        return Store().GetString(ZidaduStorage::CumulativeKey) + " " + Store().GetString(VozeStorage::CumulativeKey);
    }
    platform::ScopedLogCapture log;
};

TEST_F(FakeRevenueCallbackTest, TrackersGetTheFakeRevenueWhileOnAndOnlyFiniteAmountsAboveZero) {
    PayRewarded(0.004);
    EXPECT_EQ(Sums(), "0.004 0.004");

    ZidaduDebugTool::IsEnabled = true;
    VozeDebugRevenueTool::IsEnabled = true;
    ASSERT_TRUE(ZidaduDebugTool::SetFakeRevenue(0.5));
    ASSERT_TRUE(VozeDebugRevenueTool::SetFakeRevenue(0.25));
    // The sums grow by 0.5 and 0.25: 0.004 becomes 0.504 and 0.254. Had the real amount been used,
    // both would read 0.008.
    PayRewarded(0.004);
    EXPECT_EQ(Sums(), "0.504 0.254") << "the fake amounts, not the real one";

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {nan, inf, -inf, -0.5, 0.0}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ZidaduDebugTool::SetFakeRevenue(bad));
        EXPECT_FALSE(VozeDebugRevenueTool::SetFakeRevenue(bad));
        // A refused amount leaves the earlier one in place.
        EXPECT_DOUBLE_EQ(ZidaduDebugTool::FakeRevenue, 0.5);
        // Written past the setter: the callbacks still refuse it.
        ZidaduDebugTool::FakeRevenue = bad;
        VozeDebugRevenueTool::FakeRevenue = bad;
        PayRewarded(0.004);
        // A single NaN or infinity added here would stay in the stored sum for good, since no
        // later finite payment brings it back.
        EXPECT_EQ(Sums(), "0.504 0.254");
        // Valid amounts are put back because the next round again expects the setter to keep 0.5.
        ZidaduDebugTool::FakeRevenue = 0.5;
        VozeDebugRevenueTool::FakeRevenue = 0.25;
    }
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[ZIDADU] Revenue"));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[VOZE] Revenue"));

    ZidaduDebugTool::IsEnabled = false;
    VozeDebugRevenueTool::IsEnabled = false;
    for (const double bad : {nan, inf, -0.5}) PayRewarded(bad);
    EXPECT_EQ(Sums(), "0.504 0.254") << "a broken real revenue is refused as well";
    // With the switches off the real amount counts again: 0.504 and 0.254 each grow by 0.01, which
    // also shows that the refused payments left usable sums.
    PayRewarded(0.01);
    EXPECT_EQ(Sums(), "0.514 0.264");
}

}  // namespace
