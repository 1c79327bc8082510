// Streak assist in the host's play: with the remote option and start level given, Play opens the
// pre-level popup (its introduction tapped through once) and the streak it shows grows with each
// win and drops to 0 on a lost level; with the shipped default (option 0) the popup never comes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

std::vector<std::string> PreLevelLines(const std::string& out) {
    std::vector<std::string> lines;
    for (size_t at = out.find("\npre-level: "); at != std::string::npos; at = out.find("\npre-level: ", at + 1))
        lines.push_back(out.substr(at + 1, out.find('\n', at + 1) - at - 1));
    return lines;
}

TEST(HostStreakAssist, WinsRaiseTheStreakThePopupShowsAndALossDropsIt) {
    test::TempDir data;
    // Levels 30, 31, 32 (given up, then retried and won) and 33.
    const RunResult run = RunCommand(host_test::Host() +
                                         " play --level 30 --levels 5 --lose-levels 3 --seed 3"
                                         " --remote streak_assist_option=1 --remote streak_assist_level_start=25"
                                         " --data-dir " +
                                         (data.path() / "save").string(),
                                     300);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(PreLevelLines(run.out),
              (std::vector<std::string>{"pre-level: Play (streak 0/3)", "pre-level: Play (streak 1/3)",
                                        "pre-level: Play (streak 2/3)", "pre-level: Play (streak 1/3)"}))
        << "the first win counts only once the introduction was seen\n"
        << run.out;
}

TEST(HostStreakAssist, TheShippedDefaultsLeaveItOff) {
    test::TempDir data;
    const RunResult run =
        RunCommand(host_test::Host() + " play --level 30 --levels 1 --seed 3 --remote-defaults --data-dir " +
                       (data.path() / "save").string(),
                   300);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(PreLevelLines(run.out).empty()) << run.out;
}

}  // namespace
