// Joining and server synchronisation of the Nightmare event.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/DizivUdedaruveCadence.h"
#include "events/nightmare/DizivUdedaruveDebug.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveJoinResolver.h"
#include "events/nightmare/DizivUdedaruveSchedule.h"
#include "events/nightmare/DizivUdedaruveServerClock.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTimeProvider.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/leaderboard/DizivUdedaruveProfileSync.h"
#include "gameplay/TempData.h"
#include "platform/engine/Time.h"
#include "player_data/record/GameData.h"

using platform::DateTime;
using Decision = DizivUdedaruveProvisionalJoinDecision;

namespace {

using JoinWaiters = std::vector<std::function<void(bool)>>;

// What the service has asked of the leaderboard and not heard back yet. Lost at restart.
struct RequestState {
    // The callbacks waiting for the Join in flight; null while none is. Each Join owns its list,
    // so an answer that comes after the state was forgotten still reaches the callers it had.
    std::shared_ptr<JoinWaiters> joinWaiters;
    // Cleared only by an answer of the same generation, or by ForgetServerState.
    bool stateInFlight = false;
    // Zero lets the first request of a run go out at once.
    double nextStateRequestTime = 0.0;  // real seconds since start
    // Moved by ForgetServerState: an answer to a request of an earlier generation changes nothing.
    uint64_t generation = 0;
};

RequestState& Requests() {
    static RequestState state;
    return state;
}

double RealNow() { return platform::Time::realtimeSinceStartupAsDouble(); }

}  // namespace

bool DizivUdedaruveService::TryJoin(int32_t level) {
    // Also refuses a player who has already joined, so a repeated tap cannot reset the join time
    // or level.
    if (!CanJoin(level)) return false;
    auto payload = FindPayload();
    if (!payload) {
        // An earlier leaderboard event's record: its queued attempts belong to that event.
        if (EventPayloadStorage::Find<DizivUdedaruvePayload>(EventId)) DizivUdedaruveAttempt::ClearQueue();
        // A new object, so tokens, claimed milestones and popup flags of the earlier event do not
        // carry over.
        payload = std::make_shared<DizivUdedaruvePayload>();
        payload->lbEventId = CurrentLbEventId();
    }
    // Comes before the save, so a refusal here stores nothing.
    if (!DizivUdedaruveCadence::TryJoin(payload.get(), DizivUdedaruveTimeProvider::NowUtcUnix(), level)) return false;
    SavePayload(payload);
    return true;
}

bool DizivUdedaruveService::StartFromHomeFlow(int32_t level, bool online, std::function<void(bool)> onDone) {
    if (!TryJoin(level)) return false;
    if (const auto payload = FindPayload()) {
        // TryJoin has already saved the join, so this second save only adds the popup flag.
        payload->startPopupShown = true;
        SavePayload(payload);
    }
    // Offline the join stays provisional and onDone is not called, though the result is true.
    // TryConfirmProvisionalJoin can confirm it later.
    if (online) RequestConfirmJoin(std::move(onDone));
    return true;
}

void DizivUdedaruveService::RequestConfirmJoin(std::function<void(bool)> onDone) {
    const auto payload = FindPayload();
    if (payload && payload->joined && payload->joinConfirmed) {
        if (onDone) onDone(true);
        return;
    }
    std::optional<DateTime> trusted;
    // Trusted time is taken only for a joined player inside the window, so an empty value below
    // covers not joined, disabled, time unknown and outside the window alike.
    if (payload && payload->joined && IsTrustedTimeInWindow()) trusted = GetServerUtcOrNull();
    if (!trusted) {
        if (onDone) onDone(false);
        return;
    }

    RequestState& requests = Requests();
    if (requests.joinWaiters) {
        // The Join in flight answers this caller too.
        if (onDone) requests.joinWaiters->push_back(std::move(onDone));
        return;
    }
    // Shared with the answer's handler, which keeps the list alive even if ForgetServerState drops
    // it from the request state.
    auto waiters = std::make_shared<JoinWaiters>();
    if (onDone) waiters->push_back(std::move(onDone));
    // Set before Join is called, so an answer that arrives during the call still finds its list
    // and can clear it.
    requests.joinWaiters = waiters;

    int32_t level = payload->joinLevel;
    // A payload without a usable join level sends the player's present level, or 0 when there is
    // no game data.
    if (level < 1) {
        const GameData* data = GameData::Instance();
        level = data ? data->Level() : 0;
    }
    const uint64_t generation = requests.generation;
    // The answer confirms at the trusted time of the request that sent this Join.
    DizivUdedaruveLbApi::Current().Join(
        DizivUdedaruveLeaderboardView::GetLbPlayer(), level,
        [waiters, generation, trusted](const DizivUdedaruveLbResult& result) {
            RequestState& state = Requests();
            const bool current = state.generation == generation;
            // Released before the callbacks run, so a callback that asks again starts a new Join
            // instead of adding itself to a finished list. The comparison leaves a newer Join's
            // list alone.
            if (current && state.joinWaiters == waiters) state.joinWaiters.reset();
            // The order matters: a stale or failed answer stops before ApplyJoinResult and leaves
            // the payload untouched, yet its waiters still hear false.
            const bool outcome = current && result.IsOk() && ApplyJoinResult(result, trusted);
            // Moved out first, so the list being walked cannot change under a callback, and a
            // second call of this handler would find nobody left to tell.
            JoinWaiters callbacks = std::move(*waiters);
            waiters->clear();
            for (auto& callback : callbacks)
                if (callback) callback(outcome);
        });
}

