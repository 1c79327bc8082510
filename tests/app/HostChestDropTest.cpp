// The chest drop in `play`: each counted win prints the tier's count, a given-up level takes it
// back to 0, the third win completes the first tier and its chest waits; back home the flow's
// chest-drop step opens it in its popup, which the host taps through to its five cards, so the next
// launch has no chest left to finish.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args) {
    return host_test::RunCommand(host_test::Host() + " " + args, 600);
}

TEST(HostChestDrop, WinsLossTierAndTheChestOpenedInItsPopup) {
    test::TempDir dir;
    // The test host runs on the default remote table: the album switched on, as live play has it.
    const std::string save = " --remote turn_on_card_album=true --remote card_collection_feature=true --seed 3"
                             " --log-level off --data-dir " +
                             (dir.path() / "save").string();
    const RunResult first =
        Tanglory("play --level 30 --levels 3 --lose-levels 2 --start-time 2026-08-10T10:00:00+07:00" + save);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const size_t win = first.out.find("chest drop: tier 1 win 1/3\n");
    const size_t lost = first.out.find("chest drop: tier 1 win 0/3 (lost)\n");
    ASSERT_NE(win, std::string::npos) << first.out;
    ASSERT_NE(lost, std::string::npos) << first.out;
    EXPECT_LT(win, lost);
    EXPECT_NE(first.out.find("chest drop: tier 1 win 1/3\n", lost), std::string::npos) << first.out;

    const RunResult second = Tanglory("play --levels 2 --start-time 2026-08-10T12:00:00+07:00" + save);
    ASSERT_EQ(second.exitCode, 0) << second.out;
    const size_t waits =
        second.out.find("chest drop: tier 1 win 3/3\nchest drop: chest of star level 1 waits, 5 draws\n");
    ASSERT_NE(waits, std::string::npos) << second.out;
    // The run stays home after its last level for the flow that opens the chest.
    const size_t step = second.out.find("\nhome flow: ChestDropStepSO\n", waits);
    ASSERT_NE(step, std::string::npos) << second.out;
    const std::regex opened(R"(\nchest drop: 5 cards: (\d-\d \w+, ){4}\d-\d \w+, star level [1-5]\n)");
    EXPECT_TRUE(std::regex_search(second.out.substr(step), opened)) << second.out;
    EXPECT_EQ(second.out.find("without presentation"), std::string::npos) << second.out;

    const RunResult third = Tanglory("play --levels 1 --start-time 2026-08-10T14:00:00+07:00" + save);
    ASSERT_EQ(third.exitCode, 0) << third.out;
    EXPECT_EQ(third.out.find("cards:"), std::string::npos) << third.out;
    EXPECT_NE(third.out.find("chest drop: tier 2 win 1/4\n"), std::string::npos) << third.out;
}

}  // namespace
