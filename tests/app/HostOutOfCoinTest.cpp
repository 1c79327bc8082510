// The host's `play --store-answer` end to end: a player with no heart and no coins taps the
// buy-hearts popup's coin button, the out-of-coin offer opens, the host buys its first coin shower
// and, the coins landed, buys the hearts and plays.
#include <gtest/gtest.h>

#include <string>
#include <sstream>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

const std::string kClock = " --start-time 2026-03-01T23:59:30+07:00 --tz +07:00";

RunResult Tanglory(const std::string& args, int timeoutSeconds = 600) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

// A level-25 player at "Home" with no heart; the next heart is half an hour away.
void SavedPlayerWithoutHearts(const std::filesystem::path& data) {
    host_test::SavedPlayerAt(data, 25, [](platform::JsonDocument& record) {
        record["_heart"] = 0;
        record["_heartTimeStart"] = "2026-03-01T23:59:30.0000000+07:00";
    });
}

TEST(HostOutOfCoin, ShortOfCoinsAtNoHeartTheOfferSellsCoinsAndTheHeartsAreBought) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    SavedPlayerWithoutHearts(data);
    RunResult run = Tanglory("play --levels 1 --seed 8 --coins 0 --store-answer success --log-level off" + kClock +
                             " --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::vector<size_t> at;
    for (const char* line : {"home: Play\n", "offer: out_of_coin 00:05:00\n",
                             "offer: buy puzzle.tanglory.mirthwind.coinshower1\n", "buy hearts: "}) {
        const size_t from = at.empty() ? 0 : at.back();
        at.push_back(run.out.find(line, from));
        ASSERT_NE(at.back(), std::string::npos) << line << "\n" << run.out;
    }
    EXPECT_EQ(run.out.find("heart: one came back"), std::string::npos) << run.out;
    auto record = host_test::SavedRecord(data);
    ASSERT_TRUE(record);
    // A shower bought during the window ends it.
    EXPECT_EQ(record->value("coinOfferCycleCount", -1), 1) << run.out;
}

// A player whose coin showers have passed the super offer's threshold gets the super offer from the
// same coin button: a spender buys its first shower, whose coins pay the hearts.
TEST(HostOutOfCoin, PastTheSuperThresholdTheSuperOfferSellsItsFirstShower) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    host_test::SavedPlayerAt(data, 25, [](platform::JsonDocument& record) {
        record["_heart"] = 0;
        record["_heartTimeStart"] = "2026-03-01T23:59:30.0000000+07:00";
        record["totalOocIapPurchaseAmount"] = 30.0;
    });
    // The super offer in its spending mode, as the game ships it.
    RunResult run = Tanglory("play --levels 1 --seed 8 --coins 0 --store-answer success --log-level off"
                             " --remote super_out_of_coins=true --remote super_out_of_coins_mode=2" +
                             kClock + " --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::vector<size_t> at;
    for (const char* line : {"home: Play\n", "offer: super_out_of_coin ",
                             "offer: buy puzzle.tanglory.mirthwind.coinshower4\n", "buy hearts: "}) {
        const size_t from = at.empty() ? 0 : at.back();
        at.push_back(run.out.find(line, from));
        ASSERT_NE(at.back(), std::string::npos) << line << "\n" << run.out;
    }
    EXPECT_EQ(run.out.find("offer: out_of_coin "), std::string::npos) << run.out;
}

// Without --store-answer the player still waits for its heart: the offer is not opened.
TEST(HostOutOfCoin, WithoutAStoreAnswerThePlayerWaitsForAHeart) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    SavedPlayerWithoutHearts(data);
    RunResult run =
        Tanglory("play --levels 1 --seed 8 --coins 0 --log-level off" + kClock + " --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("offer: out_of_coin"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("heart: one came back"), std::string::npos) << run.out;
}

}  // namespace

namespace {

// The run's out-of-coin and rotation lines, in order.
std::vector<std::string> OfferRoadLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("offer: ", 0) == 0 || line.rfind("offer rotation: ", 0) == 0) lines.push_back(line);
    return lines;
}

// A level-30 player short of coins cancels the out-of-coin offer's purchase: the offer closes
// unbought, counts the run's first failed offer, and the odd count wakes the high-value rotating
// boost pack, which the player closes.
TEST(HostOutOfCoin, AnUnboughtOfferAtLevelThirtyWakesTheHighValueRotation) {
    test::TempDir dir;
    auto data = dir.path() / "save";
    host_test::SavedPlayerAt(data, 30, [](platform::JsonDocument& record) {
        record["_heart"] = 0;
        record["_heartTimeStart"] = "2026-03-01T23:59:30.0000000+07:00";
    });
    // The lucky-chance rotation ships switched off: the run turns it on as a remote value would.
    RunResult run = Tanglory("play --levels 1 --seed 8 --coins 0 --store-answer cancel --log-level off"
                             " --remote random_offer_high_value_1=true" +
                             kClock + " --data-dir " + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The unbought close counts the run's first failed offer; the odd count wakes the high value.
    // The only coins are the chain offer's free front stage, taken at home (too few for hearts).
    EXPECT_NE(run.out.find("chain offer: stage 0 taken, +50 coins"), std::string::npos) << run.out;
    EXPECT_EQ(OfferRoadLines(run.out),
              (std::vector<std::string>{"offer: out_of_coin 00:05:00", "offer: buy puzzle.tanglory.mirthwind.coinshower1",
                                        "offer: out_of_coin closed unbought, fail offer 1",
                                        "offer rotation: LuckyChanceIAPPopUpCC1", "offer rotation: closed",
                                        "offer: coins 50"}))
        << run.out;
    EXPECT_EQ(run.out.find("SurpriseBoost"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("HappyHour"), std::string::npos) << run.out;
}

}  // namespace
