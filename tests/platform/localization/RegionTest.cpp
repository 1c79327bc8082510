/*
 * Checks how a region code is cut out of a locale name and how the current region is chosen: a
 * code set by hand wins, otherwise the locale environment variables decide. Since the tests
 * rewrite the process environment, the fixture saves three variables before a test and restores
 * them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/localization/Region.h"

namespace {

using platform::Region;

// Puts the locale variables back as they were, and the region on the environment.
class RegionEnvironment : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            // Unset is kept as nullopt and set-but-empty as an empty string, so TearDown knows
            // whether to unset or rewrite.
            saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    void TearDown() override {
        Region::SetCurrent("");
        for (int i = 0; i < 3; ++i) {
            if (saved[i]) {
                setenv(kNames[i], saved[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved[3];
};

TEST(RegionFromLocale, TakesTheFirstTwoLetterSubtagAfterTheLanguage) {
    struct Case {
        const char* locale;
        const char* region;
    } cases[] = {
        {"en_US.UTF-8", "US"}, {"pt-br", "BR"},   {"sr_RS@latin", "RS"}, {"zh-Hant-TW", "TW"},
        {"vi_VN", "VN"},       {"es-419", ""},    {"en", ""},            {"C", ""},
        {"POSIX", ""},         {"", ""},          {"de_DEU", ""},        {"C.UTF-8", ""},
    };
    // In zh-Hant-TW the four-letter Hant is passed over and TW taken, while 419 and DEU are not
    // two letters and give an empty region.
    for (const auto& c : cases) EXPECT_EQ(Region::FromLocale(c.locale), c.region) << c.locale;
}

TEST_F(RegionEnvironment, FollowsTheLocaleUntilSetAndRefusesBadCodes) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Region::Current(), "FR");
    setenv("LC_ALL", "ja_JP", 1);  // wins over LANG
    EXPECT_EQ(Region::Current(), "JP");

    EXPECT_TRUE(Region::SetCurrent("vn"));
    EXPECT_EQ(Region::Current(), "VN");
    platform::ScopedLogCapture log;
    // In UTF-8 "é" is two bytes long, so a check of length alone would let it through.
    for (const char* bad : {"USA", "1A", "U", "é"}) EXPECT_FALSE(Region::SetCurrent(bad)) << bad;
    EXPECT_EQ(log->Count(platform::LogType::Error), 4);
    EXPECT_EQ(Region::Current(), "VN");
    EXPECT_TRUE(Region::SetCurrent(""));
    // The empty code removed the override, and LC_ALL still holds ja_JP.
    EXPECT_EQ(Region::Current(), "JP");
}

}  // namespace
