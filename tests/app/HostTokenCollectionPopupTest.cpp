// The token collection's stage list in the host's played visits: the host taps the home's token
// bar at the first visit and again only once another stage was reached, reads the stage from the
// list ("token collection: stage s of 10") and closes it, the help first at the first opening, so
// the visit goes on to its Play tap.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

TEST(HostTokenCollectionPopup, TheListShowsAtTheFirstVisitThenAtEachNewStage) {
    test::TempDir dir;
    // A Tuesday: inside the token collection's weekly window (Monday 08:00, five days).
    const RunResult run = host_test::RunCommand(
        host_test::Host() + " --remote key_collection=true --seed 3 --log-level off --level 30" +
            " --start-time 2026-11-03T10:00:00+07:00 --data-dir " + (dir.path() / "save").string() +
            " play --levels 5",
        600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    static const std::regex keys(R"(^keys: \+\d+ \(\d+, stage (\d+) of 10\)$)");
    static const std::regex list(R"(^token collection: stage (\d+) of 10$)");
    std::istringstream lines(run.out);
    int reached = 0;
    int plays = 0;
    std::vector<int> shown;
    std::vector<int> playsBefore;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, keys)) {
            reached = std::stoi(m[1]);
        } else if (std::regex_match(line, m, list)) {
            EXPECT_EQ(std::stoi(m[1]), reached) << "the stage the level lines reached\n" << run.out;
            shown.push_back(std::stoi(m[1]));
            playsBefore.push_back(plays);
        } else if (line == "home: Play") {
            ++plays;
        }
    }
    EXPECT_EQ(plays, 5) << "every visit goes on to Play\n" << run.out;
    ASSERT_GE(shown.size(), 2u) << run.out;
    EXPECT_EQ(shown.front(), 0) << run.out;
    EXPECT_EQ(playsBefore.front(), 0) << "at the first visit\n" << run.out;
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]) << "only at a new stage\n" << run.out;
}

}  // namespace
