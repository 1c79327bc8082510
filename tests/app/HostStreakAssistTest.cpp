// Streak assist in `play`: each level start from the pre-level popup shows its talk box (what a
// win brings in the running events, in the providers' order, more on a hard level) and applies the bonus of the streak
// reached, the add-box entry first.
#include <gtest/gtest.h>

#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

TEST(HostStreakAssist, EachStartShowsTheTalkBoxAndAppliesTheStreakBonusInOrder) {
    test::TempDir dir;
    // Mid-December with the pass and the anniversary switched on: the Festive pass and the
    // anniversary board run, both listed in the talk box. Level 35 is a hard level.
    const RunResult run = host_test::RunCommand(
        host_test::Host() +
            " play --level 33 --levels 3 --seed 3 --start-time 2026-12-16T10:00:00+07:00 --remote streak_assist_option=1"
            " --remote streak_assist_level_start=25 --remote masterpass_event=true --remote birthday_box=true --log-level off --data-dir " +
            (dir.path() / "save").string(),
        600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    size_t at = 0;
    for (const char* line : {
             "pre-level: level 33 normal, talk box: talkbox_icon_pickaxe x1, talkbox_icon_festive_pass_key x1\n",
             "streak assist: level 0: AddBox 0\n",
             "pre-level: level 34 normal, talk box: talkbox_icon_pickaxe x1, talkbox_icon_festive_pass_key x1\n",
             "streak assist: level 1: AddBox 0, Hammer 1\n",
             "pre-level: level 35 hard, talk box: talkbox_icon_pickaxe x2, talkbox_icon_festive_pass_key x2\n",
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
