// The phone's local notifications as the host shows them: what a launch leaves scheduled with the
// permission granted or denied, a tap on one of them opening the next launch, the schedule's
// listing, the don't-miss-out prompt of the home flow, and the options' bad values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

// Both start times carry an explicit offset and zone, so the local times in the listing don't
// depend on the machine. The morning launch falls an hour before the 08:00 of the first
// notification; the next-day one is 27 hours after it.
const std::string kMorning = " --start-time 2026-03-02T07:00:00+07:00 --tz +07:00";
const std::string kNextDay = " --start-time 2026-03-03T10:00:00+07:00 --tz +07:00";

// Each call is one launch of five seconds, and calls with the same data directory follow each
// other on the same phone. The extra options are appended straight after the path, so args must
// begin with a space. The exit code is left to the caller, since the bad-value test expects a
// failure.
RunResult Boot(const std::filesystem::path& data, const std::string& args) {
    return RunCommand(host_test::Host() + " boot --seconds 5 --seed 5 --log-level off --data-dir " + data.string() + args,
                      300);
}

// Reads the schedule through a separate run of the host, so it sees what the launch left on disk.
// The prefix 1010 takes in the ids 101000 to 101059, and the other one the line printed when
// nothing is scheduled. The check is an EXPECT because a fatal gtest assertion cannot be used in a
// function that returns a value.
std::vector<std::string> Schedule(const std::filesystem::path& data) {
    const RunResult list = RunCommand(host_test::Host() + " notifications --data-dir " + data.string(), 60);
    EXPECT_EQ(list.exitCode, 0) << list.out;
    return host_test::LinesStarting(list.out, {"1010", "notifications: "});
}

// Counts lines, not occurrences: two matches on one line add one. A file that can't be opened
// gives 0.
int CountInFile(const std::filesystem::path& file, const std::string& text) {
    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

TEST(HostNotificationsTest, AGrantedLaunchLeavesSixtyFromEightOClockTheSameForTheSameSeedAndADeniedOneNone) {
    test::TempDir dir;
    const auto first = dir.path() / "first", second = dir.path() / "second", denied = dir.path() / "denied";
    for (const auto& data : {first, second}) {
        const RunResult run = Boot(data, " --permission granted" + kMorning);
        ASSERT_EQ(run.exitCode, 0) << run.out;
    }
    const std::vector<std::string> lines = Schedule(first);
    // Fatal, because front() and back() below are undefined on an empty list.
    ASSERT_EQ(lines.size(), 60u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines.front().rfind("101000 2026-03-02 08:00 ", 0), 0u) << lines.front();
    EXPECT_EQ(lines.back().rfind("101059 ", 0), 0u) << lines.back();
    EXPECT_EQ(Schedule(second), lines) << "the same seed plans the same notifications";

    const RunResult run = Boot(denied, " --permission denied" + kMorning);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The whole list is compared, so a single leftover notification beside this line would fail
    // too.
    EXPECT_EQ(Schedule(denied), (std::vector<std::string>{"notifications: none scheduled"}));
}

TEST(HostNotificationsTest, ATappedNotificationOpensTheNextLaunchOnceAndThePhoneKeepsThePermission) {
    test::TempDir dir;
    const auto data = dir.path() / "data";
    ASSERT_EQ(Boot(data, " --permission granted" + kMorning).exitCode, 0);
    // Without --permission the next launches find the phone's permission as the first left it.
    const RunResult opened = Boot(data, " --open-notification 101001" + kNextDay);
    ASSERT_EQ(opened.exitCode, 0) << opened.out;
    EXPECT_EQ(CountInFile(data / "analytics.jsonl", "noti_game_open"), 1);
    // The same id again: the launch before re-planned it, and a notification not yet delivered
    // counts no open.
    const RunResult again = Boot(data, " --open-notification 101001" + kNextDay);
    ASSERT_EQ(again.exitCode, 0) << again.out;
    // The count covers the file as both launches left it: still 1 means that the first open was
    // kept and the second launch added none.
    EXPECT_EQ(CountInFile(data / "analytics.jsonl", "noti_game_open"), 1);
    // A lost permission would show here as a different size: the "none scheduled" line alone gives
    // 1.
    EXPECT_EQ(Schedule(data).size(), 60u) << "still granted: the quit planned again";
}

TEST(HostNotificationsTest, TheTwentiethWinShowsThePromptAndThePlayerAllowsNotifications) {
    test::TempDir dir;
    const auto data = dir.path() / "data";
    // The save has to exist before the run, so that the first of the two levels is 20, the value
    // the remote setting gives for the prompt.
    host_test::SavedPlayerAt(data, 20);
    const RunResult run = RunCommand(host_test::Host() +
                                         " play --levels 2 --seed 4 --log-level off --remote "
                                         "level_show_notification_popup=20 --permission-answer grant-after:1 "
                                         "--data-dir " +
                                         data.string(),
                                     600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto lines = host_test::LinesStarting(run.out, {"level 20", "don't miss out: ", "level 21"});
    // Three lines with the prompt in the middle pin its place: after level 20, before level 21,
    // and not shown a second time.
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[1], "don't miss out: notify me");
    // If the file is missing the read fails and state stays empty, so the comparison below fails
    // rather than passing unnoticed.
    std::ifstream kept(data / "notification_permission");
    std::string state;
    kept >> state;
    EXPECT_EQ(state, "granted");
}

TEST(HostNotificationsTest, BadValuesAreRefusedBeforeTheSaveIsTouched) {
    struct Case {
        std::string args;
        std::string says;
    };
    test::TempDir dir;
    const auto data = dir.path() / "data";
    // All cases share one directory that no launch has filled, which is why 101001, a valid id in
    // the test above, is refused here. The 120 is the limit itself, so an answer due exactly when
    // the wait ends is refused as well.
    for (const Case& c : {Case{" --permission maybe", "--permission: must be granted, denied, blocked or undetermined"},
                          Case{" --permission-answer grant-after:-1", "--permission-answer: must be grant-after:S"},
                          // Past the game's wait the answer would never come: not an answer it can give.
                          Case{" --permission-answer deny-after:120", "the game waits 120 s for an answer"},
                          Case{" --permission-answer soon", "--permission-answer: must be grant-after:S"},
                          Case{" --open-notification 101001", "--open-notification: no notification 101001 is scheduled"}}) {
        SCOPED_TRACE(c.args);
        const RunResult run = Boot(data, c.args);
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        // Checked after each case, so the first one to create a save is named by the trace.
        EXPECT_FALSE(std::filesystem::exists(data / "device.db")) << "no save was made";
    }
}

}  // namespace
