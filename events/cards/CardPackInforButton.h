#pragma once
// The card-pack information button of a card icon in an offer's shop item. Least form: it keeps the
// tooltip the holding item assigns and hides it; the tap that opens the pack's content view comes
// with the card collection's screens.
#include "events/cards/ToolTipIAPBonusReward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class CardPackInforButton : public platform::Behaviour {
  public:
    platform::Ref<ToolTipIAPBonusReward> toolTipIAPBonusReward;

    void SetToolTip(ToolTipIAPBonusReward* toolTip) { toolTipIAPBonusReward = toolTip; }
    // Nothing without a tooltip.
    void HideToolTip() {
        if (ToolTipIAPBonusReward* toolTip = toolTipIAPBonusReward.Get()) toolTip->Hide();
    }
};
