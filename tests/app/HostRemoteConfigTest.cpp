// The host's remote answer end to end: the shipped live answer, the data directory's
// remote_values.json over it and --remote over both, read back from the device copies the game's
// fetch writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/store/DeviceStore.h"

namespace {

using host_test::RunResult;

constexpr const char* kFetchFailed = "Remote Config fetch failed";

// The binary as a player runs it: no --remote-defaults.
RunResult Boot(const std::filesystem::path& data, const std::string& args = "") {
    return host_test::RunCommand(std::string(TANGLORY_BINARY) + " boot --log-level warning --after-scene-seconds 0.1 " +
                                     args + " --data-dir " + data.string(),
                                 120);
}

// The device copy of a remote value (an integer entry for numbers and switches); none before a
// successful fetch wrote it.
std::optional<int32_t> Copy(const std::filesystem::path& data, const std::string& key) {
    auto store = platform::DeviceStore::Open(data);
    if (!store || !store->HasKey(key)) return std::nullopt;
    return store->GetInt(key);
}

// The build's resource folder with another text for one of its remote-configuration files
// ("live.json", the live answer, or "RemoteConfigData.json", the table of defaults).
std::filesystem::path ResourcesWithRemoteFile(const std::filesystem::path& at, const std::string& file,
                                              const std::string& text) {
    const auto real = std::filesystem::canonical(std::filesystem::path(TANGLORY_BINARY).parent_path() / "resources");
    std::filesystem::create_directories(at / "RemoteConfig");
    for (const auto& entry : std::filesystem::directory_iterator(real))
        if (entry.path().filename() != "RemoteConfig")
            std::filesystem::create_directory_symlink(entry.path(), at / entry.path().filename());
    for (const char* name : {"live.json", "RemoteConfigData.json"})
        if (name != file) std::filesystem::create_symlink(real / "RemoteConfig" / name, at / "RemoteConfig" / name);
    std::ofstream(at / "RemoteConfig" / file) << text;
    return at;
}

TEST(HostRemoteConfig, TheLiveAnswerLiesUnderTheValuesFileWhichLiesUnderTheGivenValues) {
    test::TempDir dir;
    // No remote_values.json: the live answer alone, and no failure said about the missing file.
    const auto fresh = dir.path() / "fresh";
    RunResult run = Boot(fresh);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find(kFetchFailed), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("remote_values.json does not exist"), std::string::npos) << run.out;
    EXPECT_EQ(Copy(fresh, "hien_qc"), 1);
    EXPECT_EQ(Copy(fresh, "daily_reward"), 1);
    EXPECT_EQ(Copy(fresh, "level_show_inter"), 2);

    const auto layered = dir.path() / "layered";
    std::filesystem::create_directories(layered);
    std::ofstream(layered / "remote_values.json") << R"({"daily_reward": false, "level_show_inter": 7})";
    run = Boot(layered, "--remote level_show_inter=9");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(Copy(layered, "hien_qc"), 1);           // the live answer where nothing else speaks
    EXPECT_EQ(Copy(layered, "daily_reward"), 0);      // the file over the live answer
    EXPECT_EQ(Copy(layered, "level_show_inter"), 9);  // --remote over both
    EXPECT_EQ(Copy(layered, "ads_interval"), 30);     // the table's default beneath all
}

