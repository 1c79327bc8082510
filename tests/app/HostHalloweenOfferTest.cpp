// The Halloween treats offer end to end on one save: a played level inside the October window
// starts the offer's cycle at home; a treats pack bought through the store road delivers its
// candies (to the candy event, or owed while it has no record to take them); a second pack of the
// cycle is refused before anything is granted, so the store refunds it.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/json/Json.h"

namespace {

using host_test::RunResult;

constexpr const char* kPack = "puzzle.tanglory.mirthwind.wickedtreats1";

RunResult Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

// The offer's and the pack's lines from the buy's tap on (a refused pack the store delivers again
// at a later boot is refused again before it).
std::vector<std::string> OfferLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    bool tapped = false;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("home: buy ", 0) == 0)
            tapped = true;
        else if ((tapped && line.rfind("halloween offer: ", 0) == 0) ||
                 line.rfind("purchase " + std::string(kPack), 0) == 0)
            lines.push_back(line);
    return lines;
}

int64_t Coins(const test::TempDir& dir) {
    const auto record = host_test::SavedRecord(dir.path() / "save");
    return record && record->contains("coin") ? (*record)["coin"].get<int64_t>() : -1;
}

TEST(HostHalloweenOffer, APackDeliversItsCandiesOnceAndASecondPackIsRefused) {
    test::TempDir dir;
    const std::string common = "--log-level off --remote halloween_iap=true --remote halloween_event=true "
                               "--start-time 2026-10-16T10:00:00+07:00 "
                               "--trusted-now 2026-10-16T03:00:00Z --data-dir " +
                               (dir.path() / "save").string();
    RunResult run = Tanglory("play --level 20 " + common);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The candy event's last won-level line holds the candies before the pack.
    const std::regex candyLine(R"(halloween: \+\d+ candies \((\d+)\))");
    int64_t before = -1;
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), candyLine); it != std::sregex_iterator(); ++it)
        before = std::stoll((*it)[1].str());
    ASSERT_GE(before, 1) << "a won October level earns candies\n" << run.out;

    run = Tanglory("buy " + std::string(kPack) + " --store-answer success " + common);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string granted =
        "purchase " + std::string(kPack) + ": route 3, granted Coins 800, Event 50 (halloween)";
    const std::string candies = fmt::format("halloween offer: +50 candies ({})", before + 50);
    EXPECT_EQ(OfferLines(run.out), (std::vector<std::string>{granted, candies})) << run.out;
    const int64_t coins = Coins(dir);

    run = Tanglory("buy " + std::string(kPack) + " --store-answer success " + common);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(OfferLines(run.out), (std::vector<std::string>{
                                       "purchase " + std::string(kPack) + ": unresolved",
                                       "halloween offer: refused, " + std::string(kPack) + " was bought this cycle",
                                   }))
        << run.out;
    EXPECT_EQ(Coins(dir), coins) << "the refused pack grants nothing";
}

}  // namespace
