// The leaderboard's address and API key: build defaults, run-time overrides, and the key file a
// host keeps in its data directory, taken only when it is the owner's alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/net/NetSettings.h"
#include "platform/engine/Debug.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class NetSettingsLeaderboardTest : public ::testing::Test {
  protected:
    // The settings are static and shared by the whole process, so an override left behind would
    // leak into the next test.
    void TearDown() override { NetSettings::Reset(); }

    fs::path Write(const std::string& name, const std::string& content, fs::perms perms) {
        fs::path path = dir.path() / name;
        // The temporary stream is closed at the end of this statement, so the content is on file
        // before the permissions change. Binary mode keeps "\r\n" and the byte order mark exactly
        // as given.
        std::ofstream(path, std::ios::binary) << content;
        // Replaces the whole mode, so the result does not depend on the umask of the machine
        // running the test.
        fs::permissions(path, perms);
        return path;
    }

    test::TempDir dir;
    platform::ScopedLogCapture log;
};

// Mode 0600. Adding group_read gives 0640 and others_read 0604, and either one is enough for a
// refusal.
constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

TEST_F(NetSettingsLeaderboardTest, SettingsOverrideTheBuildAndResetRestoresIt) {
    // Read before any override, because a build may define its own values; the later checks
    // compare with these and not with fixed text.
    const std::string builtUrl = NetSettings::LeaderboardBaseUrl();
    const std::string builtKey = NetSettings::LeaderboardApiKey();
#if !defined(TANGLORY_LB_BASE_URL)
    EXPECT_EQ(builtUrl, NetSettings::kDefaultLeaderboardBaseUrl);
#endif
    NetSettings::SetLeaderboardBaseUrl("http://127.0.0.1:5000/");
    NetSettings::SetLeaderboardApiKey("run-time-key");
    EXPECT_EQ(NetSettings::LeaderboardBaseUrl(), "http://127.0.0.1:5000/");
    EXPECT_EQ(NetSettings::LeaderboardApiKey(), "run-time-key");
    EXPECT_EQ(NetSettings::ReleaseLeaderboardBaseUrl(), builtUrl) << "an override does not move the release address";
    // An empty address removes the override instead of becoming the address.
    NetSettings::SetLeaderboardBaseUrl("");
    EXPECT_EQ(NetSettings::LeaderboardBaseUrl(), builtUrl);
    NetSettings::Reset();
    EXPECT_EQ(NetSettings::LeaderboardApiKey(), builtKey);
    // The game-ops base is a setting of its own.
    EXPECT_EQ(NetSettings::GameOpsBaseUrl(), NetSettings::kDefaultGameOpsBaseUrl);
}

TEST_F(NetSettingsLeaderboardTest, TheKeyFileGivesItsTrimmedFirstLine) {
    // The first line holds a byte order mark, two spaces, the key, a space and a carriage return.
    // Everything but the key is stripped, and the second line is ignored.
    fs::path path = Write(NetSettings::kLeaderboardApiKeyFileName, "\xEF\xBB\xBF  lb-key-4f1c9a \r\nsecond line\n",
                          kOwnerOnly);
    ASSERT_TRUE(NetSettings::LoadLeaderboardApiKeyFile(path));
    EXPECT_EQ(NetSettings::LeaderboardApiKey(), "lb-key-4f1c9a");
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

TEST_F(NetSettingsLeaderboardTest, AKeyFileOthersCanReadOrThatHoldsNoKeyIsRefused) {
    // Sets a known key first, so each refusal below can show that it leaves the current key as it
    // was.
    NetSettings::SetLeaderboardApiKey("kept");
    struct Case {
        const char* name;
        const char* content;
        fs::perms perms;
        const char* error;
    };
    // The blank case has text on its second line, yet it is refused: the loader does not search
    // further down for a key.
    const Case cases[] = {
        {"group", "secret-group-key\n", kOwnerOnly | fs::perms::group_read, "readable by other users"},
        {"others", "secret-others-key\n", kOwnerOnly | fs::perms::others_read, "readable by other users"},
        {"blank", " \t\r\nsecret-second-line\n", kOwnerOnly, "holds no key on its first line"},
        {"empty", "", kOwnerOnly, "holds no key on its first line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's messages, which would otherwise satisfy the checks for this
        // one.
        log->Clear();
        fs::path path = Write(c.name, c.content, c.perms);
        EXPECT_FALSE(NetSettings::LoadLeaderboardApiKeyFile(path));
        EXPECT_EQ(NetSettings::LeaderboardApiKey(), "kept");
        EXPECT_TRUE(log->Contains(platform::LogType::Error, c.error));
        EXPECT_TRUE(log->Contains(platform::LogType::Error, path.string()));
        // The key texts in the table all begin with "secret-", so this one search shows that the
        // log names the file but not its content.
        EXPECT_FALSE(log->Contains("secret-"));
    }
    log->Clear();
    EXPECT_FALSE(NetSettings::LoadLeaderboardApiKeyFile(dir.path() / "missing"));
    // A directory is refused with the same message as a path that does not exist, which is why the
    // count below is 2.
    EXPECT_FALSE(NetSettings::LoadLeaderboardApiKeyFile(dir.path()));
    EXPECT_EQ(log->CountContaining("is missing or not a regular file"), 2);
    EXPECT_EQ(NetSettings::LeaderboardApiKey(), "kept");
}

}  // namespace
