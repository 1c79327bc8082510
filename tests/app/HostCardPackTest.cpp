// The gold card pack end to end on one save, inside the album's season for a player the album runs
// for: the first home entry
// of a cycle day opens the pack, shows its home button and its home-flow step opens the popup, whose
// close lets the flow go on to the Play tap; bought through the store road it is granted once and
// closes; a later home entry the same day keeps it closed and the step does not run.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/json/Json.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args) {
    return host_test::RunCommand(host_test::Host() + " " + args, 300);
}

std::vector<std::string> CardPackLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find("[CardGuaranteedPack] Gold: activated") != std::string::npos ||
            line.rfind("home button: CardGuaranteed", 0) == 0 || line.rfind("home flow: CardGuaranteed", 0) == 0 ||
            line.rfind("home flow: closed CardGuaranteed", 0) == 0 ||
            line.rfind("popup: CardGuaranteedPackPopup", 0) == 0 || line == "home: Play" ||
            line.rfind("purchase puzzle.tanglory.mirthwind.cardguaranteed", 0) == 0)
            lines.push_back(line);
    return lines;
}

int Coins(const test::TempDir& dir) {
    const auto record = host_test::SavedRecord(dir.path() / "save");
    return record ? (*record)["coin"].get<int>() : -1;
}

// The packs sell in the album's season (1 October to 30 November) while the album runs for the
// player (its two switches, as the live answer sets them, and level 30 on): the shipped gold
// lifecycle opens on the season's day 2-9 (9 November) for 24 hours.
std::string At(const test::TempDir& dir, const std::string& time) {
    return "--seed 5 --log-level info --tz +07:00 --remote gold_card_pack=true --remote turn_on_card_album=true "
           "--remote card_collection_feature=true --data-dir " +
           (dir.path() / "save").string() + " --start-time " + time + " --trusted-now " + time;
}

TEST(HostCardPack, ACycleDayOpensTheGoldPackABuyGrantsAndClosesItAndTheSameDayStaysClosed) {
    test::TempDir dir;
    RunResult run = Tanglory("play " + At(dir, "2026-11-09T10:00:00+07:00") + " --level 30");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The step opens the pack's popup with the configured price; closed as a player closes it, it
    // resumes the flow, which then lets the Play button be tapped.
    EXPECT_EQ(CardPackLines(run.out), (std::vector<std::string>{
                                          "[info] [CardGuaranteedPack] Gold: activated until 2026-11-10 10:00:10 (segment F)",
                                          "home button: CardGuaranteedGold shown",
                                          "home flow: CardGuaranteedPackStepSO_Gold",
                                          "popup: CardGuaranteedPackPopup Gold $4.99, 50%",
                                          "home flow: closed CardGuaranteedGoldPopup",
                                          "home: Play",
                                      }))
        << run.out;
    EXPECT_NE(run.out.find("[HOMEFLOW] Resumed by CardGuaranteedPackStepSO"), std::string::npos) << run.out;
    // The rainbow pack's switch is off: its step stays quiet.
    EXPECT_EQ(run.out.find("home flow: CardGuaranteedPackStepSO_Rainbow"), std::string::npos) << run.out;
    const int before = Coins(dir);

    run = Tanglory("buy puzzle.tanglory.mirthwind.cardguaranteed --store-answer success " +
                   At(dir, "2026-11-09T12:00:00+07:00"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // A new launch shows the popup once more from the flow; the run closes it before its own buy.
    EXPECT_EQ(CardPackLines(run.out), (std::vector<std::string>{
                                          "home button: CardGuaranteedGold shown",
                                          "home flow: CardGuaranteedPackStepSO_Gold",
                                          "popup: CardGuaranteedPackPopup Gold $4.99, 50%",
                                          "home flow: closed CardGuaranteedGoldPopup",
                                          // The catalogue carries no amounts: the pack grants its own package,
                                          // and the purchase line says what that was.
                                          "purchase puzzle.tanglory.mirthwind.cardguaranteed: route 15, granted CAGold 1, Coins 500",
                                          "home button: CardGuaranteedGold hidden",
                                      }))
        << run.out;
    EXPECT_EQ(Coins(dir), before + 500) << "the low tier's package, once";

    run = Tanglory("play " + At(dir, "2026-11-09T15:00:00+07:00"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(CardPackLines(run.out), std::vector<std::string>{"home: Play"}) << run.out;
    EXPECT_NE(run.out.find("[CardGuaranteedPack] Gold: cycle 2-9 already used"), std::string::npos) << run.out;
}

}  // namespace
