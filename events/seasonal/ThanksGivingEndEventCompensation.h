#pragma once
// The once-per-edition settlement of a Thanksgiving edition that ended by time with progress left:
// reached missions, later stages the absolute counters already meet and an unopened final reward.
// Pure: computed from a snapshot of the payload and configuration.
#include <cstdint>
#include <optional>
#include <vector>

#include "events/seasonal/ThanksGivingPayload.h"
#include "ui_kit/rewards/Reward.h"

class ThanksGivingEndEventCompensation {
  public:
    struct MissionSnapshot {
        MissionType missionType = MissionType::TokenSteps;
        int32_t currentAmount = 0;
        int32_t targetAmount = 0;
        bool claimed = false;
        bool ReachedTarget() const { return currentAmount >= targetAmount; }
    };
    struct StageSnapshot {
        std::vector<MissionSnapshot> missions;
        std::optional<std::vector<Reward>> reward;  // none: the stage has no reward list
    };
    struct Input {
        int32_t currentStage = 0;
        int32_t totalStages = 0;
        std::vector<MissionSnapshot> currentStageMissions;
        std::optional<std::vector<Reward>> currentStageReward;
        std::vector<StageSnapshot> laterStages;
        bool claimedFinalReward = false;
        std::optional<std::vector<Reward>> finalReward;
    };
    struct Result {
        std::vector<MissionType> compensatedMissions;
        bool completesCurrentStage = false;
        int32_t completedStages = 0;
        bool grantsFinalReward = false;
        // Current stage reward, later stage rewards, final reward, in that order.
        std::vector<Reward> rewards;
        bool HasAnything() const { return !compensatedMissions.empty() || completedStages > 0 || grantsFinalReward; }
    };

    static Result Evaluate(const Input& input);
    // Non-empty and every snapshot reached its target (claimed or not).
    static bool IsStageReached(const std::vector<MissionSnapshot>& missions);
};
