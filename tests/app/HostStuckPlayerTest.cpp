// The host's `play` for a player stuck on a hard level (level 125): it takes what the game offers
// through the game's own buttons: the continue popup's rewarded ad when it cannot pay the coin
// revive, the buy popup of a booster it owns none of once it has lost the level twice in a row
// (with coins, else for the popup's ad), and a heart for the buy-hearts popup's ad.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

// On the shipped live answer: the revive and booster ads are offered as a player meets them.
std::string Game() {
    return TANGLORY_BINARY;
}

// The season pass stays off: its first rewards are coins, and these players are meant to be
// short of them.
RunResult Play(const std::filesystem::path& data, const std::string& args) {
    return host_test::RunCommand(Game() + " --log-level off --seed 1 --data-dir " + data.string() +
                                     " --level 125 --remote masterpass_event=false " + args,
                                 600);
}

// Where the text first holds the line (npos without it).
size_t LineAt(const std::string& out, const std::string& line) {
    return out.find("\n" + line + "\n");
}

int Count(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

// Without coins for the coin revive: a player who watches every ad revives by the popup's ad (an
// ad shown and its reward granted), once per attempt; one who does not declines as before.
TEST(HostStuckPlayer, WithoutCoinsTheReviveIsTakenByTheAdOnlyByAPlayerWhoWatchesAds) {
    struct Case {
        const char* rewarded;
        bool byAd;
    };
    for (const Case c : {Case{"always", true}, Case{"never", false}}) {
        SCOPED_TRACE(c.rewarded);
        test::TempDir dir;
        const RunResult run =
            Play(dir.path() / "save", std::string("--coins 0 play --levels 1 --rewarded ") + c.rewarded);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(Count(run.out, "\ncontinue: revive by ad\n"), c.byAd ? 1 : 0) << run.out;
        EXPECT_EQ(run.out.find("continue: revive for"), std::string::npos) << run.out;
        EXPECT_NE(LineAt(run.out, "continue: declined"), std::string::npos) << run.out;
        // The ad really showed: the summary counts it with the rewarded ads.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(run.out, m, std::regex(R"(ads \d+ interstitial, (\d+) rewarded)"))) << run.out;
        EXPECT_EQ(std::stoi(m[1]), c.byAd ? 1 : 0) << run.out;
        if (c.byAd) {
            // The revive is the player's: the level went on past the revive before it was lost.
            EXPECT_LT(LineAt(run.out, "continue: revive by ad"), LineAt(run.out, "continue: declined"));
        }
    }
}

// Two losses in a row first; then, at the moment a booster would help, the player taps the
// buttons of the boosters it owns none of and answers each buy popup: coins while they allow one
// booster an attempt and still pay the revive, else (watching ads) the popup's ad, else a close;
// what it got it uses.
TEST(HostStuckPlayer, AfterTwoLossesInARowTheBoostersBuyPopupsAreAnswered) {
    struct Case {
        const char* args;
        std::vector<std::string> lines;  // in this order, all after the second loss
    };
    const std::vector<Case> cases{
        {"--coins 2000 --boosters hammer=0,broom=0,scissors=0 play --levels 3 --rewarded never",
         {"booster buy: Clean for 240 coins", "booster: Clean (0 left)"}},
        {"--coins 0 --boosters hammer=0,broom=0,scissors=0 play --levels 3 --rewarded always",
         {"booster buy: Clean by ad", "booster: Clean (0 left)", "booster buy: AddSlot by ad"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        test::TempDir dir;
        const RunResult run = Play(dir.path() / "save", c.args);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        // No buy before the level was lost twice.
        const std::regex loss(R"(\nlevel 125 \(id 125\): lost in )");
        std::vector<size_t> losses;
        for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), loss); it != std::sregex_iterator(); ++it)
            losses.push_back(static_cast<size_t>(it->position()));
        ASSERT_GE(losses.size(), 2u) << run.out;
        EXPECT_GT(run.out.find("booster buy: "), losses[1]) << run.out;
        // With coins, one booster an attempt: no other buy popup is opened after it.
        if (std::string(c.args).find("--coins 2000") != std::string::npos) {
            EXPECT_EQ(Count(run.out, "\nbooster buy: "), 1) << run.out;
        }
        size_t from = losses[1];
        for (const std::string& line : c.lines) {
            const size_t at = run.out.find("\n" + line + "\n", from);
            ASSERT_NE(at, std::string::npos) << line << "\n" << run.out;
            from = at;
        }
    }
}

