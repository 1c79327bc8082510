#pragma once
// Fills the Nightmare leaderboard service with test accounts, so testers see populated groups and
// ranks: each account registers as a new installation, joins the current leaderboard event at a
// level spread evenly over a range, and posts a random number of won attempts. It speaks the
// service's web protocol itself, with a fresh identity per account that is never stored; the
// player's own client is asked only for the player's group, and the player's saved event state is
// not touched. Started and stopped from the Nightmare developer page only.
//
// Safety: the accounts go to a base address of their own (staging by default), never to the
// release leaderboard address; a run makes at most MaxAccountsPerRun accounts; the API key is the
// game's own setting and never shown or logged. The service, not this client, is what must
// validate attempts and scores.
//
// Main thread only; its routines run on the leaderboard runner, which outlives scene changes.
#include <cstdint>
#include <string>

struct DizivUdedaruveLbHttpResponse;

class DizivUdedaruveDebugAccounts {
  public:
    static constexpr const char* NamePrefix = "QA_";
    static constexpr int64_t FakeDurationMs = 60000;
    // Further sends of one request after retryable failures.
    static constexpr int MaxRetries = 3;
    // Failed accounts in a row that end a run early.
    static constexpr int MaxConsecutiveFails = 3;
    // The unit of the wait between sends of one request (real time).
    static constexpr float RateLimitWaitSeconds = 2.0f;
    // The most accounts one run makes; a larger count is cut to it (logged).
    static constexpr int32_t MaxAccountsPerRun = 200;
    // Where test accounts go unless set otherwise.
    static constexpr const char* kDefaultBaseUrl = "https://leaderboard-staging.tanglory.invalid";

    // The test accounts' base address; an empty value restores kDefaultBaseUrl.
    static const std::string& BaseUrl();
    static void SetBaseUrl(std::string baseUrl);

    // Nothing when count < 1 or a run is going. Otherwise starts a run: levels clamped into
    // 0..100000 and ordered, negative wins and tokens raised to 0, the count cut to
    // MaxAccountsPerRun. A base address that is the release leaderboard's is refused: nothing is
    // sent and Progress says why.
    static void Run(int32_t count, int32_t levelMin, int32_t levelMax, int32_t maxWins, int32_t tokensPerWin);
    // Asks the running run to stop before its next attempt or account.
    static void Cancel();
    static bool IsRunning();
    // The running run's progress line, or the last run's summary; empty before the first run.
    static const std::string& Progress();

    // The level of account index (from 0) of count, in single precision, halves to even.
    static int32_t GetSpreadLevel(int32_t index, int32_t count, int32_t levelMin, int32_t levelMax);
    // The one-line description of a failed answer.
    static std::string Describe(const DizivUdedaruveLbHttpResponse& response);

    // Back to launch (no run, empty progress, the default base address). For tests.
    static void ResetForTests();
};
