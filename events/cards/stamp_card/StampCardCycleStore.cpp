/*
 * Moves stamp-card progress between the record's flat fields, which hold the cycle being played,
 * and cycleStates, an archive of states found by cycle key. CaptureActive copies flat to archive
 * and Activate copies archive to flat, so flat edits have to be captured before Activate runs
 * again for the same key, or the older archived values overwrite them. Deactivate captures and
 * then blanks the flat side, and PruneToCycle drops archived cycles that owe nothing. Nothing here
 * stores the record; several methods return whether it changed so that the caller can decide to
 * save.
 */
#include "events/cards/stamp_card/StampCardCycleStore.h"

#include <algorithm>

namespace {

// Falls back to currentCycleKey for a record whose activeCycleKey is not filled in yet. The result
// refers to a string inside the record, so copy it where it must outlive a step that clears or
// reassigns that key.
const std::string& ActiveOrCurrentKey(const StampCardPayload& payload) {
    return payload.activeCycleKey.empty() ? payload.currentCycleKey : payload.activeCycleKey;
}

}  // namespace

// Works in two steps: field moves that depend on the old schema number, then the stamp of the
// current number. A second run on the same record returns false, because the number is then
// current and an active key that can be derived is already filled in.
bool StampCardCycleStore::EnsureMigrated(StampCardPayload* payload) {
    if (!payload) return false;
    bool changed = false;
    if (payload->schemaVersion > 1) {
        if (payload->activeCycleKey.empty() && !payload->currentCycleKey.empty()) {
            payload->activeCycleKey = payload->currentCycleKey;
            CaptureActive(payload);
            changed = true;
        }
    } else {
        // The flat fields are captured before the reward loop, so the current cycle already has a
        // full archived state. Otherwise the loop would create a bare one for it, marked resolved,
        // from a pending entry.
        if (!payload->currentCycleKey.empty()) {
            payload->activeCycleKey = payload->currentCycleKey;
            CaptureActive(payload);
            changed = true;
        }
        // The first format kept every cycle's owed rewards in the flat list; each now lives in its
        // cycle's archived state, and the flat list keeps only the active cycle's working copy.
        std::vector<StampCardPendingRewardPayload> keep;
        for (const StampCardPendingRewardPayload& entry : payload->pendingRewards) {
            // An entry without a cycle key fits no archived state; it is left out of keep and so
            // drops out of the record.
            if (entry.cycleKey.empty()) continue;
            StampCardCyclePayload* state = Find(payload, entry.cycleKey);
            if (!state) {
                StampCardCyclePayload created;
                created.cycleKey = entry.cycleKey;
                created.tier = entry.tier;
                created.isResolved = true;
                payload->cycleStates.push_back(std::move(created));
                state = &payload->cycleStates.back();
                changed = true;
            }
            if (MergePendingReward(*state, entry)) changed = true;
            if (entry.cycleKey == payload->activeCycleKey) keep.push_back(entry);
        }
        // keep is built in order from the same list, so equal sizes mean nothing was dropped. With
        // entries for cycles A, B and A, and A active, keep has 2 of 3 and replaces the list.
        if (keep.size() != payload->pendingRewards.size()) {
            payload->pendingRewards = std::move(keep);
            changed = true;
        }
    }
    // A changed number alone is reason to save, even if no field moved.
    if (payload->schemaVersion != StampCardPayload::CurrentSchemaVersion) {
        payload->schemaVersion = StampCardPayload::CurrentSchemaVersion;
        return true;
    }
    return changed;
}

StampCardCyclePayload* StampCardCycleStore::Find(StampCardPayload* payload, const std::string& cycleKey) {
    if (!payload || cycleKey.empty()) return nullptr;
    for (StampCardCyclePayload& state : payload->cycleStates) {
        if (state.cycleKey == cycleKey) return &state;
    }
    return nullptr;
}

const StampCardCyclePayload* StampCardCycleStore::Find(const StampCardPayload* payload, const std::string& cycleKey) {
    // The cast lets both overloads share one search, which reads and does not write; the result
    // goes back out as const.
    return Find(const_cast<StampCardPayload*>(payload), cycleKey);
}

