// `tanglory simulate --new-phone-on DAY`: the player moves to a new phone. The old phone's files go,
// the servers' stay; the fresh install restores the cloud copy from its first level's settings and
// the month goes on from the restored progress, and a run cut in the new phone's launch resumes as
// the whole run.
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostRunSupport.h"

namespace {

namespace fs = std::filesystem;
using host_test::Lines;
using host_test::RunCommand;
using host_test::RunResult;

// A whale at level 40 (it owns purchases by the move), two levels a launch; the move on day 2 makes
// the fourth launch the new phone's first.
const std::string kArgs = " simulate --days 2 --levels-per-session 2 --level 40 --seed 7 --spend whale "
                          "--new-phone-on 2 --log-level off";

class HostNewPhoneTest : public host_test::ScratchDirTest {
  protected:
    HostNewPhoneTest() : ScratchDirTest("newphone") {}

    static RunResult Simulate(const fs::path& data, const std::string& extra = "") {
        return RunCommand(std::string(TANGLORY_BINARY) + kArgs + " --data-dir " + data.string() + extra, 900);
    }
};

struct SessionState {
    int level = -1, coins = -1;
};

SessionState Parse(const std::string& line, const std::regex& pattern) {
    std::smatch m;
    if (!std::regex_search(line, m, pattern)) return {};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

TEST_F(HostNewPhoneTest, TheNewInstallRestoresTheCloudCopyAndTheMonthGoesOnFromIt) {
    const RunResult run = Simulate(dir_ / "a");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::string> lines = Lines(run.out);
    const std::regex session(R"(^session \d+ [-0-9: ]+: level (\d+), coins (\d+),)");
    const std::regex restored(R"(^new phone: restored level (\d+), coins (\d+), hearts \d+, no ads (yes|no))");

    size_t move = lines.size();
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k].rfind("new phone: day 2, a fresh install; gone with the old phone: ", 0) == 0) move = k;
    ASSERT_LT(move + 3, lines.size()) << run.out;
    // The phone's own files go; what the servers hold stays.
    EXPECT_NE(lines[move].find("device.db"), std::string::npos) << lines[move];
    EXPECT_NE(lines[move].find("auth_user.json"), std::string::npos) << lines[move];
    for (const char* kept : {"cloud", "store_purchases.json", "simulate_progress"})
        EXPECT_EQ(lines[move].find(kept), std::string::npos) << kept << " is not the phone's: " << lines[move];

    // The old phone's last launch, the new phone's first and its restore, and the launch after.
    const SessionState before = Parse(lines[move - 1], session);
    ASSERT_GT(before.level, 40) << lines[move - 1];
    ASSERT_EQ(lines[move + 1].rfind("session 4 2026-11-02 08:00: ", 0), 0u) << lines[move + 1];
    EXPECT_NE(lines[move + 1].find("; new phone"), std::string::npos) << lines[move + 1];
    const SessionState back = Parse(lines[move + 2], restored);
    // The cloud copy is the old phone's progress as it quit: no level and no coin lost.
    EXPECT_EQ(back.level, before.level) << lines[move + 2];
    EXPECT_EQ(back.coins, before.coins) << lines[move + 2];
    // The launch plays on from the restored level, and the next one from where it ended.
    const SessionState first = Parse(lines[move + 1], session);
    EXPECT_GE(first.level, back.level) << lines[move + 1];
    const SessionState next = Parse(lines[move + 3], session);
    EXPECT_GE(next.level, first.level) << lines[move + 3];
}

TEST_F(HostNewPhoneTest, ARunCutInTheNewPhonesLaunchResumesAsTheWholeRun) {
    const RunResult whole = Simulate(dir_ / "whole");
    ASSERT_EQ(whole.exitCode, 0) << whole.out;
    // Killed in the new phone's launch, after its first level: the move is made again on resume.
    const RunResult cut = Simulate(dir_ / "cut", " --kill-after-sessions 3");
    ASSERT_EQ(cut.exitCode, 137) << cut.out;
    const RunResult resumed = Simulate(dir_ / "cut", " --resume");
    ASSERT_EQ(resumed.exitCode, 0) << resumed.out;
    EXPECT_EQ(cut.out + resumed.out, whole.out);
    EXPECT_EQ(host_test::SimulationFiles(dir_ / "cut"), host_test::SimulationFiles(dir_ / "whole"));

    // The move is one of the run's options: a resume without it is refused.
    const RunResult other = RunCommand(std::string(TANGLORY_BINARY) +
                                           " simulate --days 2 --levels-per-session 2 --level 40 --seed 7 --spend "
                                           "whale --log-level off --resume --data-dir " +
                                           (dir_ / "cut").string(),
                                       60);
    EXPECT_EQ(other.exitCode, 2) << other.out;
    EXPECT_NE(other.out.find("the options differ"), std::string::npos) << other.out;
}

TEST_F(HostNewPhoneTest, RefusesAMoveWithoutAnOldPhoneSessionBeforeIt) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {" simulate --days 2 --new-phone-on 1", "--new-phone-on"},
        {" simulate --days 2 --new-phone-on 3", "no session falls on or after that day"},
        {" simulate --days 3 --start-time 2026-11-01T20:00:00+07:00 --new-phone-on 2", "the install itself"},
    };
    for (const Case& c : cases) {
        const fs::path data = dir_ / "refused";
        const RunResult run = RunCommand(std::string(TANGLORY_BINARY) + c.args + " --data-dir " + data.string(), 60);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
        // Refused before anything is written.
        EXPECT_FALSE(fs::exists(data / "device_id")) << c.args;
        fs::remove_all(data);
    }
}

}  // namespace
