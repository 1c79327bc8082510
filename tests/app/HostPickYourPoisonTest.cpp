// The pick-your-poison pack's automatic popup end to end: a player who joined the Nightmare event
// (`--join diziv_udedaruve`, confirmed by the leaderboard service), past its unlock level and with
// trusted time inside the sale window gets the popup once per sale cycle from the home flow,
// reported as reach_level; without the join, with trusted time outside the window or without
// trusted time the step never runs. A buyer picks the pack's three rewards before its buy button
// shows, and is granted what it picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

std::vector<std::string> PackLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find("NightmareIap") != std::string::npos) lines.push_back(line);
    return lines;
}

// The event on (its shipped configuration is off), a player at level 51 (it unlocks at 50), the
// device clock in the built-in Nightmare week of 2026-11-06.
std::string Common(const test::TempDir& dir) {
    return "--seed 5 --log-level off --tz +07:00 --remote 'diziv_udedaruve_config={\"enable\":true}' --level "
           "51 "
           "--data-dir " +
           (dir.path() / "save").string();
}

TEST(HostPickYourPoison, AJoinedPlayerGetsTheFirstPopupOnceWithPlacementReachLevel) {
    test::TempDir dir;
    RunResult run = Tanglory("play " + Common(dir) +
                             " --join diziv_udedaruve --start-time 2026-11-07T10:00:00+07:00"
                             " --trusted-now 2026-11-07T10:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\nnightmare: joined, group [^ \n]+\n"))) << run.out;
    EXPECT_EQ(PackLines(run.out), (std::vector<std::string>{
                                      "home flow: NightmareIapStepSO",
                                      "popup: NightmareIapPopup placement reach_level, packs left 5, 5d 20h",
                                      "home flow: closed NightmareIapPopup",
                                  }))
        << run.out;

    // The popup counted as shown: a later home entry of the same cycle does not open it again.
    run = Tanglory("play " + Common(dir) +
                   " --join diziv_udedaruve --start-time 2026-11-08T10:00:00+07:00 --trusted-now "
                   "2026-11-08T10:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(PackLines(run.out).empty()) << run.out;
}

TEST(HostPickYourPoison, TheStepDoesNotRunWhenThePackIsNotDue) {
    const struct {
        const char* name;
        const char* args;
    } cases[] = {
        {"not joined", "--trusted-now 2026-11-07T10:00:00+07:00"},
        // The device clock is inside the window; trusted time decides.
        {"trusted time after the window", "--join diziv_udedaruve --trusted-now 2026-11-20T10:00:00+07:00"},
        {"no trusted time", "--join diziv_udedaruve --offline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const RunResult run = Tanglory("play " + Common(dir) + " --start-time 2026-11-07T10:00:00+07:00 " +
                                       std::string(c.args));
        ASSERT_EQ(run.exitCode, 0) << run.out;
        for (const std::string& line : PackLines(run.out))
            EXPECT_EQ(line.find("NightmareIapStepSO"), std::string::npos) << run.out;
    }
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A whale of the month, at level 66 on the Nightmare week's first day: the home flow offers the pack
// after the event's join, and the player picks three slots, buys, and gets those rewards.
TEST(HostPickYourPoison, ABuyerPicksThreeRewardsAndIsGrantedWhatItPicked) {
    test::TempDir dir;
    // The month's own remote answer (the live one), as simulate runs by default.
    const RunResult run = host_test::RunCommand(
        std::string(TANGLORY_BINARY) +
            " simulate --days 1 --seed 7 --start-time 2026-11-06T08:00:00+07:00 --level 66 "
            "--spend whale --session-lines --data-dir " +
            (dir.path() / "month").string(),
        300);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::smatch picked;
    ASSERT_TRUE(std::regex_search(run.out, picked, std::regex("\\| pick your poison: picked ([^\n]+)\n")))
        << run.out;
    // "1: +1000 coins, 4: +4 Clean, 5: +6 AddSlot": three different slots of the six, each with its reward.
    const std::string picks = picked[1];
    const std::regex pick("(\\d): \\+(\\d+) (\\w+)");
    std::set<int> slots;
    std::vector<std::pair<std::string, std::string>> rewards;
    for (auto it = std::sregex_iterator(picks.begin(), picks.end(), pick); it != std::sregex_iterator();
         ++it) {
        slots.insert(std::stoi((*it)[1]));
        rewards.emplace_back((*it)[3], (*it)[2]);
    }
    ASSERT_EQ(slots.size(), 3u) << picks;
    EXPECT_GE(*slots.begin(), 1);
    EXPECT_LE(*slots.rbegin(), 6);
    // Picked first, then bought, then granted exactly the picks.
    const std::string after = picked.suffix();
    std::smatch granted;
    ASSERT_TRUE(std::regex_search(
        after, granted,
        std::regex("^  \\| offer: buy puzzle\\.tanglory\\.mirthwind\\.puzzle\\.pick_your_poison "
                   "\\(NightmareIapPopup\\)\\n  \\| purchase [^:]+: route \\d+, granted ([^\\n]+)\\n")))
        << after.substr(0, 600);
    const std::string grant = Lower(granted[1]);
    for (const auto& [name, amount] : rewards)
        EXPECT_NE(grant.find(Lower(name) + " " + amount), std::string::npos)
            << name << " " << amount << " in " << grant;
    EXPECT_EQ(std::count(grant.begin(), grant.end(), ',') + 1, 3) << grant;
}

}  // namespace
