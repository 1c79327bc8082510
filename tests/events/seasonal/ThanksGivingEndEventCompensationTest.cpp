// The settlement of an edition that ended by time: which reached missions are owed, how many
// stages end up finished (later stages met by the edition's absolute totals included), whether the
// final reward is due, and the rewards in grant order.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "events/seasonal/ThanksGivingEndEventCompensation.h"

namespace {

using Compensation = ThanksGivingEndEventCompensation;
using Mission = Compensation::MissionSnapshot;

// The current count runs over the whole edition and does not restart with a stage. The same number
// therefore stands beside different targets, as in 12 of 12 for one stage and 12 of 20 for the
// next.
Mission M(MissionType type, int32_t current, int32_t target, bool claimed = false) {
    return Mission{type, current, target, claimed};
}

// A reward list told apart by its coins.
std::vector<Reward> Pays(int32_t coins) {
    Reward reward;
    reward.type = Reward::Type::Coins;
    reward.amount = coins;
    return {reward};
}

// Keeps the order of the list, so comparing the result checks the order of granting as well as the
// amounts.
std::vector<int32_t> CoinsOf(const std::vector<Reward>& rewards) {
    std::vector<int32_t> coins;
    for (const Reward& reward : rewards) coins.push_back(reward.amount);
    return coins;
}

// Four stages; stage i pays 10 * (i + 1) coins and the final reward 1000.
Compensation::Input FourStages(int32_t currentStage, std::vector<Mission> current,
                               std::vector<std::vector<Mission>> later, bool claimedFinalReward = false) {
    Compensation::Input input;
    input.currentStage = currentStage;
    input.totalStages = 4;
    input.currentStageMissions = std::move(current);
    // A currentStage of 4 means that all four stages are already finished; there is no current
    // stage left, so its reward stays unset.
    if (currentStage < 4) input.currentStageReward = Pays(10 * (currentStage + 1));
    // Entry 0 is the stage right after the current one. From currentStage 1 the later stages are 2
    // and 3, and they pay 30 and 40.
    for (size_t i = 0; i < later.size(); ++i)
        input.laterStages.push_back({std::move(later[i]), Pays(10 * (currentStage + 2 + static_cast<int32_t>(i)))});
    input.claimedFinalReward = claimedFinalReward;
    input.finalReward = Pays(1000);
    return input;
}

// completedStages counts the stages this settlement finishes, the current one included, and not
// those finished earlier. A row with completesCurrent false therefore expects 0.
struct Case {
    const char* name;
    Compensation::Input input;
    std::vector<MissionType> compensated;
    bool completesCurrent;
    int32_t completedStages;
    bool grantsFinal;
    std::vector<int32_t> rewardCoins;
    bool hasAnything;
};

TEST(ThanksGivingEndEventCompensationTest, SettlesWhatTheEditionOwes) {
    using T = MissionType;
    // The settlement starts at the current stage and stops at the first stage whose targets are
    // not all met. In the row starting at stage 2 with both remaining stages met, two stages
    // finish, 2 + 2 reaches the total of 4, and the final reward follows: 30, 40, 1000. A mission
    // already claimed still counts towards its stage but is not listed as compensated.
    const std::vector<Case> cases = {
        {"a reached booster mission beside an unreached coin mission: flagged, nothing finishes",
         FourStages(0, {M(T::UseBooster, 10, 10), M(T::CollectCoins, 300, 500)}, {{M(T::UseBooster, 10, 5)}, {}, {}}),
         {T::UseBooster}, false, 0, false, {}, true},
        {"stage 1 reached, stage 2 met by the totals, stage 3 not: two stages, their rewards in order",
         FourStages(1, {M(T::UseBooster, 12, 10), M(T::WinHardLevels, 3, 3, true), M(T::CollectCoins, 600, 500)},
                    {{M(T::UseBooster, 12, 12), M(T::CollectCoins, 600, 600)},
                     {M(T::UseBooster, 12, 20)}}),
         {T::UseBooster, T::CollectCoins}, true, 2, false, {20, 30}, true},
        {"every stage finished, the final reward never opened: only the final reward",
         FourStages(4, {}, {}), {}, false, 0, true, {1000}, true},
        {"everything claimed, finished and opened: nothing owed",
         FourStages(4, {}, {}, /*claimedFinalReward=*/true), {}, false, 0, false, {}, false},
        {"all missions claimed but the stage never advanced: it finishes with its reward",
         FourStages(2, {M(T::TokenSteps, 4, 4, true), M(T::CollectCoins, 900, 800, true)}, {{M(T::TokenSteps, 4, 9)}}),
         {}, true, 1, false, {30}, true},
        {"the totals meet every later stage: all finish and the final reward follows",
         FourStages(2, {M(T::WinLevelsFirstTry, 30, 20)}, {{M(T::WinLevelsFirstTry, 30, 30)}}),
         {T::WinLevelsFirstTry}, true, 2, true, {30, 40, 1000}, true},
        {"an unfinished current stage keeps later stages closed even when their targets are met",
         FourStages(0, {M(T::UseBooster, 3, 5)}, {{M(T::UseBooster, 3, 1)}, {}, {}}), {}, false, 0, false, {}, false},
        {"a later stage without missions is not reached and ends the run",
         FourStages(1, {M(T::UseBooster, 5, 5)}, {{}, {M(T::UseBooster, 5, 5)}}),
         {T::UseBooster}, true, 1, false, {20}, true},
        {"the last stage reached with the final reward already claimed: the stage only",
         FourStages(3, {M(T::CollectCoins, 2000, 2000)}, {}, /*claimedFinalReward=*/true),
         {T::CollectCoins}, true, 1, false, {40}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Compensation::Result result = Compensation::Evaluate(c.input);
        EXPECT_EQ(result.compensatedMissions, c.compensated);
        EXPECT_EQ(result.completesCurrentStage, c.completesCurrent);
        EXPECT_EQ(result.completedStages, c.completedStages);
        EXPECT_EQ(result.grantsFinalReward, c.grantsFinal);
        EXPECT_EQ(CoinsOf(result.rewards), c.rewardCoins);
        // True in the first row although no stage finishes and no reward is paid: one reached,
        // unclaimed mission is enough.
        EXPECT_EQ(result.HasAnything(), c.hasAnything);
    }
}

// Progress is decided by the missions and not by the rewards. Both stages finish and the final
// reward is due, yet the list is empty, so an empty list alone does not mean that nothing was
// settled.
TEST(ThanksGivingEndEventCompensationTest, MissingRewardListsStillFinishTheirStages) {
    Compensation::Input input = FourStages(2, {M(MissionType::UseBooster, 9, 9)}, {{M(MissionType::UseBooster, 9, 9)}});
    input.currentStageReward.reset();
    input.laterStages[0].reward.reset();
    input.finalReward.reset();
    const Compensation::Result result = Compensation::Evaluate(input);
    EXPECT_EQ(result.completedStages, 2);
    EXPECT_TRUE(result.grantsFinalReward);
    EXPECT_TRUE(result.rewards.empty());
}

// Having no stages must not pass for having finished them all, even when a final reward is
// configured.
TEST(ThanksGivingEndEventCompensationTest, AnEditionWithoutStagesOwesNoFinalReward) {
    Compensation::Input input;
    input.finalReward = Pays(1000);
    const Compensation::Result result = Compensation::Evaluate(input);
    EXPECT_FALSE(result.grantsFinalReward);
    EXPECT_FALSE(result.HasAnything());
    EXPECT_TRUE(result.rewards.empty());
}

TEST(ThanksGivingEndEventCompensationTest, AStageIsReachedWhenEveryMissionMetItsTarget) {
    using T = MissionType;
    // A plain check that every mission is met would hold for an empty list, so this case is ruled
    // out separately. It is also why a later stage without missions ends the run in the table
    // above.
    EXPECT_FALSE(Compensation::IsStageReached({}));
    EXPECT_TRUE(Compensation::IsStageReached({M(T::UseBooster, 5, 5), M(T::CollectCoins, 900, 800)}));
    EXPECT_FALSE(Compensation::IsStageReached({M(T::UseBooster, 5, 5), M(T::CollectCoins, 700, 800)}));
    EXPECT_FALSE(Compensation::IsStageReached({M(T::UseBooster, 4, 5, /*claimed=*/true)}))
        << "a claimed flag does not stand in for the target";
}

}  // namespace
