#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/VozeDebugRevenueTool.h"
#include "ads/ZidaduDebugTool.h"
#include "analytics/ZidaduConfig.h"
#include "devtools/RevenueDebugTools.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

const char* kTable = R"(
    {"VariableName": "BB_enabled", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "BB_thresholds", "Type": 2, "DefaultValue": ""},
    {"VariableName": "BB_min_revenue_filter", "Type": 2, "DefaultValue": ""},
    {"VariableName": "VOZE_enabled", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "VOZE_buckets", "Type": 2, "DefaultValue": ""}
)";

class RevenueToolsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        RevenueDebugTools::ResetForTests();
        engine.reset();
        platform::Services::Reset();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    std::string Thresholds(int count) {
        std::string list;
        for (int n = 1; n <= count; ++n)
            list += std::string(n > 1 ? ", " : "") + R"({"event_name": "e)" + std::to_string(n) +
                    R"(", "rewarded": true, "interstitial": true, "count": 5, "continuous": false})";
        return R"({"thresholds": [)" + list + "]}";
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine = test::EngineWithTable(data.path(), resources.path(), kTable);
    platform::ScopedLogCapture log;
};

// Only a finite amount above 0 becomes the fake revenue: text that does not parse is ignored
// silently, a number that cannot stand for a revenue is refused with a warning; both leave the
// amount as it was.
TEST_F(RevenueToolsTest, FakeRevenueTakesOnlyFiniteAmountsAboveZero) {
    EXPECT_TRUE(RevenueDebugTools::SetZidaduFakeRevenue(" 0.25 "));
    EXPECT_DOUBLE_EQ(ZidaduDebugTool::FakeRevenue, 0.25);
    EXPECT_TRUE(log->Contains("[ZIDADU] Debug fake revenue set: 0.25"));
    EXPECT_TRUE(RevenueDebugTools::SetVozeFakeRevenue("1e-3"));
    EXPECT_TRUE(log->Contains("[VOZE] Debug fake revenue set: 0.001"));

    for (const char* text : {"abc", "", "0,5", "1.5x"}) {
        const int logged = static_cast<int>(log->Entries().size());
        EXPECT_FALSE(RevenueDebugTools::SetZidaduFakeRevenue(text)) << text;
        EXPECT_EQ(static_cast<int>(log->Entries().size()), logged) << "unparsable text logs nothing: " << text;
    }
    for (const char* text : {"nan", "NaN", "inf", "-inf", "infinity", "-1", "0", "-0", "1e400"}) {
        EXPECT_FALSE(RevenueDebugTools::SetZidaduFakeRevenue(text)) << text;
        EXPECT_FALSE(RevenueDebugTools::SetVozeFakeRevenue(text)) << text;
    }
    EXPECT_DOUBLE_EQ(ZidaduDebugTool::FakeRevenue, 0.25);
    EXPECT_DOUBLE_EQ(VozeDebugRevenueTool::FakeRevenue, 0.001);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[ZIDADU] Debug fake revenue refused"));

    const std::pair<double, const char*> amounts[] = {{0.25, "0.25"}, {1, "1"}, {0.123456789, "0.12345679"}, {2.4e-5, "0.000024"}};
    for (const auto& [value, text] : amounts) EXPECT_EQ(RevenueDebugTools::Amount(value), text);
}

TEST_F(RevenueToolsTest, TestSendsNeedAFakeRevenueAboveZero) {
    Store().SetInt(ZidaduConfig::EnabledKey, 1);
    Store().SetString(ZidaduConfig::ThresholdsKey, Thresholds(1));
    EXPECT_FALSE(RevenueDebugTools::SendZidaduTestImpression(ZidaduAdType::Rewarded));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "[ZIDADU] Apply a fake revenue greater than 0 before sending test impression"));
    EXPECT_FALSE(RevenueDebugTools::SendVozeTestRevenue());
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "[VOZE] Apply a fake revenue greater than 0 before sending test revenue"));
    EXPECT_FALSE(Store().HasKey(ZidaduStorage::CumulativeKey));

    ASSERT_TRUE(RevenueDebugTools::SetZidaduFakeRevenue("0.5"));
    EXPECT_TRUE(RevenueDebugTools::SendZidaduTestImpression(ZidaduAdType::Rewarded));
    EXPECT_EQ(Store().GetString(ZidaduStorage::CumulativeKey), "0.5");
    EXPECT_EQ(ZidaduStorage::Counter(1), 1);
}

// The reset wipes buckets 1 to the larger of 4 and the configured count, and no further.
TEST_F(RevenueToolsTest, ZidaduResetClearsAtLeastFourBuckets) {
    struct Case {
        int configured;
        int cleared;
    };
    for (const Case c : {Case{0, 4}, Case{4, 4}, Case{6, 6}}) {
        SCOPED_TRACE(c.configured);
        Store().SetString(ZidaduConfig::ThresholdsKey, c.configured ? Thresholds(c.configured) : "");
        Store().SetString(ZidaduStorage::CumulativeKey, "3.5");
        for (int n = 1; n <= 7; ++n) {
            ZidaduStorage::SetCounter(n, 2);
            ZidaduStorage::SetFired(n);
        }
        RevenueDebugTools::ResetZidaduData();
        EXPECT_TRUE(log->Contains("[ZIDADU] Debug state reset"));
        EXPECT_FALSE(Store().HasKey(ZidaduStorage::CumulativeKey));
        for (int n = 1; n <= 7; ++n) {
            EXPECT_EQ(ZidaduStorage::Counter(n), n <= c.cleared ? 0 : 2) << n;
            EXPECT_EQ(ZidaduStorage::IsFired(n), n > c.cleared) << n;
        }
    }
}

}  // namespace