// At no heart, a player who watches ads takes one heart by the buy-hearts popup's ad (before the
// coins' refill or a wait) and plays on.
TEST(HostStuckPlayer, AtNoHeartAPlayerWhoWatchesAdsTakesAHeartByTheAd) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    host_test::SavedPlayerAt(data, 25, [](platform::JsonDocument& record) {
        record["_heart"] = 0;
        record["_heartTimeStart"] = "2026-03-01T23:59:30.0000000+07:00";
    });
    const RunResult run = host_test::RunCommand(
        Game() + " --log-level off --seed 8 --coins 1000 --start-time 2026-03-01T23:59:30+07:00 --tz +07:00 "
                            "--data-dir " + data.string() + " play --levels 1 --rewarded always",
        600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const size_t heart = LineAt(run.out, "buy hearts: 1 heart by ad");
    ASSERT_NE(heart, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("buy hearts: 5 hearts for"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nlevel 25 (id ", heart), std::string::npos) << run.out;
}

// Short of coins, the player taps the coin revive once a launch: the game opens the out-of-coin
// offer over the continue popup; a player who does not buy closes it (a rotating pack may follow,
// closed too), and the continue popup comes back to be declined as before.
TEST(HostStuckPlayer, ACoinReviveWithoutCoinsOpensTheOutOfCoinOfferOnceALaunch) {
    test::TempDir dir;
    // A weekday (at weekends the super out-of-coin offer takes the normal one's place) on which the
    // chain offer does not open: its free stage would pay the coins of a revive.
    const RunResult run =
        Play(dir.path() / "save", "--start-time 2026-03-10T10:00:00+00:00 --coins 0 play --levels 2 --rewarded never");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const size_t opened = LineAt(run.out, "offer: out_of_coin 00:05:00 (revive)");
    const size_t closed = LineAt(run.out, "offer: out_of_coin closed unbought, fail offer 1");
    const size_t declined = LineAt(run.out, "continue: declined");
    ASSERT_NE(opened, std::string::npos) << run.out;
    EXPECT_LT(opened, closed) << run.out;
    EXPECT_LT(closed, declined) << run.out;
    EXPECT_EQ(Count(run.out, "\noffer: out_of_coin [0-9:]+ \\(revive\\)\n"), 1) << run.out;
    EXPECT_EQ(Count(run.out, "\ncontinue: declined\n"), 2) << run.out;
}

// A tap that reaches the plus at the end of the waiting row (a touch script's here; in a month, the
// automatic player's tap aimed at a piece the plus stands in front of) opens the add-slot buy popup
// unasked.
// The popup covers the pieces under it: the host answers it as one it asked for, and the level is
// played to its end instead of waiting out its bound.
TEST(HostStuckPlayer, ABuyPopupATapOpenedUnaskedIsAnswered) {
    test::TempDir dir;
    const std::filesystem::path touches = dir.path() / "plus.touches";
    std::ofstream(touches) << "at 35 tap 710 490\n";
    const RunResult run = host_test::RunCommand(
        Game() + " --log-level off --seed 3 --level 40 --start-time 2026-03-01T10:00:00+00:00 --touches " +
            touches.string() + " --data-dir " + (dir.path() / "save").string() + " play --levels 1",
        600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const size_t asked = LineAt(run.out, "booster buy: AddSlot (popup opened by a tap)");
    ASSERT_NE(asked, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nbooster buy: AddSlot for ", asked), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nlevel 40 (id 40): won in ", asked), std::string::npos) << run.out;
}

}  // namespace
