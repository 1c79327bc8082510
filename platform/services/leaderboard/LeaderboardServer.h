#pragma once
// A stateful model of the leaderboard web service, answering its wire protocol in process (or,
// in tests, behind a loopback server). Routes, all bodies compact JSON:
//   POST  /v1/auth/token      X-Api-Key; {"installation_id","platform","app_version"}
//                              -> {"access_token","refresh_token","user_id","access_expires_at"}
//   POST  /v1/auth/refresh    {"refresh_token"} -> {"access_token","refresh_token","access_expires_at"}
//   GET   /v1/events/{id}/nightmare/state
//   POST  /v1/events/{id}/nightmare/join                     {"level","profile"}
//   GET   /v1/events/{id}/nightmare/leaderboard
//   POST  /v1/events/{id}/nightmare/attempts                 Idempotency-Key; {"level_id"}
//   POST  /v1/events/{id}/nightmare/attempts/{seq}/complete  {"result","level_id","tokens","duration_ms"}
//   GET   /v1/events/{id}/nightmare/result
//   PATCH /v1/profile                                         {"name","avatar","frame"}
// Errors answer {"error":{"code":"...","message":"..."}}; every answer carries "x-request-id".
//
// What it models:
//   - An installation registers once: a second exchange answers 409 INSTALLATION_ALREADY_REGISTERED,
//     unless it carries the Idempotency-Key of an earlier exchange with the same body, which
//     repeats that first answer (its answer was lost). The refresh does the same, so a lost
//     refresh answer does not burn the rotation.
//   - Refresh tokens rotate: each refresh retires the token it used; using a retired one answers
//     401 REFRESH_TOKEN_REUSED, an unknown one 401 INVALID_REFRESH_TOKEN, a revoked installation
//     401 INSTALLATION_REVOKED.
//   - Access tokens expire after accessTtlMs: 401 ACCESS_TOKEN_EXPIRED; no bearer 401
//     MISSING_ACCESS_TOKEN; an unknown one 401 INVALID_ACCESS_TOKEN.
//   - The event runs from eventStartMs to eventEndMs of the clock. Joining places the player in a
//     group of groupSize rows, the seats no player holds taken by simulated members ("is_bot")
//     who score over the clock's time, deterministically from the seed. Boards carry "me".
//   - Attempt starts are idempotent per Idempotency-Key (same key, same seq). The service decides
//     scores: a completion above the level's token ceiling answers 400 INVALID_TOKENS and changes
//     nothing; a completed seq repeats its first answer.
//   - The final result (after the end) carries "rank_tier": "r1", "r2", "r3", "r4_10", "r11_50".
//   - With a data directory, the state is a JSON file there (mode 0600), written after every
//     change and read again by the next server on that directory.
// Tokens are kept only as digests (in memory and on disk) apart from the repeatable answers of
// the token routes; the request log masks them, and nothing here logs a token or the key.
//
// Thread-safe: a loopback server calls it from its own threads.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Task.h"
#include "platform/net/Http.h"

namespace platform {

struct LeaderboardServerConfig {
    // The key every token exchange must carry as "X-Api-Key".
    std::string apiKey;
    // The one event this service runs, and its window (Unix ms).
    std::string eventId = "nightmare";
    int64_t eventStartMs = 0;
    int64_t eventEndMs = 0;
    int groupSize = 50;
    uint64_t seed = 1;
    // Unset: the tokens it hands out come from the system's secure random source. Set (a host run
    // replayed from a fixed seed), from a generator seeded with it and the state's own token
    // count, so two runs of one seed leave the same state.
    std::optional<uint64_t> tokenSeed;
    int64_t accessTtlMs = 60 * 60 * 1000;
    // The most tokens one won run of a level can bring; levels not listed use the default.
    int defaultTokenCeiling = 100;
    std::vector<std::pair<std::string, int>> tokenCeilings;
    // Unix ms; the device clock when unset.
    std::function<int64_t()> clock;
    // Empty: the state lives in memory only.
    std::filesystem::path dataDirectory;
};

// What a route does instead of its normal answer, for tests.
struct LeaderboardRouteRule {
    // Answers this status without handling the request (0: handle it). A 3xx answers with
    // "Location" set to location; another status with the error body of code (none when empty).
    int status = 0;
    std::string code;
    std::string location;
    // The answer comes this many seconds late (real time in process, wall time on loopback).
    double delaySeconds = 0;
    // The request is handled but its answer is lost: the caller gets none (in process, a time-out
    // once the request's own time-out has passed).
    bool drop = false;
    // How many requests the rule applies to; 0 or less: every request until cleared.
    int count = 1;