// Leaves isResolved and hasShownFirstPopup of the archived state as they are. Because
// pendingRewards is replaced, a reward removed from the archived state alone would come back from
// the flat list at the next capture; for the active cycle, change both.
bool StampCardCycleStore::CaptureActive(StampCardPayload* payload) {
    if (!payload) return false;
    const std::string key = ActiveOrCurrentKey(*payload);
    if (key.empty()) return false;
    StampCardCyclePayload* state = Find(payload, key);
    if (!state) {
        StampCardCyclePayload created;
        created.cycleKey = key;
        payload->cycleStates.push_back(std::move(created));
        state = &payload->cycleStates.back();
    }
    state->seasonKey = payload->seasonKey;
    state->seasonStartUtcTicks = payload->seasonStartUtcTicks;
    state->seasonEndUtcTicks = payload->seasonEndUtcTicks;
    state->cycleStartUtcTicks = payload->currentCycleStartUtcTicks;
    state->cycleEndUtcTicks = payload->currentCycleEndUtcTicks;
    state->weekNumber = payload->currentWeekNumber;
    state->tier = payload->currentTier;
    state->stamps = payload->stamps;
    state->claimedMilestoneMask = payload->claimedMilestoneMask;
    state->pendingRewards = ClonePendingRewardsForCycle(payload->pendingRewards, key);
    payload->activeCycleKey = key;
    return true;
}

StampCardCyclePayload StampCardCycleStore::Create(const StampCardSeasonWindow& season, const StampCardWindow& window,
                                                  StampCardTier tier) {
    StampCardCyclePayload state;
    state.cycleKey = window.Key();
    state.seasonKey = season.Key();
    state.seasonStartUtcTicks = season.StartUtc().Ticks();
    state.seasonEndUtcTicks = season.EndUtc().Ticks();
    state.cycleStartUtcTicks = window.StartUtc().Ticks();
    state.cycleEndUtcTicks = window.EndUtc().Ticks();
    state.weekNumber = window.WeekNumber();
    state.tier = tier;
    return state;
}

// Loads the flat fields from the state even when its key is already active, and then returns
// false. That false is no failure: it says the record has not moved to another cycle.
bool StampCardCycleStore::Activate(StampCardPayload* payload, const StampCardCyclePayload* state) {
    if (!payload || !state || state->cycleKey.empty()) return false;
    // A copy first: capturing another cycle may append to the archive the state lives in.
    const StampCardCyclePayload target = *state;
    // The outgoing cycle has to be captured while the flat fields still hold its values; the
    // assignments below replace them.
    if (!payload->activeCycleKey.empty() && payload->activeCycleKey != target.cycleKey) CaptureActive(payload);
    const bool keyChanged = payload->activeCycleKey != target.cycleKey;
    // A queued popup and its animation count belong to the card being left, so they do not carry
    // over. With the same key they survive.
    if (keyChanged) ResetSessionPresentation(*payload);
    payload->activeCycleKey = target.cycleKey;
    payload->currentCycleKey = target.cycleKey;
    payload->seasonKey = target.seasonKey;
    payload->seasonStartUtcTicks = target.seasonStartUtcTicks;
    payload->seasonEndUtcTicks = target.seasonEndUtcTicks;
    payload->currentCycleStartUtcTicks = target.cycleStartUtcTicks;
    payload->currentCycleEndUtcTicks = target.cycleEndUtcTicks;
    payload->currentWeekNumber = target.weekNumber;
    payload->currentTier = target.tier;
    payload->stamps = target.stamps;
    payload->claimedMilestoneMask = target.claimedMilestoneMask;
    payload->pendingRewards = ClonePendingRewards(target.pendingRewards);
    return keyChanged;
}

bool StampCardCycleStore::Deactivate(StampCardPayload* payload) {
    if (!payload) return false;
    const bool wasActive = !payload->activeCycleKey.empty() || !payload->currentCycleKey.empty();
    // Comes before the reset, since the capture finds its key and values in the fields cleared
    // below.
    CaptureActive(payload);
    payload->activeCycleKey.clear();
    payload->seasonKey.clear();
    payload->currentCycleKey.clear();
    payload->seasonStartUtcTicks = 0;
    payload->seasonEndUtcTicks = 0;
    payload->currentCycleStartUtcTicks = 0;
    payload->currentCycleEndUtcTicks = 0;
    payload->currentWeekNumber = 0;
    payload->stamps = 0;
    payload->claimedMilestoneMask = 0;
    ResetSessionPresentation(*payload);
    payload->pendingRewards.clear();
    return wasActive;
}

