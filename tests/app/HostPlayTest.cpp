// The host's `play` as a soak reads it: the closing summary line agrees with what the run did and
// saved, and a screenshot run's own time bound ends it well even when levels were left.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args, const std::string& env = "", int timeoutSeconds = 600) {
    return host_test::RunCommand("env " + env + " " + host_test::Host() + " " + args, timeoutSeconds);
}

int Count(const std::string& text, const std::regex& pattern) {
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

struct Summary {
    bool found = false;
    int won = 0, lost = 0, coins = 0, hearts = 0, interstitials = 0, rewarded = 0, purchases = 0, events = 0,
        popups = 0;
};

Summary ReadSummary(const std::string& out) {
    static const std::regex line(
        R"(play summary: (\d+) wins, (\d+) losses; coins (-?\d+), hearts (-?\d+); ads (\d+) interstitial, (\d+) )"
        R"(rewarded; (\d+) purchases; (\d+) events joined; (\d+) popups shown\n)");
    Summary summary;
    std::smatch match;
    if (!std::regex_search(out, match, line)) return summary;
    summary.found = true;
    int* fields[] = {&summary.won,       &summary.lost,      &summary.coins,  &summary.hearts, &summary.interstitials,
                     &summary.rewarded,  &summary.purchases, &summary.events, &summary.popups};
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = std::stoi(match[i + 1].str());
    return summary;
}

// A level-25 player with no heart and no coins: the buy-hearts popup, the out-of-coin offer, one
// coin shower bought, the hearts bought, and the level played; the rewarded ad is taken on a win.
TEST(HostPlay, TheSummaryAgreesWithTheRunAndTheSave) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    host_test::SavedPlayerAt(data, 25, [](platform::JsonDocument& record) {
        record["_heart"] = 0;
        record["_heartTimeStart"] = "2026-03-01T23:59:30.0000000+07:00";
    });
    const RunResult run = Tanglory("play --levels 2 --seed 8 --coins 0 --store-answer success --rewarded always "
                                   "--log-level off --start-time 2026-03-01T23:59:30+07:00 --tz +07:00 --data-dir " +
                                   data.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Summary summary = ReadSummary(run.out);
    ASSERT_TRUE(summary.found) << run.out;
    EXPECT_EQ(summary.won, Count(run.out, std::regex(R"(level \d+ \(id \d+\): won in )")));
    EXPECT_EQ(summary.won + summary.lost, 2);
    EXPECT_EQ(summary.interstitials, Count(run.out, std::regex(R"(interstitial \([^)]*\): shown)")));
    EXPECT_EQ(summary.rewarded, Count(run.out, std::regex(R"(rewarded ad \([^)]*\): reward earned)")));
    EXPECT_EQ(summary.purchases, 1) << "the coin shower";
    EXPECT_EQ(summary.purchases, Count(run.out, std::regex(R"(purchase \S+: route \d+, granted)")));
    // At least the buy-hearts popup, the offer and the purchase's presentation, and a popup per level.
    EXPECT_GE(summary.popups, 3 + 2) << run.out;
    // The last line of the run: nothing of the game comes after it.
    EXPECT_EQ(run.out.rfind("play summary: "), run.out.rfind('\n', run.out.size() - 2) + 1) << run.out;
    const auto record = host_test::SavedRecord(data);
    ASSERT_TRUE(record);
    EXPECT_EQ(summary.coins, record->value("coin", -1));
    EXPECT_EQ(summary.hearts, record->value("_heart", -1));
}

// Without a screenshot, levels left at the time bound are a run that stopped short (exit 1); with
// one, the bound was the ask: the PNG is written and the run ends well, saying how far it got.
TEST(HostPlay, AScreenshotsTimeBoundEndsThePlayWell) {
    test::TempDir dir;
    const auto shot = dir.path() / "shot.png";
    const std::string play = "play --levels 50 --seed 1 --log-level off --seconds 5";
    const RunResult plain = Tanglory(play + " --data-dir " + (dir.path() / "plain").string());
    EXPECT_EQ(plain.exitCode, 1) << plain.out;
    EXPECT_NE(plain.out.find("tanglory: stopped before the levels were played"), std::string::npos) << plain.out;

    // The system's GL driver keeps allocations to the process's end.
    const RunResult drawn = Tanglory(play + " --size 64x64 --screenshot " + shot.string() + " --data-dir " +
                                         (dir.path() / "drawn").string(),
                                     "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0");
    if (drawn.exitCode == 1 && drawn.out.find("screenshot: ") == std::string::npos)
        GTEST_SKIP() << "no window can be opened here: " << drawn.out;
    EXPECT_EQ(drawn.exitCode, 0) << drawn.out;
    EXPECT_TRUE(std::filesystem::exists(shot)) << drawn.out;
    EXPECT_TRUE(std::regex_search(drawn.out, std::regex(R"(\nplay: stopped after 5 s as asked, \d+ of 50 levels played\n)")))
        << drawn.out;
    EXPECT_EQ(drawn.out.find("tanglory: stopped before"), std::string::npos) << drawn.out;
}

// The rotation packs' steps pause the flow while their popup shows and wait for its close, with
// nothing else waiting on it: the host closes it as a player does and the visit goes on (the run
// used to stop at its 120 s bound on the second home visit, with the live answer's rotation on).
TEST(HostPlay, APopupOfAPausedFlowIsClosedAndTheVisitGoesOn) {
    test::TempDir dir;
    const RunResult run = host_test::RunCommand(std::string(TANGLORY_BINARY) +
                                                    " play --levels 3 --level 40 --seed 1 --log-level off --data-dir " +
                                                    (dir.path() / "save").string(),
                                                600);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const auto step = run.out.find("home flow: RotationOddIAPRandomStepSO\n");
    ASSERT_NE(step, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("home flow: closed ", step), std::string::npos) << run.out;
    EXPECT_EQ(Count(run.out, std::regex(R"(\nlevel \d+ \(id \d+\): (won|lost))")), 3) << run.out;
}

}  // namespace
