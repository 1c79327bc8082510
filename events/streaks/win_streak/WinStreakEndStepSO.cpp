/*
 * Pays the streak rewards still owed when a cycle has ended, then settles that cycle. OnCanExecute
 * tests the live cycle first and the pending-end copy second; the matching case stores its result,
 * which OnExecute reads back through GetReason to choose the payload. A null payload stands for
 * the live one in the calls to the manager and the service. Claiming suspends the routine, so
 * OnExecute checks the rollback generation and the remaining rewards afterwards and asks MaySettle
 * before completing anything. Card packs are opened last, once the settlement is done.
 */
#include "events/streaks/win_streak/WinStreakEndStepSO.h"

#include <memory>
#include <string>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/cards/CardConfig.h"
#include "events/cards/stamp_card/StampCardRewardedPackFlow.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakPayLoad.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"

namespace {

std::string PayloadText(const WinStreakPayLoad* payload) {
    return payload ? payload->ToString() : std::string("<null>");
}

}  // namespace

// A grant settles the cycle whatever the other two flags say. Without one both must be false:
// (false, false, false) gives true because nothing was owed, while (false, false, true) and
// (false, true, false) give false.
bool WinStreakEndStepSO::MaySettle(bool granted, bool generationMoved, bool rewardsLeft) {
    return granted || (!generationMoved && !rewardsLeft);
}

bool WinStreakEndStepSO::OnCanExecute() {
    if (!EventService::IsWinStreakEnabled()) return false;
    EventCycleManager* cycles = EventCycleManager::Instance();
    WinStreakManager* manager = WinStreakManager::Existing();
    // The short circuit gives the live cycle precedence when both cases hold; the special case's
    // checks and log lines then do not run.
    return CaseNormalWhenNotStartNewWinStreakPayload(cycles, manager) ||
           CaseSpecialWhenStartNewWinStreakPayload(cycles, manager);
}

bool WinStreakEndStepSO::CaseNormalWhenNotStartNewWinStreakPayload(EventCycleManager* eventCycleManager,
                                                                   WinStreakManager* manager) {
    UserEventCycleSnapshot snapshot;
    if (!eventCycleManager || !eventCycleManager->TryGetJoinedSnapshot(WinStreakService::EventId, snapshot))
        return false;
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    if (!payload || !WinStreakService::IsValidLoginTime(payload.get())) return false;
    if (!manager || !manager->HasRewardToClaim(nullptr)) return false;
    // All milestones done only ends the cycle on a later visit than the one that unlocked the last:
    // the board first shows the milestone just reached.
    const bool over = snapshot.isFinishedByTime ||
                      (manager->IsFinishedAllMilestones() && !manager->HasUnlockedMilestoneThisHomeVisit());
    if (!over) return false;
    return SetResultOk(static_cast<int32_t>(WinStreakEndStepResult::Normal));
}

// The cycle manager is not consulted, so joining the cycle now running is no condition for paying
// the copy.
bool WinStreakEndStepSO::CaseSpecialWhenStartNewWinStreakPayload(EventCycleManager*, WinStreakManager* manager) {
    WinStreakService::PayloadPtr oldPayload;
    if (!WinStreakService::TryGetOldPayload(oldPayload)) {
        // The usual state of almost every home visit, so an information line rather than a
        // warning, and said once until a copy shows up again (the flow asks twice a visit).
        if (!loggedNoPendingEnd_)
            platform::Debug::Log("[WinStreakRollbackDiag][EndStep] Special gate 1 FAILED: no pending-end payload cached.");
        loggedNoPendingEnd_ = true;
        return false;
    }
    loggedNoPendingEnd_ = false;
    if (!WinStreakService::IsValidLoginTime(oldPayload.get())) {
        platform::Debug::LogWarning("[WinStreakRollbackDiag][EndStep] Special gate 2 FAILED: login time invalid. " +
                                    platform::Format("oldPayload={0}", PayloadText(oldPayload.get())));
        return false;
    }
    const bool hasReward = manager && manager->HasRewardToClaim(oldPayload.get());
    // Logged before the decision, so a refusal is recorded with its inputs too. Without a manager
    // hasReward is false, the manager's numbers read 0 and the milestone list is empty.
    platform::Debug::LogWarning(
        platform::Format("[WinStreakRollbackDiag][EndStep] Special gate 3. hasRewardToClaim={0}; ", hasReward) +
        platform::Format("oldPayload={0}; ", PayloadText(oldPayload.get())) +
        platform::Format("liveStrategyId={0}; ", manager ? manager->CurrentStrategyId() : 0) +
        platform::Format("oldPayloadStrategyId={0}; ", oldPayload->strategyId) +
        platform::Format("activeMilestoneCount={0}; ", manager ? manager->ActiveMilestoneCount() : 0) +
        "perMilestone=[" + DescribeMilestones(manager, oldPayload.get()) + "]");
    if (!hasReward) return false;
    return SetResultOk(static_cast<int32_t>(WinStreakEndStepResult::Special));
}

