// The card-treasures offer end to end: the tanglory binary opens the offer's popup at the first home
// entry of a cycle day for a level-30 player past the card tutorial, buys its first package with a
// store answer, opens it once a day only, and settles a window that ends during a level at the next
// home entry.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

// The run's lines about this offer, the home flow and the purchase, in order.
std::vector<std::string> CardTreasureLines(const std::string& out) {
    return host_test::LinesStarting(
        out, {"card treasures: ", "popup: BirthdayIap2Popup", "home flow: BirthdayIap2StepSO",
              "home flow: closed BirthdayIap2Popup", "purchase ", "success popup: "});
}

// 5 August 2026 is the first two-day window of the shipped schedule (the old album season's first
// Wednesday, in UTC).
std::string Args(const std::string& save, const std::string& at) {
    return "--seed 5 --log-level off --tz +07:00 --remote ca_cardtreasures=true --card-album --level 30 --start-time " +
           at + " --trusted-now " + at + " --data-dir " + save;
}

const std::string Cdf = "puzzle.tanglory.mirthwind.ca_cardtreasures_cdf_";

TEST(HostCardTreasures, ACycleDayShowsTheThreePackagesOnceADay) {
    test::TempDir dir;
    const std::string save = (dir.path() / "save").string();
    const RunResult first = Tanglory("play " + Args(save, "2026-08-05T10:00:00+07:00"));
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(CardTreasureLines(first.out), (std::vector<std::string>{
                                                "home flow: BirthdayIap2StepSO",
                                                "popup: BirthdayIap2Popup C_D_F",
                                                "card treasures: " + Cdf + "1 $1.99",
                                                "card treasures: " + Cdf + "2 $3.99",
                                                "card treasures: " + Cdf + "3 $5.99",
                                                "home flow: closed BirthdayIap2Popup",
                                            }))
        << first.out;

    // Later the same local day: the session still runs, the automatic popup does not come back.
    const RunResult second = Tanglory("play " + Args(save, "2026-08-05T15:00:00+07:00"));
    ASSERT_EQ(second.exitCode, 0) << second.out;
    EXPECT_EQ(CardTreasureLines(second.out), std::vector<std::string>{}) << second.out;
}

TEST(HostCardTreasures, AStoreAnswerBuysTheFirstPackageOnce) {
    test::TempDir dir;
    const std::string save = (dir.path() / "save").string();
    const RunResult run = Tanglory("play --store-answer success " + Args(save, "2026-08-05T10:00:00+07:00"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(CardTreasureLines(run.out), (std::vector<std::string>{
                                              "home flow: BirthdayIap2StepSO",
                                              "popup: BirthdayIap2Popup C_D_F",
                                              "card treasures: " + Cdf + "1 $1.99",
                                              "card treasures: " + Cdf + "2 $3.99",
                                              "card treasures: " + Cdf + "3 $5.99",
                                              "card treasures: buy " + Cdf + "1",
                                              // The deal's hook grants the package.
                                              "purchase " + Cdf + "1: route 0, granted Coins 600, CAEmerald 1",
                                              "card treasures: bought " + Cdf + "1, session end Bought",
                                              "success popup: CARDTREASURE",
                                          }))
        << run.out;
}

TEST(HostCardTreasures, AWindowEndingDuringALevelIsSettledAtTheNextHomeEntry) {
    test::TempDir dir;
    // Fifteen seconds before the window's end (7 August 00:00 UTC); the first level takes longer.
    // The win streak is off: its unlock popup and board would spend those seconds before the level.
    const RunResult run = Tanglory("play --levels 2 --remote win_streak_option=false " +
                                   Args((dir.path() / "save").string(), "2026-08-07T06:59:45+07:00"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string out = run.out;
    const size_t won = out.find("level 30 (id 30): won");
    const size_t stored = out.find("card treasures: deferred expiry stored\n");
    const size_t ended = out.find("card treasures: session end Expired\n");
    const size_t finished = out.find("card treasures: FINISHED\n");
    const size_t home = out.find("home path: 31");
    ASSERT_NE(stored, std::string::npos) << out;
    ASSERT_NE(finished, std::string::npos) << out;
    EXPECT_LT(stored, won) << "stored while the level runs";
    EXPECT_LT(won, ended) << out;
    EXPECT_LT(ended, finished) << out;
    EXPECT_LT(finished, home) << "settled as the home screen comes back";
}

}  // namespace
