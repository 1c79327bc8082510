// A loaded leaderboard service (--leaderboard-load, which simulate's --network flaky gives each
// session): it refuses a seeded share of requests as busy (503) or rate-limited (429) before it
// handles them. The Nightmare player who meets those refusals on the sign-in, the attempt's start
// and its completion notices nothing a healthy service would not show: the join is confirmed
// later, the won run counts once with the tokens it brings, and the board still shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/json/Json.h"

namespace {

namespace fs = std::filesystem;
using host_test::RunCommand;
using host_test::RunResult;

// A player at level 60 on the second day of the built-in Nightmare week.
const std::string kRun =
    " play --start-time 2026-11-07T10:00:00Z --level 60 --remote 'diziv_udedaruve_config={\"enable\":true}'"
    " --join diziv_udedaruve --levels 3 --seed 5 --log-level warning";
// This seed's refusals fall on the token exchange, the attempt's start and its completion.
const std::string kLoad = " --leaderboard-load 11";

RunResult Tanglory(const std::string& args, const fs::path& save) {
    return RunCommand(host_test::Host() + args + " --data-dir " + save.string(), 600);
}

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
    const RunResult healthy = Tanglory(kRun, dir.path() / "healthy");
    ASSERT_EQ(healthy.exitCode, 0) << healthy.out;
    ASSERT_EQ(healthy.out.find("lb-edge-"), std::string::npos) << healthy.out;

    const fs::path save = dir.path() / "loaded";
    const RunResult loaded = Tanglory(kRun + kLoad, save);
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
    const RunResult again = Tanglory(kRun + kLoad, dir.path() / "again");
    ASSERT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(again.out, loaded.out);
}

}  // namespace
