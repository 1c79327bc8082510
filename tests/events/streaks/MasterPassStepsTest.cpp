/*
 * Checks how a rise in a token count is split into (stage, step) pairs, first against a threshold
 * table and then for a bank whose stages have a fixed size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "events/streaks/season_pass/MasterPassService.h"

namespace {

using Step = MasterPassService::FeatureStepProgress;

// Thresholds: stage 1 at 3 tokens, stage 2 at 5, stage 3 at 9.
const std::vector<int32_t> kThresholds{0, 3, 5, 9};

TEST(MasterPassStepsTest, EveryTokenEarnedIsOneStepOfTheStageItFallsIn) {
    // The old count is exclusive and the new one inclusive, so tokens 3 to 6 are reported; token 6
    // is step 6 - 5 = 1 of stage 3.
    EXPECT_EQ(MasterPassService::BuildTokenFeatureSteps(&kThresholds, 2, 6),
              (std::vector<Step>{{1, 3}, {2, 1}, {2, 2}, {3, 1}}));
    // Capped at the last threshold; a negative start counts from the first token.
    EXPECT_EQ(MasterPassService::BuildTokenFeatureSteps(&kThresholds, 8, 40), (std::vector<Step>{{3, 4}}));
    EXPECT_EQ(MasterPassService::BuildTokenFeatureSteps(&kThresholds, -5, 1), (std::vector<Step>{{1, 1}}));
}

TEST(MasterPassStepsTest, NothingToReportGivesNoSteps) {
    const std::vector<int32_t> single{0};
    EXPECT_TRUE(MasterPassService::BuildTokenFeatureSteps(nullptr, 0, 5).empty());
    EXPECT_TRUE(MasterPassService::BuildTokenFeatureSteps(&single, 0, 5).empty());
    EXPECT_TRUE(MasterPassService::BuildTokenFeatureSteps(&kThresholds, 5, 5).empty());
    EXPECT_TRUE(MasterPassService::BuildBankFeatureSteps(10, 10, 10, 30).empty());
    // A bank stage size of zero yields no steps, although five tokens were gained.
    EXPECT_TRUE(MasterPassService::BuildBankFeatureSteps(0, 5, 0, 30).empty());
}

TEST(MasterPassStepsTest, BankStepsRollIntoTheNextBankStageEveryTenTokens) {
    // Bank stages number on from 30: token 9 is step 9 of stage 31, token 11 is step 1 of stage
    // 32.
    EXPECT_EQ(MasterPassService::BuildBankFeatureSteps(8, 12, 10, 30),
              (std::vector<Step>{{31, 9}, {31, 10}, {32, 1}, {32, 2}}));
    EXPECT_EQ(MasterPassService::BuildBankFeatureSteps(-3, 1, 10, 30), (std::vector<Step>{{31, 1}}));
}

}  // namespace
