// The card album in the host: a purchase's card pack announced after its grant, and the `cards`
// command's report of the season, stars, sets and waiting packs.
#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

host_test::RunResult Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

// The album's two switches as the live answer sets them (the tests run on the in-code defaults).
const std::string AlbumOn = " --remote turn_on_card_album=true --remote card_collection_feature=true";
// A player past the season's start popup and the album tutorial: the packs these runs count are
// the purchases' own, not the free start pack.
const std::string AlbumStarted = AlbumOn + " --card-album";


TEST(HostCards, APurchasedPackIsAnnouncedAfterTheGrantAndWaitsInTheAlbum) {
    test::TempDir dir;
    const std::string common =
        AlbumStarted + " --level 30 --start-time 2026-08-10T10:00:00+07:00 --log-level off --data-dir " + (dir.path() / "save").string();
    const auto buy = Tanglory("buy puzzle.tanglory.mirthwind.coinshower1 --store-answer success" + common);
    ASSERT_EQ(buy.exitCode, 0) << buy.out;
    EXPECT_EQ(host_test::LinesStarting(buy.out, {"purchase ", "card pack earned: "}),
              (std::vector<std::string>{
                  "purchase puzzle.tanglory.mirthwind.coinshower1: route 13, granted Coins 3000, CASilver 1",
                  "card pack earned: Silver ×1"}))
        << buy.out;

    const auto cards = Tanglory("cards" + common);
    ASSERT_EQ(cards.exitCode, 0) << cards.out;
    EXPECT_EQ(host_test::LinesStarting(cards.out, {"cards: "}),
              (std::vector<std::string>{
                  "cards: season old 2026-08-01 00:00:00..2026-09-30 23:59:59, running",
                  "cards: stars 0",
                  "cards: set 1 Garden: 0/4 owned, 0 new, reward Coins 200 (open)",
                  "cards: set 2 Kitchen: 0/4 owned, 0 new, reward Coins 300 (open)",
                  "cards: set 3 Workshop: 0/4 owned, 0 new, reward Coins 400 (open)",
                  "cards: collection 0/12 owned, normal process",
                  "cards: waiting packs: Silver ×1",
              }))
        << cards.out;
}

TEST(HostCards, TheReportSaysWhyTheAlbumIsNotRunning) {
    struct Case {
        const char* args;
        const char* season;
    };
    for (const Case& c : {Case{"--level 12 --start-time 2026-08-10T10:00:00+00:00",
                               "cards: season old 2026-08-01 00:00:00..2026-09-30 23:59:59, locked until level 30 (level 12)"},
                          Case{"--level 30 --start-time 2026-07-10T10:00:00+00:00",
                               "cards: season old 2026-08-01 00:00:00..2026-09-30 23:59:59, not started"},
                          Case{"--level 30 --start-time 2026-12-10T10:00:00+00:00",
                               "cards: season new 2026-10-01 00:00:00..2026-11-30 23:59:59, ended"},
                          Case{"--level 30 --start-time 2026-08-10T10:00:00+00:00",
                               "cards: season old 2026-08-01 00:00:00..2026-09-30 23:59:59, switched off"}}) {
        test::TempDir dir;
        const bool off = std::string(c.season).find("switched off") != std::string::npos;
        const auto run = Tanglory(std::string("cards --log-level off ") + (off ? "" : AlbumOn) + " " + c.args +
                                  " --data-dir " + (dir.path() / "s").string());
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const auto lines = host_test::LinesStarting(run.out, {"cards: season"});
        ASSERT_EQ(lines.size(), 1u) << run.out;
        EXPECT_EQ(lines[0], c.season) << c.args;
    }
}

}  // namespace

// The pack a purchase queued is opened on the next home entry: the host taps Open, lets the
// cards fly out, taps Close and names each card; the album then owns them and nothing waits.
TEST(HostCards, TheHomeEntryOpensAWaitingPackOnItsScreen) {
    test::TempDir dir;
    const std::string common =
        AlbumStarted + " --level 30 --start-time 2026-08-10T10:00:00+07:00 --log-level off --data-dir " + (dir.path() / "save").string();
    const auto buy = Tanglory("buy puzzle.tanglory.mirthwind.coinshower1 --store-answer success" + common);
    ASSERT_EQ(buy.exitCode, 0) << buy.out;

    const auto play = Tanglory("play" + common);
    ASSERT_EQ(play.exitCode, 0) << play.out;
    const auto opened = host_test::LinesStarting(play.out, {"card pack opened: "});
    ASSERT_EQ(opened.size(), 1u) << play.out;
    // A first pack of the season: four cards, all new (set-card, rarity, new or dup with its stars).
    const std::regex card(R"((\d)-(\d) (Common|UnCommon|Rare|Epic|Legendary|Secret) (new|dup \(\+\d+ stars?\)))");
    const std::regex line("card pack opened: Silver: ((\\d-\\d \\w+ new)(, )?){4}");
    EXPECT_TRUE(std::regex_match(opened[0], line)) << opened[0];
    EXPECT_EQ(std::distance(std::sregex_iterator(opened[0].begin(), opened[0].end(), card), std::sregex_iterator()), 4);
    // The screen comes before the home flow's own popups.
    const auto order = host_test::LinesStarting(play.out, {"card pack opened: ", "home flow: "});
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), opened[0]);

    const auto cards = Tanglory("cards" + common);
    ASSERT_EQ(cards.exitCode, 0) << cards.out;
    const auto report = host_test::LinesStarting(cards.out, {"cards: collection", "cards: waiting packs"});
    EXPECT_EQ(report, (std::vector<std::string>{"cards: collection 4/12 owned, normal process",
                                                "cards: waiting packs: none"}))
        << cards.out;
}

TEST(HostCards, TheAlbumWalkShowsEveryPageAndLooksAtTheNewCards) {
    test::TempDir dir;
    // A fixed seed: with a new one each run, now and then all four cards fall in one set, which
    // completes it and shows its page claimed.
    const std::string common = AlbumStarted + " --seed 2 --level 30 --start-time 2026-08-10T10:00:00+07:00 --log-level off --data-dir " +
                               (dir.path() / "save").string();
    ASSERT_EQ(Tanglory("buy puzzle.tanglory.mirthwind.coinshower1 --store-answer success" + common).exitCode, 0);
    ASSERT_EQ(Tanglory("play" + common).exitCode, 0);

    const auto walk = Tanglory("cards --album" + common);
    ASSERT_EQ(walk.exitCode, 0) << walk.out;
    const auto pages = host_test::LinesStarting(walk.out, {"album page "});
    ASSERT_EQ(pages.size(), 3u) << walk.out;
    // Each set once, in order; a page shows its owned cards as new until it is turned.
    const std::regex page(R"(album page 0(\d)/3: set (\d) (\d)/4 owned, (\d) new \(open\))");
    int owned = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(pages[i], m, page)) << pages[i];
        EXPECT_EQ(std::stoi(m[1]), static_cast<int>(i) + 1);
        EXPECT_EQ(std::stoi(m[2]), static_cast<int>(i) + 1);
        EXPECT_EQ(m[3], m[4]) << pages[i];
        owned += std::stoi(m[3]);
    }
    EXPECT_EQ(owned, 4);
    EXPECT_EQ(host_test::LinesStarting(walk.out, {"album: "}),
              (std::vector<std::string>{"album: closed, back to the Card tab"}));
    // The walk looked at every page: no card counts as new any more.
    for (const std::string& set : host_test::LinesStarting(walk.out, {"cards: set "}))
        EXPECT_NE(set.find(", 0 new,"), std::string::npos) << set;
}
