// The host's `account` command end to end: two data directories sharing one embedded cloud are
// two phones of one player. The first signs in and pushes its progress; the second signs in,
// receives it and reloads there; deleting the save restarts the game at level 1 everywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"

namespace {

using HostRun = host_test::RunResult;

HostRun Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

int SavedLevel(const std::filesystem::path& data) {
    auto store = platform::DeviceStore::Open(data);
    if (!store) return -1;
    auto record = platform::TryParseJson(store->GetString("new_game_data", ""));
    return record && record->is_object() ? record->value("level", -1) : -1;
}

std::string Uid(const std::string& out) {
    std::smatch match;
    static const std::regex line("account: signed in with Google, uid (\\S+)");
    return std::regex_search(out, match, line) ? match[1].str() : std::string();
}

bool Has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

class HostAccount : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::filesystem::path phoneA = dir.path() / "phone-a";
    std::filesystem::path phoneB = dir.path() / "phone-b";
    std::filesystem::path cloud = dir.path() / "cloud";

    HostRun On(const std::filesystem::path& data, const std::string& args) {
        return Tanglory(args + " --seed 4 --log-level off --data-dir " + data.string() + " --cloud-dir " +
                        cloud.string());
    }
};

TEST_F(HostAccount, ASecondPhoneSigningInReceivesTheProgressAndDeletingRestartsAtLevelOne) {
    HostRun run = On(phoneA, "play --levels 3 --coins 0");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_GT(SavedLevel(phoneA), 2);
    // Signed out, nothing syncs.
    EXPECT_FALSE(Has(run.out, "cloud sync")) << run.out;

    // The first sign-in finds an empty cloud: the phone's progress goes up.
    run = On(phoneA, "account sign-in google");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Has(run.out, "home: settings\nsettings: save progress\nsettings: save progress: Google\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "cloud sync Login: UseLocal, pushed to the cloud")) << run.out;
    const std::string uid = Uid(run.out);
    ASSERT_FALSE(uid.empty()) << run.out;

    // A later win pushes the new progress (the boot before it never pushes).
    const int before = SavedLevel(phoneA);
    run = On(phoneA, "play --levels 1");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_FALSE(Has(run.out, "cloud sync Boot: UseLocal, pushed")) << run.out;
    EXPECT_TRUE(Has(run.out, "cloud sync SaveTrigger: UseLocal, pushed to the cloud")) << run.out;
    const int level = SavedLevel(phoneA);
    ASSERT_EQ(level, before + 1) << run.out;

    // A new phone of the same player: the cloud's level wins over its level 1, and it reloads.
    run = On(phoneB, "account sign-in google");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(Uid(run.out), uid) << run.out;
    EXPECT_TRUE(Has(run.out, "cloud sync Login: UseCloud, the cloud copy replaced this device's")) << run.out;
    const std::string levelText = std::to_string(level);
    EXPECT_TRUE(Has(run.out, "cloud: applied (level " + levelText + ")")) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("account: reloaded at \"\\w+\", level " + levelText)))
        << run.out;
    EXPECT_EQ(SavedLevel(phoneB), level);

    // Signing in again changes nothing (the same button would sign out).
    run = On(phoneB, "account sign-in google");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Has(run.out, "account: already signed in with Google, uid " + uid)) << run.out;

    // Delete, confirmed twice: the cloud copy and this phone's progress go.
    run = On(phoneB, "account delete");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Has(run.out, "settings: save progress: delete\ndelete save: confirm\ndelete save: are you sure? confirm\n"))
        << run.out;
    EXPECT_TRUE(Has(run.out, "account: deleted; the game restarts at level 1, signed out")) << run.out;
    EXPECT_EQ(SavedLevel(phoneB), 1);

    // With nobody signed in there is nothing to delete: a clear failure, the save as it was.
    run = On(phoneB, "account delete");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_TRUE(Has(run.out, "tanglory: account delete: nobody is signed in on this device")) << run.out;

}

TEST(HostAccountArguments, AnUnknownProviderOrAMissingActionExitsWithTwo) {
    test::TempDir dir;
    const std::string data = " --data-dir " + (dir.path() / "save").string();
    for (const std::string args : {"account sign-in twitter", "account", "account sign-in"}) {
        const HostRun run = Tanglory(args + data, 60);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.out;
    }
    const HostRun run = Tanglory("account delete --cloud-dir " + std::string(TANGLORY_BINARY) + data, 60);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_TRUE(Has(run.out, "--cloud-dir: ")) << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save" / "device.db"));
}

}  // namespace
