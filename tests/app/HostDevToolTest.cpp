// The developer build's `tanglory devtool`: the overlay's cheats change the save, its notification
// page previews what the phone then has scheduled, and bad requests are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

RunResult DevTool(const std::filesystem::path& data, const std::string& args) {
    return RunCommand(host_test::Host() + " devtool --seed 5 --log-level off --data-dir " + data.string() + args, 300);
}

int64_t SavedCoins(const std::filesystem::path& data) {
    const auto record = host_test::SavedRecord(data);
    return record && record->contains("coin") ? (*record)["coin"].get<int64_t>() : -1;
}

TEST(HostDevToolTest, TheAddCoinCheatLeavesAThousandMoreCoinsInTheSave) {
    test::TempDir dir;
    const auto plain = dir.path() / "plain", cheated = dir.path() / "cheated";
    const RunResult first = DevTool(plain, "");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const RunResult run = DevTool(cheated, " --press btnAddCoin");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("devtool: press btnAddCoin"), std::string::npos) << run.out;
    EXPECT_EQ(SavedCoins(cheated), SavedCoins(plain) + 1000);
}

TEST(HostDevToolTest, TheNotificationPagePreviewsWhatThePhoneThenHasScheduled) {
    test::TempDir dir;
    const auto data = dir.path() / "data";
    const RunResult run = DevTool(data, " --page LocalNotificationDevPanel --permission granted"
                                        " --start-time 2026-03-02T07:00:00+07:00 --tz +07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // "devtool: 2. 03-02 16:00  ChurnShort  newbie_4h" (the selected row carries a marker first).
    const std::regex row(R"(devtool: .*?(\d+)\. (\d\d-\d\d \d\d:\d\d)  (\w+)  (\S+))");
    std::vector<std::string> preview;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row)) preview.push_back(m[2].str() + " " + m[3].str() + " " + m[4].str());
    }
    ASSERT_GE(preview.size(), 10u) << run.out;
    const RunResult list = RunCommand(host_test::Host() + " notifications --data-dir " + data.string(), 60);
    ASSERT_EQ(list.exitCode, 0) << list.out;
    // "101001 2026-03-02 16:00 ChurnShort newbie_4h <title>"
    const std::regex scheduled(R"(^1010\d\d \d{4}-(\d\d-\d\d \d\d:\d\d) (\w+) (\S+) )");
    std::vector<std::string> phone;
    std::istringstream listed(list.out);
    for (std::string line; std::getline(listed, line);) {
        std::smatch m;
        if (std::regex_search(line, m, scheduled)) phone.push_back(m[1].str() + " " + m[2].str() + " " + m[3].str());
    }
    ASSERT_GE(phone.size(), preview.size()) << list.out;
    phone.resize(preview.size());
    EXPECT_EQ(preview, phone);
}

// The saved stock of a booster type (its number in the save); -1 without a record or an entry.
int SavedBooster(const std::filesystem::path& data, int type) {
    const auto record = host_test::SavedRecord(data);
    if (!record || !record->contains("boosters")) return -1;
    for (const auto& entry : (*record)["boosters"])
        if (entry.value("type", -1) == type) return entry.value("count", -1);
    return -1;
}