std::string WinStreakEndStepSO::DescribeMilestones(const WinStreakManager* manager, const WinStreakPayLoad* payload) {
    if (!manager) return "";
    const WinStreakStrategySO* strategy = manager->GetStrategyFor(payload);
    std::string text;
    const int32_t count = manager->GetMilestoneCountFor(payload);
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) text += " | ";
        // The reward count is taken from the effective milestone, which may be the card-album one,
        // while the required streak below comes from the base table.
        const WSMilestone& effective = manager->GetEffectiveMilestone(i, payload);
        text += platform::Format("#{0} rewards={1}", i, static_cast<int32_t>(effective.rewards.size()));
        text += platform::Format(" required={0}",
                                 strategy ? std::to_string(strategy->GetBaseMilestone(i).streakRequired) : "");
        text += platform::Format(" available={0}", manager->IsMileStoneAvailable(i, payload));
        text += platform::Format(" claimed={0}", manager->IsMilestoneClaimed(i, payload));
    }
    return text;
}

platform::Routine WinStreakEndStepSO::OnExecute() {
    const auto result = static_cast<WinStreakEndStepResult>(GetReason());
    // The copy being paid, or none for the live payload.
    WinStreakService::PayloadPtr used;
    if (result == WinStreakEndStepResult::Special) {
        // The copy is fetched again because OnCanExecute kept only the result code. If it is gone
        // or its login time is refused, the step ends with nothing claimed.
        if (!WinStreakService::TryGetOldPayload(used) || !WinStreakService::ValidateAndTouchLoginTime(used.get(), false))
            co_return;
    } else if (!WinStreakService::ValidateAndTouchLoginTime(nullptr, true)) {
        co_return;
    }

    // Read before the claim suspends, since a rollback can complete while the popup is open. A
    // value of 4 here and 5 afterwards sets generationMoved, which blocks settling unless the
    // rewards were granted.
    const int32_t generation = WinStreakService::RollbackGeneration();
    bool granted = false;
    // granted stays false unless the callback reports otherwise. Capturing it by reference works
    // because the coroutine frame keeps it alive across the await.
    co_await WinStreakService::ClaimAllAvailableRewards(used, [&granted](bool g) { granted = g; });
    const bool generationMoved = generation != WinStreakService::RollbackGeneration();
    const WinStreakManager* manager = WinStreakManager::Existing();
    // With no manager to ask, rewards count as left, so only a reported grant can settle the
    // cycle.
    const bool rewardsLeft = !manager || manager->HasRewardToClaim(used.get());
    if (!MaySettle(granted, generationMoved, rewardsLeft)) {
        // Settling now would drop the rewards the player was shown but never got: the cycle (or
        // its copy) stays as it is, and the next home entry pays it.
        platform::Debug::LogWarning(platform::Format(
            "[WinStreakRollbackDiag][EndStep] Claim-all granted nothing; the cycle is left unsettled. "
            "result={0}; generationMoved={1}; rewardsLeft={2}",
            result == WinStreakEndStepResult::Special ? "Special" : "Normal", generationMoved, rewardsLeft));
        co_return;
    }
    WinStreakService::CompleteEvent(used.get());
    WinStreakService::PayloadPtr consumed;
    WinStreakService::PayloadPtr pending;
    if (result == WinStreakEndStepResult::Normal && WinStreakService::TryGetOldPayload(pending) && manager &&
        manager->HasRewardToClaim(pending.get())) {
        // A finished cycle's copy that still has rewards is kept for the special case of the next
        // visit, rather than dropped unpaid with the live cycle's settlement.
        platform::Debug::LogWarning(
            "[WinStreakRollbackDiag][EndStep] The pending-end payload still has rewards to claim; kept for the next visit.");
    } else {
        // In the special case this removes the copy that was just paid, so the next visit does not
        // find it again.
        WinStreakService::TryConsumeOldPayload(consumed);
    }
    co_await OpenCardPacksGrantedByThisStep();
}

platform::Routine WinStreakEndStepSO::OpenCardPacksGrantedByThisStep() {
    CardConfigSO* config = CardConfig::Config();
    if (!config || !config->IsInEvent()) co_return;
    co_await StampCardRewardedPackFlow::OpenRewardedCardPacks<WinStreakEndStepSO>(config);
}
