// Thanksgiving's counters in the host's levels: inside the shipped window (11-20..11-30) a player
// from level 19 joins on the home entry that starts the edition, and each won level is followed by
// the edition's hard-level, first-try and coin counters as they stand after the win; outside the
// window, or below level 19, nothing is counted or printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

RunResult Play(const test::TempDir& dir, const std::string& args) {
    // The event's switch as the live answer serves it; its window is the shipped default.
    return host_test::RunCommand(host_test::Host() +
                                     " --remote thanks_giving=true --seed 3 --log-level off --data-dir " +
                                     (dir.path() / "save").string() + " " + args,
                                 600);
}

TEST(HostThanksGiving, EachWonLevelInsideTheWindowPrintsTheEditionsCounters) {
    test::TempDir dir;
    const RunResult run = Play(dir, "--level 24 --start-time 2026-11-21T10:00:00+07:00 play --levels 3");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Each level's line up to its result, and the counters' lines.
    std::vector<std::string> lines = host_test::LinesStarting(run.out, {"level 2", "thanksgiving: "});
    for (std::string& line : lines)
        if (const size_t at = line.find(" in "); line.rfind("level ", 0) == 0 && at != std::string::npos)
            line.resize(at);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "level 24 (id 24): won",
                         // The win's coins come after its line.
                         "thanksgiving: level 0, first_try 1, coin 0",
                         "level 25 (id 25): won",
                         // Level 25 is hard; level 24's 20 and the chain offer's 50 are in; the revive
                         // bought on the way (a spend, not a loss) changes neither count.
                         "thanksgiving: level 1, first_try 2, coin 70",
                         "level 26 (id 26): won",
                         // The hard level's 40 after it.
                         "thanksgiving: level 1, first_try 3, coin 110",
                     }))
        << run.out;
}

TEST(HostThanksGiving, NothingIsCountedOutsideTheWindowOrBeforeLevel19) {
    struct Case {
        const char* what;
        const char* args;
    };
    const Case cases[] = {
        {"after the window", "--level 24 --start-time 2026-12-05T10:00:00+07:00 play --levels 1"},
        {"below level 19", "--level 17 --start-time 2026-11-21T10:00:00+07:00 play --levels 1"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const RunResult run = Play(dir, c.args);
        ASSERT_EQ(run.exitCode, 0) << c.what << "\n" << run.out;
        EXPECT_TRUE(host_test::LinesStarting(run.out, {"thanksgiving: "}).empty()) << c.what << "\n"
                                                                                   << run.out;
        EXPECT_EQ(host_test::LinesStarting(run.out, {"play summary: 1 wins"}).size(), 1u) << c.what << "\n"
                                                                                          << run.out;
    }
}

}  // namespace