    static LeaderboardRouteRule Status(int status, std::string code = "", int count = 1) {
        LeaderboardRouteRule rule;
        rule.status = status;
        rule.code = std::move(code);
        rule.count = count;
        return rule;
    }
    static LeaderboardRouteRule Redirect(std::string location, int status = 302) {
        LeaderboardRouteRule rule;
        rule.status = status;
        rule.location = std::move(location);
        return rule;
    }
    static LeaderboardRouteRule Delay(double seconds) {
        LeaderboardRouteRule rule;
        rule.delaySeconds = seconds;
        return rule;
    }
    static LeaderboardRouteRule Drop() {
        LeaderboardRouteRule rule;
        rule.drop = true;
        return rule;
    }
};

class LeaderboardServer {
  public:
    static constexpr const char* kDefaultOrigin = "https://leaderboard.tanglory.invalid";
    static constexpr const char* kStateFileName = "leaderboard_server.json";
    // Route names of the script and the log.
    static constexpr const char* kTokenRoute = "token";
    static constexpr const char* kRefreshRoute = "refresh";
    static constexpr const char* kStateRoute = "state";
    static constexpr const char* kJoinRoute = "join";
    static constexpr const char* kBoardRoute = "leaderboard";
    static constexpr const char* kStartRoute = "attempts";
    static constexpr const char* kCompleteRoute = "complete";
    static constexpr const char* kResultRoute = "result";
    static constexpr const char* kProfileRoute = "profile";
    static constexpr const char* kOtherRoute = "other";

    struct LoggedRequest {
        int64_t atMs = 0;
        std::string method;
        std::string path;  // without the query
        std::string route;
        // Secrets masked: "Authorization" and "X-Api-Key" values are a digest tag, never the value.
        HttpHeaders headers;
        // The body with "refresh_token" masked the same way.
        std::string body;
        int32_t status = 0;  // 0 when the answer was dropped
        std::string code;
        std::string requestId;
    };

    // The answer of one request with the script's timing; for adapters (loopback, in process).
    struct Outcome {
        HttpResponse response;
        double delaySeconds = 0;
        bool drop = false;
    };

    explicit LeaderboardServer(LeaderboardServerConfig config);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    // Handles one request now (the script applied, its timing left to the caller).
    Outcome Handle(const HttpRequest& request);
    // Handles one request, waiting out the script's delay on the engine's real-time clock.
    Task<HttpResponse> AnswerAsync(HttpRequest request);

    // Answers requests to origin through Http::Send (InProcessHttp); false when refused.
    bool StartInProcess(std::string_view origin = kDefaultOrigin);
    void Stop();

    // Script of a route (the names above); rules queue up and are used in order.
    void Script(std::string_view route, LeaderboardRouteRule rule);
    void ClearScripts();

    std::vector<LoggedRequest> RequestLog() const;
    int RequestCount(std::string_view route = "") const;

    // Service-side operations.
    void RevokeInstallation(std::string_view installationId);
    // The user id registered for an installation, or none.
    std::optional<std::string> UserIdOf(std::string_view installationId) const;
    int64_t NowMs() const;

    // "r1", "r2", "r3", "r4_10", "r11_50"; "" for a rank outside 1..50.
    static std::string RankTier(int rank);

  private:
    struct Impl;
    // Holds the state rather than the server, so an answer on its way outlives a dropped server.
    static Task<HttpResponse> AnswerLater(std::shared_ptr<Impl> impl, HttpRequest request);
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
