#pragma once
// The attempt queue: every nightmare run is one attempt at the leaderboard service, recorded on the
// device from the moment it begins, reported in two calls (start, and complete for a won run),
// kept across offline play, restarts and transient server errors, and dropped when it no longer
// counts. A run counts only if the device was online at some moment between its start and its
// close. One queue per device, stored under "ynm_lb_attempt_queue" and flushed after every change.
// Its two background loops run on the leaderboard runner. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/json/Record.h"

enum class DizivUdedaruveRunStatus : int32_t {
    None = 0,        // no won run yet (set when a run begins)
    Queued = 1,      // won and will be reported
    Accepted = 2,    // the service accepted its completion
    Dropped = 3,     // it will not count
    OfflineWin = 4,  // won, but the device has not been online during it yet
};

class DizivUdedaruveAttempt {
  public:
    struct Entry {
        std::string key;  // 32 lowercase hex digits, random, one per run
        std::string levelId;
        std::string eventId;
        int32_t seq = 0;  // below 1 until the start call succeeded
        bool onlineSeen = false;
        bool won = false;
        int32_t tokens = 0;
        int32_t baseTokens = 0;
        int64_t durationMs = 0;
        int32_t serverFailures = 0;
        bool IsReady() const { return won && onlineSeen; }
    };
    struct Store {
        std::vector<Entry> items;
    };

    static constexpr int32_t MaxEntries = 50;
    static constexpr const char* QueuePrefKey = "ynm_lb_attempt_queue";
    static constexpr const char* QueueKey = QueuePrefKey;
    static constexpr const char* InvalidTokensCode = "INVALID_TOKENS";
    static constexpr int32_t MaxServerFailuresPerEntry = 10;
    static constexpr float ConnectivityCheckInterval = 5.0f;
    static constexpr float RetryMinDelay = 2.0f;
    static constexpr float RetryMaxDelay = 30.0f;
    static constexpr float MonitorInterval = 2.0f;
    // A send chain whose call has had no answer for this long is abandoned by the next Flush.
    static constexpr float ChainAnswerTimeoutSeconds = 45.0f;

    // Opens the entry of a new run (closing the previous one first).
    static void Begin(const std::string& levelId);
    static void Win(int32_t tokens) { Win(tokens, tokens); }
    static void Win(int32_t tokens, int32_t baseTokens);
    // A won, online-seen entry stays queued; any other entry of the run is removed.
    static void CloseRun();
    // Starts a send chain unless one runs or the queue is empty.
    static void Flush();
    // Removes every entry and cancels the running chain.
    static void ClearQueue();

    static DizivUdedaruveRunStatus CurrentRunStatus() { return currentRunStatus_; }
    static void SetCurrentRunStatus(DizivUdedaruveRunStatus status) { currentRunStatus_ = status; }
    // Raised after each change that matters to the win screen; listeners run inside a guard.
    static inline platform::Event<> Changed;

    // The entries, loaded on first access.
    static const std::vector<Entry>& Items();
    static int32_t PendingCount() { return static_cast<int32_t>(Items().size()); }
    static bool IsFlushing();

    // The online test; DizivUdedaruveGameplay::IsOnlineNow unless replaced.
    static inline std::function<bool()> OnlineCheck;

    // Back to a fresh launch: nothing loaded, no run, no chain or loop, status None, the default
    // online test. For tests.
    static void ResetForTests();

  private:
    static inline DizivUdedaruveRunStatus currentRunStatus_ = DizivUdedaruveRunStatus::None;
};
PLATFORM_RECORD(DizivUdedaruveAttempt::Entry, key, levelId, eventId, seq, onlineSeen, won, tokens, baseTokens,
                durationMs, serverFailures)
PLATFORM_RECORD(DizivUdedaruveAttempt::Store, items)