bool DizivUdedaruveService::ApplyJoinResult(const DizivUdedaruveLbResult& result,
                                            std::optional<DateTime> trustedUtc) {
    const auto payload = FindPayload();
    // The lines below use the payload without a check, so a true result here must mean that there
    // is one.
    if (!DizivUdedaruveJoinResolver::TryConfirm(payload.get(), trustedUtc)) return false;
    if (!result.GroupId.empty()) payload->groupId = result.GroupId;
    // A negative total leaves the stored one: -1 keeps 40, while 0 replaces it. Likewise an empty
    // group id keeps the local one.
    if (result.TotalTokens >= 0) payload->confirmedTokens = result.TotalTokens;
    SavePayload(payload);
    DizivUdedaruveLeaderboardView::SetCache(result.Entries);
    DizivUdedaruveProfileSync::SyncIfChanged();
    return true;
}

bool DizivUdedaruveService::TryConfirmProvisionalJoin(std::function<void(bool)> onDone) {
    if (!DizivUdedaruveGameplay::IsOnlineNow()) return false;
    const auto payload = FindPayload();
    if (!payload || !payload->joined || payload->joinConfirmed) return false;
    // True from here means only that the request was handed on. The outcome comes through onDone,
    // possibly at once and possibly false; on the early returns onDone is not called.
    RequestConfirmJoin(std::move(onDone));
    return true;
}

bool DizivUdedaruveService::ConfirmJoin(std::optional<DateTime> utc) {
    const auto payload = FindPayload();
    // Confirms on the device alone: nothing is sent, and group and total stay as they are.
    if (!DizivUdedaruveJoinResolver::TryConfirm(payload.get(), utc)) return false;
    SavePayload(payload);
    return true;
}

Decision DizivUdedaruveService::ResolveProvisionalJoin() {
    if (DizivUdedaruveDebug::BlockEvent()) return Decision::None;
    // The event clock says running but trusted time does not (or is not known yet): wait until
    // the two agree rather than throw a join away on a clock that may be off.
    if (IsActive() && !IsTrustedTimeInWindow()) return Decision::None;
    // Passes GetPhaseAt, so the decision uses the server's window when there is one.
    return ResolveProvisionalJoin(GetServerUtcOrNull(), IsEnabled(),
                                  [](DateTime time) { return GetPhaseAt(time); });
}

Decision DizivUdedaruveService::ResolveProvisionalJoin(std::optional<DateTime> utc, bool enabled,
                                                       const std::function<DizivUdedaruvePhase(DateTime)>& phaseAt) {
    const auto payload = FindPayload();
    const Decision decision = DizivUdedaruveJoinResolver::Decide(payload.get(), utc, enabled, phaseAt);
    // Payload and queue go together, so no queued attempt outlives the join it was made under.
    // Confirm changes nothing here; the caller has to act on it.
    if (decision == Decision::Discard) {
        EventPayloadStorage::Reset(EventId);
        DizivUdedaruveAttempt::ClearQueue();
    }
    return decision;
}

Decision DizivUdedaruveService::ResolveProvisionalJoin(std::optional<DateTime> utc, bool enabled,
                                                       const std::string& lifecycleJson) {
    // Judges by the given text alone and ignores the server's window. Capturing by reference works
    // because the function is used before this call returns.
    return ResolveProvisionalJoin(utc, enabled, [&lifecycleJson](DateTime time) {
        return DizivUdedaruveSchedule::GetPhase(lifecycleJson, time);
    });
}

Decision DizivUdedaruveService::ResolveProvisionalJoinOnline() {
    const Decision decision = ResolveProvisionalJoin();
    if (decision == Decision::Confirm) RequestConfirmJoin(nullptr);
    return decision;
}

bool DizivUdedaruveService::HasJoinedCycleEnded() {
    const auto payload = FindPayload();
    // Measured against the lifecycle text and the event clock, not against the server's window.
    return DizivUdedaruveJoinResolver::HasJoinedCycleEnded(payload.get(), GetLifecycleJson(), NowUtc());
}

void DizivUdedaruveService::MarkNotJoined() {
    const auto payload = FindPayload();
    if (!payload || !payload->joined || !payload->joinConfirmed) return;
    // joined stays set, as do group and tokens, so RequestConfirmJoin can send the Join again
    // instead of the player having to start over.
    payload->joinConfirmed = false;
    SavePayload(payload);
    DizivUdedaruveLeaderboardView::InvalidateCache();
}

