// The month's player looks at the cards as a collector does: inside a stamp-card window it opens the
// card from the home screen's button, and on an album day it taps a card of the set's page before
// turning the page. Seed 3 over 14-16 November, one launch a day, has both looks.
#include <gtest/gtest.h>

#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::Count;
using host_test::RunCommand;
using host_test::RunResult;

TEST(HostCardsLook, ThePlayerOpensTheStampCardFromItsButtonAndLooksAtACardOfTheAlbum) {
    test::TempDir data;
    // The shipped live answer, as the month plays: the album, its stamp card and the packs are on.
    const RunResult run = RunCommand(std::string(TANGLORY_BINARY) +
                                         " simulate --start-time 2026-11-14T08:00:00+07:00 --days 3 --sessions-per-day 1"
                                         " --level 45 --seed 3 --spend none --session-lines --log-level off --data-dir " +
                                         (data.path() / "a").string(),
                                     600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const size_t second = run.out.find("\nsession 2 ");
    const size_t third = run.out.find("\nsession 3 ");
    ASSERT_NE(second, std::string::npos) << run.out;
    ASSERT_NE(third, std::string::npos) << run.out;

    // The button's tap opens the card for what it is (no stamp to animate): the home visit answers
    // it as any showing, and the session's first level follows (after its other visits).
    const std::string stamp =
        "  | visit: stamp_card 0/3 (Tier1)\n"
        "  | stamp card popup: 0/3 (Tier1), reason Manual\n";
    const size_t stamped = run.out.find(stamp);
    ASSERT_NE(stamped, std::string::npos) << run.out;
    EXPECT_GT(stamped, second);
    EXPECT_LT(run.out.find("  | home: Play\n", stamped), third) << run.out;

    // The card drawn came in the last days and still wears its new mark; the look ends before the
    // page turns.
    const std::string card =
        "  | visit: card 1-3 Rare, owned ×1, new\n"
        "  | visit: album set 1 1/4, set 2 3/4\n";
    const size_t looked = run.out.find(card);
    ASSERT_NE(looked, std::string::npos) << run.out;
    EXPECT_GT(looked, third);

    // Once a session each, and counted with the visits.
    EXPECT_EQ(Count(run.out, "visit: stamp_card "), 1u) << run.out;
    EXPECT_EQ(Count(run.out, "visit: card "), 1u) << run.out;
    EXPECT_NE(run.out.find(", card 1, "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(", stamp_card 1, "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
}

}  // namespace
