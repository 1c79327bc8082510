// The Nightmare event's screens on a player's road through the host: the first home visit after a
// won level joins through the start step (invitation, tutorial, board), a nightmare level won shows
// its popup and the icon takes the new rank; after the window the second home visit of a later
// launch runs the end step (final board claimed, rewards granted), and the launch after that shows
// nothing of the event.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

namespace fs = std::filesystem;
using host_test::RunCommand;
using host_test::RunResult;

// The test host starts from the built-in remote defaults; the event is switched on as the live
// answer does.
RunResult Tanglory(const std::string& args, const fs::path& save) {
    return RunCommand(host_test::Host() + args + " --remote 'diziv_udedaruve_config={\"enable\":true}'" +
                          " --log-level off --data-dir " + save.string(),
                      600);
}

std::vector<std::string> Lines(const std::string& out) {
    return host_test::LinesStarting(out, {"nightmare ", "home flow: DizivUdedaruve"});
}

bool Has(const std::vector<std::string>& lines, const std::regex& pattern) {
    for (const std::string& line : lines)
        if (std::regex_match(line, pattern)) return true;
    return false;
}

TEST(HostNightmareScreens, TheStartFlowTheWinPopupTheEndFlowAndThenNothing) {
    test::TempDir dir;
    const fs::path save = dir.path() / "save";
    // Seed 4: the nightmare run is won.
    const RunResult week = Tanglory(" play --start-time 2026-11-07T10:00:00Z --level 60 --levels 4 --seed 4", save);
    ASSERT_EQ(week.exitCode, 0) << week.out;
    const std::vector<std::string> lines = Lines(week.out);
    ASSERT_FALSE(lines.empty()) << week.out;
    EXPECT_EQ(lines[0], "home flow: DizivUdedaruveStartStepSO") << week.out;
    EXPECT_TRUE(Has(lines, std::regex("nightmare start popup: Start"))) << week.out;
    EXPECT_TRUE(Has(lines, std::regex(R"(nightmare leaderboard: rank 50 → [1-9][0-9]*)"))) << week.out;
    EXPECT_TRUE(Has(lines, std::regex(R"(nightmare win popup: \+[1-9][0-9]* tokens, rank [0-9]+ → [1-9][0-9]*)"))) << week.out;
    EXPECT_TRUE(Has(lines, std::regex(R"(nightmare icon: #[1-9][0-9]*)"))) << week.out;

    const RunResult after = Tanglory(" play --start-time 2026-11-13T12:00:00Z --levels 4 --seed 4", save);
    ASSERT_EQ(after.exitCode, 0) << after.out;
    const std::vector<std::string> end = Lines(after.out);
    ASSERT_GE(end.size(), 2u) << after.out;
    EXPECT_EQ(end[0], "home flow: DizivUdedaruveEndStepSO") << after.out;
    EXPECT_TRUE(Has(end, std::regex(R"(nightmare final: rank [1-9][0-9]*, granted .+)"))) << after.out;
    // Not in the launch's first home visit: the end waits for the visit after a level.
    EXPECT_LT(after.out.find("\nhome: Play"), after.out.find("home flow: DizivUdedaruveEndStepSO")) << after.out;

    const RunResult later = Tanglory(" play --start-time 2026-11-13T12:00:00Z --levels 2 --seed 4", save);
    ASSERT_EQ(later.exitCode, 0) << later.out;
    EXPECT_TRUE(Lines(later.out).empty()) << later.out;
}

}  // namespace
