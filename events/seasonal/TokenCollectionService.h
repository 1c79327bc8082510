#pragma once
// The token-collection event: tokens earned in levels and from rewards fill its stages, and a
// double-key boost doubles what levels give. Only what the common reward path and the home screen call is
// here; the event's payload (joined cycle, tokens, stage, finish state) comes with the token collection.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "events/TokenCollectionCycleState.h"
#include "events/TokenUIData.h"
#include "platform/time/TimeSpan.h"

struct TokenPayload;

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

    // Enabled, joined and not finished. Without the event's payload nobody has joined: false.
    static bool IsEventAvailable();
    // The player's key type: the record's key type count modulo the number of key types of the
    // configuration; 0 without key types or without a record.
    static int32_t GetCurrentKeyIconState();
    // The pool key of the current key type ("KeyToken" + its id).
    static std::string GetCurrentKeyIconPoolId();
    // The home flight template of the current key type; none when it has none.
    static platform::GameObject* GetCurrentKeyVfxHomePrefab();
    // The double-key window (in the player record) is running now.
    static bool IsDoubleKeyActive();
    // The joined cycle is over by time or its progress is complete; false without a joined cycle.
    static bool HasEventFinished();
    // Every stage is reached: true without thresholds. The cycle's tokens are counted with the
    // token collection's payload, which holds no stage reached yet, so with thresholds the
    // progress is never complete.
    static bool HasCompletedProgress();
    // The configuration has no thresholds, or the payload's last animated stage (payload made when
    // absent, not stored) reached their number.
    static bool HasCompletedProgressAndRewarded();
    // Adds tokens to the joined cycle (clamped to the last threshold), updates the stage, tracks
    // "token_key" and saves. Without a payload there is no cycle to add to: nothing.
    static void GrantTokens(int32_t amount, const std::string& placement);
    // Extends the double-key window (GameData::IncreaseDoubleKeyTime) by the duration: whole
    // seconds, nothing below 1. The window lives in the player record, so it works with or without
    // a running event.
    static void ActivateDoubleKey(int32_t seconds, const std::string& reason, const std::string& placement);
    // The time-span form: truncated to whole seconds.
    static void ActivateDoubleKey(platform::TimeSpan duration, const std::string& reason,
                                  const std::string& placement);

    // ---- what the home screen asks ----
    // The stored "token_collection" payload, or none (never creates one); Get makes a default
    // one without storing it; Save stores it (a null payload is refused with an error).
    static std::shared_ptr<TokenPayload> FindPayload();
    static std::shared_ptr<TokenPayload> GetPayload();
    static void SavePayload(std::shared_ptr<TokenPayload> payload);
    // Least form below: the cycle's tokens, stages and presentation come with the token
    // collection. A new cycle creates nothing yet, no presentation state is known (false), the
    // grace display is not over, no progress waits to be shown, no key flies and the claimed
    // state is the empty bar.
    static void InitPayload() {}
    static bool TryGetCyclePresentationState(TokenCollectionCycleState& state) {
        state = TokenCollectionCycleState::Unavailable;
        return false;
    }
    static bool IsGraceDisplayFinished() { return false; }
    static bool TryPeekHomeDelta(int32_t& delta) {
        delta = 0;
        return false;
    }
    static int32_t GetPendingFlyKeyCount(int32_t /*cap*/) { return 0; }
    static TokenUIData GetClaimedUIData() { return {}; }
};
