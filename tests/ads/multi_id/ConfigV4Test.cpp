// The multi-id configuration: where the record comes from, how fetched texts replace it, and how
// the threshold, the id-4 mode and the optional values read.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/multi_id/AdConfigV4.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using NewSDKV4::AdConfigV4;
using NewSDKV4::AdModeV4;
using platform::LogType;

// The tests check a configuration record held in static state: it is loaded from the engine's
// table on the first read, and UpdateConfig replaces it with a fetched text or, if that text is
// unusable, with the table's default. A test sets up the table row or installs a text, then reads
// the typed getters and compares the log lines. The engine must exist before the first read, and
// ResetForTests is needed whenever the table changes, because a loaded record would otherwise be
// kept. The size of 3 here is the mark by which a fallback is recognised.
constexpr const char* kDefault = R"({"cache_ad_size": 3, "UeCPM_mul": 0.5})";

class ConfigV4Test : public ::testing::Test {
  protected:
    void SetUp() override {
        // The record outlives a test object, so it is dropped both here and in TearDown to keep
        // one test from seeing another's values.
        AdConfigV4::ResetForTests();
        StartWithDefault(kDefault);
    }
    void TearDown() override {
        AdConfigV4::ResetForTests();
        engine.reset();
    }

    // An engine whose table row "new_sdk_v4_configs" holds `text` (no row at all for nullopt).
    void StartWithDefault(std::optional<std::string> text) {
        // The old engine goes before a new one opens the same directories.
        engine.reset();
        // This row is present in each table built here, so the switch has a default of false even
        // when the configuration row is left out.
        std::string rows = R"({"VariableName": "enable_new_sdk_v4", "Type": 1, "DefaultValue": "false"})";
        if (text) {
            // The row's default is a text that itself contains JSON. Wrapping it in a document and
            // writing that out adds the quotes and escapes: {"a": 1} goes in as "{\"a\": 1}".
            rows += R"(, {"VariableName": "new_sdk_v4_configs", "Type": 2, "DefaultValue": )" +
                    platform::CompactText(platform::JsonDocument(*text)) + "}";
        }
        engine = test::EngineWithTable(data.path(), resources.path(), rows);
        // The next read then loads from the new table, also when a test calls this a second time.
        AdConfigV4::ResetForTests();
    }

    // The record with one key of the given JSON value on top of nothing else.
    static void Install(const std::string& key, const std::string& jsonValue) {
        // The value is pasted as it stands, so a text must bring its own quotes: "LOW" with them,
        // 0 without. Keys not given are absent from the new record; they do not keep earlier
        // values.
        AdConfigV4::UpdateConfig("{\"" + key + "\": " + jsonValue + "}");
    }

