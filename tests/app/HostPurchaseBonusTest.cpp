// The purchase bonus end to end on one save: with its switch on, the first home entry of the cycle
// starts a session whose popup the home flow opens; bought through the store road it grants the
// pack once and moves the progression; left unbought it is settled as expired at the home entry
// after its lifetime, and the next cycle opens a new session with the next set.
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

std::vector<std::string> BonusLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find("PurchaseBonus") != std::string::npos || line.rfind("purchase bonus: ", 0) == 0 ||
            line.rfind("purchase puzzle.tanglory.mirthwind.recurring_purchasebonus", 0) == 0)
            lines.push_back(line);
    return lines;
}

std::string Common(const test::TempDir& dir) {
    return "--seed 5 --log-level off --tz +07:00 --remote purchase_bonus=true --data-dir " +
           (dir.path() / "save").string();
}

TEST(HostPurchaseBonus, TheFlowOpensTheFirstPackAndABuyGrantsItOnceAndMovesTheProgression) {
    test::TempDir dir;
    const RunResult run =
        Tanglory("play " + Common(dir) + " --level 20 --start-time 2026-08-04T10:00:00+07:00 --store-answer success");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(BonusLines(run.out),
              (std::vector<std::string>{
                  "home flow: PurchaseBonusStepSO",
                  "popup: PurchaseBonusPopup set 1 tier 1 purchase_bonus_1_1 24:00:00",
                  "purchase bonus: buy puzzle.tanglory.mirthwind.recurring_purchasebonus_1",
                  // The catalogue entry carries no amounts: the pack is granted by its own hook,
                  // and the purchase line lists it.
                  "purchase puzzle.tanglory.mirthwind.recurring_purchasebonus_1: route 0, granted Coins 1000, "
                  "HeartTime 30, AddSlot 1, Clean 1, MagicBox 1",
                  "purchase bonus: granted +1000 coins +30 min unlimited hearts +1 AddSlot +1 Clean +1 MagicBox, "
                  "session end Bought, progression 1 \u2192 2",
              }))
        << run.out;
    EXPECT_EQ(host_test::SavedRecord(dir.path() / "save").value_or(platform::JsonDocument{})["coin"], 1220)
        << "the start's 200, the pack's 1000 once and the level's 20";
}

TEST(HostPurchaseBonus, AnUnboughtPackExpiresAtTheHomeEntryAfterItsLifetimeAndTheNextCycleStartsAgain) {
    test::TempDir dir;
    RunResult run = Tanglory("play " + Common(dir) + " --level 20 --start-time 2026-08-04T10:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(BonusLines(run.out), (std::vector<std::string>{
                                       "home flow: PurchaseBonusStepSO",
                                       "popup: PurchaseBonusPopup set 1 tier 1 purchase_bonus_1_1 24:00:00",
                                       "home flow: closed PurchaseBonusPopup",
                                   }))
        << run.out;

    // 25 hours later: the session is settled as expired at the home entry. A new player's first
    // step unbought ends the cycle's progression, so no other pack follows this week.
    run = Tanglory("play " + Common(dir) + " --start-time 2026-08-05T11:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(BonusLines(run.out), (std::vector<std::string>{
                                       "purchase bonus: session end Expired, progression 1 \u2192 0",
                                   }))
        << run.out;

    // The next weekly cycle starts again from its first step, with the next set.
    run = Tanglory("play " + Common(dir) + " --start-time 2026-08-11T10:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(BonusLines(run.out), (std::vector<std::string>{
                                       "home flow: PurchaseBonusStepSO",
                                       "popup: PurchaseBonusPopup set 2 tier 1 purchase_bonus_2_1 23:59:59",
                                       "home flow: closed PurchaseBonusPopup",
                                   }))
        << run.out;
}

TEST(HostPurchaseBonus, SwitchedOffNothingShows) {
    test::TempDir dir;
    const RunResult run = Tanglory("play --seed 5 --log-level off --tz +07:00 --data-dir " +
                                   (dir.path() / "save").string() +
                                   " --level 20 --start-time 2026-08-04T10:00:00+07:00 --store-answer success");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(BonusLines(run.out).empty()) << run.out;
}

}  // namespace
