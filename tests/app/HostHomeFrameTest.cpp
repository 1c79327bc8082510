// The scripted player's look at the home screen's offer buttons: in the sessions its seed draws, one
// button of the left column is tapped, the popup it opens is read and closed, and the player goes
// on to Play. Seed 14's three sessions of a day each draw the look, the third on the purchase
// bonus's icon, an icon built into the screen whose tap must reach its popup.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "HostRunSupport.h"

namespace {

namespace fs = std::filesystem;
using host_test::Count;

class HostHomeFrameTest : public host_test::ScratchDirTest {
  protected:
    HostHomeFrameTest() : ScratchDirTest("homeframe") {}
};

TEST_F(HostHomeFrameTest, ThePlayerTapsAnOfferButtonReadsItsPopupAndClosesItBeforePlaying) {
    const host_test::RunResult run = host_test::RunCommand(
        std::string(TANGLORY_BINARY) +
            " simulate --start-time 2026-11-03T08:00:00+07:00 --days 1 --sessions-per-day 3 --level 60 --seed 14"
            " --spend none --session-lines --log-level off --data-dir " +
            dir_.string(),
        600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Each look is the session's last visit: its popup closed, the Play tap follows at once.
    for (const char* look : {"  | visit: home_offer BtnSpecialDeal SpecialDealPopup\n  | home: Play\n",
                             "  | visit: home_offer BtnPiggyBank PiggyBankPopup\n  | home: Play\n",
                             "  | popup: PurchaseBonusPopup set 1 tier 1 purchase_bonus_1_1 12:59:41\n"
                             "  | visit: home_offer PurchaseBonusHomeIcon PurchaseBonusPopup\n  | home: Play\n"})
        EXPECT_EQ(Count(run.out, look), 1u) << look << run.out;
    EXPECT_EQ(Count(run.out, "visit: home_offer"), 3u) << run.out;
    EXPECT_NE(run.out.find("\nsummary visits: home_offer 3, settings 1, shop 1\n"), std::string::npos) << run.out;
}

}  // namespace
