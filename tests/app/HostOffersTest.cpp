// The timed offers end to end on one save: the tanglory binary opens the second summer offer at a
// home entry inside its window, sells it once, and refuses a tap on its icon with the device clock
// set back an hour.
#include <gtest/gtest.h>

#include <algorithm>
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

// The run's lines about the offers, the flow, the purchase and its popup, in order.
std::vector<std::string> OfferLines(const std::string& out) {
    return host_test::LinesStarting(
        out, {"offer", "home flow: ", "purchase ", "success popup: ", "success popup items: ", "level: "});
}

TEST(HostOffers, SummerOfferTwoOpensSellsOnceAndRefusesAClockSetBack) {
    test::TempDir dir;
    const std::string common = "--seed 5 --log-level off --tz +07:00 --remote summer_offer2=true --data-dir " +
                               (dir.path() / "save").string();

    // A level-20 player's first home entry inside the window opens the session and its first showing.
    RunResult run = Tanglory("offers " + common + " --start-time 2026-06-20T10:00:00+07:00 --level 20");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(OfferLines(run.out), (std::vector<std::string>{
                                       "level: 20",
                                       // 20 June 2026 lies in an even week: the one-or-all offer's turn.
                                       "offer recurring_1_or_all: started, pack 0, window to 2026-06-21T10:00:10+07:00",
                                       "home flow: SummerOffer2StepSO",
                                       "offer popup: SummerOffer2Popup, available Available: 2/2, discount 50%",
                                       "home flow: closed SummerOffer2Popup",
                                       "home flow: RecurringOneOrAllStepSO",
                                       "home flow: closed RecurringOneOrAllPopup",
                                       "offer summer_offer1: none",
                                       "offer summer_offer2: open, ends 2026-06-22 10:00:10, pack 0, can show true",
                                       "offer spring_iap_gift: none",
                                       "offer valentine_iap_deal: none",
                                       "offer blooming_iap_gift: none",
                                       "offer starterpack_option: none",
                                       "offer secret_deal: none",
                                   }))
        << run.out;

    const auto before = host_test::SavedRecord(dir.path() / "save");
    ASSERT_TRUE(before) << run.out;

    // An hour later: the reminder of the new launch, one purchase, granted once, and the offer
    // reopened with the purchase left.
    run = Tanglory("buy puzzle.tanglory.mirthwind.summeroffer2 --store-answer success " + common +
                   " --start-time 2026-06-20T11:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(OfferLines(run.out),
              (std::vector<std::string>{
                  "home flow: SummerOffer2StepSO",
                  "offer popup: SummerOffer2Popup, available Available: 2/2, discount 50%",
                  "home flow: closed SummerOffer2Popup",
                  "home flow: RecurringOneOrAllStepSO",
                  "home flow: closed RecurringOneOrAllPopup",
                  // The offer's service grants the package itself; the line lists it in grant order.
                  "purchase puzzle.tanglory.mirthwind.summeroffer2: route 20, granted Coins 2000, HeartTime 60, "
                  "AddSlot 1, MagicBox 1, Clean 1, AddBoxTime 30",
                  "success popup: SUMMEROFFER2",
                  "success popup items: AddBoxTime 30, HeartTime 60, Coins 2000, AddSlot 1, Clean 1, MagicBox 1",
                  "offer popup: SummerOffer2Popup, available Available: 1/2, discount 50%",
              }))
        << run.out;
    const auto after = host_test::SavedRecord(dir.path() / "save");
    ASSERT_TRUE(after) << run.out;
    EXPECT_EQ((*after)["coin"].get<int>(), (*before)["coin"].get<int>() + 2000) << "the package's coins, once";

    // The device clock an hour before the last run: the session is still open, the icon shows, and
    // the tap is refused with the mismatch tooltip.
    run = Tanglory("offers --tap summer_offer2 " + common + " --start-time 2026-06-20T10:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto lines = OfferLines(run.out);
    ASSERT_FALSE(lines.empty()) << run.out;
    EXPECT_EQ(lines.back(),
              "offer tap summer_offer2: tooltip Your device's date and time look wrong. Please set them to automatic.")
        << run.out;
    EXPECT_NE(run.out.find("offer summer_offer2: open, ends 2026-06-22 10:00:10, pack 0, can show true"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("home flow: SummerOffer2StepSO"), std::string::npos)
        << "a clock set back below the last login shows no reminder";
}

// The play road: the level-20 player's first home entry in the window runs the offer's step (and
// the host closes its popup as a player does) before the Play tap.
TEST(HostOffers, ThePlayRoadShowsTheSummerOfferStepAtTheFirstHomeEntry) {
    test::TempDir dir;
    const RunResult run = Tanglory("play --seed 5 --log-level off --tz +07:00 --remote summer_offer2=true "
                                   "--start-time 2026-06-20T10:00:00+07:00 --level 20 --data-dir " +
                                   (dir.path() / "save").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const size_t step = run.out.find("home flow: SummerOffer2StepSO\n");
    const size_t closed = run.out.find("home flow: closed SummerOffer2Popup\n");
    const size_t play = run.out.find("home: Play\n");
    ASSERT_NE(step, std::string::npos) << run.out;
    EXPECT_LT(step, closed) << run.out;
    EXPECT_LT(closed, play) << run.out;
}

// A player who paid once meets the secret deal a week later. Its step holds the flow until the
// popup's own close path resumes it: the host closes it by its cross, as a player does, so the
// flow runs on to its later steps and the screen's entry work ends (a bare hide left the flow
// paused, and the run ended with exit 1 after its bound).
TEST(HostOffers, ASecretDealPopupIsClosedByItsCrossAndTheFlowGoesOn) {
    test::TempDir dir;
    const std::string common = "--seed 1 --log-level off --tz +07:00 --remote secret_deal=true --data-dir " +
                               (dir.path() / "save").string();
    RunResult run = Tanglory("buy puzzle.tanglory.mirthwind.coin600 --level 20 " + common +
                             " --start-time 2026-03-01T10:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;

    run = Tanglory("offers " + common + " --start-time 2026-03-09T10:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto lines = OfferLines(run.out);
    const auto at = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    const auto closed = at("home flow: closed SecretDealPopup");
    ASSERT_LT(closed, std::ssize(lines)) << run.out;
    EXPECT_LT(at("home flow: SecretDealStepSO"), closed) << run.out;
    // The steps after it in the flow's order.
    EXPECT_LT(closed, at("home flow: RecurringOneOrAllStepSO")) << run.out;
    EXPECT_EQ(lines.back(), "offer secret_deal: open, ends 2026-03-10 10:00:12, pack 0, can show true") << run.out;
}

}  // namespace
