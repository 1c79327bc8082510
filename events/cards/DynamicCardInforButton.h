#pragma once
// The information button of a card-pack icon. Least form: only the tooltip it opens, which the
// offer screens look up to close it; the tap handling comes with the card collection's screens.
#include "events/cards/ToolTipIAPBonusReward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class DynamicCardInforButton : public platform::Behaviour {
  public:
    platform::Ref<ToolTipIAPBonusReward> toolTipIAPBonusReward;
};
