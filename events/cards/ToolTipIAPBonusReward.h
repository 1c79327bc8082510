#pragma once
// The card-pack information tooltip of card-pack icons in offers. Least form: it keeps what it shows
// (the pack's reward type and amount, where) and its shown flag; the card collection's pack content
// view is not built yet, so no pack picture or card list is drawn.
#include <cstdint>

#include "ui_kit/rewards/Reward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class ToolTipIAPBonusReward : public platform::Behaviour {
  public:
    // Shows the tooltip for that pack at the world position.
    void ShowForChainOffer(platform::Vector3 worldPosition, Reward::Type packType, int32_t amount,
                           bool localizeDescription);
    void Hide();

    bool IsShowing() const { return showing_; }
    Reward::Type PackType() const { return packType_; }
    int32_t Amount() const { return amount_; }
    platform::Vector3 WorldPosition() const { return worldPosition_; }

  private:
    bool showing_ = false;
    Reward::Type packType_{};
    int32_t amount_ = 0;
    platform::Vector3 worldPosition_{};
};
