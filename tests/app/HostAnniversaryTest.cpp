// The anniversary one-plus-two deal end to end on one save: with its switch on, the first home entry
// inside the yearly window starts a session whose popup the home flow opens with the gifts locked;
// bought through the store road it grants the paid pack once and reopens with the gifts open; the
// gifts left unclaimed are granted by the end step at the first home entry after the session's
// lifetime, which closes the cycle's offer for good.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/json/Json.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

std::vector<std::string> DealLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find("Anniversary1Plus2") != std::string::npos ||
            (line.rfind("anniversary: ", 0) == 0 && line.find(" pickaxes (") == std::string::npos) ||
            line.rfind("purchase puzzle.tanglory.mirthwind.anniversary_1plus2", 0) == 0)
            lines.push_back(line);
    return lines;
}

std::string Save(const test::TempDir& dir) { return (dir.path() / "save").string(); }

std::string Common(const test::TempDir& dir) {
    return "--seed 5 --log-level off --tz +07:00 --remote anniversary_1plus2=true --data-dir " + Save(dir);
}

TEST(HostAnniversary, ABuyOpensTheGiftsAndTheEndStepGrantsThemOnceTheSessionIsOver) {
    test::TempDir dir;
    RunResult run = Tanglory("play " + Common(dir) +
                             " --level 20 --start-time 2026-11-18T10:00:00+07:00 --store-answer success");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(DealLines(run.out),
              (std::vector<std::string>{
                  "home flow: Anniversary1Plus2StepSO",
                  "popup: Anniversary1Plus2Popup segment 1 anniversary_1plus2_1: paid for sale, gift 1 locked, "
                  "gift 2 locked, 24:00:00",
                  "anniversary: buy puzzle.tanglory.mirthwind.anniversary_1plus2_1",
                  // The catalogue entry carries no amounts: the deal's hook grants the paid stage, and
                  // the purchase line lists it.
                  "purchase puzzle.tanglory.mirthwind.anniversary_1plus2_1: route 0, granted Coins 1000, "
                  "HeartTime 30, AddSlot 1, Clean 1, MagicBox 1",
                  "anniversary: granted paid +1000 coins +30 min unlimited hearts +1 AddSlot +1 Clean +1 MagicBox",
                  "popup: Anniversary1Plus2Popup segment 1 anniversary_1plus2_1: paid bought, gift 1 open, "
                  "gift 2 open, 23:59:54",
                  "home flow: closed Anniversary1Plus2Popup",
              }))
        << run.out;

    // 25 hours later the session is over with both gifts unclaimed: the end step grants them.
    run = Tanglory("play " + Common(dir) + " --start-time 2026-11-19T11:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(DealLines(run.out), (std::vector<std::string>{
                                      "home flow: Anniversary1Plus2EndStepSO",
                                      "anniversary: granted gift 1 +200 coins +15 min unlimited hearts",
                                      "anniversary: granted gift 2 +300 coins +1 AddSlot +1 MagicBox",
                                      "anniversary: finalized",
                                  }))
        << run.out;
    EXPECT_EQ(host_test::SavedRecord(dir.path() / "save").value_or(platform::JsonDocument{})["coin"], 1740)
        << "the start's 200, the paid pack's 1000 and the gifts' 500 once each, two levels' 20";

    // Still inside the window, the finalized offer neither reopens nor grants again.
    run = Tanglory("play " + Common(dir) + " --start-time 2026-11-20T11:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(DealLines(run.out).empty()) << run.out;
}

TEST(HostAnniversary, AnUnboughtOfferIsSettledAfterItsLifetimeWithNothingGranted) {
    test::TempDir dir;
    RunResult run = Tanglory("play " + Common(dir) + " --level 20 --start-time 2026-11-18T10:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(DealLines(run.out), (std::vector<std::string>{
                                      "home flow: Anniversary1Plus2StepSO",
                                      "popup: Anniversary1Plus2Popup segment 1 anniversary_1plus2_1: paid for "
                                      "sale, gift 1 locked, gift 2 locked, 24:00:00",
                                      "home flow: closed Anniversary1Plus2Popup",
                                  }))
        << run.out;

    run = Tanglory("play " + Common(dir) + " --start-time 2026-11-19T11:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(DealLines(run.out), (std::vector<std::string>{
                                      "anniversary: session end Expired",
                                      "anniversary: finalized",
                                  }))
        << run.out;
}

TEST(HostAnniversary, NothingShowsSwitchedOffOrOutsideTheYearlyWindow) {
    const struct {
        const char* name;
        const char* args;
    } cases[] = {
        {"switch off (its default)", "--start-time 2026-11-18T10:00:00+07:00"},
        {"before the window", "--remote anniversary_1plus2=true --start-time 2026-11-13T06:00:00+07:00"},
        {"after the window", "--remote anniversary_1plus2=true --start-time 2026-11-28T08:00:00+07:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const RunResult run = Tanglory("play --seed 5 --log-level off --tz +07:00 --level 20 --data-dir " + Save(dir) +
                                       " --store-answer success " + c.args);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        EXPECT_TRUE(DealLines(run.out).empty()) << run.out;
    }
}

}  // namespace

// The anniversary board's pickaxes: with its switch on and inside its November window, a won level
// from level 20 earns 1 (Normal) or 2 (Hard) pickaxes on top of the 5 a new board holds; level 19
// earns none.
TEST(HostAnniversary, WonLevelsFromLevel20EarnPickaxesByTheirMode) {
    const std::string common = " --seed 5 --log-level off --remote birthday_box=true --start-time "
                               "2026-11-16T10:00:00+07:00 --data-dir ";
    test::TempDir first;
    RunResult run = Tanglory("play --level 19 --levels 2" + common + Save(first));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Level 19 earns nothing; the line follows the level's own.
    const std::vector<std::string> lines = host_test::LinesStarting(run.out, {"level 19 (", "level 20 (", "anniversary: +"});
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[0].rfind("level 19 (id 19): won", 0), 0u) << run.out;
    EXPECT_EQ(lines[1].rfind("level 20 (id 20): won", 0), 0u) << run.out;
    // The start popup gave the 5 starting pickaxes, which the host spent on the board first.
    EXPECT_EQ(lines[2], "anniversary: +1 pickaxes (1)") << run.out;

    test::TempDir hard;
    run = Tanglory("play --level 25 --levels 1" + common + Save(hard));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(host_test::LinesStarting(run.out, {"level 25 (", "anniversary: +"}).back(), "anniversary: +2 pickaxes (2)")
        << run.out;
}
