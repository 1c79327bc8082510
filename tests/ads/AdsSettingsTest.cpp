/*
 * Checks how the ad settings are read from a JSON file and how a settings object set in code takes
 * effect. Each test writes its own file into a temporary directory and hands the path to LoadFile.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ads/AdsSettings.h"
#include "platform/engine/Debug.h"
#include "support/TempDir.h"

namespace {

class AdsSettingsTest : public ::testing::Test {
  protected:
    // Set stores its settings statically, so without this they would carry over into later tests.
    void TearDown() override { AdsSettings::Reset(); }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before LoadFile opens the path.
    std::filesystem::path Write(const std::string& text) {
        auto path = dir.path() / AdsSettings::kFileName;
        std::ofstream(path) << text;
        return path;
    }
    test::TempDir dir;
};

TEST_F(AdsSettingsTest, TheFileGivesTheSecretsAndIdsAndWrongTypesKeepTheDefaults) {
    // Bad values are handled one by one: the list drops 7 and the empty string and keeps i0 and
    // i1, while a string in place of a list, or 12 in place of an id, leaves that field at its
    // default.
    auto loaded = AdsSettings::LoadFile(Write(R"({
        "sdkKey": "key-SECRET", "isDebug": true,
        "interstitialAndroidIds": ["i0", 7, "", "i1"], "rewardedAndroidIds": "not a list",
        "bannerAndroidId": "b0", "mrecAndroidId": 12,
        "tiktokAndroidAppId": "app", "tiktokAndroidAppSecret": "token-SECRET"})"));
    ASSERT_TRUE(loaded);
    const AdsSettings defaults;
    EXPECT_EQ(loaded->sdkKey, "key-SECRET");
    EXPECT_TRUE(loaded->isDebug);
    EXPECT_EQ(loaded->interstitialAndroidIds, (std::vector<std::string>{"i0", "i1"}));
    EXPECT_EQ(loaded->rewardedAndroidIds, defaults.rewardedAndroidIds);
    EXPECT_EQ(loaded->bannerAndroidId, "b0");
    EXPECT_EQ(loaded->mrecAndroidId, defaults.mrecAndroidId);
    EXPECT_EQ(loaded->tiktokAndroidAppId, "app");
    EXPECT_EQ(loaded->tiktokAndroidAppSecret, "token-SECRET");
    EXPECT_TRUE(defaults.sdkKey.empty() && defaults.tiktokAndroidAppSecret.empty()) << "no built-in secret";
}

TEST_F(AdsSettingsTest, AnUnreadableFileIsReportedWithoutItsContentAndSetWins) {
    platform::ScopedLogCapture log;
    // The text breaks off after the key, so a parser message quoting its input could carry the key
    // into the log.
    EXPECT_FALSE(AdsSettings::LoadFile(Write(R"({"sdkKey": "key-SECRET", )")));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[Ads] settings file unreadable"));
    for (const auto& entry : log->Entries()) EXPECT_EQ(entry.message.find("key-SECRET"), std::string::npos);
    EXPECT_FALSE(AdsSettings::LoadFile(dir.path() / "missing.json"));

    AdsSettings chosen;
    chosen.sdkKey = "chosen";
    AdsSettings::Set(chosen);
    EXPECT_EQ(AdsSettings::Resolve().sdkKey, "chosen");
}

}  // namespace