void DizivUdedaruveService::RefreshServerState(std::function<void(bool)> onDone) {
    RequestState& requests = Requests();
    const GameData* data = GameData::Instance();
    // data is tested before its level is read, and the checks run from left to right, so their
    // order has to be kept.
    const bool allowed = !requests.stateInFlight && data && IsEnabled() && IsUnlocked(data->Level()) &&
                         DizivUdedaruveGameplay::IsOnlineNow() && !DizivUdedaruveLbAuth::IsBlocked() &&
                         RealNow() >= requests.nextStateRequestTime;
    if (!allowed) {
        if (onDone) onDone(false);
        return;
    }
    // Marked before GetState is called, so an answer that arrives during the call is not
    // overwritten by a late true.
    requests.stateInFlight = true;
    // Spaced from the request, not the answer: a slow or failed answer does not bring the next
    // request forward.
    requests.nextStateRequestTime = RealNow() + StateRefreshIntervalSeconds;
    const uint64_t generation = requests.generation;
    DizivUdedaruveLbApi::Current().GetState([onDone = std::move(onDone), generation](const DizivUdedaruveLbResult& result) {
        RequestState& state = Requests();
        const bool current = state.generation == generation;
        // A stale answer must not clear the flag, which may by now belong to a newer request.
        if (current) state.stateInFlight = false;
        const bool applied = current && result.IsOk() && result.State.has_value();
        if (applied) {
            ApplyServerState(*result.State);
            DizivUdedaruveProfileSync::SyncIfChanged();
        }
        // Called for a stale or failed answer too, with false. The event follows it, so the asker
        // hears before the general listeners.
        if (onDone) onDone(applied);
        if (applied) ServerStateRefreshed();
    });
}

void DizivUdedaruveService::ApplyServerState(const DizivUdedaruveLbState& state) {
    // The window and the server's time count whether or not the player has joined.
    DizivUdedaruveServerClock::Apply(&state);
    const auto payload = FindPayload();
    if (!payload || !payload->joined) return;
    // The service does not know this join. MarkNotJoined leaves a join that is still provisional
    // as it is, and the state's group and total are not taken.
    if (!state.Joined) {
        MarkNotJoined();
        return;
    }
    bool changed = false;
    if (!state.GroupId.empty() && state.GroupId != payload->groupId) {
        payload->groupId = state.GroupId;
        changed = true;
    }
    // The service's total wins in both directions, so it can also lower the stored one.
    if (state.Total >= 0 && state.Total != payload->confirmedTokens) {
        payload->confirmedTokens = state.Total;
        changed = true;
    }
    // One save covers both fields, and an unchanged state causes no write at all.
    if (changed) SavePayload(payload);
}

void DizivUdedaruveService::ApplyBoardTotal(int32_t total) {
    if (total < 0) return;
    const auto payload = FindPayload();
    // An equal total returns early and spares the write.
    if (!payload || payload->confirmedTokens == total) return;
    payload->confirmedTokens = total;
    SavePayload(payload);
}

void DizivUdedaruveService::ApplyAttemptAccepted(const DizivUdedaruveLbResult* result, bool won, bool currentRun) {
    if (!result) return;
    if (const auto payload = FindPayload(); payload && result->TotalTokens >= 0 &&
                                            result->TotalTokens != payload->confirmedTokens) {
        // Taken before the overwrite because tracking needs the old total: with 40 stored and an
        // answer of 55 with 15 awarded, it receives 15 and 40.
        const int32_t before = payload->confirmedTokens;
        payload->confirmedTokens = result->TotalTokens;
        if (won && result->TokensAwarded > 0)
            DizivUdedaruveTrackingService::OnTokensConfirmed(payload.get(), result->TokensAwarded, before);
        // Follows the tracking call, which is handed the payload, so changes it makes there are
        // stored by the same save.
        SavePayload(payload);
    }
    // The in-run values belong to the run now in memory, so an accepted attempt from an earlier
    // run must not touch them.
    if (won && currentRun) {
        TempData::NightmareTokensCredited = TempData::NightmareTokensEarned > 0;
        // Total minus award is what the player had before this win. With 15 and 15 that is 0, so
        // the previous rank is not taken; with 55 and 15 it is 40 and the rank counts. A rank
        // already recorded is kept.
        if (result->PrevRank > 0 && result->TotalTokens - result->TokensAwarded > 0 &&
            TempData::NightmareRankBeforeRun < 1)
            TempData::NightmareRankBeforeRun = result->PrevRank;
    }
    // Dropped even when the total did not change, and before the event, so listeners that ask for
    // the board do not get the old one.
    DizivUdedaruveLeaderboardView::InvalidateCache();
    TokensPushed();
}

void DizivUdedaruveService::ForgetServerState() {
    DizivUdedaruveServerClock::Clear();
    RequestState& requests = Requests();
    // Read before the reset, which would set it back to 0 and let an old answer match again. From
    // 3 it becomes 4, so answers to requests sent under 3 are ignored.
    const uint64_t generation = requests.generation + 1;
    // Also drops the in-flight flag and the spacing, so a new refresh may go out at once.
    requests = RequestState{};
    requests.generation = generation;
}
