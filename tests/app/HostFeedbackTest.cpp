// `tanglory play --feedback`: what the player hears and feels, with its game time, read off a run.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

const std::string kSeeded =
    " --seed 4 --log-level off --start-time 2026-03-01T23:59:30+07:00 --tz +07:00 --data-dir ";

// The lines of the run from the first one containing `from` up to (not including) the first one after
// it containing `to`, that match the pattern.
std::vector<std::string> Lines(const std::string& out, const std::string& from, const std::string& to,
                               const std::regex& pattern) {
    std::vector<std::string> found;
    bool inside = false;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (!inside && line.find(from) != std::string::npos) inside = true;
        if (inside && line.find(to) != std::string::npos) break;
        if (inside && std::regex_search(line, pattern)) found.push_back(line);
    }
    return found;
}

// With this seed level 1 is won in 9 taps and level 2 fills the waiting area once (the seed fixes
// every choice of the automatic player), so the lose warning's first pulse comes 0.5 s after the
// slot that left one free; the next tap's dissolve pulses replace its repeat.
TEST(HostFeedback, APlayRunPrintsEachSoundMusicChangeAndPulseAtItsGameTime) {
    test::TempDir dir;
    RunResult run = RunCommand(host_test::Host() + " play --levels 2 --feedback" + kSeeded +
                                   (dir.path() / "save").string(),
                               600);
    ASSERT_EQ(run.exitCode, 0) << run.out;

    // Level start: the old track fades out in 0.25 s, gameplay_bgm starts silent and rises to half
    // the base volume over 1 s; the effects play at their mix scales.
    const std::regex heard(R"(^\d+\.\d\d s: (sound|music) )");
    EXPECT_EQ(Lines(run.out, "", "level 1 (id 1)", heard),
              (std::vector<std::string>{
                  "10.03 s: music fade 1.00 -> 0.00 in 0.25 s",
                  "10.28 s: music fade 0.00 -> 0.50 in 1.00 s",
                  "10.28 s: music gameplay_bgm",
                  "12.87 s: sound box_in x0.6",
                  "13.77 s: sound loop ruvi_counting x1",
                  "13.88 s: sound ruvi_count_start x1",
                  "16.43 s: sound knitting x0.6",
                  "16.73 s: sound knitting x0.6",
                  "17.03 s: sound knitting x0.6",
                  "17.47 s: sound box_out x1",
                  "18.15 s: sound box_in x0.6",
                  "19.08 s: sound knitting x0.6",
                  "19.38 s: sound knitting x0.6",
                  "20.13 s: sound knitting x0.6",
                  "20.43 s: sound knitting x0.6",
                  "20.73 s: sound knitting x0.6",
                  "20.87 s: sound box_out x1",
                  "21.03 s: sound knitting x0.6",
                  "21.47 s: sound box_out x1",
              }))
        << run.out;
    EXPECT_EQ(Lines(run.out, "level 1 (id 1)", "intro: 18 pieces", heard),
              (std::vector<std::string>{"22.40 s: sound win_celebration x1", "23.40 s: sound earn_coin x0.6"}))
        << run.out;

    // Each box that closes is felt with it.
    EXPECT_NE(run.out.find("17.47 s: sound box_out x1\n17.47 s: vibrate 120 ms amp 120\n"), std::string::npos)
        << run.out;
    // The lose warning (80 ms at amplitude 80) pulses once, before the loss panel.
    EXPECT_EQ(Lines(run.out, "intro: 18 pieces", "continue: revive", std::regex("vibrate 80 ms amp 80")),
              (std::vector<std::string>{"36.35 s: vibrate 80 ms amp 80"}))
        << run.out;
}

TEST(HostFeedback, WithoutTheFlagNothingOfItIsPrinted) {
    test::TempDir dir;
    RunResult run =
        RunCommand(host_test::Host() + " play --levels 1" + kSeeded + (dir.path() / "save").string(), 600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("level 1 (id 1): won"), std::string::npos) << run.out;
    EXPECT_FALSE(std::regex_search(run.out, std::regex(R"(\d s: (sound|music|vibrate) )"))) << run.out;
}

}  // namespace
