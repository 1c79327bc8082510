// The Nightmare event on the road a player takes, against the leaderboard service the host answers
// in process: `--join diziv_udedaruve` joins at the player's level and the service confirms it; the
// first Play enters a nightmare level, whose won run the service accepts with its tokens and rank.
// Offline the join stays on the device, the offline popup's OK still starts the run, and the won
// run is dropped. The API key lives in the data directory, owner-only, and never shows. The
// service keeps the time server's clock, so a phone's clock set wrong meets expired tokens.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/json/Json.h"

namespace {

namespace fs = std::filesystem;
using host_test::RunCommand;
using host_test::RunResult;

// A player at level 60 on the second day of the built-in Nightmare week, in the event.
const std::string kRun =
    " play --start-time 2026-11-07T10:00:00Z --level 60 --remote 'diziv_udedaruve_config={\"enable\":true}'"
    " --join diziv_udedaruve --levels 3 --seed 5";

RunResult Tanglory(const std::string& args, const fs::path& save) {
    return RunCommand(host_test::Host() + args + " --data-dir " + save.string(), 600);
}

std::vector<std::string> NightmareLines(const std::string& out) {
    return host_test::LinesStarting(out, {"nightmare: ", "tanglory: --join"});
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(HostNightmareLeaderboard, AJoinedPlayersWonNightmareRunIsAcceptedAndTheRunRepeats) {
    test::TempDir dir;
    const RunResult first = Tanglory(kRun + " --log-level off", dir.path() / "a");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const std::vector<std::string> lines = NightmareLines(first.out);
    ASSERT_EQ(lines.size(), 3u) << first.out;
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("nightmare: joined, group [^ ]+"))) << lines[0];
    EXPECT_EQ(lines[1], "nightmare: level nm_01 (run 0)");
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(nightmare: attempt nm_01 accepted, \+[1-9][0-9]*, rank [1-9][0-9]* of 50)")))
        << lines[2];
    // The nightmare took one of the three levels; the other two were normal ones.
    EXPECT_NE(first.out.find("\nlevel nm_01 (nightmare): won in "), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("\nplay summary: 3 wins, 0 losses;"), std::string::npos) << first.out;

    // Another device of the same seed: the same lines, the service's answers included.
    const RunResult second = Tanglory(kRun + " --log-level off", dir.path() / "b");
    ASSERT_EQ(second.exitCode, 0) << second.out;
    EXPECT_EQ(second.out, first.out);
}

// The service runs the window of the lifecycle the remote configuration gives, not the built-in
// week it started on before the fetch: outside that week it still confirms and accepts.
TEST(HostNightmareLeaderboard, TheServiceFollowsTheFetchedLifecycleWindow) {
    test::TempDir dir;
    const RunResult run = Tanglory(
        " play --start-time 2026-12-02T10:00:00Z --level 60 --remote 'diziv_udedaruve_config={\"enable\":true}'"
        " --remote 'diziv_udedaruve_lifecycle={\"events\":[{\"eventType\":1,\"realStartTime\":\"2026-12-01 00:00:00\","
        "\"realDuration\":{\"days\":7},\"isLooping\":false,\"loopInterval\":{\"days\":14}}]}'"
        " --join diziv_udedaruve --levels 1 --seed 5 --log-level off",
        dir.path() / "save");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::string> lines = NightmareLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[0].rfind("nightmare: joined, group ", 0), 0u) << run.out;
    EXPECT_EQ(lines[2].rfind("nightmare: attempt nm_01 accepted, ", 0), 0u) << run.out;
}

TEST(HostNightmareLeaderboard, OfflineTheWonRunIsDroppedAndNothingReachesTheService) {
    test::TempDir dir;
    const fs::path save = dir.path() / "save";
    const RunResult run = Tanglory(kRun + " --offline --log-level off", save);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(NightmareLines(run.out), (std::vector<std::string>{
                                           "nightmare: joined on the device, not confirmed (offline)",
                                           "nightmare: offline popup: OK",
                                           "nightmare: level nm_01 (run 0)",
                                           "nightmare: attempt nm_01 dropped (offline)",
                                       }))
        << run.out;
    EXPECT_NE(run.out.find("\nlevel nm_01 (nightmare): won in "), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(save / "leaderboard_server.json"));
}

