// Nightmare runs, home slots and the event end.
#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "events/nightmare/DizivUdedaruveCadence.h"
#include "events/nightmare/DizivUdedaruveDebug.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveRewards.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "gameplay/TempData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace {

// Accepts null, so callers can pass the result of FindPayload straight in and may dereference the
// payload once this has returned true.
bool IsJoined(const DizivUdedaruvePayload* payload) { return payload && payload->joined; }

// A joined payload whose end flow has not run, while the event runs.
bool IsPlaying(const DizivUdedaruvePayload* payload) {
    // The payload's own flags are tested first, so IsActive is asked only for a joined payload
    // whose end flow is still to come.
    return IsJoined(payload) && !payload->finishedPopupShown && DizivUdedaruveService::IsActive();
}

// Takes a final or board total the service sent (0 or more) into the payload when it differs.
void TakeTotal(int32_t total) { DizivUdedaruveService::ApplyBoardTotal(total); }

}  // namespace

void DizivUdedaruveService::OnLevelStarted() { HasWonNormalLevelSinceLevelStart = false; }

void DizivUdedaruveService::OnNormalLevelWon() {
    // Set before the payload is looked up, so the win is remembered for players who have not
    // joined and also when the counting below throws. OnLevelStarted clears it again.
    HasWonNormalLevelSinceLevelStart = true;
    try {
        const auto payload = FindPayload();
        if (!IsJoined(payload.get())) return;
        DizivUdedaruveCadence::OnNormalLevelWon(payload.get(), &GetConfig());
        SavePayload(payload);
    } catch (const std::exception& error) {
        // A std::exception from the lookup, the counting or the save ends here as a log line, so
        // the caller's handling of a normal win goes on.
        platform::Debug::LogError(std::string("[DizivUdedaruve] counting a normal win failed: ") + error.what());
    }
}

bool DizivUdedaruveService::IsNextLevelNightmare() {
    const auto payload = FindPayload();
    if (!IsJoined(payload.get()) || payload->finishedPopupShown) return false;
    // The cadence alone is not enough: its counters may call for a nightmare although the event no
    // longer runs, so IsActive has the last word.
    return DizivUdedaruveCadence::IsNextLevelNightmare(payload.get(), &GetConfig()) && IsActive();
}

bool DizivUdedaruveService::TryStartNightmare(int32_t& nightmareIndex) {
    // Set before the first check, so a refusal by the checks below leaves the caller with 0 and
    // not with an old index.
    nightmareIndex = 0;
    if (!IsActive()) return false;
    const auto payload = FindPayload();
    if (!payload || payload->finishedPopupShown) return false;
    // The cadence changes the payload and fills in the index. Only a successful start is saved,
    // and the save comes before the cloud push.
    if (!DizivUdedaruveCadence::TryStartNightmare(payload.get(), &GetConfig(), nightmareIndex)) return false;
    SavePayload(payload);
    // The counters moved with the start: the cloud save takes them at once.
    PushProgressToCloud();
    return true;
}

bool DizivUdedaruveService::TryGetInProgressNightmare(int32_t& nightmareIndex) {
    const auto payload = FindPayload();
    // Neither the event window nor the finish popup is checked here, so a run begun shortly before
    // the end can still be found after it. The payload may be null at this call.
    return DizivUdedaruveCadence::TryGetInProgressNightmare(payload.get(), nightmareIndex);
}

void DizivUdedaruveService::RecoverInterruptedNightmare() {
    // While a nightmare level is being played, its run is in progress but not interrupted. Without
    // this return the recovery would be applied to the live run.
    if (TempData::IsNightmareLevel) return;
    const auto payload = FindPayload();
    if (DizivUdedaruveCadence::RecoverInterruptedNightmare(payload.get())) SavePayload(payload);
}

void DizivUdedaruveService::FinishNightmare() {
    const auto payload = FindPayload();
    // Nothing is changed or saved unless a run is in progress, so a call outside a run has no
    // effect.
    if (!payload || !payload->hasNightmareInProgress) return;
    DizivUdedaruveCadence::FinishNightmare(payload.get());
    SavePayload(payload);
}

void DizivUdedaruveService::OnRevived() {
    const auto payload = FindPayload();
    // Revives count only inside a nightmare run; a revive in a normal level leaves the payload as
    // it was.
    if (!payload || !payload->hasNightmareInProgress) return;
    DizivUdedaruveCadence::OnRevived(payload.get());
    SavePayload(payload);
}

int32_t DizivUdedaruveService::GetNextReviveCost() {
    const auto payload = FindPayload();
    // 0 here stands for having no payload; with one, the cost comes from the cadence and the
    // config.
    return payload ? DizivUdedaruveCadence::GetNextReviveCost(payload.get(), &GetConfig()) : 0;
}

