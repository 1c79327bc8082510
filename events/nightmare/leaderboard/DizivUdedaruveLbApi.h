#pragma once
// The leaderboard service as the Nightmare event talks to it: one typed interface whose seven
// operations each answer exactly once, on the main thread, with a DizivUdedaruveLbResult; its
// HTTP implementation (the authenticated requests of the web protocol, one forced token refresh
// after an access-token refusal, the answers read into results and board rows); and the facade
// that hands out the implementation in use and offers a bounded wait.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/nightmare/leaderboard/DizivUdedaruveLbHttp.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbTypes.h"
#include "platform/engine/Routine.h"

// The answer of one operation.
struct DizivUdedaruveLbResult {
    DizivUdedaruveLbError Error = DizivUdedaruveLbError::None;
    // The service's error code of a failed call; none when the failure came from authentication
    // or the network.
    std::optional<std::string> Code;
    // The event state (GetState only).
    std::optional<DizivUdedaruveLbState> State;
    std::string GroupId;  // empty when the answer gave none
    // The board rows (Join, GetBoard, GetResult); none when the operation carries no board.
    std::optional<std::vector<DizivUdedaruveLeaderboardEntry>> Entries;
    int32_t TotalTokens = -1;  // -1: the answer gave none
    int32_t Rank = 0;
    int32_t PrevRank = 0;
    int32_t Seq = 0;
    int32_t TokensAwarded = 0;
    int32_t FinalRank = 0;
    std::string RankTier;  // empty when none

    bool IsOk() const { return Error == DizivUdedaruveLbError::None; }
    // Offline, RateLimited and Server.
    static bool IsRetryable(DizivUdedaruveLbError error);
    // That error and code, every other field at its initial value.
    static DizivUdedaruveLbResult Fail(DizivUdedaruveLbError error, std::optional<std::string> code = std::nullopt);
};

class IDizivUdedaruveLbApi {
  public:
    // May be null; otherwise called exactly once.
    using Callback = std::function<void(const DizivUdedaruveLbResult&)>;
    virtual ~IDizivUdedaruveLbApi() = default;

    // State; GroupId, TotalTokens and Rank copied from it.
    virtual void GetState(Callback onDone) = 0;
    // GroupId, Rank, TotalTokens, Entries. The level is sent clamped to 0..100000.
    virtual void Join(const DizivUdedaruveLbPlayer& player, int32_t level, Callback onDone) = 0;
    // GroupId, Rank, TotalTokens, Entries.
    virtual void GetBoard(Callback onDone) = 0;
    // Seq (1 or more; an answer without one is Server "INVALID_RESPONSE").
    virtual void StartAttempt(const std::string& levelId, const std::string& idempotencyKey, Callback onDone) = 0;
    // TokensAwarded, TotalTokens, PrevRank, Rank.
    virtual void CompleteAttempt(int32_t seq, bool win, const std::string& levelId, int32_t tokens,
                                 int64_t durationMs, Callback onDone) = 0;
    // FinalRank, Rank (equal to it), TotalTokens, RankTier, Entries.
    virtual void GetResult(Callback onDone) = 0;
    // Nothing beyond IsOk.
    virtual void UpdateProfile(const DizivUdedaruveLbPlayer& player, Callback onDone) = 0;
};

// The implementation over the web protocol. Holds no state: the token comes from
// DizivUdedaruveLbAuth and the event id from the event service at each request.
class DizivUdedaruveLbHttpApi final : public IDizivUdedaruveLbApi {
  public:
    // The event service's current leaderboard event id.
    static std::string EventId();
    // "/v1/events/" + the escaped event id + "/nightmare", computed anew for each request.
    static std::string EventPath();

    void GetState(Callback onDone) override;
    void Join(const DizivUdedaruveLbPlayer& player, int32_t level, Callback onDone) override;
    void GetBoard(Callback onDone) override;
    void StartAttempt(const std::string& levelId, const std::string& idempotencyKey, Callback onDone) override;
    void CompleteAttempt(int32_t seq, bool win, const std::string& levelId, int32_t tokens, int64_t durationMs,
                         Callback onDone) override;
    void GetResult(Callback onDone) override;
    void UpdateProfile(const DizivUdedaruveLbPlayer& player, Callback onDone) override;

    // The board rows of an "entries" array (none or not an array: an empty list): objects only,
    // avatar and frame normalised, the player's row by user id, sorted by rank, then the service's
    // bots dropped and the group completed with simulated rivals (empty without a real member).
    static std::vector<DizivUdedaruveLeaderboardEntry> ParseEntries(const platform::JsonDocument* entries);
    // A name of the avatar enumeration (case-sensitive) or the number of a defined member stays;
    // anything else becomes the bot pool's default avatar. Frames the same against FrameType.
    static std::string NormalizeAvatar(const std::string& avatar);
    static std::string NormalizeFrame(const std::string& frame);
};

// The implementation in use.
class DizivUdedaruveLbApi {
  public:
    static constexpr float WaitTimeoutSeconds = 15.0f;

    // The installed implementation, else the HTTP one (made on first use, kept for the run).
    static IDizivUdedaruveLbApi& Current();
    // Installs an implementation (not owned; it must outlive its installation); null returns to
    // the HTTP one. Nothing in the game installs one; tests do.
    static void SetCurrent(IDizivUdedaruveLbApi* api);
    // A routine stepped once per frame that ends as soon as isDone answers true (asked at the first
    // step, then once per frame) or once timeoutSeconds of unscaled real time have passed since
    // its first step. It does not say which; callers ask again.
    static platform::Routine WaitUntilDone(std::function<bool()> isDone, float timeoutSeconds = WaitTimeoutSeconds);
};