TEST(HostNightmareLeaderboard, TheKeyFileIsOwnerOnlyKeptAcrossLaunchesAndNeverShown) {
    test::TempDir dir;
    const fs::path save = dir.path() / "save";
    const fs::path keyFile = save / "leaderboard_api_key";
    // Every line of the log on the output.
    const RunResult first = Tanglory(kRun + " --log-level info", save);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const std::string key = ReadFile(keyFile);
    ASSERT_TRUE(std::regex_match(key, std::regex("[A-Za-z0-9_]{5}__[A-Za-z0-9_-]{42}\n"))) << key;
    EXPECT_EQ(ModeOf(keyFile), 0600u);
    const std::string secret = key.substr(0, key.size() - 1);
    EXPECT_EQ(first.out.find(secret), std::string::npos);
    // Its random part alone, should a line cut or mask the prefix.
    EXPECT_EQ(first.out.find(secret.substr(7)), std::string::npos);
    EXPECT_NE(first.out.find("nightmare: attempt nm_01 accepted"), std::string::npos) << first.out;

    // The next launch uses the same key with the service's state of the first: the join holds.
    const RunResult again = Tanglory(kRun + " --log-level info", save);
    ASSERT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(ReadFile(keyFile), key);
    EXPECT_EQ(again.out.find(secret.substr(7)), std::string::npos);
    const std::vector<std::string> lines = NightmareLines(again.out);
    ASSERT_FALSE(lines.empty()) << again.out;
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("nightmare: already joined, group [^ ]+"))) << lines[0];
    EXPECT_EQ(again.out.find("[error]"), std::string::npos) << again.out;
}

TEST(HostNightmareLeaderboard, AKeyFileOthersCanReadIsRefusedLeftAsItIsAndTheRunGoesOn) {
    test::TempDir dir;
    const fs::path save = dir.path() / "save";
    fs::create_directories(save);
    const fs::path keyFile = save / "leaderboard_api_key";
    const std::string key = "share__" + std::string(42, 'Q') + "\n";
    std::ofstream(keyFile) << key;
    fs::permissions(keyFile, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::others_read);
    const RunResult run = Tanglory(kRun + " --log-level warning", save);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("[error] [NetSettings] The leaderboard API key file " + keyFile.string() +
                           " is readable by other users"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find(std::string(42, 'Q')), std::string::npos);
    EXPECT_EQ(ReadFile(keyFile), key);
    EXPECT_EQ(ModeOf(keyFile), 0644u);
    // The run's own key serves client and service alike.
    EXPECT_NE(run.out.find("nightmare: attempt nm_01 accepted"), std::string::npos) << run.out;
}

// The service keeps true time (the time server's), not the phone's: a phone set back a day still
// trusts the access token of yesterday's launch, the service refuses it as expired, and the
// client refreshes once and sends the call again, so the launch goes on as on a right clock.
TEST(HostNightmareLeaderboard, AnAccessTokenThePhonesClockStillTrustsIsRefreshedWhenTheServiceRefusesIt) {
    test::TempDir dir;
    const fs::path save = dir.path() / "save";
    const RunResult first = Tanglory(kRun + " --log-level warning", save);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    ASSERT_EQ(first.out.find("ACCESS_TOKEN_EXPIRED"), std::string::npos) << first.out;

    // A day later by the service's clock; twenty minutes after the first launch by the phone's.
    const RunResult setBack = Tanglory(
        " play --start-time 2026-11-07T10:20:00Z --trusted-now 2026-11-08T10:20:00Z --level 60"
        " --remote 'diziv_udedaruve_config={\"enable\":true}' --join diziv_udedaruve --levels 3 --seed 5"
        " --log-level warning",
        save);
    ASSERT_EQ(setBack.exitCode, 0) << setBack.out;
    EXPECT_NE(setBack.out.find(" 401 ACCESS_TOKEN_EXPIRED "), std::string::npos) << setBack.out;
    // The refresh was accepted (no refusal of it, no block) and the calls went on.
    EXPECT_EQ(setBack.out.find("/v1/auth/refresh \xE2\x86\x92"), std::string::npos) << setBack.out;
    EXPECT_EQ(setBack.out.find("[error]"), std::string::npos) << setBack.out;
    const std::vector<std::string> lines = NightmareLines(setBack.out);
    ASSERT_FALSE(lines.empty()) << setBack.out;
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("nightmare: already joined, group [^ ]+"))) << lines[0];
    EXPECT_NE(setBack.out.find("nightmare: attempt nm_"), std::string::npos) << setBack.out;
}

