// A card rush Saturday in the host: the home flow announces the session, the host goes on with
// Continue, and a pack bought later that day is granted as its More variant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

host_test::RunResult Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

// The album's and the card rush's switches as the live answer sets them (the tests run on the
// in-code defaults).
const std::string CardRushOn = " --remote turn_on_card_album=true --remote card_collection_feature=true"
                               " --remote card_rush_event=true --remote card_rush_bd_event=true";

TEST(HostCardRush, TheAnnouncementIsContinuedAndALaterPackThatDayIsTheMoreVariant) {
    test::TempDir dir;
    const std::string save = " --log-level off --data-dir " + (dir.path() / "save").string();
    const auto play =
        Tanglory("play --level 30 --levels 1 --start-time 2026-08-08T10:00:00+07:00" + CardRushOn + save);
    ASSERT_EQ(play.exitCode, 0) << play.out;
    EXPECT_EQ(host_test::LinesStarting(play.out, {"home flow: CardRushStepSO", "card rush: "}),
              (std::vector<std::string>{"home flow: CardRushStepSO", "card rush: continue"}))
        << play.out;

    const auto buy = Tanglory("buy puzzle.tanglory.mirthwind.coinshower1 --store-answer success --start-time "
                              "2026-08-08T10:30:00+07:00" + CardRushOn + save);
    ASSERT_EQ(buy.exitCode, 0) << buy.out;
    EXPECT_EQ(host_test::LinesStarting(buy.out, {"card pack earned: "}),
              (std::vector<std::string>{"card pack earned: Silver ×1 → SilverMore"}))
        << buy.out;
}

}  // namespace