// In a level, the booster page fires the knit picker past the stock: the feedback and the level's
// status print, and the saved count is what it was.
TEST(HostDevToolTest, TheBoosterPageFiresAKnitPickerInALevelWithoutSpendingOne) {
    test::TempDir dir;
    const auto data = dir.path() / "data";
    const RunResult run =
        DevTool(data, " --level 45 --in-level --page BoosterDevPanel --press BtnKnitPicker --boosters knit_picker=3");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("devtool: in level "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("devtool: press BtnKnitPicker"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("KnitPicker: đã gọi"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Box mở: "), std::string::npos) << run.out;
    constexpr int kKnitPicker = 3;
    EXPECT_EQ(SavedBooster(data, kKnitPicker), 3) << run.out;
}

// The override page: config lines only at Home; in a level, the balance verdict follows the remote
// override the run is given.
TEST(HostDevToolTest, TheOverridePageJudgesTheLevelInPlayByTheRemoteValues) {
    test::TempDir dir;
    const RunResult home = DevTool(dir.path() / "home", " --page LevelOverrideDebugPanel");
    ASSERT_EQ(home.exitCode, 0) << home.out;
    EXPECT_NE(home.out.find("Chưa vào level"), std::string::npos) << home.out;
    EXPECT_EQ(home.out.find("Áp dụng: "), std::string::npos) << home.out;

    struct Case {
        const char* prefab;
        const char* verdict;
    };
    for (const Case& c : {Case{"Level45", "Áp dụng: <color=#4ADE80><b>CÓ</b>"},
                          Case{"Level44", "Áp dụng: <color=#F87171><b>KHÔNG</b>"}}) {
        SCOPED_TRACE(c.prefab);
        const RunResult run = DevTool(
            dir.path() / c.prefab,
            std::string(" --level 45 --in-level --page LevelOverrideDebugPanel --remote "
                        "'level_balance_overrides={\"enabled\":true,\"version\":\"v7\",\"levels\":[{\"prefabName\":\"") +
                c.prefab + "\",\"boxSpawnThresholds\":[30,30,20,20]}]}'");
        ASSERT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(run.out.find("devtool: Level 45 "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.verdict), std::string::npos) << run.out;
    }
}

// The trusted-time page's shift outlives the run: the next developer launch starts its trusted
// clock at the typed moment (here two weeks after what the time server answers).
TEST(HostDevToolTest, TheTrustedTimePageShiftsTheNextLaunchsTrustedClock) {
    test::TempDir dir;
    const auto data = dir.path() / "data";
    const std::string server = " --trusted-now 2027-03-01T10:00:00Z";
    const RunResult run = DevTool(data, " --page TrustTimePanel --type DaysInputField=15/03/2027"
                                        " --type HoursInputField=12:00:00 --press ApplyBtn" + server);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const RunResult next = RunCommand(host_test::Host() + " events --seed 5 --log-level off --data-dir " +
                                          data.string() + server, 120);
    ASSERT_EQ(next.exitCode, 0) << next.out;
    EXPECT_NE(next.out.find("trusted time: 2027-03-15T"), std::string::npos) << next.out;
}

// The ads page's override reaches the interval at once (the page's summary reads it back), and the
// ticket page's seven-day VIP pass keeps the next launch's interstitials away.
TEST(HostDevToolTest, TheAdsPagesOverrideTheIntervalAndGrantTheVipPass) {
    test::TempDir dir;
    const RunResult ads = DevTool(dir.path() / "ads", " --page Z80AdsDevPanel --press Option0 --type RemoteKey=ads_interval"
                                                     " --type 'RemoteValue= 45 ' --press ApplyRemote");
    ASSERT_EQ(ads.exitCode, 0) << ads.out;
    EXPECT_NE(ads.out.find("<b>OK</b></color>  Applied local override: ads_interval = 45"), std::string::npos) << ads.out;
    EXPECT_NE(ads.out.find("<color=#8294AE>INTERVAL</color> <color=#4FE0CC><b>45s</b>"), std::string::npos) << ads.out;

    const auto vip = dir.path() / "vip";
    const RunResult grant = DevTool(vip, " --page RvTicketNoAdsDevPanel --press BtnVipPass7D");
    ASSERT_EQ(grant.exitCode, 0) << grant.out;
    EXPECT_NE(grant.out.find("Vip Pass 7D granted"), std::string::npos) << grant.out;
    const RunResult play = RunCommand(host_test::Host() + " play --levels 2 --seed 5 --log-level off --data-dir " +
                                          vip.string(), 300);
    ASSERT_EQ(play.exitCode, 0) << play.out;
    EXPECT_NE(play.out.find("interstitial (level_end): not shown (no ads)"), std::string::npos) << play.out;
}

// The Swamp Quest page drives the race through the event's own debug entries.
TEST(HostDevToolTest, TheSwampQuestPageJumpsToAStep) {
    test::TempDir dir;
    const RunResult run = DevTool(dir.path() / "data", " --page SwampQuestDevPanel --press BtnStartS1 --press BtnStep3");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("Jumped to step 3"), std::string::npos) << run.out;
}

// Inside the event's built-in window, against the leaderboard service the host answers: the
// accounts are spread over the levels, and the run is followed to its summary and group map.
TEST(HostDevToolTest, TheNightmarePageFillsTheLeaderboardWithTestAccounts) {
    test::TempDir dir;
    const RunResult run = DevTool(dir.path() / "data",
                                  " --start-time 2026-11-08T12:00:00+00:00 --page DizivUdedaruveDevPanel"
                                  " --type AccountCountInput=10 --type LevelMaxInput=500 --press AddAccountsButton"
                                  " --seconds 90");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("devtool: Đang tạo account "), std::string::npos) << run.out;
    const size_t finished = run.out.find("devtool: finished");
    ASSERT_NE(finished, std::string::npos) << run.out;
    const std::string summary = run.out.substr(finished);
    EXPECT_NE(summary.find("devtool: Xong. Tạo 10/10 account (level 1–500)"), std::string::npos) << summary;
    EXPECT_TRUE(std::regex_search(summary, std::regex(R"(devtool: • \S+ \(10\): level 1, 56, 112, 167, 223, 278, )"
                                                      R"(334, 389, 445, 500)")))
        << summary;
}

TEST(HostDevToolTest, ARequestTheOverlayCannotAnswerIsRefused) {
    struct Case {
        std::string args;
        int exitCode;
        std::string says;
    };
    test::TempDir dir;
    for (const Case& c : {Case{" --type inputFieldLevel", 2, "--type must be NAME=TEXT"},
                          Case{" --page NoSuchPanel", 1, "the overlay has no page NoSuchPanel"},
                          Case{" --press btnNoSuchButton", 1, "the overlay has no control btnNoSuchButton"}}) {
        SCOPED_TRACE(c.args);
        const RunResult run = DevTool(dir.path() / "data", c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
}

}  // namespace
