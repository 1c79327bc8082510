#include "events/cards/ToolTipIAPBonusReward.h"

#include "platform/engine/GameObject.h"

void ToolTipIAPBonusReward::ShowForChainOffer(platform::Vector3 worldPosition, Reward::Type packType,
                                              int32_t amount, bool /*localizeDescription*/) {
    worldPosition_ = worldPosition;
    packType_ = packType;
    amount_ = amount;
    showing_ = true;
    gameObject().SetActive(true);
}

void ToolTipIAPBonusReward::Hide() {
    showing_ = false;
    gameObject().SetActive(false);
}
