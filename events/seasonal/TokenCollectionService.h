#pragma once
// The token-collection event ("token_collection"): won levels and rewards add tokens (keys) to one
// running total per cycle; the total crosses the cumulative stage thresholds of the configuration,
// and the home bar pays each crossed stage's reward as it catches up. A double-key window (in the
// player record) doubles what levels give. Static: every answer is read from the saved payload, the
// joined cycle snapshot and the configuration; every change is saved at once. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/TokenCollectionCycleState.h"
#include "events/TokenProgressDelta.h"
#include "events/TokenUIData.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

struct TokenPayload;
struct TokenStageEntry;
struct UserEventCycleSnapshot;

namespace platform {
class GameObject;
}

class TokenCollectionService {
  public:
    // The threshold table a payload made now refers to (the current configuration).
    static constexpr int32_t ThresholdVersion = 3;
    // The cumulative thresholds of an older table: version 2 the second, 0 and 1 the first (25
    // entries each); empty for the current version or any other value.
    static const std::vector<int32_t>& GetLegacyCumulativeThresholds(int32_t thresholdVersion);

    // ---- the saved record ----
    // The stored "token_collection" payload, or none (never creates one); Get makes a default
    // one without storing it; Save stores it (a null payload is refused with an error).
    static std::shared_ptr<TokenPayload> FindPayload();
    static std::shared_ptr<TokenPayload> GetPayload();
    static void SavePayload(std::shared_ptr<TokenPayload> payload);
    // Stores a fresh payload of the current threshold table; the event framework's initialiser of
    // a new cycle.
    static void InitPayload();

    // ---- stages ----
    // How many current thresholds the total has met.
    static int32_t ComputeStageFromTotal(int32_t total);
    // The cumulative threshold that ends a 0-based stage, the index clamped into the table; 0
    // without thresholds.
    static int32_t ThresholdAt(int32_t stage);

    // Adds tokens (a negative amount takes some away), keeping the total within 0 .. the last
    // threshold; stages reached are recounted from the totals. A stage gain goes to the Thanksgiving
    // token steps; "token_key" is reported with the requested amount; the payload is saved. An
    // amount of 0 changes nothing and answers zeros.
    static TokenProgressDelta GrantTokens(int32_t amount, const std::string& placement);

    // The stage the saved total is in, and the stage the home bar has paid out to.
    static TokenUIData GetReachedUIData();
    static TokenUIData GetClaimedUIData();

    // ---- the home bar's catch-up ----
    // Animated total and stage against the saved ones; true when either differs.
    static bool TryPeekHomeDelta(TokenProgressDelta& delta);
    // The home screen's form: the tokens still to show (saved total - animated total).
    static bool TryPeekHomeDelta(int32_t& delta);
    // Keys still to fly into the bar, at most cap; 0 once every stage was paid out.
    static int32_t GetPendingFlyKeyCount(int32_t cap);
    // The saved total once the animated stage caught up, else the end of the animated stage.
    static int32_t GetCurrentAnimationTargetTotal();
    // Moves the animated total by step (at least 1) up to the target; saves when persist. True when
    // the target was reached while a stage waits to be paid out.
    static bool AdvanceAnimatedTotalBy(int32_t step, bool persist);
    // Marks the next stage as paid out when the saved total reached its end: the animated total is
    // set to its threshold, the animated stage moves on by one and is saved; the 1-based stage and
    // its entry come back (the caller grants the entry's rewards). False (0, none) otherwise.
    static bool ClaimAndGrantNextStage(int32_t& stage, const TokenStageEntry*& entry);
    // The animated total becomes the saved total (saved).
    static void FinalizeHomeAnimation();

    // ---- predicates (the joined "token_collection" snapshot; none without a cycle manager) ----
    // Enabled, joined and not finished.
    static bool IsEventAvailable();
    // Over by time or its progress is complete; false without a joined snapshot.
    static bool HasEventFinished();
    // A joined snapshot finished by time.
    static bool IsTimeExpired();
    // The pre-start access ran out: the stored window has begun while the payload still allows
    // pre-start access (the framework has not yet restarted the cycle for it).
    static bool IsGraceDisplayFinished();
    static bool ShouldShowFinishedUi();
    // Every stage is reached (true without thresholds).
    static bool HasCompletedProgress();
    static bool IsProgressComplete() { return HasCompletedProgress(); }
    // Every stage's reward was paid out at home (true without thresholds).
    static bool HasCompletedProgressAndRewarded();
    // Where the cycle stands for the screens; false (Unavailable) without a joined snapshot, or
    // while neither running nor ended.
    static bool TryGetCyclePresentationState(TokenCollectionCycleState& state);

    // ---- key types ----
    // The player's key type: the record's key type count modulo the number of key types of the
    // configuration; 0 without key types or without a record.
    static int32_t GetCurrentKeyIconState();
    // The id of the key type that state picks (the state itself without key types): what the
    // key pictures and pools are looked up by.
    static int32_t GetCurrentKeyId();
    // The pool key of the current key type ("KeyToken" + its id).
    static std::string GetCurrentKeyIconPoolId();
    // The home flight template of the current key type; none when it has none.
    static platform::GameObject* GetCurrentKeyVfxHomePrefab();

    // ---- the double-key window (device unix seconds, in the player record) ----
    static bool IsDoubleKeyActive();
    // Whole seconds left of a running window; false (zero) without one.
    static bool TryGetDoubleKeyRemainingTime(platform::TimeSpan& remaining);
    // Extends the double-key window (GameData::IncreaseDoubleKeyTime) by the duration: whole
    // seconds, nothing below 1. The window lives in the player record, so it works with or without
    // a running event.
    static void ActivateDoubleKey(int32_t seconds, const std::string& reason, const std::string& placement);
    // The time-span form: truncated to whole seconds.
    static void ActivateDoubleKey(platform::TimeSpan duration, const std::string& reason,
                                  const std::string& placement);

  private:
    static bool TryGetSnapshot(UserEventCycleSnapshot& snapshot);
};

// The start countdown's decision: notify once, when a target is set and now has reached it.
class TokenCollectionStartCountdownBranch {
  public:
    static bool ShouldNotifyStartReached(std::optional<platform::DateTime> target, platform::DateTime now,
                                         bool alreadyNotified) {
        return target.has_value() && !alreadyNotified && now >= *target;
    }
};
