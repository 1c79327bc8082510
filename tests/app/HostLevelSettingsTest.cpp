// What a player does inside a level besides tapping pieces, through the level's own buttons: leaving
// it partway from the in-level settings (the loss confirmation, then Home or a fresh attempt), and
// tapping a locked box place for one more box.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

RunResult Play(const std::filesystem::path& data, const std::string& args) {
    return host_test::RunCommand(host_test::Host() + " play --seed 4 --log-level off --start-time "
                                                     "2026-11-03T10:00:00+07:00 --tz +07:00 --data-dir " +
                                     data.string() + " " + args,
                                 300);
}

std::string Match(const std::string& text, const std::string& pattern, size_t group = 1) {
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? match[group].str() : std::string("(none)");
}

// Home leaves for the home screen; retry loads the level again. Either way the confirmation shows
// the heart at stake first, Quit takes it, and the attempt counts as lost.
TEST(HostLevelSettings, LeavingALevelFromItsSettingsConfirmsTheLossAndEndsTheAttempt) {
    struct Case {
        const char* option;
        const char* button;
        int levels;
    };
    for (const Case& c : {Case{"--quit-home-levels 1", "home", 1}, Case{"--quit-retry-levels 1", "retry", 2}}) {
        SCOPED_TRACE(c.option);
        test::TempDir dir;
        const auto data = dir.path() / "save";
        host_test::SavedPlayerAt(data, 25);
        const RunResult run = Play(data, "--levels " + std::to_string(c.levels) + " " + c.option);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        // In this order: the button, the confirmation's first panel, the lost level.
        const std::regex order(std::string(R"(settings: )") + c.button +
                               R"( after \d+ taps\n(?:.*\n)*?lose heart popup: heart.*\n(?:.*\n)*?level (\d+) \(id \d+\): lost in )");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(run.out, match, order)) << run.out;
        EXPECT_EQ(match[1].str(), "25");
        EXPECT_EQ(Match(run.out, R"(play summary: \d+ wins, (\d+) losses)"), "1") << run.out;
        if (c.levels == 2) {
            // The fresh attempt is the same level again, with no lose popup between.
            EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(lost in [^\n]*\n(?:.*\n)*?level 25 \(id \d+\): (won|lost) in )")))
                << run.out;
            EXPECT_EQ(run.out.find("lose popup:"), std::string::npos) << run.out;
        }
        // The lost attempt's heart is gone: one fewer than a fresh player's five.
        if (c.levels == 1) EXPECT_EQ(Match(run.out, R"(hearts (-?\d+);)"), "4") << run.out;
    }
}

// A tap on the lock of a locked box place opens the add-box popup: with coins to spare the player
// buys the box; without them (and no ads) it closes the popup and plays on.
TEST(HostLevelSettings, ATapOnALockedBoxPlaceOpensTheAddBoxPopupAndItsAnswerStands) {
    struct Case {
        const char* args;
        const char* line;
    };
    for (const Case& c : {Case{"--coins 5000", R"(locked box: bought for (\d+) coins)"},
                          Case{"--coins 0 --rewarded never", R"(locked box: closed \((\d+) coins, costs \d+\))"}}) {
        SCOPED_TRACE(c.args);
        test::TempDir dir;
        const auto data = dir.path() / "save";
        host_test::SavedPlayerAt(data, 25);
        const RunResult run = Play(data, std::string("--levels 1 --locked-box-levels 1 ") + c.args);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        ASSERT_NE(Match(run.out, c.line), "(none)") << run.out;
        EXPECT_NE(run.out.find("level 25 (id"), std::string::npos) << run.out;
    }
}

}  // namespace
