// The album's seasons at home, played by the host: a new player at the unlock level meets the
// season's start popup, its free pack and the album tutorial, and the home flow goes on by itself;
// the next launch after the season's end closes it (stars into coins) and starts the new one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

host_test::RunResult Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

const std::vector<std::string> SeasonLines = {"card season: ", "card pack earned: ", "card pack opened: ",
                                              "card tutorial: ", "season end", "home flow: ", "home: Play"};

// The lines from the first that starts with `from`, as many as asked (fewer when the run has less).
std::vector<std::string> From(const std::vector<std::string>& lines, const std::string& from, size_t count) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(from, 0) == 0)
            return {lines.begin() + long(i), lines.begin() + long(std::min(lines.size(), i + count))};
    return {};
}

// The album's two switches as the live answer sets them (the tests run on the in-code defaults),
// and the run's save.
std::string Data(const test::TempDir& dir) {
    return " --remote turn_on_card_album=true --remote card_collection_feature=true --log-level off --data-dir " +
           (dir.path() / "save").string();
}

TEST(HostCardSeason, ANewPlayerStartsTheSeasonThenItsEndPaysTheStarsAndTheNextSeasonStarts) {
    test::TempDir dir;
    // The old season runs (1 August to 1 October); three levels fill the chest drop, whose
    // duplicates pay card stars (this seed's: 10).
    const auto start = Tanglory("play --level 30 --levels 3 --seed 2 --start-time 2026-08-03T10:00:00+07:00" + Data(dir));
    ASSERT_EQ(start.exitCode, 0) << start.out;
    const auto lines = host_test::LinesStarting(start.out, SeasonLines);
    const auto album = From(lines, "home flow: CardAlbumStepSO", 7);
    ASSERT_EQ(album.size(), 7u) << start.out;
    EXPECT_EQ(album[1], "card season: start, continue");
    EXPECT_EQ(album[2], "card pack earned: Silver ×1");
    EXPECT_EQ(album[3].rfind("card pack opened: Silver: ", 0), 0u) << album[3];
    EXPECT_EQ(album[4], "card tutorial: info closed");
    EXPECT_EQ(album[5], "card tutorial: done");
    // The flow goes on to its next step at the tutorial's end, without another tap of the player's.
    EXPECT_EQ(album[6].rfind("home flow: ", 0), 0u) << album[6];
    EXPECT_NE(start.out.find("\nhome: Play\n"), std::string::npos) << start.out;
    // Once a season: a later launch in the same season opens neither.
    const auto again = Tanglory("play --seed 2 --start-time 2026-08-04T10:00:00+07:00" + Data(dir));
    ASSERT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(again.out.find("card season: "), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find("card tutorial: "), std::string::npos) << again.out;

    const auto before = Tanglory("cards --start-time 2026-08-04T12:00:00+07:00" + Data(dir));
    ASSERT_EQ(before.exitCode, 0) << before.out;
    const auto stars = host_test::LinesStarting(before.out, {"cards: stars "});
    ASSERT_EQ(stars.size(), 1u) << before.out;
    const std::string count = stars[0].substr(std::string("cards: stars ").size());
    ASSERT_NE(count, "0") << before.out;

    // The new season's first day: the old one is closed, its stars paid as coins, the new one
    // started with its free pack; the tutorial is done already.
    const auto end = Tanglory("play --seed 2 --start-time 2026-10-01T10:00:00+07:00" + Data(dir));
    ASSERT_EQ(end.exitCode, 0) << end.out;
    const auto closing = From(host_test::LinesStarting(end.out, SeasonLines), "home flow: CardAlbumStepSO", 7);
    ASSERT_EQ(closing.size(), 7u) << end.out;
    EXPECT_EQ(std::vector<std::string>(closing.begin(), closing.begin() + 6),
              (std::vector<std::string>{"home flow: CardAlbumStepSO", "card season: end, continue",
                                        "season end: " + count + " stars → " + count + " coins",
                                        "season end rewards: none", "card season: start, continue",
                                        "card pack earned: Silver ×1"}))
        << end.out;
    EXPECT_EQ(closing[6].rfind("card pack opened: Silver: ", 0), 0u) << closing[6];
    EXPECT_EQ(end.out.find("card tutorial: "), std::string::npos) << end.out;
    EXPECT_NE(end.out.find("\nhome: Play\n"), std::string::npos) << end.out;

    // The report shows the new season, running, with the stars spent.
    const auto after = Tanglory("cards --start-time 2026-10-01T12:00:00+07:00" + Data(dir));
    ASSERT_EQ(after.exitCode, 0) << after.out;
    EXPECT_EQ(host_test::LinesStarting(after.out, {"cards: season ", "cards: stars "}),
              (std::vector<std::string>{"cards: season new 2026-10-01 00:00:00..2026-11-30 23:59:59, running",
                                        "cards: stars 0"}))
        << after.out;
}

// `--card-album`: a player past the start popup and the tutorial; the album's step opens neither.
TEST(HostCardSeason, ThePlayerPastTheAlbumsStartMeetsNeitherThePopupNorTheTutorial) {
    test::TempDir dir;
    const auto run = Tanglory("play --level 30 --card-album --seed 2 --start-time 2026-08-03T10:00:00+07:00" + Data(dir));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(host_test::LinesStarting(run.out, {"card album: "}), std::vector<std::string>{"card album: tutorial done"})
        << run.out;
    EXPECT_EQ(run.out.find("card season: "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("card tutorial: "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("card pack earned: Silver"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nhome: Play\n"), std::string::npos) << run.out;
}

}  // namespace
