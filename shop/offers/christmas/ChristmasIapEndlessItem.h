#pragma once
// One stage card of the Christmas endless popup: its rewards, the lock, the free claim button or
// the store button of its product, the snowflakes its claim pays and the tick once claimed. Only
// the card of the next stage is unlocked; the popup recycles cards as the ladder shifts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "shop/offers/christmas/ChristmasIapEndlessStage.h"

class KitButton;
class ResourcesItem;
namespace platform {
class Animator;
class CanvasGroup;
class ParticleSystem;
class ProductButton;
class Text;
class Transform;
struct StoreProduct;
}  // namespace platform

class ChristmasIapEndlessItem : public platform::Behaviour {
  public:
    static constexpr const char* ChestId = "christmas_iap_endless";
    static constexpr const char* Placement = "endless_present";
    static constexpr const char* EndTooltipTerm = "IAP_EVENT_END_TOOLTIP";
    static constexpr const char* LockedTooltipTerm = "CHAIN_OFFER_LOCKED_TOOLTIP";
    static constexpr size_t PackNameOffset = ChristmasIapEndlessStage::PackNameOffset;

    // Template data.
    // Builds one reward cell under the given parent (the cell template).
    std::function<ResourcesItem*(platform::Transform&)> rewardItemTemplate;
    platform::Ref<platform::GameObject> rewardContainer;
    // Where the cells of a chest's contents start their flight, by the chest's size (1 to 5).
    platform::Ref<platform::Transform> chestOneRewardPositions;
    std::vector<platform::Ref<platform::Transform>> chestTwoRewardPositions, chestThreeRewardPositions,
        chestFourRewardPositions, chestFiveRewardPositions;
    platform::Ref<platform::GameObject> allButtonsContainer;
    platform::Ref<KitButton> freeClaimButton;
    // One store button per IAP stage product (a KitButton on the same object takes the click).
    std::vector<platform::Ref<platform::ProductButton>> iapClaimButtons;
    platform::Ref<platform::GameObject> lockObject;
    platform::Ref<platform::Animator> lockAnimator;
    platform::Ref<platform::ParticleSystem> unlockParticles;
    // The slot artwork (slots 0, 1, 2); the groups let a moving card cross-fade between them.
    platform::Ref<platform::CanvasGroup> firstBackground, secondBackground, thirdBackground;
    platform::Ref<platform::GameObject> snowflakeDisplayObject;
    platform::Ref<platform::Transform> snowflakeIcon;
    platform::Ref<platform::Text> snowflakeAmountText;
    platform::Ref<platform::GameObject> tickMark;
    platform::Ref<platform::ParticleSystem> tickMarkParticles;
    // The slot the card stands in (0 left … 2 right); read by the reward cells' tooltips.
    int32_t currentIndexInPopup = 0;

    // Raised after a claim: true for a bought stage, false for a free one.
    std::function<void(ChristmasIapEndlessItem&, bool)> OnClaimed;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Init(const ChristmasIapEndlessStage& stage, int32_t displayOrder);
    void UpdateButtonState(bool sendEvent);
    void OnClickClaim();
    // Bound to the card's store buttons: the purchase of the card's own product claims the stage.
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void SetLockOnFinishEvent();
    // After the delay (game time) the lock opens; 0.6 s later the card counts as unlocked.
    void UnlockAnimation(float delay);
    // Cross-fades the artwork toward the slot's over the duration (slots 0 and 1; others do nothing).
    void ChangeOrderAnimation(float duration, int32_t slot);
    // The stage's snowflakes fly into the bar's target; onCompleted once the target has punched.
    void ClaimSnowflakesAnimation(platform::Transform* target, std::function<void()> onCompleted);
    void ClaimAnimation();
    // Grants one reward preview of a free stage.
    void CollectReward(const RewardPreview& reward) const;
    // A chest of 1 to 5 rewards flies one cell per reward from the slots of its size; other sizes
    // fly nothing (the rewards are granted all the same).
    void FlyChestRewards(const std::vector<Reward>& rewards);
    int32_t GetIndexInPopup() const { return currentIndexInPopup; }

    const ChristmasIapEndlessStage& Stage() const { return _stage; }
    const std::vector<platform::Ref<ResourcesItem>>& RewardItems() const { return _rewardItems; }
    bool IsUnlocked() const { return _unlocked; }
    bool IsClaimed() const { return _claimed; }
    bool IsLockShown() const;
    // The button the card offers now (the free one or its product's store button); none when
    // claimed or when no store button sells the stage's product.
    KitButton* ShownButton() const;

  private:
    static bool CycleActive();
    void BuildRewardCells();
    void FlyRewards();
    const std::vector<platform::Ref<platform::Transform>>* ChestSlots(size_t count) const;

    bool _unlocked = false;
    bool _claimed = false;
    platform::Vector3 _initialSnowflakeIconPosition{};
    bool _snowflakeIconPositionKnown = false;
    ChristmasIapEndlessStage _stage;
    std::vector<platform::Ref<ResourcesItem>> _rewardItems;
};
