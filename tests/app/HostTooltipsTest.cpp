// The shared reward tooltip where a player meets it in November: seed 3's first session taps the
// Thanksgiving dish and reads its grand prize, looks at the next meal's missions, then taps a win
// streak chest on the board and reads what it holds; its second session taps another chest once the
// board's claim is done. Every bubble is put away by a bare tap, so the screens close as before.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

TEST(HostTooltips, ThePlayerReadsTheDishAndAChestAndTheBubblesShowWhatIsPaid) {
    test::TempDir data;
    const RunResult run = RunCommand(host_test::Host() +
                                         " --remote thanks_giving=true simulate --start-time 2026-11-21T08:00:00+07:00 --days 1 --sessions-per-day 2"
                                         " --level 45 --seed 3 --spend none --session-lines --log-level off --data-dir " +
                                         (data.path() / "a").string(),
                                     900);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Every look of the two sessions, each read in full: once a session each, nothing left unshown.
    std::vector<std::string> looks;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" tooltip: ") != std::string::npos) looks.push_back(line);
    EXPECT_EQ(looks, (std::vector<std::string>{
                         "  | thanksgiving dish tooltip: \"Cook every meal to win the grand prize\" +1000 coins, +2 AddSlot,"
                         " +2 Clean, +2 MagicBox, +120 min unlimited hearts, +15 Avatar",
                         "  | win streak chest 0 tooltip: +50 coins",
                         "  | win streak chest 7 tooltip: +500 coins, +120 min unlimited hearts",
                     }))
        << run.out;
    // The dish, then the next meal's tab; the chest on the first board; the second session's
    // chest only once its board's claim is done.
    const size_t dish = run.out.find(
        "  | thanksgiving: stage 2 read, missions meal2_booster 0/5, meal2_hard 0/3, meal2_coins 0/700\n"
        "  | home flow: WinStreakStartStepSO\n");
    const size_t chest = run.out.find("  | win streak board: 0 → 0\n  | win streak chest 0 tooltip: ");
    const size_t second = run.out.find("\nsession 2 ");
    const size_t claimed = run.out.find("  | win streak milestone 1: +100 coins, +1 AddSlot\n  | win streak chest 7 tooltip: ");
    ASSERT_NE(dish, std::string::npos) << run.out;
    ASSERT_NE(chest, std::string::npos) << run.out;
    ASSERT_NE(claimed, std::string::npos) << run.out;
    EXPECT_LT(dish, chest);
    EXPECT_LT(chest, second);
    EXPECT_LT(second, claimed);
    // The first chest showed what its milestone pays once the streak reaches it.
    EXPECT_LT(run.out.find("  | win streak milestone 0: +50 coins\n", chest), second) << run.out;
}

}  // namespace
