#pragma once
// The stamp card's two steps of the home auto-popup flow. StampCardStepSO shows the presentation
// the manager queued (the card's first showing of a cycle, packs earned, the cycle's third day);
// StampCardPendingRewardStepSO claims one reward still owed (an ended cycle's, or a completed card
// nobody claimed) and presents it in the purchase-success popup. After either, every card pack
// that waits is opened on the pack-opening screen while the flow stays paused.
#include "home/flow/HomeFlowStepSO.h"
#include "platform/engine/Routine.h"

class CardConfigSO;

class StampCardStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "StampCardStepSO";

    // The card configuration whose waiting packs are opened; the game's own when left unset.
    CardConfigSO* cardConfig = nullptr;

    // The category stays Utility; a queued pack presentation bypasses the flow's show quota.
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class StampCardPendingRewardStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "StampCardPendingRewardStepSO";
    // Logged when the reward was granted but there is no popup to present it in.
    static constexpr const char* MissingPopupWarning =
        "Stamp Card pending reward was claimed, but PurchaseSuccessPopup is not registered.";

    CardConfigSO* cardConfig = nullptr;

    // Always bypasses the show quota: what it grants is owed.
    bool OnCanExecute() override;
    // One run claims one owed entry; further ones wait for the next run of the flow.
    platform::Routine OnExecute() override;
};

// Registers both steps under their names for the flow profile, and gives the rewarded-pack flow
// its pack-opening popup.
void RegisterStampCardHomeFlowSteps();
// Takes the popup opener back (the step names go with the flow's own unwiring).
void UnregisterStampCardHomeFlowSteps();
