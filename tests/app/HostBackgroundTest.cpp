// A trip to the background in the middle of a `play` run: the phone takes the game away on the win
// popup (focus lost, pause), the clocks move on, the game comes back (resume, focus) and the run
// goes on where it stood. What the game does on the way out and back shows in its own log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

// Each text is found after the one before it.
void ExpectInOrder(const std::string& out, const std::vector<std::string>& texts) {
    size_t at = 0;
    for (const std::string& text : texts) {
        const size_t found = out.find(text, at);
        ASSERT_NE(found, std::string::npos) << "\"" << text << "\" after offset " << at << " in\n" << out;
        at = found + text.size();
    }
}

TEST(HostBackgroundTest, ATripPausesAndResumesTheGameAndTheReturnShowsNoAppOpenAd) {
    struct Case {
        const char* name;
        std::string remote;
    };
    // The app-open format never starts, so even with every switch of its rules on and an app opened
    // before, the return shows none.
    for (const Case& c : {Case{"live answer", ""},
                          Case{"every app-open switch on",
                               " --remote show_open_ads=true --remote show_open_ads_first_open=true"
                               " --remote resume_ads=true"}}) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string data = (dir.path() / "data").string();
        const std::string args = " play --levels 1 --seed 3 --log-level info --data-dir " + data + c.remote;
        // A launch before, so the app-open count is past the first open.
        const RunResult first = host_test::RunCommand(host_test::Host() + " boot --log-level off --data-dir " + data, 300);
        ASSERT_EQ(first.exitCode, 0) << first.out;
        const RunResult run = host_test::RunCommand(host_test::Host() + args + " --background 7", 300);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        ExpectInOrder(run.out, {
                                   "level 1 (id 1): won",
                                   "background: 7 min (win popup)\n",
                                   // Focus lost: the level (over) only notes it; then the pause
                                   // sends the audio ads to the background.
                                   "GameManager-Focus",
                                   "App XUỐNG NỀN",
                                   "App QUAY LẠI",
                                   "GameManager-Focus",
                                   "background: back, app open ad not shown, notifications rebuilt and cleared, "
                                   "progress saved, hearts 5 -> 5\n",
                                   "win popup: +",
                                   "play summary: 1 wins, 0 losses",
                               });
        EXPECT_EQ(run.out.find("AOA"), std::string::npos) << run.out;
    }
}

}  // namespace
