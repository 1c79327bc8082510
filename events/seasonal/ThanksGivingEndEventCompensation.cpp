#include "events/seasonal/ThanksGivingEndEventCompensation.h"

#include <algorithm>

namespace {

void Append(std::vector<Reward>& into, const std::optional<std::vector<Reward>>& rewards) {
    if (rewards) into.insert(into.end(), rewards->begin(), rewards->end());
}

}  // namespace

bool ThanksGivingEndEventCompensation::IsStageReached(const std::vector<MissionSnapshot>& missions) {
    return !missions.empty() &&
           std::all_of(missions.begin(), missions.end(), [](const MissionSnapshot& m) { return m.ReachedTarget(); });
}

ThanksGivingEndEventCompensation::Result ThanksGivingEndEventCompensation::Evaluate(const Input& input) {
    Result result;

    // The current stage: every unclaimed mission that reached its target is owed; the stage is
    // complete when none is left below its target (a stage whose missions were all claimed but
    // which never advanced counts as complete).
    if (!input.currentStageMissions.empty() && input.currentStage < input.totalStages) {
        result.completesCurrentStage = true;
        for (const MissionSnapshot& mission : input.currentStageMissions) {
            if (mission.claimed) continue;
            if (mission.ReachedTarget())
                result.compensatedMissions.push_back(mission.missionType);
            else
                result.completesCurrentStage = false;
        }
        if (result.completesCurrentStage) Append(result.rewards, input.currentStageReward);
    }
    result.completedStages = result.completesCurrentStage ? 1 : 0;

    // The counters run over the whole edition, so a later stage never opened is finished too when
    // the totals already meet all its targets; the first one that falls short ends the run.
    if (result.completesCurrentStage) {
        for (const StageSnapshot& stage : input.laterStages) {
            if (input.currentStage + result.completedStages >= input.totalStages) break;
            if (!IsStageReached(stage.missions)) break;
            ++result.completedStages;
            Append(result.rewards, stage.reward);
        }
    }

    // The final reward once every stage is finished. A configuration without stages owes nothing:
    // there is no edition to have finished.
    if (!input.claimedFinalReward && input.totalStages > 0) {
        result.grantsFinalReward = input.currentStage + result.completedStages >= input.totalStages;
        if (result.grantsFinalReward) Append(result.rewards, input.finalReward);
    }

    if (!result.HasAnything()) result.rewards.clear();
    return result;
}
