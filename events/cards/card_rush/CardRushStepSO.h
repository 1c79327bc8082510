#pragma once
// The home-flow step that announces a new card rush session: the birthday card rush is asked
// first, then the normal one; the chosen variant's announcement opens (its just-started flag
// consumed first) and the step waits until it closes. At most one announcement per run of the
// flow. Registered as "CardRushStepSO" (CardRushHomeFlowSteps).
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class CardRushStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { Normal = 1, Birthday = 2 };
    // The normal announcement is pushed by this name; the birthday one by its class.
    static constexpr const char* NormalPopupName = "CardRushPopup";

    // The category stays the flow's default (Utility), as every shipped step's: its place in the
    // profile is its order.
    CardRushStepSO() { stepName = "CardRushStepSO"; }
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