// A player's default run with the ads of the live answer: the marketing service starts before the
// first ad revenue, so no revenue is turned away and nothing says the service has no app id.
TEST(HostRemoteConfig, ADefaultRunWithAdsSendsItsAdRevenueWithoutWarnings) {
    test::TempDir dir;
    const RunResult run = host_test::RunCommand(std::string(TANGLORY_BINARY) +
                                                    " play --levels 4 --seed 1 --log-level warning --data-dir " +
                                                    (dir.path() / "save").string(),
                                                300);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("interstitial (level_end): shown"), std::string::npos) << run.out;
    for (const char* line : {"before a successful start is ignored", "TIKTOK_ANDROID_TIKTOK_APP_ID", kFetchFailed})
        EXPECT_EQ(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

// --offline and --remote-defaults keep the run on the in-code defaults, as every run was before.
TEST(HostRemoteConfig, OfflineAndRemoteDefaultsHaveNoLiveAnswer) {
    for (const char* flag : {"--offline", "--remote-defaults"}) {
        test::TempDir dir;
        const auto data = dir.path() / "save";
        RunResult run = Boot(data, flag);
        ASSERT_EQ(run.exitCode, 0) << flag << "\n" << run.out;
        EXPECT_NE(run.out.find(kFetchFailed), std::string::npos) << flag << "\n" << run.out;
        EXPECT_EQ(Copy(data, "hien_qc").value_or(0), 0) << flag;  // the ads stay off

        // A values file still answers, alone.
        std::ofstream(data / "remote_values.json") << R"({"level_show_inter": 4})";
        run = Boot(data, flag);
        ASSERT_EQ(run.exitCode, 0) << flag << "\n" << run.out;
        EXPECT_EQ(Copy(data, "level_show_inter"), 4) << flag;
        EXPECT_EQ(Copy(data, "hien_qc"), 0) << flag;  // the table's default, not the live answer
    }
}

// A broken live answer or values file: a clear error, the run goes on, and the copies of the last
// good fetch (and the rest of the save) stay as they were.
TEST(HostRemoteConfig, ABrokenLiveAnswerOrValuesFileIsAnErrorAndKeepsTheLastGoodValues) {
    struct Case {
        const char* what;
        const char* live;    // nullptr: the shipped one
        const char* values;  // nullptr: no remote_values.json
        const char* error;
    };
    const Case cases[] = {
        {"broken live answer", R"({"hien_qc": tru)", nullptr, "live.json is unreadable"},
        {"broken values file", nullptr, R"({"hien_qc": false,)", "remote_values.json is unreadable"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const auto data = dir.path() / "save";
        ASSERT_EQ(Boot(data, "--remote level_show_inter=5").exitCode, 0) << c.what;
        ASSERT_EQ(Copy(data, "level_show_inter"), 5) << c.what;
        const auto level = host_test::SavedRecord(data);
        ASSERT_TRUE(level) << c.what;

        std::string args;
        if (c.live) args = "--resources " + ResourcesWithRemoteFile(dir.path() / "resources", "live.json", c.live).string();
        if (c.values) std::ofstream(data / "remote_values.json") << c.values;
        RunResult run = Boot(data, args);
        EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find(c.error), std::string::npos) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find("[error]"), std::string::npos) << c.what << "\n" << run.out;
        EXPECT_EQ(Copy(data, "level_show_inter"), 5) << c.what;
        EXPECT_EQ(Copy(data, "hien_qc"), 1) << c.what;
        const auto after = host_test::SavedRecord(data);
        ASSERT_TRUE(after) << c.what;
        EXPECT_EQ((*after)["level"], (*level)["level"]) << c.what;
    }
}

// A broken shipped table of remote defaults: an error line, and both the game and the embedded
// server stand on the in-code defaults, so the first fetch stores those and not empty values.
TEST(HostRemoteConfig, ABrokenDefaultsTableLeavesTheInCodeDefaults) {
    test::TempDir dir;
    const auto resources =
        ResourcesWithRemoteFile(dir.path() / "resources", "RemoteConfigData.json", R"({"data": [{"VariableName": )");
    const auto data = dir.path() / "save";
    const RunResult run = Boot(data, "--resources " + resources.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("cannot be read; the in-code defaults stand"), std::string::npos) << run.out;
    EXPECT_EQ(Copy(data, "revive_cost"), 100);
    EXPECT_EQ(Copy(data, "coin_reward_endgame"), 20);
}

}  // namespace