// A loaded leaderboard service (--leaderboard-load, which simulate's --network flaky gives each
// session): it refuses a seeded share of requests as busy (503) or rate-limited (429) before it
// handles them. The Nightmare player who meets those refusals on the sign-in, the attempt's start
// and its completion notices nothing a healthy service would not show: the join is confirmed
// later, the won run counts once with the tokens it brings, and the board still shows.

// At the warning level: the refusals and the answers to them show.
const std::string kWarnings = " --log-level warning";
// This seed's refusals fall on the token exchange, the attempt's start and its completion.
const std::string kLoad = " --leaderboard-load 11";

std::vector<std::string> Lines(const std::string& out, const std::string& start) {
    return host_test::LinesStarting(out, {start});
}

// What the service holds of the player: its total and the completions it answered.
struct Served {
    int64_t total = -1;
    std::vector<std::string> answers;
};

Served ServedOf(const fs::path& save) {
    std::ifstream in(save / "leaderboard_server.json", std::ios::binary);
    const auto state = platform::TryParseJson(std::string(std::istreambuf_iterator<char>(in), {}));
    Served served;
    if (!state || !state->contains("users")) return served;
    for (const auto& [id, user] : (*state)["users"].items()) {
        served.total = user.value("total", int64_t(-1));
        for (const auto& [seq, attempt] : user["attempts"].items())
            if (attempt.contains("answer")) served.answers.push_back(attempt["answer"].get<std::string>());
    }
    return served;
}

TEST(HostLeaderboardLoad, RefusedRequestsAreSentAgainAndTheWonRunCountsOnce) {
    test::TempDir dir;
    const RunResult healthy = Tanglory(kRun + kWarnings, dir.path() / "healthy");
    ASSERT_EQ(healthy.exitCode, 0) << healthy.out;
    ASSERT_EQ(healthy.out.find("lb-edge-"), std::string::npos) << healthy.out;

    const fs::path save = dir.path() / "loaded";
    const RunResult loaded = Tanglory(kRun + kWarnings + kLoad, save);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.out;
    // The refusals as a loaded service answers them: status, code and the front's own request id.
    for (const std::string& refusal :
         {std::string("POST /v1/auth/token \xE2\x86\x92 503 SERVICE_UNAVAILABLE (x-request-id: lb-edge-"),
          std::string("/nightmare/attempts \xE2\x86\x92 503 SERVICE_UNAVAILABLE (x-request-id: lb-edge-"),
          std::string("/nightmare/attempts/1/complete \xE2\x86\x92 429 RATE_LIMITED (x-request-id: lb-edge-")})
        EXPECT_NE(loaded.out.find(refusal), std::string::npos) << refusal << "\n" << loaded.out;
    EXPECT_EQ(loaded.out.find("[error]"), std::string::npos) << loaded.out;

    // The sign-in was refused at the join, which the attempt's chain confirms afterwards.
    EXPECT_EQ(Lines(loaded.out, "nightmare: joined"),
              std::vector<std::string>{"nightmare: joined on the device, the service did not confirm it"});
    // The won run counts once, with what the healthy service gave it, and the board shows.
    const std::vector<std::string> accepted = Lines(loaded.out, "nightmare: attempt ");
    EXPECT_EQ(accepted, Lines(healthy.out, "nightmare: attempt ")) << loaded.out;
    EXPECT_EQ(accepted.size(), 1u) << loaded.out;
    EXPECT_EQ(Lines(loaded.out, "nightmare leaderboard: "), Lines(healthy.out, "nightmare leaderboard: "));
    EXPECT_EQ(Lines(loaded.out, "nightmare leaderboard: "), std::vector<std::string>{"nightmare leaderboard: rank 50 \xE2\x86\x92 1"});
    const Served served = ServedOf(save), healthyServed = ServedOf(dir.path() / "healthy");
    EXPECT_EQ(served.total, healthyServed.total);
    EXPECT_EQ(served.answers, healthyServed.answers);
    EXPECT_EQ(served.answers.size(), 1u);

    // The refusals are drawn from the seed: another device of the same seed meets the same ones.
    const RunResult again = Tanglory(kRun + kWarnings + kLoad, dir.path() / "again");
    ASSERT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(again.out, loaded.out);
}

}  // namespace
