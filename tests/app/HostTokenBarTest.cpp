// The token collection's home bar in the host's played visits: after each won level with keys, the
// bar's catch-up runs at home and prints where its fill started and ended, and every stage it
// crossed is paid there with that stage's shipped reward ("token bar: 0.6 → 0.0, stage 1 paid +50
// coins"). The runs follow each other: each starts where the last one ended.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

// The shipped stage ends and what their stages pay, as far as a few levels reach.
const std::vector<int> kThresholds = {5, 12, 20, 30};
const std::vector<std::string> kStageRewards = {"+50 coins", "+1 Clean", "+1 MagicBox", "+15 min unlimited hearts"};

std::string Fraction(int total) {
    int before = 0;
    for (int end : kThresholds) {
        if (total < end) {
            std::ostringstream text;
            text.setf(std::ios::fixed);
            text.precision(1);
            // As the bar draws it: a float fraction.
            text << static_cast<float>(total - before) / static_cast<float>(end - before);
            return text.str();
        }
        before = end;
    }
    return "1.0";
}

TEST(HostTokenBar, EachVisitFillsOnFromTheLastAndPaysTheStagesItCrosses) {
    test::TempDir dir;
    // A Tuesday: inside the token collection's weekly window (Monday 08:00, five days).
    const RunResult run = host_test::RunCommand(
        host_test::Host() + " --remote key_collection=true --seed 3 --log-level off --level 15" +
            " --start-time 2026-11-03T10:00:00+07:00 --data-dir " + (dir.path() / "save").string() +
            " play --levels 5",
        900);
    ASSERT_EQ(run.exitCode, 0) << run.out;

    static const std::regex keys(R"(^keys: \+\d+ \((\d+), stage \d+ of \d+\)$)");
    std::vector<int> totals;      // after each won level with keys
    std::vector<std::string> bars;  // the bar line of the visit after it
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, keys)) {
            totals.push_back(std::stoi(m[1]));
        } else if (line.rfind("token bar: ", 0) == 0) {
            ASSERT_EQ(bars.size() + 1, totals.size()) << "one bar line per visit after keys\n" << run.out;
            bars.push_back(line);
        }
    }
    ASSERT_GE(totals.size(), 4u) << run.out;
    ASSERT_GE(totals.back(), kThresholds[0]) << "the run crosses at least one stage\n" << run.out;
    // The last level's visit may not come before the run ends.
    ASSERT_GE(bars.size() + 1, totals.size()) << run.out;

    int before = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        std::string expected = "token bar: " + Fraction(before) + " → " + Fraction(totals[i]);
        for (size_t stage = 0; stage < kThresholds.size(); ++stage)
            if (before < kThresholds[stage] && totals[i] >= kThresholds[stage])
                expected += ", stage " + std::to_string(stage + 1) + " paid " + kStageRewards[stage];
        EXPECT_EQ(bars[i], expected) << run.out;
        before = totals[i];
    }
}

}  // namespace
