#pragma once
// The arithmetic of what a won level grants the live-ops features, apart from the features'
// records: GameManager's grant methods (LevelWinFeatureGrants.cpp) read the records and the
// switches and apply what these rules decide.
#include <cstdint>

#include "framework/events/LevelModeType.h"

class LevelWinFeatureGrants {
  public:
    // Stage milestones of the season pass and the bank-coin milestones of its bank.
    static constexpr int32_t StageMilestones[] = {5, 10, 15, 20, 25};
    static constexpr int32_t BankCoinMilestones[] = {600, 1200, 1800, 2400, 3000};
    // The pass grants tokens from this won order level on.
    static constexpr int32_t FirstPassLevel = 20;
    static constexpr int32_t BankTokensPerStep = 10;
    static constexpr int32_t BankStageOffset = 30;
    static constexpr int32_t CoinsPerBankStep = 150;

    // Normal 1, Hard 2, VeryHard 3 (an unknown mode counts as Normal).
    static int32_t ModeFactor(LevelModeType mode);
    // A feature's win multiplier: counted from 2 on, anything less is 1.
    static int32_t Multiplier(int32_t multiple) { return multiple >= 2 ? multiple : 1; }
    // mode factor × multiplier.
    static int32_t Amount(LevelModeType mode, int32_t multiple) { return ModeFactor(mode) * Multiplier(multiple); }

    // The season-pass tokens after a grant of `amount` to `previous` tokens: while the stage of
    // `previous` is below the last stage, the tokens grow, clamped to 0 and to the last stage's
    // threshold, and what did not fit is the rest; at the last stage everything is rest.
    struct PassSplit {
        int32_t tokens = 0;  // the pass's tokens after the grant
        int32_t added = 0;   // tokens that went into the pass
        int32_t rest = 0;    // what is left for the bank
    };
    static PassSplit SplitPassTokens(int32_t previous, int32_t amount, int32_t previousStage, int32_t lastStage,
                                     int32_t lastThreshold);

    // The most bank tokens the pass holds: (max bank coin div 150) × 10 + 10.
    static int32_t BankLimit(int32_t maxBankCoin) {
        return (maxBankCoin / CoinsPerBankStep) * BankTokensPerStep + BankTokensPerStep;
    }
    // The bank tokens after banking `rest` (clamped to 0 and the limit).
    static int32_t BankAfter(int32_t previousBank, int32_t rest, int32_t maxBankCoin);
    // The bank's coins: bank tokens div 10 × 150, at most the max bank coin.
    static int32_t BankCoin(int32_t bankTokens, int32_t maxBankCoin);

    static bool IsStageMilestone(int32_t stage);
    static bool IsBankCoinMilestone(int32_t coins);
};