    test::TempDir data;
    test::TempDir resources;
    // Members are destroyed in reverse order, so declaring the engine last ends it before the
    // directories it uses.
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(ConfigV4Test, TheDefaultRowIsReadOnFirstUseWithKeysInAnyCase) {
    StartWithDefault(R"({"CACHE_Ad_Size": 4, "reload_timing": [2, 5], "unknown": {"x": 1}})");
    // The capture starts before the first getter, because that call does the parsing and would log
    // its errors.
    platform::ScopedLogCapture log;
    EXPECT_EQ(AdConfigV4::CacheAdSize(), 4);
    ASSERT_TRUE(AdConfigV4::ReloadTiming().has_value());
    EXPECT_EQ(*AdConfigV4::ReloadTiming(), (std::vector<int32_t>{2, 5}));
    // A record read from the table counts as the default however its values look; a fetched text
    // that parses would not.
    EXPECT_TRUE(AdConfigV4::IsDefault());
    EXPECT_EQ(log->Count(LogType::Error), 0);
}

TEST_F(ConfigV4Test, AMissingOrBrokenDefaultGivesTheEmptyRecordWithAnError) {
    struct Case {
        std::optional<std::string> row;
        const char* error;
    };
    // A missing row and an empty one give the same message. The text "null" is valid JSON but
    // yields no record, so it has a message of its own after the common start.
    const Case cases[] = {
        {std::nullopt, "Khong tim thay default config cho new_sdk_v4_configs trong RemoteConfig/RemoteConfigData."},
        {"", "Khong tim thay default config cho new_sdk_v4_configs trong RemoteConfig/RemoteConfigData."},
        {"{not json", "Loi parse default JSON cua new_sdk_v4_configs: "},
        {"null", "Loi parse default JSON cua new_sdk_v4_configs: Config JSON V4 deserialize ra null."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.value_or("<no row>"));
        StartWithDefault(c.row);
        platform::ScopedLogCapture log;
        // Even then the getters answer, with 0, false or an empty optional, so callers need no
        // separate check for a failed load.
        EXPECT_EQ(AdConfigV4::CacheAdSize(), 0);
        EXPECT_FALSE(AdConfigV4::UeCPMSave());
        EXPECT_FALSE(AdConfigV4::ReloadTiming().has_value());
        EXPECT_TRUE(AdConfigV4::MaxEcpmSave());  // v4_max_ecpm_save absent
        EXPECT_TRUE(log->Contains(LogType::Error, c.error));
    }
}

TEST_F(ConfigV4Test, UpdateConfigTakesAGoodTextAndFallsBackToTheDefaultOtherwise) {
    struct Case {
        const char* text;
        int32_t cacheSize;
        LogType level;
        const char* line;  // nullptr: no line at all
    };
    // An unusable text is refused as a whole: one bad element in reload_timing or an object in
    // place of a count brings back the default of 3. The empty text does the same without a log
    // line, while "null" and the broken texts warn.
    const Case cases[] = {
        {R"({"cache_ad_size": 7})", 7, LogType::Log, "Da cap nhat Remote Config V4 moi thanh cong!"},
        {"", 3, LogType::Log, nullptr},
        {"null", 3, LogType::Warning,
         "Loi parse JSON V4 tu Firebase, dung cau hinh default: Config JSON V4 deserialize ra null."},
        {"{\"cache_ad_size\": 1", 3, LogType::Warning, "Loi parse JSON V4 tu Firebase, dung cau hinh default: "},
        {"[1, 2]", 3, LogType::Warning, "Loi parse JSON V4 tu Firebase, dung cau hinh default: "},
        {R"({"cache_ad_size": {"a": 1}})", 3, LogType::Warning, "Loi parse JSON V4 tu Firebase, dung cau hinh default: "},
        {R"({"reload_timing": [1, "x"]})", 3, LogType::Warning, "Loi parse JSON V4 tu Firebase, dung cau hinh default: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fetched record first, so the fallback visibly replaces it.
        AdConfigV4::UpdateConfig(R"({"cache_ad_size": 9})");
        // 9 is neither the default 3 nor the good text's 7, so the value read after the update
        // shows which record is in force.
        ASSERT_EQ(AdConfigV4::CacheAdSize(), 9);
        platform::ScopedLogCapture log;
        AdConfigV4::UpdateConfig(c.text);
        EXPECT_EQ(AdConfigV4::CacheAdSize(), c.cacheSize);
        if (c.line) {
            EXPECT_TRUE(log->Contains(c.level, c.line));
        } else {
            EXPECT_TRUE(log->Entries().empty());
        }
    }
}

TEST_F(ConfigV4Test, TypedFieldsReadNumbersFromTextsAndLeaveNullsEmpty) {
    // Numbers may come as texts, in lists too, and 3.0 passes for an integer because it has no
    // fraction. A null reads like an absent key: false for the switch, an empty optional for the
    // list.
    AdConfigV4::UpdateConfig(
        R"({"bid_high_id1_cache_ad_0": "1.25", "reload_count_id1": 3.0, "UeCPM_save": true,
            "Swap_ecpm_rw": null, "retry_multiplier_down_id2_cache_ad_1": [0.5, "0.25"],
            "retry_multiplier_down_id1_cache_ad_1": null})");
    EXPECT_FLOAT_EQ(AdConfigV4::BidHighId1CacheAd0(), 1.25f);
    EXPECT_EQ(AdConfigV4::ReloadCountID1(), 3);
    EXPECT_TRUE(AdConfigV4::UeCPMSave());
    EXPECT_FALSE(AdConfigV4::SwapEcpmRw());
    EXPECT_EQ(*AdConfigV4::RetryMultiplierDownID2CacheAd1(), (std::vector<float>{0.5f, 0.25f}));
    EXPECT_FALSE(AdConfigV4::RetryMultiplierDownID1CacheAd1().has_value());
    // A fraction in an integer field is a broken text, not a silently truncated count.
    AdConfigV4::UpdateConfig(R"({"reload_count_id1": 2.5})");
    // The 0 is that of the default record, which has no such key. Truncation would have given 2.
    EXPECT_EQ(AdConfigV4::ReloadCountID1(), 0);
    EXPECT_TRUE(AdConfigV4::IsDefault());
}

TEST_F(ConfigV4Test, TheThresholdReadsAsNumberTextOrCountryObject) {
    // The null entry has to be skipped without an error, and the two entries for the same country,
    // differing only in case, show which one is taken.
    const std::string object =
        R"({"defaultThreshold": 2, "countries": [null, {"countryCode": "vn", "threshold": 5},
                                                  {"countryCode": "VN", "threshold": 9}]})";
    struct Case {
        std::string value;  // JSON value of v4_ecpm_threshold; empty: absent
        const char* country;
        float threshold;
        bool warns;
    };
    // A scalar that is not a usable number gives 0 silently, and a negative one is raised to 0. An
    // object is looked up by country, with defaultThreshold when none matches: "US" gives 2 and
    // "VN" gives 5. Only an object with a field of the wrong type warns, and it then gives 0.
    const Case cases[] = {
        {"", "VN", 0, false},
        {"1.5", "", 1.5f, false},
        {"\"1.5\"", "", 1.5f, false},
        {"\" -2.5e1 \"", "", 0, false},  // negative scalar raised to 0
        {"\"1,000\"", "", 0, false},     // no thousands separators
        {"\"abc\"", "", 0, false},
        {"-3", "US", 0, false},
        {"true", "", 0, false},
        {"[1]", "", 0, false},
        {"null", "", 0, false},
        {"1e300", "", 0, false},  // beyond single precision: not a threshold
        {"\"NaN\"", "", 0, false},
        {object, "VN", 5, false},  // case-free match, the first entry wins
        {object, "Vn", 5, false},
        {object, "US", 2, false},
        {object, "", 2, false},
        {R"({"defaultThreshold": -1})", "VN", -1, false},  // the object form is not clamped
        {R"({"defaultThreshold": 2, "countries": 3})", "VN", 0, true},
        {R"({"defaultThreshold": "high"})", "VN", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + " / " + c.country);
        // An empty value cannot go through Install, since a key without a value is not valid JSON
        // and would test the fallback instead.
        if (c.value.empty()) AdConfigV4::UpdateConfig("{}");
        else Install("v4_ecpm_threshold", c.value);
        // The country is set after the record, so the match has to be made when the threshold is
        // read. It is set for each case because it is kept apart from the record.
        AdConfigV4::SetCountryCode(c.country);
        platform::ScopedLogCapture log;
        EXPECT_FLOAT_EQ(AdConfigV4::ResolvedEcpmThreshold(), c.threshold);
        EXPECT_EQ(log->Contains(LogType::Warning, "Loi doc v4_ecpm_threshold, bo qua nguong theo country: "), c.warns);
    }
}

