// The token collection's keys in the host's levels: from level 15, once the player has joined the
// event, a level hides one key per 25 pieces (rounded), each key that reaches the counter is
// printed as it arrives, and a won level's keys are added to the cycle's total ("keys: +n (total,
// stage reached of stages)"). The shipped key types provide the flying token.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

struct LevelKeys {
    int pieces = 0;
    int keys = 0;
    std::vector<std::string> arrivals;  // the "key k/K" lines up to the next level's intro
    std::vector<std::string> added;     // the "keys: ..." lines up to the next level's intro
};

std::vector<LevelKeys> KeysPerLevel(const std::string& out) {
    static const std::regex intro(R"(^intro: (\d+) pieces, (\d+) keys$)");
    std::vector<LevelKeys> levels;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, intro))
            levels.push_back({std::stoi(m[1]), std::stoi(m[2]), {}, {}});
        else if (line.rfind("key ", 0) == 0 && !levels.empty())
            levels.back().arrivals.push_back(line);
        else if (line.rfind("keys: ", 0) == 0 && !levels.empty())
            levels.back().added.push_back(line);
    }
    return levels;
}

TEST(HostTokenCollection, FromLevel15EveryKeyOfTheLevelFliesToTheCounter) {
    test::TempDir dir;
    // A Tuesday: inside the token collection's weekly window (Monday 08:00, five days).
    const std::string when = " --start-time 2026-11-03T10:00:00+07:00";
    const RunResult run = host_test::RunCommand(
        host_test::Host() + " --remote key_collection=true --seed 3 --log-level off --level 15" + when +
            " --data-dir " + (dir.path() / "save").string() + " play --levels 2",
        600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<LevelKeys> levels = KeysPerLevel(run.out);
    ASSERT_EQ(levels.size(), 2u) << run.out;
    for (const LevelKeys& level : levels) {
        const int expected = (level.pieces + 12) / 25;  // pieces / 25, rounded (never a half)
        EXPECT_EQ(level.keys, expected) << run.out;
        EXPECT_GT(level.keys, 0) << run.out;
        std::vector<std::string> counted;
        for (int k = 1; k <= level.keys; ++k) counted.push_back("key " + std::to_string(k) + "/" + std::to_string(level.keys));
        EXPECT_EQ(level.arrivals, counted) << run.out;
    }
    // Each won level's keys are added to the cycle's total; the shipped stages end at 5, 12, 20, ...
    int total = 0;
    for (const LevelKeys& level : levels) {
        total += level.keys;
        const int stage = total >= 20 ? 3 : total >= 12 ? 2 : total >= 5 ? 1 : 0;
        EXPECT_EQ(level.added, (std::vector<std::string>{"keys: +" + std::to_string(level.keys) + " (" +
                                                         std::to_string(total) + ", stage " + std::to_string(stage) +
                                                         " of 10)"}))
            << run.out;
    }

    // The switch off: no level hides a key.
    const RunResult off = host_test::RunCommand(
        host_test::Host() + " --seed 3 --log-level off --level 15" + when + " --data-dir " +
            (dir.path() / "off").string() + " play --levels 1",
        600);
    ASSERT_EQ(off.exitCode, 0) << off.out;
    const std::vector<LevelKeys> plain = KeysPerLevel(off.out);
    ASSERT_EQ(plain.size(), 1u) << off.out;
    EXPECT_EQ(plain[0].keys, 0) << off.out;
    EXPECT_TRUE(plain[0].added.empty()) << off.out;
}

}  // namespace
