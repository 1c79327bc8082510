#pragma once
// The more-card-pack look of a card-pack reward in a purchase-success item. Least form: it binds
// to the item's picture and pack type and shows its badge while the more-card-pack flag is on; the
// offer's own pack art comes with the card collection, so the bound picture keeps the sprite it
// was given (kept as the fallback).
#include <string>

#include "ui_kit/rewards/Reward.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/widgets/RewardCellMarks.h"

namespace platform {
class Image;
}

class MoreCardPackPurchaseSuccessIcon : public CardPackPictureBadge {
  public:
    // Shown over the pack while the more-card-pack flag is on (optional).
    platform::Ref<platform::GameObject> badge;

    // Follows the more-card-pack flag's changes, or stops following them.
    void SetListenToMoreCardPackEvent(bool listen) override;
    // Binds the icon to a picture and a card-pack type, keeping the picture's sprite as the
    // fallback, and refreshes.
    void Init(platform::Image* picture, Reward::Type type) override;
    // No reward is shown: the badge hides and the binding is dropped.
    void Clear() override;

    bool HasReward() const { return hasReward_; }
    bool IsListening() const { return listening_; }
    Reward::Type Type() const { return type_; }
    const std::string& FallbackSprite() const { return fallbackSprite_; }

  protected:
    void OnDestroy() override;

  private:
    void OnMoreCardPackChanged(bool value);
    void Refresh();

    platform::Ref<platform::Image> picture_;
    Reward::Type type_ = Reward::Type::Unknown;
    std::string fallbackSprite_;
    bool hasReward_ = false;
    bool listening_ = false;
};
