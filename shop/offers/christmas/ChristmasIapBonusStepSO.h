#pragma once
// The Christmas purchase-bonus offer's home-flow step: the day's first showing and then the extra
// showings the payload still owes (countShowPopup, spent by every showing, the first included).
// The popup itself comes with the bonus offer: until its template exists the push fails, and then
// nothing is spent or marked.
#include "home/flow/HomeFlowStepSO.h"

class ChristmasIapBonusStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* PopupName = "ChristmasIapBonusPopup";
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
    // Its first-open flag keeps the stored name the cloud snapshot carries
    // ("trigger_first_opened_ChristmasIapBonus").
    std::string TriggerOpenedName() const override { return "ChristmasIapBonus"; }
};
