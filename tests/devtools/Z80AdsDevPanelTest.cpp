// The ads developer panel: overrides reach the interval at once, clearing one puts back what a
// fetch had stored, and the country list check names the countries under two tiers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/rules/AdsIntervalResolver.h"
#include "devtools/Z80AdsDevPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

class Z80AdsDevPanelTest : public ::testing::Test {
  protected:
    void TearDown() override {
        AdsIntervalResolver::ResetCache();
        engine.reset();
        platform::Services::Reset();
    }
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine = test::EngineWithTable(
        data.path(), resources.path(),
        R"({"VariableName": "ads_interval", "Type": 0, "DefaultValue": "25"},)"
        R"({"VariableName": "ads_interval_option", "Type": 0, "DefaultValue": "0"},)"
        R"({"VariableName": "ads_interval_level_based", "Type": 2, "DefaultValue": ""})");
    Z80AdsDevPanel* panel = platform::GameObject::Create("Panel")->AddComponent<Z80AdsDevPanel>();
};

TEST_F(Z80AdsDevPanelTest, OverridesReachTheIntervalAndClearingRestoresTheFetchedValue) {
    engine->Store()->SetString("ads_interval_level_based", "[{min:1,max:9,interval:40}]");
    engine->Store()->SetInt("ads_interval_option", 0);
    EXPECT_EQ(AdsIntervalResolver::GetCurrentInterval(3), 25);

    ASSERT_TRUE(panel->OverrideRemoteValue("ads_interval_option", "1"));
    EXPECT_NE(panel->DescribeInterval(3).find("Resolved interval (level 3): 40 s"), std::string::npos);
    ASSERT_TRUE(panel->OverrideRemoteValue("ads_interval_level_based", "[{min:1,max:9,interval:15}]"));
    EXPECT_EQ(AdsIntervalResolver::GetCurrentInterval(3), 15);
    ASSERT_TRUE(panel->OverrideRemoteValue("ads_interval", "7"));

    // Cleared in any order, each key gets its value from before the first override back.
    EXPECT_TRUE(panel->ClearOverride("ads_interval_level_based"));
    EXPECT_EQ(AdsIntervalResolver::GetCurrentInterval(3), 40);
    EXPECT_TRUE(panel->ClearOverride("ads_interval_option"));
    EXPECT_EQ(engine->Store()->GetInt("ads_interval_option", -1), 0);
    EXPECT_TRUE(panel->ClearOverride("ads_interval"));
    EXPECT_FALSE(engine->Store()->HasKey("ads_interval"));  // nothing was stored before
    EXPECT_EQ(AdsIntervalResolver::GetCurrentInterval(3), 25);
    EXPECT_FALSE(panel->ClearOverride("ads_interval"));

    // Only the panel's own keys, and only values of their kind.
    EXPECT_FALSE(panel->OverrideRemoteValue("hien_qc", "0"));
    EXPECT_FALSE(panel->OverrideRemoteValue("ads_interval", "fast"));
    EXPECT_FALSE(panel->OverrideRemoteValue("ad_choice_option", "2"));
    EXPECT_FALSE(engine->Store()->HasKey("hien_qc"));
}

TEST_F(Z80AdsDevPanelTest, GeoTierListCheck) {
    EXPECT_EQ(panel->ValidateGeoTierList(R"({"tier1":["US","gb"],"tier2":["uk","DE"]})"),
              "3 countries\nUK: two tiers\n");
    EXPECT_EQ(panel->ValidateGeoTierList("tiers: none"), "geo_tier_list: nothing readable\n");
}

}  // namespace