int32_t DizivUdedaruveService::GetLevelSlot(int32_t nightmareIndex) {
    return DizivUdedaruveCadence::GetLevelSlot(nightmareIndex, NightmareLevelPoolSize);
}

std::optional<std::vector<DizivUdedaruveHomeSlot>> DizivUdedaruveService::GetHomeSlots(int32_t currentLevel,
                                                                                       int32_t count) {
    const auto payload = FindPayload();
    // An empty optional means the player is not playing the event, which callers can tell apart
    // from a list that happens to hold no slots.
    if (!IsPlaying(payload.get())) return std::nullopt;
    return DizivUdedaruveCadence::BuildHomeSlots(payload.get(), &GetConfig(), currentLevel, count);
}

bool DizivUdedaruveService::IsHomeSlotsRevealed() {
    const auto payload = FindPayload();
    return payload && payload->homeSlotsRevealed;
}

void DizivUdedaruveService::MarkHomeSlotsRevealed() {
    const auto payload = FindPayload();
    // Repeated calls stop here, so the flag is written and saved just once per payload.
    if (!payload || payload->homeSlotsRevealed) return;
    payload->homeSlotsRevealed = true;
    SavePayload(payload);
}

bool DizivUdedaruveService::NeedsHomeReveal() {
    const auto payload = FindPayload();
    // IsJoined must come first because it guards the dereference after it. IsPlaying then adds
    // that the end flow has not run and the event is active, so an unrevealed payload asks for
    // nothing once the event is over.
    return IsJoined(payload.get()) && !payload->homeSlotsRevealed && IsPlaying(payload.get());
}

bool DizivUdedaruveService::NeedsFirstFlowReplay() {
    const auto payload = FindPayload();
    // Same order as in NeedsHomeReveal: the null guard, then the stored flag, then the event
    // state. A first flow left unfinished when the event ends is therefore not replayed.
    return IsJoined(payload.get()) && !payload->firstFlowCompleted && IsPlaying(payload.get());
}

void DizivUdedaruveService::MarkFirstFlowCompleted() {
    const auto payload = FindPayload();
    if (!IsJoined(payload.get()) || payload->firstFlowCompleted) return;
    payload->firstFlowCompleted = true;
    SavePayload(payload);
}

bool DizivUdedaruveService::HasUnclaimedMilestone() { return !GetClaimableMilestones().empty(); }

int32_t DizivUdedaruveService::GetMilestoneAnimatedTokens() {
    const auto payload = FindPayload();
    return payload ? payload->milestoneAnimatedTokens : 0;
}

std::vector<int32_t> DizivUdedaruveService::GetClaimableMilestones() {
    const auto payload = FindPayload();
    // Milestones are judged on confirmedTokens, and IsActive is not asked, so reached milestones
    // stay claimable after the event window closes, until rewardClaimed is set.
    if (!IsJoined(payload.get()) || payload->rewardClaimed) return {};
    return DizivUdedaruveRewards::GetReachedUnclaimedThresholds(payload->confirmedTokens, &payload->claimedMilestones);
}

std::vector<int32_t> DizivUdedaruveService::ClaimReachedMilestones() {
    const auto payload = FindPayload();
    if (!payload || payload->rewardClaimed) return {};
    std::vector<int32_t> claimed = DizivUdedaruveRewards::ClaimMilestoneThresholds(payload.get());
    // The payload is saved before the list is returned, so the claim is already recorded when the
    // caller acts on the thresholds.
    SavePayload(payload);
    return claimed;
}

bool DizivUdedaruveService::IsWaitingForEndFlow() {
    const auto payload = FindPayload();
    // No clock is read here: this is also true while the event still runs. CanRunEndFlow repeats
    // these conditions and adds the ones about time, connection and the level being played.
    return IsJoined(payload.get()) && payload->joinConfirmed && !payload->finishedPopupShown;
}

bool DizivUdedaruveService::CanRunEndFlow() {
    if (TempData::IsNightmareLevel) return false;
    const auto payload = FindPayload();
    // joinConfirmed is required besides joined, so a join that is still unconfirmed never leads to
    // the end flow.
    if (!IsJoined(payload.get()) || !payload->joinConfirmed || payload->finishedPopupShown) return false;
    if (!DizivUdedaruveGameplay::IsOnlineNow() || !IsEnabled()) return false;
    // The end is judged by trusted time alone: the event clock may run on a moved device clock.
    const std::optional<platform::DateTime> trusted = GetServerUtcOrNull();
    return trusted && GetPhaseAt(*trusted) == DizivUdedaruvePhase::Ended;
}

