// The claim chain's reward popups in the host: after the waiting packs, a completed set's popup
// and the completed collection's popup are tapped through as a player does, one line each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

host_test::RunResult Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

// The album on, in the old season, on a seed whose draws complete set 2 with the second pack; the
// player is past the season's start popup and the album tutorial (no free start pack).
std::string Common(const test::TempDir& dir) {
    return " --remote turn_on_card_album=true --remote card_collection_feature=true --card-album --level 30"
           " --start-time 2026-08-10T10:00:00+07:00 --seed 4 --log-level off --data-dir " +
           (dir.path() / "save").string();
}
const std::vector<std::string> ChainLines = {"card pack opened: ", "set reward: ", "collection reward: "};

TEST(HostCardRewards, ACompletedSetsPopupFollowsItsPackAndTheAlbumHoldsTheClaim) {
    test::TempDir dir;
    const std::string common = Common(dir);
    // A buy boots to Home, so the second one opens the first's pack there.
    for (int i = 0; i < 2; ++i) {
        const auto buy = Tanglory("buy puzzle.tanglory.mirthwind.coinshower1 --store-answer success" + common);
        ASSERT_EQ(buy.exitCode, 0) << buy.out;
    }
    const auto play = Tanglory("play" + common);
    ASSERT_EQ(play.exitCode, 0) << play.out;
    const auto lines = host_test::LinesStarting(play.out, {"card pack opened: ", "set reward: ", "home flow: "});
    ASSERT_GE(lines.size(), 3u) << play.out;
    EXPECT_EQ(lines[0], "card pack opened: Silver: 2-3 Rare new, 2-1 Common new, 3-1 Common new, 2-4 Legendary new");
    EXPECT_EQ(lines[1], "set reward: set 2 +300 coins");
    EXPECT_EQ(lines[2].rfind("home flow: ", 0), 0u) << "the chain ends before the home flow starts";

    const auto cards = Tanglory("cards" + common);
    ASSERT_EQ(cards.exitCode, 0) << cards.out;
    EXPECT_EQ(host_test::LinesStarting(cards.out, {"cards: set 2", "cards: waiting packs"}),
              (std::vector<std::string>{"cards: set 2 Kitchen: 4/4 owned, 4 new, reward Coins 300 (claimed)",
                                        "cards: waiting packs: none"}))
        << cards.out;
}

TEST(HostCardRewards, TheCompletedCollectionsPopupComesAfterTheLastSets) {
    test::TempDir dir;
    const std::string common = Common(dir);
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        const auto buy = Tanglory("buy puzzle.tanglory.mirthwind.coinshower1 --store-answer success" + common);
        ASSERT_EQ(buy.exitCode, 0) << buy.out;
        for (const auto& line : host_test::LinesStarting(buy.out, ChainLines)) seen.push_back(line);
    }
    ASSERT_GE(seen.size(), 6u);
    // Each buy's home entry opens the pack bought before; the fourth opens the third pack, which
    // completes sets 1 and 3 and so the collection; the collection's Gold pack opens next, in the
    // grand round (the normal claim started the cards afresh).
    const std::vector<std::string> last(seen.end() - 5, seen.end());
    EXPECT_EQ(last, (std::vector<std::string>{
                        "card pack opened: Silver: 1-3 Rare new, 3-4 Secret new, 3-3 Epic new, 1-4 Epic new",
                        "set reward: set 1 +200 coins", "set reward: set 3 +400 coins",
                        "collection reward: normal +2000 coins, badge CANormal, +1 CAGold",
                        "card pack opened: Gold: 3-4 Secret new, 1-4 Epic new, 1-3 Rare new, 3-3 Epic new, 2-3 Rare new, "
                        "3-2 Rare new"}));
}

}  // namespace