TEST_F(ConfigV4Test, TheId4ModeGapAndMaxEcpmSaveRead) {
    struct Mode {
        const char* value;  // JSON value; nullptr: absent
        bool high;
        bool low;
    };
    // Texts are trimmed and compared without case. Absent, empty and unknown words leave Id4 on in
    // both modes, so only an explicit "off", "false" or 0 disables it, and "high" or "low" limits
    // it to one mode.
    const Mode modes[] = {
        {nullptr, true, true},   {"\"\"", true, true},      {"\"  High \"", true, false}, {"\"LOW\"", false, true},
        {"\"off\"", false, false}, {"\"False\"", false, false}, {"\"0\"", false, false},    {"0", false, false},
        {"\"on\"", true, true},  {"\"sometimes\"", true, true},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.value ? m.value : "<absent>");
        if (m.value) Install("v4_id4_enable", m.value);
        else AdConfigV4::UpdateConfig("{}");
        EXPECT_EQ(AdConfigV4::IsId4EnabledForMode(AdModeV4::HighEcpm), m.high);
        EXPECT_EQ(AdConfigV4::IsId4EnabledForMode(AdModeV4::LowEcpm), m.low);
    }

    // Zero and negative gaps give the default of 2 s. A small positive one such as 0.05 is kept
    // and not raised to a minimum.
    const std::pair<const char*, float> gaps[] = {{"0", 2}, {"-1", 2}, {"0.05", 0.05f}, {"3", 3}};
    for (const auto& [value, gap] : gaps) {
        Install("v4_id4_request_gap", value);
        EXPECT_FLOAT_EQ(AdConfigV4::Id4RequestGap(), gap) << value;
    }

    // An absent key reads as true, unlike the other switches of the record, so saving stops only
    // on an explicit false.
    AdConfigV4::UpdateConfig("{}");
    EXPECT_TRUE(AdConfigV4::MaxEcpmSave());
    Install("v4_max_ecpm_save", "false");
    EXPECT_FALSE(AdConfigV4::MaxEcpmSave());
    Install("v4_max_ecpm_save", "true");
    EXPECT_TRUE(AdConfigV4::MaxEcpmSave());
}

TEST_F(ConfigV4Test, TheSwitchIsReadAnewAtEveryCall) {
    // The switch is not part of the record: it starts from the table's false and follows the
    // stored integer, without a reset or an update between the calls.
    EXPECT_FALSE(AdConfigV4::EnableNewSDKV4());
    engine->Store()->SetInt("enable_new_sdk_v4", 1);
    EXPECT_TRUE(AdConfigV4::EnableNewSDKV4());
    engine->Store()->SetInt("enable_new_sdk_v4", 0);
    EXPECT_FALSE(AdConfigV4::EnableNewSDKV4());
}

TEST_F(ConfigV4Test, TheShippedDefaultRowParses) {
    // The game's own table: its default must be a complete, usable record.
    engine.reset();
    // The resources are the real ones, but the data directory is still the temporary one, so the
    // test writes nothing among the game's own files.
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = TANGLORY_RESOURCE_DIR;
    engine = std::make_unique<platform::Engine>(options);
    AdConfigV4::ResetForTests();
    platform::ScopedLogCapture log;
    // An empty record would give 0, so a positive size shows that the shipped row was found and
    // parsed.
    EXPECT_GT(AdConfigV4::CacheAdSize(), 0);
    EXPECT_TRUE(AdConfigV4::ReloadTiming().has_value());
    EXPECT_EQ(log->Count(LogType::Error), 0);
}

}  // namespace
