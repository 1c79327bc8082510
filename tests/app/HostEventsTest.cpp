// The host's `events` command and its --join option on the shipped event database: every event the
// game asks about has a window, and a feature the home screen joins can be joined.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

TEST(HostEvents, EveryEventHasAWindowAndAHomeEventCanBeJoined) {
    test::TempDir data;
    const RunResult run = RunCommand(host_test::Host() +
                                         " events --log-level error --tz +07:00 --start-time 2026-11-20T08:00:00+07:00"
                                         " --join super_out_of_coins_0 --join black_friday --data-dir " +
                                         (data.path() / "save").string(),
                                     300);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("joined: super_out_of_coins_0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("joined: black_friday\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("is no configured event"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;

    static const std::regex line(
        R"(^event (\S+) \S+: joined=(true|false) window=(\d{4})-\d\d-\d\d \d\d:\d\d:\d\d\.\.(\d{4})-\d\d-\d\d \d\d:\d\d:\d\d active=(true|false) .*$)");
    std::set<std::string> listed, joined;
    std::istringstream lines(run.out);
    for (std::string text; std::getline(lines, text);) {
        std::smatch m;
        if (!std::regex_match(text, m, line)) continue;
        listed.insert(m[1]);
        if (m[2] == "true") joined.insert(m[1]);
        EXPECT_GE(std::stoi(m[3]), 2026) << text;
        EXPECT_LE(std::stoi(m[4]), 2027) << text;
    }
    // The 42 events of the cloud save and the Labor Day offer (each id's configuration is checked
    // by the events tests).
    EXPECT_EQ(listed.size(), 43u) << run.out;
    for (const char* id : {"token_collection", "chain_offer", "dazzling_drop", "super_out_of_coins_2",
                           "christmas_iap_endless", "laborday_1plus1", "nightmare_iap"})
        EXPECT_TRUE(listed.count(id)) << id << "\n" << run.out;
    EXPECT_TRUE(joined.count("super_out_of_coins_0")) << run.out;
    EXPECT_TRUE(joined.count("black_friday")) << run.out;
}

}  // namespace
