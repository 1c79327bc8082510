// Swamp Quest on the road a player takes: coming home from a level inside a window, the home flow's
// start step opens the start popup and the host joins; each later win clears a milestone; a launch
// hours later on the same save finds the deadline missed, plays the result and starts a new run.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

TEST(HostSwampQuest, AWindowsRunStartsFromTheHomeFlowAndAMissedDeadlineEliminatesItLater) {
    test::TempDir data;
    const std::string save = (data.path() / "save").string();
    const RunResult first = RunCommand(host_test::Host() +
                                           " play --seed 7 --start-time 2026-10-26T09:00:00Z --level 20 --levels 4"
                                           " --data-dir " + save,
                                       600);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const size_t step = first.out.find("\nhome flow: SwampQuestStartStepSO\n");
    const size_t started = first.out.find("\nswamp quest: run started, stage 1, 100 → ");
    ASSERT_NE(step, std::string::npos) << first.out;
    ASSERT_NE(started, std::string::npos) << first.out;
    EXPECT_LT(step, started);
    // The level before the run counts nothing; the three after it clear one milestone each.
    for (const char* milestone : {"1/8", "2/8", "3/8"})
        EXPECT_TRUE(std::regex_search(first.out, std::regex(std::string("\nswamp quest: milestone ") + milestone +
                                                            ", [0-9]+ players, [0-9]+ shown\n")))
            << milestone << "\n" << first.out;
    EXPECT_EQ(first.out.find("[error]"), std::string::npos) << first.out;

    // Three hours on, the fourth milestone's hour has passed.
    const RunResult second = RunCommand(host_test::Host() +
                                            " play --seed 7 --start-time 2026-10-26T12:00:00Z --level 20 --levels 1"
                                            " --data-dir " + save,
                                        600);
    ASSERT_EQ(second.exitCode, 0) << second.out;
    const size_t eliminated = second.out.find("\nswamp quest: eliminated at milestone 4\n");
    const size_t result = second.out.find("\nhome flow: SwampQuestResultStepSO\n");
    const size_t again = second.out.find("\nswamp quest: run started, stage 1, ");
    ASSERT_NE(eliminated, std::string::npos) << second.out;
    ASSERT_NE(result, std::string::npos) << second.out;
    // The lose animation counts as played, so the window's start popup follows the result.
    ASSERT_NE(again, std::string::npos) << second.out;
    EXPECT_LT(eliminated, result);
    EXPECT_LT(result, again);
    EXPECT_EQ(second.out.find("[error]"), std::string::npos) << second.out;
}

}  // namespace