// Reports success and the reward rank through onDone, which may be empty. Offline, the callback
// runs before this method returns; otherwise it runs from the service's answer. A failure is
// passed on as false with rank 0.
void DizivUdedaruveService::FetchFinalRank(std::function<void(bool, int32_t)> onDone) {
    auto fail = [](const std::function<void(bool, int32_t)>& callback) {
        if (callback) callback(false, 0);
    };
    if (!DizivUdedaruveGameplay::IsOnlineNow()) {
        fail(onDone);
        return;
    }
    // onDone is moved into the handler, so this method must not use it after this call. The fail
    // lambda captures nothing and is simply copied along.
    DizivUdedaruveLbApi::Current().GetResult([onDone = std::move(onDone), fail](const DizivUdedaruveLbResult& result) {
        if (result.IsOk()) {
            TakeTotal(result.TotalTokens);
            DizivUdedaruveLeaderboardView::SetCache(result.Entries);
            // An answer without a total is judged on the total last confirmed, not as no tokens.
            const int32_t total = result.TotalTokens >= 0 ? result.TotalTokens : GetDisplayTokens();
            // A reported total of 0 is a real answer and gives FinalRewardRankWithoutTokens, while
            // a total of -1 is replaced by GetDisplayTokens before the rank is resolved.
            if (onDone) onDone(true, ResolveFinalRewardRank(result.FinalRank, total, result.RankTier));
            return;
        }
        // Checked before the debug branch, so a player the service does not know is marked as not
        // joined and never receives the board's rank instead.
        if (result.Error == DizivUdedaruveLbError::NotJoined) {
            MarkNotJoined();
            fail(onDone);
            return;
        }
        if (DizivUdedaruveDebug::UseTrustTime()) {
            FetchDebugFinalRank(onDone);
            return;
        }
        fail(onDone);
    });
}

void DizivUdedaruveService::FetchDebugFinalRank(std::function<void(bool, int32_t)> onDone) {
    // The board's rank stands in for the final result only while testing the end on a
    // development build; a release build never takes it.
    if (!platform::Application::isDevelopmentBuild()) {
        platform::Debug::LogWarning("[DizivUdedaruve] the board rank stands in for the final rank only in a development build");
        if (onDone) onDone(false, 0);
        return;
    }
    DizivUdedaruveLbApi::Current().GetBoard([onDone = std::move(onDone)](const DizivUdedaruveLbResult& result) {
        if (result.IsOk()) {
            TakeTotal(result.TotalTokens);
            DizivUdedaruveLeaderboardView::SetCache(result.Entries);
            const int32_t total = result.TotalTokens >= 0 ? result.TotalTokens : GetDisplayTokens();
            // No tier is passed on from the board answer, so with at least 1 token the board's
            // rank is used as it stands.
            if (onDone) onDone(true, ResolveFinalRewardRank(result.Rank, total, std::string()));
            return;
        }
        if (result.Error == DizivUdedaruveLbError::NotJoined) MarkNotJoined();
        if (onDone) onDone(false, 0);
    });
}

// The token check comes before the tiers, so even "r1" with 0 tokens gives
// FinalRewardRankWithoutTokens. A tier that is not listed leaves finalRank unchanged.
int32_t DizivUdedaruveService::ResolveFinalRewardRank(int32_t finalRank, int32_t totalTokens,
                                                      const std::string& rankTier) {
    if (totalTokens < 1) return FinalRewardRankWithoutTokens;
    if (rankTier == "r1") return 1;
    if (rankTier == "r2") return 2;
    if (rankTier == "r3") return 3;
    // The tier outranks the number: with "r4_10" a finalRank of 12 becomes 10 and a finalRank of 0
    // becomes 4, so the reward stays within the tier.
    if (rankTier == "r4_10") return std::clamp(finalRank, 4, 10);
    if (rankTier == "r11_50") return std::clamp(finalRank, 11, 50);
    return finalRank;
}

int32_t DizivUdedaruveService::GetFinalRewardRank(int32_t rank, int32_t tokens) {
    return tokens < 1 ? FinalRewardRankWithoutTokens : rank;
}

bool DizivUdedaruveService::IsEndRankRewardClaimed() {
    const auto payload = FindPayload();
    // Either flag counts, because rewardClaimed closes the rewards as a whole. ClaimEndRankRewards
    // refuses on the same two flags.
    return payload && (payload->rankRewardClaimed || payload->rewardClaimed);
}

std::vector<Reward> DizivUdedaruveService::ClaimEndRankRewards(int32_t rewardRank) {
    const auto payload = FindPayload();
    if (!payload || payload->rankRewardClaimed || payload->rewardClaimed) return {};
    std::vector<Reward> rewards = DizivUdedaruveRewards::ClaimEndRank(payload.get(), rewardRank);
    SavePayload(payload);
    return rewards;
}

void DizivUdedaruveService::CompleteEndFlow() {
    const auto payload = FindPayload();
    if (!payload) return;
    DizivUdedaruveRewards::CompleteEnd(payload.get());
    SavePayload(payload);
}
