#pragma once
// One reward of a purchase-success presentation: the reward's picture (card packs with their season
// picture and stamp-card marker, event tokens with the event's token icon) and its amount text. It
// pops in from zero to its show scale and pops out to zero while its pop effect is detached, so the
// burst keeps playing after the item has shrunk away. The popups decide which items show, where and
// at which scale.
#include <cstdint>
#include <functional>
#include <string>

#include "ui_kit/rewards/Reward.h"
#include "platform/engine/Math.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"
#include "shop/presentation/PurchaseItemBase.h"

namespace platform {
class Image;
class Text;
class RectTransform;
class ParticleSystem;
class Transform;
}  // namespace platform
class CardConfigSO;
class CardPackPictureBadge;
class RewardCellMarker;

class PurchaseSuccessItem : public PurchaseItemBase {
  public:
    // A card pack sharing its row with other rewards shows a little smaller.
    static constexpr float SharedRowCardIconScale = 0.9f;
    // Where the amount text of every reward item sits (the shared-row card items are moved to it).
    static constexpr float RewardItemTextY = -88.f;

    // Template parts besides the shared ones; all optional.
    platform::Ref<platform::Text> txtQuantity;
    platform::Ref<CardConfigSO> cardConfig;
    std::string cardPackFallbackSprite;
    platform::Ref<RewardCellMarker> stampCardMarker;

    // Shows the reward (quantity 0 or less hides the item); prepareForAnim scales it to zero.
    void SetVisual(Reward::Type rewardType, int32_t quantity, bool prepareForAnim);
    // Event tokens other than the key collection take the event's token icon; then SetVisual(.., true).
    void Init(Reward::Type rewardType, int32_t quantity, const std::string& eventId);
    void Init(Reward::Type rewardType, int32_t quantity);
    // Back to the template's state, ready for another showing.
    void ResetVisual();
    void RestoreOriginalIcon();
    // The season's pack picture, the album's, else the fallback (with a warning); false hides it.
    bool TrySetCardPackVisual(Reward::Type rewardType);
    // A card pack among other rewards: smaller picture, amount text level with the others.
    void SetSharedRowLayout(bool shared);

    // What the last SetVisual was given (a reset item answers Coins and 0).
    Reward::Type ShownType() const { return shownType_; }
    int32_t ShownQuantity() const { return shownQuantity_; }
    // The item's more-card-pack icon found at creation (may be null).
    CardPackPictureBadge* MoreCardPackIcon() const;

  protected:
    void Awake() override;

  private:
    void RememberDefaults();

    Reward::Type shownType_ = Reward::Type::Coins;
    int32_t shownQuantity_ = 0;
    bool remembered_ = false;
    std::string originalSprite_;
    platform::Vector2 originalSize_{};
    platform::Ref<CardPackPictureBadge> moreCardPackIcon_;
    bool hasDefaultSharedRowState_ = false;
    platform::Vector3 defaultIconScale_{1, 1, 1};
    platform::Vector2 defaultIconPos_{};
    platform::Vector2 defaultTextPos_{};
};

