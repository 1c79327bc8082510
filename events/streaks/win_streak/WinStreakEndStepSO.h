#pragma once
// The win streak's end step of the home flow. In its normal case a cycle that is over (its window
// ended, or every milestone done with none unlocked in this visit, so the board first showed the
// one just reached) still has rewards to claim: they are claimed behind one success popup, the
// cycle is settled, and any pending-end copy is settled with it. In its special case a finished
// cycle's copy, kept because the next cycle had already begun, still has something claimable: the
// copy is paid and deleted, and the live cycle's payload is left alone. Then the card packs those
// rewards put in the waiting queue are opened, one card-reward popup each.
//
// The rewards are granted when the success popup hides. When that grant was skipped (a clock
// rollback completed while the popup was open, or the login guard refused), the step ends without
// settling anything: the cycle and its copy stay, so a later home entry pays them.
#include <cstdint>
#include <string>

#include "home/flow/HomeFlowStepSO.h"

class EventCycleManager;
class WinStreakManager;
struct WinStreakPayLoad;

enum class WinStreakEndStepResult : int32_t { Normal = 0, Special = 1 };

class WinStreakEndStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "WinStreakEndStepSO";

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;

    // The live cycle is over and has rewards to claim.
    bool CaseNormalWhenNotStartNewWinStreakPayload(EventCycleManager* eventCycleManager, WinStreakManager* manager);
    // A pending-end copy with a valid login time and something claimable (logs each gate).
    bool CaseSpecialWhenStartNewWinStreakPayload(EventCycleManager* eventCycleManager, WinStreakManager* manager);
    // "#i rewards=n required=s available=b claimed=b" per milestone of the payload's strategy,
    // joined with " | "; diagnostic only.
    static std::string DescribeMilestones(const WinStreakManager* manager, const WinStreakPayLoad* payload);
    // Opens the card packs waiting in the album, one card-reward popup after another, while the
    // flow stays paused on this step; nothing without the album's configuration or out of its season.
    static platform::Routine OpenCardPacksGrantedByThisStep();

    // Whether the claim-all's outcome lets the cycle be settled: it granted, or nothing was left
    // to grant and no rollback moved the payload meanwhile.
    static bool MaySettle(bool granted, bool generationMoved, bool rewardsLeft);

  private:
    bool loggedNoPendingEnd_ = false;
};
