// The anniversary's home button end to end: inside its November window with its switch on, a won
// level from level 20 earns pickaxes, and back home the button plays their collect animation with
// the count of that level's grant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

TEST(HostAnniversaryButton, BackHomeTheButtonCountsInThePickaxesOfTheLastWonLevel) {
    test::TempDir dir;
    const host_test::RunResult run = host_test::RunCommand(
        host_test::Host() + " play --level 20 --levels 2 --seed 5 --log-level off --remote birthday_box=true "
                            "--start-time 2026-11-16T10:00:00+07:00 --data-dir " +
            (dir.path() / "save").string(),
        300);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::string> lines =
        host_test::LinesStarting(run.out, {"anniversary: +", "home: anniversary button"});
    ASSERT_GE(lines.size(), 2u) << run.out;
    // Each level's grant, then its count on the button at the next home visit.
    EXPECT_EQ(lines[0].rfind("anniversary: +", 0), 0u) << run.out;
    const std::string count = lines[0].substr(std::string("anniversary: ").size(), 2);
    EXPECT_EQ(lines[1], "home: anniversary button " + count) << run.out;
}

}  // namespace
