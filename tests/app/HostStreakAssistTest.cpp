// Streak assist in the host's play: with the remote option and start level given, Play opens the
// pre-level popup (its introduction tapped through once) and the streak it shows grows with each
// win and drops to 0 on a lost level; with the shipped default (option 0) the popup never comes.
// Each start from the popup shows its talk box (what a win brings in the running events, in the
// providers' order, more on a hard level) and applies the bonus of the streak reached, the add-box
// entry first.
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

TEST(HostStreakAssist, EachStartShowsTheTalkBoxAndAppliesTheStreakBonusInOrder) {
    test::TempDir dir;
    // Mid-November with the pass and the anniversary switched on: the month's pass and the
    // anniversary board run, both listed in the talk box. Level 35 is a hard level.
    const RunResult run = host_test::RunCommand(
        host_test::Host() +
            " play --level 33 --levels 3 --seed 3 --start-time 2026-11-16T10:00:00+07:00 --remote streak_assist_option=1"
            " --remote streak_assist_level_start=25 --remote masterpass_event=true --remote birthday_box=true --log-level off --data-dir " +
            (dir.path() / "save").string(),
        600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    size_t at = 0;
    for (const char* line : {
             "talk box: level 33 normal: talkbox_icon_pickaxe x1, talkbox_icon_master_pass_key x1\n",
             "streak assist: level 0: AddBox 0\n",
             "talk box: level 34 normal: talkbox_icon_pickaxe x1, talkbox_icon_master_pass_key x1\n",
             "streak assist: level 1: AddBox 0, Hammer 1\n",
             "talk box: level 35 hard: talkbox_icon_pickaxe x2, talkbox_icon_master_pass_key x2\n",
             "streak assist: level 2: AddBox 0, Scissors 1, Hammer 1\n",
             // What the hard level's talk box promised.
             "anniversary: +2 pickaxes",
         }) {
        const size_t found = run.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << run.out;
        at = found + 1;
    }
    EXPECT_NE(run.out.find("play summary: 3 wins, 0 losses;"), std::string::npos) << run.out;
}

}  // namespace