bool StampCardCycleStore::PruneToCycle(StampCardPayload* payload, const std::string& authoritativeCycleKey) {
    if (!payload || authoritativeCycleKey.empty()) return false;
    bool changed = false;
    // Capturing only brings the archive level with the flat fields; it changes nothing saved.
    CaptureActive(payload);
    // Refers to a key inside the record that Deactivate clears, so it is not to be read after the
    // next line.
    const std::string& active = ActiveOrCurrentKey(*payload);
    if (!active.empty() && active != authoritativeCycleKey) changed = Deactivate(payload) || changed;
    std::vector<StampCardCyclePayload>& states = payload->cycleStates;
    // Walks from the back so that an erase moves just elements already visited. With A owing
    // nothing, B owing mask 4 and C as the given cycle, A is removed and B and C stay.
    for (size_t i = states.size(); i-- > 0;) {
        if (states[i].cycleKey == authoritativeCycleKey || HasPendingRewards(states[i])) continue;
        states.erase(states.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
    }
    return changed;
}

bool StampCardCycleStore::HasPendingRewards(const StampCardCyclePayload& state) {
    return std::any_of(state.pendingRewards.begin(), state.pendingRewards.end(),
                       [](const StampCardPendingRewardPayload& entry) { return entry.milestoneMask != 0; });
}

// Key and tier together identify an entry, because a mask bit is an index into that tier's
// milestones. Merging mask 4 into mask 1 gives 5 and returns true; merging 4 once more leaves 5
// and returns false.
bool StampCardCycleStore::MergePendingReward(StampCardCyclePayload& state,
                                             const StampCardPendingRewardPayload& pending) {
    for (StampCardPendingRewardPayload& entry : state.pendingRewards) {
        if (entry.cycleKey != pending.cycleKey || entry.tier != pending.tier) continue;
        const int32_t merged = entry.milestoneMask | pending.milestoneMask;
        if (merged == entry.milestoneMask) return false;
        entry.milestoneMask = merged;
        return true;
    }
    state.pendingRewards.push_back(ClonePendingReward(pending));
    return true;
}

StampCardCyclePayload* StampCardCycleStore::GetLatest(StampCardPayload* payload, const std::string& excludedSeasonKey) {
    if (!payload) return nullptr;
    StampCardCyclePayload* latest = nullptr;
    for (StampCardCyclePayload& state : payload->cycleStates) {
        if (state.cycleKey.empty()) continue;
        // An empty exclusion switches this filter off. The manager passes its developer source, so
        // developer cycles do not count when a window's age is judged.
        if (!excludedSeasonKey.empty() && state.seasonKey == excludedSeasonKey) continue;
        if (!latest || state.cycleStartUtcTicks > latest->cycleStartUtcTicks) latest = &state;
    }
    return latest;
}

const StampCardCyclePayload* StampCardCycleStore::GetLatest(const StampCardPayload* payload,
                                                            const std::string& excludedSeasonKey) {
    return GetLatest(const_cast<StampCardPayload*>(payload), excludedSeasonKey);
}

bool StampCardCycleStore::IsLatestWindow(const StampCardPayload* payload, const StampCardWindow& window,
                                         const std::string& excludedSeasonKey) {
    const StampCardCyclePayload* latest = GetLatest(payload, excludedSeasonKey);
    if (!latest) return true;
    const int64_t windowStart = window.StartUtc().Ticks();
    // With the latest start at 700, a window starting at 800 passes, one at 600 fails, and one at
    // 700 passes if it has the same key.
    if (latest->cycleStartUtcTicks < windowStart) return true;
    return latest->cycleStartUtcTicks == windowStart && latest->cycleKey == window.Key();
}

bool StampCardCycleStore::HasShownFirstPopup(const StampCardPayload* payload, const std::string& cycleKey) {
    const StampCardCyclePayload* state = Find(payload, cycleKey);
    return state && state->hasShownFirstPopup;
}

bool StampCardCycleStore::MarkFirstPopupShown(StampCardPayload* payload, const std::string& cycleKey) {
    StampCardCyclePayload* state = Find(payload, cycleKey);
    // A missing state and a flag already set both give false, so a caller that saves on true does
    // not write the record for repeated showings.
    if (!state || state->hasShownFirstPopup) return false;
    state->hasShownFirstPopup = true;
    return true;
}

void StampCardCycleStore::ResetSessionPresentation(StampCardPayload& payload) {
    payload.pendingStampAnimationCount = 0;
    payload.presentationQueued = false;
    payload.presentationReason = StampCardPresentationReason::None;
}

std::vector<StampCardPendingRewardPayload> StampCardCycleStore::ClonePendingRewards(
    const std::vector<StampCardPendingRewardPayload>& source) {
    return source;
}

std::vector<StampCardPendingRewardPayload> StampCardCycleStore::ClonePendingRewardsForCycle(
    const std::vector<StampCardPendingRewardPayload>& source, const std::string& cycleKey) {
    std::vector<StampCardPendingRewardPayload> copies;
    for (const StampCardPendingRewardPayload& entry : source) {
        if (entry.cycleKey == cycleKey) copies.push_back(entry);
    }
    return copies;
}
