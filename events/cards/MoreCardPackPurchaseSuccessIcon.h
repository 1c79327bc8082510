#pragma once
// The More look of a card-pack reward's picture: bound to a picture and a card-pack reward type
// (Init), it shows the More artwork of the Bronze, Emerald or Silver pack while the More card-pack
// flag is on, and puts the picture's own sprite and size back otherwise. Purchase-success rows turn
// its listening off when they wake (they say themselves when a pack is shown); other holders keep
// following the flag's changes while the widget is enabled. An optional badge shows over the pack
// while the More look applies.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/widgets/RewardCellMarks.h"

namespace platform {
class Image;
}

class MoreCardPackPurchaseSuccessIcon : public CardPackPictureBadge {
  public:
    // ---- template data ----
    // The picture it controls (Init replaces it).
    platform::Ref<platform::Image> icon;
    // The More artwork of CABronze, CAEmerald and CASilver; an empty one keeps the base picture.
    std::string bronzeMoreSprite = "ic_card_pack_bronze_more";
    std::string emeraldMoreSprite = "ic_card_pack_emerald_more";
    std::string silverMoreSprite = "ic_card_pack_silver_more";
    // Resize the picture to the More sprite's own size.
    bool setNativeSize = true;
    // Follow the flag's changes while enabled.
    bool listenToMoreCardPackEvent = true;
    // Shown over the pack while the More look applies (optional).
    platform::Ref<platform::GameObject> badge;

    void OnEnable() override;
    void OnDisable() override;

    // Sets listenToMoreCardPackEvent and updates the subscription.
    void SetListenToMoreCardPackEvent(bool listen) override;
    // Takes over the picture, remembers its sprite and size as the fallback, and refreshes.
    void Init(platform::Image* targetIcon, Reward::Type type) override;
    // Forgets the reward: later refreshes do nothing and the badge hides.
    void Clear() override;
    // The More look or the fallback, as the flag stands now.
    void Refresh();

    // CABronze 0, CAEmerald 1, CASilver 2; else -1 and false.
    static bool TryGetMoreSpriteIndex(Reward::Type type, int& index);

    bool HasReward() const { return hasReward_; }
    bool IsListening() const { return isSubscribed_; }
    Reward::Type Type() const { return rewardType_; }
    const std::string& FallbackSprite() const { return fallbackSprite_; }
    platform::Vector2 FallbackSize() const { return fallbackSize_; }

  protected:
    void OnDestroy() override;

  private:
    void UpdateEventSubscription();
    void Unsubscribe();
    void OnFlagChanged(bool);
    // The set More sprite of the reward type, or empty.
    const std::string& MoreSprite(Reward::Type type) const;

    Reward::Type rewardType_ = Reward::Type::Unknown;
    std::string fallbackSprite_;
    platform::Vector2 fallbackSize_{0, 0};
    bool hasReward_ = false;
    bool isSubscribed_ = false;
};
