/*
 * Checks the debug tools that replace real ad revenue with a typed amount: the static functions
 * that set the amount, send tests, reset data and write the status texts, and the scene panels
 * that sit on top of them. Settings go into the device store under the config keys, and the tools
 * read them back from there. The fake amounts and the on/off switches are statics shared by the
 * functions and the panels, so they outlive any panel and are reset after each test. Most checks
 * compare the status text, because it brings configuration, stored counters and the last paid ad
 * together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/MediationManager.h"
#include "ads/VozeDebugRevenueTool.h"
#include "ads/ZidaduDebugTool.h"
#include "analytics/ViroRaziradConfig.h"
#include "analytics/ZidaduConfig.h"
#include "devtools/RevenueDebugToolPanels.h"
#include "devtools/RevenueDebugTools.h"
#include "platform/engine/GameObject.h"
#include "platform/services/ads/EmbeddedMediationService.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

// With these defaults both features are off and have no buckets. A test that needs more writes its
// own value to the store under the matching key.
const char* kTable = R"(
    {"VariableName": "BB_enabled", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "BB_thresholds", "Type": 2, "DefaultValue": ""},
    {"VariableName": "BB_min_revenue_filter", "Type": 2, "DefaultValue": ""},
    {"VariableName": "VOZE_enabled", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "VOZE_buckets", "Type": 2, "DefaultValue": ""},
    {"VariableName": "af_VOZE_buckets", "Type": 2, "DefaultValue": ""},
    {"VariableName": "VOZE_min_revenue_filter", "Type": 2, "DefaultValue": ""}
)";

class RevenueToolsTest : public ::testing::Test {
  protected:
    // The country code is a static of the mediation manager and would change the next test's
    // status, so it is cleared along with the tools' own state.
    void TearDown() override {
        RevenueDebugTools::ResetForTests();
        MediationManager::CountryCode.clear();
        engine.reset();
        platform::Services::Reset();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    // Buckets are named e1, e2 and so on, each with a count of 5. The comma goes before every
    // entry but the first, so the list stays valid JSON, and a count of 0 gives an empty list.
    std::string Thresholds(int count) {
        std::string list;
        for (int n = 1; n <= count; ++n)
            list += std::string(n > 1 ? ", " : "") + R"({"event_name": "e)" + std::to_string(n) +
                    R"(", "rewarded": true, "interstitial": true, "count": 5, "continuous": false})";
        return R"({"thresholds": [)" + list + "]}";
    }

    test::TempDir data;
    test::TempDir resources;
    // Built after the two folders, whose paths it takes, and before SetUp or any test body runs.
    std::unique_ptr<platform::Engine> engine = test::EngineWithTable(data.path(), resources.path(), kTable);
    platform::ScopedLogCapture log;
};

// Only a finite amount above 0 becomes the fake revenue: text that does not parse is ignored
// silently, a number that cannot stand for a revenue is refused with a warning; both leave the
// amount as it was.
TEST_F(RevenueToolsTest, FakeRevenueTakesOnlyFiniteAmountsAboveZero) {
    // Spaces around the number are accepted, and the log shows the parsed value without them.
    EXPECT_TRUE(RevenueDebugTools::SetZidaduFakeRevenue(" 0.25 "));
    EXPECT_DOUBLE_EQ(ZidaduDebugTool::FakeRevenue, 0.25);
    EXPECT_TRUE(log->Contains("[ZIDADU] Debug fake revenue set: 0.25"));
    EXPECT_TRUE(RevenueDebugTools::SetVozeFakeRevenue("1e-3"));
    EXPECT_TRUE(log->Contains("[VOZE] Debug fake revenue set: 0.001"));

    // None of these is a number from end to end: a decimal comma and a trailing letter spoil the
    // text even though it starts with digits.
    for (const char* text : {"abc", "", "0,5", "1.5x"}) {
        // The log is counted before the call, so a line of any kind added by it would be noticed.
        const int logged = static_cast<int>(log->Entries().size());
        EXPECT_FALSE(RevenueDebugTools::SetZidaduFakeRevenue(text)) << text;
        EXPECT_EQ(static_cast<int>(log->Entries().size()), logged) << "unparsable text logs nothing: " << text;
    }
    // These read as numbers but cannot be revenue: not a number, infinite, or not above 0.
    // Negative zero equals 0, and 1e400 is beyond the range of a double.
    for (const char* text : {"nan", "NaN", "inf", "-inf", "infinity", "-1", "0", "-0", "1e400"}) {
        EXPECT_FALSE(RevenueDebugTools::SetZidaduFakeRevenue(text)) << text;
        EXPECT_FALSE(RevenueDebugTools::SetVozeFakeRevenue(text)) << text;
    }
    EXPECT_DOUBLE_EQ(ZidaduDebugTool::FakeRevenue, 0.25);
    EXPECT_DOUBLE_EQ(VozeDebugRevenueTool::FakeRevenue, 0.001);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[ZIDADU] Debug fake revenue refused"));

    // Amounts are printed without an exponent or spare zeros: 2.4e-5 becomes 0.000024, 1 has no
    // decimals, and 0.123456789 is rounded to 0.12345679.
    const std::pair<double, const char*> amounts[] = {{0.25, "0.25"}, {1, "1"}, {0.123456789, "0.12345679"}, {2.4e-5, "0.000024"}};
    for (const auto& [value, text] : amounts) EXPECT_EQ(RevenueDebugTools::Amount(value), text);
}

TEST_F(RevenueToolsTest, TestSendsNeedAFakeRevenueAboveZero) {
    // Enabled and with a threshold in place, so the missing amount is the only thing that can stop
    // the test impression.
    Store().SetInt(ZidaduConfig::EnabledKey, 1);
    Store().SetString(ZidaduConfig::ThresholdsKey, Thresholds(1));
    EXPECT_FALSE(RevenueDebugTools::SendZidaduTestImpression(ZidaduAdType::Rewarded));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "[ZIDADU] Apply a fake revenue greater than 0 before sending test impression"));
    EXPECT_FALSE(RevenueDebugTools::SendVozeTestRevenue());
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "[VOZE] Apply a fake revenue greater than 0 before sending test revenue"));
    // The refused send must leave no trace, so the key must not exist at all, not even with the
    // value 0.
    EXPECT_FALSE(Store().HasKey(ZidaduStorage::CumulativeKey));

    ASSERT_TRUE(RevenueDebugTools::SetZidaduFakeRevenue("0.5"));
    EXPECT_TRUE(RevenueDebugTools::SendZidaduTestImpression(ZidaduAdType::Rewarded));
    // One impression of 0.5 adds to the stored total and raises the counter of bucket 1, the only
    // bucket configured.
    EXPECT_EQ(Store().GetString(ZidaduStorage::CumulativeKey), "0.5");
    EXPECT_EQ(ZidaduStorage::Counter(1), 1);
}

// The reset wipes buckets 1 to the larger of 4 and the configured count, and no further.
TEST_F(RevenueToolsTest, ZidaduResetClearsAtLeastFourBuckets) {
    struct Case {
        int configured;
        int cleared;
    };
    // Nothing configured still clears 4 buckets, 4 clears 4, and 6 clears 6.
    for (const Case c : {Case{0, 4}, Case{4, 4}, Case{6, 6}}) {
        SCOPED_TRACE(c.configured);
        Store().SetString(ZidaduConfig::ThresholdsKey, c.configured ? Thresholds(c.configured) : "");
        Store().SetString(ZidaduStorage::CumulativeKey, "3.5");
        // All seven buckets are filled for every case, one more than the largest reset reaches, so
        // clearing too many shows up as well as clearing too few.
        for (int n = 1; n <= 7; ++n) {
            ZidaduStorage::SetCounter(n, 2);
            ZidaduStorage::SetFired(n);
        }
        RevenueDebugTools::ResetZidaduData();
        EXPECT_TRUE(log->Contains("[ZIDADU] Debug state reset"));
        EXPECT_FALSE(Store().HasKey(ZidaduStorage::CumulativeKey));
        for (int n = 1; n <= 7; ++n) {
            // With 6 configured, buckets 1 to 6 read 0 and are no longer fired, while bucket 7
            // keeps its 2 and its flag.
            EXPECT_EQ(ZidaduStorage::Counter(n), n <= c.cleared ? 0 : 2) << n;
            EXPECT_EQ(ZidaduStorage::IsFired(n), n > c.cleared) << n;
        }
    }
}

// The status shows each threshold with its stored counter and flags, "-" without thresholds; a
// paid impression shows both amounts while the fake switch is on.
TEST_F(RevenueToolsTest, ZidaduStatusShowsThresholdsCountersAndTheLastAd) {
    // Taken before anything is stored, so it shows the defaults and the dashes.
    const std::string bare = RevenueDebugTools::ZidaduStatusText("-");
    EXPECT_NE(bare.find("Enabled: OFF | Min rev: 0 (default)\nThresholds: -\n\nDATA | cumulative 0\nCounters: -\n"),
              std::string::npos)
        << bare;

    Store().SetInt(ZidaduConfig::EnabledKey, 1);
    Store().SetString(ZidaduConfig::ThresholdsKey, Thresholds(2));
    // Only bucket 2 gets stored values, so the two lines must differ: b1 shows 0/5 and not
    // crossed, b2 shows 3/5 and crossed.
    ZidaduStorage::SetCounter(2, 3);
    ZidaduStorage::SetFired(2);
    ASSERT_TRUE(RevenueDebugTools::SetZidaduFakeRevenue("0.5"));
    // The fake amount is set but its switch is still off, so just the real amount is shown.
    EXPECT_EQ(RevenueDebugTools::ZidaduLastAd("REWARDED", 0.01), "REWARDED 0.01");
    ZidaduDebugTool::IsEnabled = true;
    const std::string lastAd = RevenueDebugTools::ZidaduLastAd("REWARDED", 0.01);
    EXPECT_EQ(lastAd, "REWARDED 0.01 -> 0.5");
    const std::string text = RevenueDebugTools::ZidaduStatusText(lastAd);
    EXPECT_EQ(text.find("Thresholds: -"), std::string::npos);
    EXPECT_NE(text.find("e1 count 5 | rw:T inter:T cont:F\ne2 count 5 | rw:T inter:T cont:F\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("b1 0/5 | buffer 0 | crossed F\n   rw 0 | inter 0 | fired this run: 0\n"
                        "b2 3/5 | buffer 0 | crossed T\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nLAST AD: REWARDED 0.01 -> 0.5"), std::string::npos) << text;

    ASSERT_TRUE(RevenueDebugTools::SetVozeFakeRevenue("0.25"));
    VozeDebugRevenueTool::IsEnabled = true;
    // Besides returning the text for the status, this call writes the log line checked next.
    EXPECT_EQ(RevenueDebugTools::VozeLastRevenue("INTER", 0.01), "INTER | real 0.01 | used 0.25");
    EXPECT_TRUE(log->Contains("[VOZE] Debug revenue paid INTER, real: 0.01, used: 0.25"));
}

// The scene tools: the typed amount at start, the toggle texts, the paid-ad handlers while the
// tool is enabled only, and the switches outliving the tool.
TEST_F(RevenueToolsTest, SceneToolsShowPaidAdsWhileEnabledAndLeaveTheSwitchesBehind) {
    using platform::GameObject;
    GameObject* go = GameObject::CreateWith<platform::RectTransform>("ZidaduDebugTool");
    // The object is inactive while its parts are added and wired, so the panels do not start
    // before their fields point at something.
    go->SetActive(false);
    auto* zidadu = go->AddComponent<ZidaduDebugToolPanel>();
    auto* voze = go->AddComponent<VozeDebugRevenueToolPanel>();
    auto* field = GameObject::CreateWith<platform::RectTransform>("Input")->AddComponent<platform::InputField>();
    field->SetText("0.3");
    auto* onOff = GameObject::CreateWith<platform::RectTransform>("OnOff")->AddComponent<platform::Text>();
    auto* applied = GameObject::CreateWith<platform::RectTransform>("Applied")->AddComponent<platform::Text>();
    auto* status = GameObject::CreateWith<platform::RectTransform>("Status")->AddComponent<platform::Text>();
    zidadu->_inputField = field;
    zidadu->_textCheatOnOff = onOff;
    zidadu->_textAppliedRevenue = applied;
    zidadu->_textStatus = status;
    // Both panels share the one input field, so both start from the typed 0.3.
    voze->_inputField = field;
    // Activating the object starts both panels, which read the typed amount, subscribe to paid ads
    // and write their texts.
    go->SetActive(true);

    EXPECT_NE(GameObject::Find("ZidaduDebugEventSystem"), nullptr);
    EXPECT_DOUBLE_EQ(ZidaduDebugTool::FakeRevenue, 0.3);
    EXPECT_EQ(onOff->text(), "REAL ADS");
    EXPECT_EQ(applied->text(), "Applied: 0.3");
    EXPECT_NE(status->text().find("LAST AD: -"), std::string::npos);
    EXPECT_TRUE(status->enableWordWrapping());

    zidadu->ToggleFakeRevenue();
    voze->ToggleFakeRevenue();
    EXPECT_EQ(onOff->text(), "FAKE ON");
    // The preset goes into the input field even when it is refused, while the amount in use stays
    // at 0.3.
    zidadu->SetFakeRevenuePreset("nan");
    EXPECT_DOUBLE_EQ(ZidaduDebugTool::FakeRevenue, 0.3) << "refused";
    EXPECT_EQ(field->text(), "nan");

    platform::MediationAdInfo info;
    info.adFormat = "REWARDED";
    info.revenue = 0.01;
    auto& paid = platform::Services::EmbeddedMediation().RewardedEvents().onAdRevenuePaid;
    // One event reaches both panels, and each formats its own line with the real amount of 0.01
    // and the fake one of 0.3.
    paid.Invoke("unit", info);
    EXPECT_EQ(zidadu->lastInfo(), "REWARDED 0.01 -> 0.3");
    EXPECT_EQ(voze->lastInfo(), "REWARDED | real 0.01 | used 0.3");
    EXPECT_NE(status->text().find("LAST AD: REWARDED 0.01 -> 0.3"), std::string::npos);

    go->SetActive(false);
    // The amount is changed so that a handler still subscribed would give itself away with 0.02 in
    // the text.
    info.revenue = 0.02;
    paid.Invoke("unit", info);
    EXPECT_EQ(zidadu->lastInfo(), "REWARDED 0.01 -> 0.3") << "unsubscribed while disabled";

    platform::Object::DestroyImmediate(go);
    // Raised after the panels are destroyed: a handler left behind would now run on a destroyed
    // object.
    paid.Invoke("unit", info);
    EXPECT_TRUE(ZidaduDebugTool::IsEnabled);
    EXPECT_DOUBLE_EQ(ZidaduDebugTool::FakeRevenue, 0.3);
}

// The status lists at most four revenue buckets, leaves out empty entries, and shows "-" for an
// attribution bucket with no threshold for the country or a threshold of 0.
TEST_F(RevenueToolsTest, VozeStatusShowsFourBucketsAndTheCountrysAttributionThresholds) {
    // The code is in lower case while one bucket below lists "US". That bucket's threshold of 0.5
    // must still be found, so case does not count.
    MediationManager::CountryCode = "us";
    Store().SetInt(VozeConfig::EnabledKey, 1);
    // A bucket's number is its place in the list. The null entry is left out but keeps number 2,
    // so the next one is b3, and the fifth and sixth entries fall outside the four that are
    // listed.
    Store().SetString(VozeConfig::BucketsKey, R"({"buckets": [{"name": "a", "threshold": 0.05}, null,
        {"threshold": 0.2}, {"threshold": 1}, {"threshold": 2}, {"threshold": 3}]})");
    Store().SetString(VozeConfig::AfBucketsKey, R"({"buckets": [
        {"name": "bucket_b1", "countries": [{"countryCode": "US", "threshold": 0.5}], "continuous": true},
        {"name": "", "countries": [{"countryCode": "VN", "threshold": 0.3}]},
        {"name": "bucket_b3", "countries": [{"countryCode": "us", "threshold": 0}]}]})");
    Store().SetString(VozeConfig::MinRevenueFilterKey, R"({"defaultThreshold": 0.001})");
    // Bucket 2 has no usable entry above, yet its stored flag still shows as b2:Y, because the
    // fired line goes by bucket number and not by configuration.
    VozeStorage::MarkBucketFired(2);

    const std::string text = RevenueDebugTools::VozeStatusText("REWARDED | real 0.01 | used 0.5");
    // The second attribution bucket has no name and only a threshold for VN, so it appears as b2
    // with a dash. The third does match the country, but its threshold of 0 also prints as a dash.
    const std::string expected =
        "CONFIG\nEnabled: ON | Min: 0.001 (us)\nBuckets: b1 0.05 | b3 0.2 | b4 1\n\nDATA\nLifetime: 0\n"
        "Session: impressions 0 | revenue 0\nFired: b1:N | b2:Y | b3:N | b4:N\nBuffers: b1 0 | b2 0\n\n"
        "AF INFO (us)\nAF Config: bucket_b1 0.5 Cont:T | b2 - Cont:F\n           bucket_b3 - Cont:F\n"
        "AF CB Fired: b1:N | b2:N | b3:N | b4:N\nAF Rev First Fired: b1:N | b2:N | b3:N | b4:N\n"
        "AF Buffers: b1 0 | b2 0 | b3 0 | b4 0\n\nLAST AD: REWARDED | real 0.01 | used 0.5";
    EXPECT_EQ(text, expected);

    // Without a country the label in brackets falls back to "default", and without bucket lists
    // the lines keep their headings and show dashes.
    MediationManager::CountryCode.clear();
    Store().DeleteKey(VozeConfig::BucketsKey);
    Store().DeleteKey(VozeConfig::AfBucketsKey);
    const std::string bare = RevenueDebugTools::VozeStatusText("-");
    EXPECT_NE(bare.find("(default)\nBuckets: -\n"), std::string::npos) << bare;
    EXPECT_NE(bare.find("AF Config: -\n           -\n"), std::string::npos) << bare;
}

}  // namespace
