#pragma once
// Operations on the stamp-card record's archive of cycles. The lookups (EnsureMigrated, Find,
// CaptureActive, Activate, Deactivate, PruneToCycle, GetLatest, HasShownFirstPopup,
// MarkFirstPopupShown) treat a null record as nothing to do (false or none); IsLatestWindow
// answers true for it. Keys are compared ordinally and case-sensitively.
//
// Pointers into cycleStates are invalidated by anything that appends to the archive (Capture,
// Activate, Deactivate, PruneToCycle, EnsureMigrated): look a state up again after those.
#include <cstdint>
#include <string>
#include <vector>

#include "events/cards/stamp_card/StampCardPayload.h"
#include "events/cards/stamp_card/StampCardTime.h"

class StampCardCycleStore {
  public:
    // Brings a loaded record to schema 3; true when it changed and must be saved. A schema-1
    // record's flat pending rewards move into their cycles' archived states (masks of one cycle
    // and tier or-ed together).
    static bool EnsureMigrated(StampCardPayload* payload);
    // The first archived state with that key; none for an empty key.
    static StampCardCyclePayload* Find(StampCardPayload* payload, const std::string& cycleKey);
    static const StampCardCyclePayload* Find(const StampCardPayload* payload, const std::string& cycleKey);
    // Copies the flat fields into the archived state of the active cycle (created when missing);
    // true when something was captured (an active or current key is set).
    static bool CaptureActive(StampCardPayload* payload);
    // A new state for the window (not yet in the archive): stamps, mask and flags zero.
    static StampCardCyclePayload Create(const StampCardSeasonWindow& season, const StampCardWindow& window,
                                        StampCardTier tier);
    // Makes the archived state the active cycle (another active cycle is captured first; the
    // presentation fields are reset when the active key changes). The state is copied before
    // anything is appended, so a pointer into the archive is safe to pass. True when the active
    // key changed; false for a null state or an empty key.
    static bool Activate(StampCardPayload* payload, const StampCardCyclePayload* state);
    // Captures, then clears the active cycle (tiers, eligibility and last-resolved fields stay);
    // true when a cycle was active.
    static bool Deactivate(StampCardPayload* payload);
    // Keeps only the given cycle and the cycles that still owe rewards; a different active cycle
    // is deactivated. True when anything changed; false for an empty key.
    static bool PruneToCycle(StampCardPayload* payload, const std::string& authoritativeCycleKey);
    // Some pending entry has a non-zero mask.
    static bool HasPendingRewards(const StampCardCyclePayload& state);
    // Or-s the mask into the entry of the same cycle and tier, or appends a copy; true when the
    // state changed.
    static bool MergePendingReward(StampCardCyclePayload& state,
                                   const StampCardPendingRewardPayload& pending);
    // The archived state (with a key, and of another season than excludedSeasonKey when that is
    // non-empty) that starts last; on equal starts the earlier entry. None when there is none.
    static StampCardCyclePayload* GetLatest(StampCardPayload* payload, const std::string& excludedSeasonKey);
    static const StampCardCyclePayload* GetLatest(const StampCardPayload* payload,
                                                  const std::string& excludedSeasonKey);
    // No latest state, or it starts before the window, or it starts with it and has its key.
    static bool IsLatestWindow(const StampCardPayload* payload, const StampCardWindow& window,
                               const std::string& excludedSeasonKey);
    static bool HasShownFirstPopup(const StampCardPayload* payload, const std::string& cycleKey);
    // True only when the flag was off before.
    static bool MarkFirstPopupShown(StampCardPayload* payload, const std::string& cycleKey);
    // Animation count 0, nothing queued, reason None.
    static void ResetSessionPresentation(StampCardPayload& payload);
    static std::vector<StampCardPendingRewardPayload> ClonePendingRewards(
        const std::vector<StampCardPendingRewardPayload>& source);
    static std::vector<StampCardPendingRewardPayload> ClonePendingRewardsForCycle(
        const std::vector<StampCardPendingRewardPayload>& source, const std::string& cycleKey);
    static StampCardPendingRewardPayload ClonePendingReward(const StampCardPendingRewardPayload& source) {
        return source;
    }
};
