#pragma once
// One stage card of the Christmas endless popup: its rewards, the lock, the free claim button or
// the store button of its product, the snowflakes its claim pays and the tick once claimed. Only
// the card of the next stage is unlocked; the popup recycles cards as the ladder shifts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "shop/offers/christmas/ChristmasIapEndlessStage.h"

class KitButton;
namespace platform {
class Animator;
class ProductButton;
class Text;
struct StoreProduct;
}  // namespace platform

class ChristmasIapEndlessItem : public platform::Behaviour {
  public:
    static constexpr const char* ChestId = "christmas_iap_endless";
    static constexpr const char* Placement = "endless_present";
    static constexpr const char* EndTooltipTerm = "IAP_EVENT_END_TOOLTIP";
    static constexpr const char* LockedTooltipTerm = "CHAIN_OFFER_LOCKED_TOOLTIP";
    // Product ids carry the store prefix; the pack name is what follows it.
    static constexpr size_t PackNameOffset = 47;

    // Template data.
    platform::Ref<platform::GameObject> rewardContainer, allButtonsContainer;
    platform::Ref<KitButton> freeClaimButton;
    // One store button per IAP stage product (a KitButton on the same object takes the click).
    std::vector<platform::Ref<platform::ProductButton>> iapClaimButtons;
    platform::Ref<platform::GameObject> lockObject;
    platform::Ref<platform::Animator> lockAnimator;
    platform::Ref<platform::GameObject> firstBackground, secondBackground, thirdBackground;
    platform::Ref<platform::GameObject> snowflakeDisplayObject, tickMark;
    platform::Ref<platform::Text> snowflakeAmountText;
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
    void ChangeOrderAnimation(int32_t slot);
    void ClaimAnimation();
    int32_t GetIndexInPopup() const { return currentIndexInPopup; }

    const ChristmasIapEndlessStage& Stage() const { return _stage; }
    bool IsUnlocked() const { return _unlocked; }
    bool IsClaimed() const { return _claimed; }
    bool IsLockShown() const;
    // The button the card offers now (the free one or its product's store button); none when
    // claimed or when no store button sells the stage's product.
    KitButton* ShownButton() const;

  private:
    static bool CycleActive();
    void GrantFreeStage() const;

    bool _unlocked = false;
    bool _claimed = false;
    ChristmasIapEndlessStage _stage;
};
