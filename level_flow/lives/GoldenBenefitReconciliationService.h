#pragma once
// Keeps the player record in line with the season-pass benefits: the hearts above 5 that only
// the pass allows, the hearts held back while the pass is blocked for clock manipulation, and
// the golden profile frame.
#include <functional>

class GameData;

class GoldenBenefitReconciliationService {
  public:
    // Settles the clock-cheat heart bank, then lowers 6..8 hearts to 5 without the max-lives
    // benefit and takes off the golden frame without the golden benefit. Answers whether the
    // record changed; false without a player record. Subscribes the bus listener first. Without
    // the season pass wired (reconcileWithPass empty) nothing is reconciled: false.
    static bool ReconcileCurrent();

    // The season pass's side of ReconcileCurrent (its benefits, its plan and its listener), filled
    // at boot by the pass and cleared when it is unwired.
    static inline std::function<bool()> reconcileWithPass;

    // With the max-lives benefit and the block: hearts above 5 go to an empty bank once, leaving
    // 5. With the benefit and no block: the bank comes back, up to 8 hearts. Without the benefit:
    // the bank is forfeited. Answers whether the record changed.
    static bool ReconcileHeartTimeCheatBank(GameData& data, bool trulyHasMaxLivesAccess,
                                            bool isBlockedByTimeCheat);
};
