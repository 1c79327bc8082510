#pragma once
// One stage row of the season pass board: the stage number, the free reward on the left and the
// premium reward on the right, each with its claim button, lock and tick, and a fill bar lit once
// the stage is reached. The board makes the rows, gives each its index, rewards and callbacks and
// sets their status after every change; the row decides what a tap on each reward does (claim,
// open the activate popup, explain in a tooltip, or shake the lock). It never claims anything
// itself. The Festive, Halloween and Summer skins derive their own rows from it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "events/seasonal/ui/TokenItem.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Component.h"
#include "platform/tween/Tween.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"

namespace platform {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace platform
class KitButton;
class ResourcesItem;
struct MasterPassPayload;

// What a tap on a reward of a row tells the player.
enum class MasterPassRewardClickFeedback : int32_t {
    None = 0,
    OpenActivatePopup = 1,
    Collected = 2,
    CollectKeys = 3,
    ActivatePass = 4,
    CollectKeysAndActivatePass = 5,
};
// What a tap on the bonus bank tells the player.
enum class MasterPassBonusBankFeedback : int32_t { ActivatePass = 0, CollectKeys = 1, Full = 2 };

// The tap rules as pure functions of plain values.
class MasterPassRewardClickFeedbackPolicy {
  public:
    static MasterPassRewardClickFeedback Resolve(bool isPremium, bool passPurchased, TokenItem::ItemStatus status,
                                                 bool stageReached, bool isChest, bool isCardPack,
                                                 int32_t stageIndex);
};
class MasterPassBonusBankFeedbackPolicy {
  public:
    static MasterPassBonusBankFeedback Resolve(bool passPurchased, int32_t bankCoin, int32_t maxBankCoin);
};

class MasterPassItemHelper {
  public:
    static inline const platform::Vector3 ITEM_SCALE{0.9f, 0.9f, 0.9f};
    // Places the icon and amount of a reward cell by the type of its first reward; isLeft: the
    // free (left) side, else the premium (right) side.
    static void SetResourceItemPosition(ResourcesItem& resourcesItem, const RewardPreview& rewardPreview,
                                        bool isLeft);
    // Exactly one reward, and it is a card pack.
    static bool IsOnlyCardPack(const std::vector<Reward>& rewards);
};

class MasterPassItem : public platform::Behaviour {
  public:
    using ClaimCallback = std::function<void(ResourcesItem*)>;
    using CardTooltipCallback = std::function<void(platform::Vector3 position, Reward::Type type)>;

    // The row templates of the four skins: "MasterPassItem", "FestivePassItem",
    // "HalloweenPassItem", "SummerPassItem" (idempotent). The board names its skin's in
    // MasterPassPopup::tokenItemPrefab.
    static void RegisterTemplates();

    static constexpr float DefaultPassItemTooltipWidth = 650.f;
    static inline const platform::Vector3 ITEM_SCALE{0.9f, 0.9f, 0.9f};
    // The placement id the reward cells are shown for (it picks the chest tooltip's grid).
    static constexpr const char* RewardPlacementId = "master_pass";
    static constexpr const char* BackgroundInState = "Item_Background_In";
    static constexpr const char* BackgroundOutState = "Item_Background_Out";
    static constexpr const char* LockShakeState = "token_shake";
    static constexpr const char* LockUnlockState = "Chain_UnLock";
    static constexpr float ClaimButtonPopSeconds = 0.5f;
    static constexpr float TimeCheatTooltipSeconds = 3.f;

    // ---- template references (any may be absent: what needs it is skipped) ----
    std::string fixedSpriteFirstPremium;
    platform::Ref<platform::Animator> animator;
    float scaleForCardPackResource = 0.2f;
    platform::Ref<platform::Text> txtIndex;
    platform::Ref<platform::GameObject> starObj;
    platform::Ref<platform::GameObject> currentMaskObj;
    platform::Ref<platform::Image> fillStageImage;
    platform::Ref<KitButton> btnFree;
    platform::Ref<ResourcesItem> freeItem;
    platform::Ref<platform::GameObject> freeTickObj, freeLockObj;
    platform::Ref<KitButton> freeClaimObj;
    platform::Ref<KitButton> btnPremium;
    platform::Ref<ResourcesItem> premiumItem;
    platform::Ref<platform::GameObject> premiumTickObj, premiumLockObj;
    platform::Ref<KitButton> premiumClaimObj;
    platform::Ref<platform::GameObject> stageZeroPremiumPanel, stageZeroPremiumPanelCA;
    float passLockedTooltipWidth = 650.f;
    float passUnlockedNoKeyTooltipWidth = 650.f;
    float freeNoKeyTooltipWidth = 650.f;
    float claimedTooltipWidth = 650.f;

    void Awake() override;
    void OnDestroy() override;

    // ---- what the board calls ----
    virtual void InitReward(const MasterPassPayload* mpl, const RewardPreview& freeRewardPreview,
                            const RewardPreview& premiumRewardPreview, ClaimCallback onFreeClaimed,
                            ClaimCallback onPremiumClaimed, CardTooltipCallback actionShowToolTipCard);
    // enableMask has no effect (kept for the board's call).
    virtual void SetStatus(const MasterPassPayload* mpl, TokenItem::ItemStatus freeItemStatus,
                           TokenItem::ItemStatus premiumItemStatus, bool currentStage, bool enableMask,
                           bool animationShow);
    virtual void PlayAnimationBackgroundOut(std::function<void()> onComplete);
    virtual void PlayAnimationBackgroundIn(std::function<void()> onComplete);

    void SetIndex(int32_t index, bool isLast);
    int32_t StageIndex() const { return stageIndex; }
    void RefreshStageZeroPremiumPanels(const MasterPassPayload* mpl);
    // Fill bar from 0 to full over the duration.
    void ForceActiveHighlightOfIndex(float duration);
    // The premium lock's "Chain_UnLock", then the lock hides (the pass was just bought).
    void ForcePlayAnimationUnlock();
    platform::Vector3 FreeClaimButtonPosition() const;
    platform::Vector3 PremiumClaimButtonPosition() const;
    // The tutorial's press of the free claim: claims through the board's callback when the free
    // reward can be claimed, else nothing.
    void ClickFreeItem();

    TokenItem::ItemStatus FreeItemStatus() const { return freeItemStatus; }
    TokenItem::ItemStatus PremiumItemStatus() const { return premiumItemStatus; }
    const RewardPreview& FreeReward() const { return _freeRewardPreview; }
    const RewardPreview& PremiumReward() const { return _premiumRewardPreview; }

    static bool IsOnlyRewardCardPack(const RewardPreview& freeRewardPreview);
    static std::string GetRewardClickFeedbackText(MasterPassRewardClickFeedback feedback);
    float GetRewardClickFeedbackWidth(MasterPassRewardClickFeedback feedback, bool isPremium,
                                      bool passPurchased) const;
    static float ValidTooltipWidth(float width) { return width > 0.f ? width : DefaultPassItemTooltipWidth; }

    // The taps (bound to the buttons when the row wakes).
    void OnClickFree();
    void OnClickFreeClaim();
    void OnClickPremium();
    void OnClickPremiumClaim();
    // A locked premium reward was tapped: the lock shakes above stage 0; at stage 0 the activate
    // popup opens, or the clock-mismatch notice shows while the pass is blocked by a time cheat.
    void OnLockedPremium();

  protected:
    // Step 1 of InitReward: a chest's claim goes to the chest slot, anything else to the plain one.
    void StoreClaimCallbacks(const RewardPreview& freeRewardPreview, const RewardPreview& premiumRewardPreview,
                             ClaimCallback onFree, ClaimCallback onPremium);
    // The Halloween and Summer rows' stage-zero premium pictures, in place of the premium reward at
    // stage 0: the one of the reward set the stage-zero purchase grants from (the card-album one
    // only when the template has it); the premium reward view is hidden there.
    void ShowStageZeroPremiumItems(const MasterPassPayload* mpl, platform::GameObject* normal,
                                   platform::GameObject* cardAlbum);
    // What a tap on a reward view tells the player, applied to that view.
    void ApplyRewardClickFeedback(ResourcesItem* view, MasterPassRewardClickFeedback feedback, bool isPremium,
                                  bool passPurchased);
    // Opens the activate popup of the stored record's skin at most once per frame: a press on a
    // reward reaches both the row's button and the reward view, and each may ask for the popup.
    // Refused with the clock-mismatch notice while the pass is blocked by a time cheat.
    void OpenActivatePopupOnce(bool throughService);

    int32_t stageIndex = 0;
    TokenItem::ItemStatus freeItemStatus = TokenItem::ItemStatus::Lock;
    TokenItem::ItemStatus premiumItemStatus = TokenItem::ItemStatus::Lock;
    ClaimCallback onFreeClaimed, onPremiumClaimed, onFreeClaimedChest, onPremiumClaimedChest;
    RewardPreview _freeRewardPreview, _premiumRewardPreview;
    CardTooltipCallback _actionShowToolTipCard;

  private:
    KitClickHook hookFree_, hookFreeClaim_, hookPremium_, hookPremiumClaim_;
    platform::Tween freeClaimPop_, premiumClaimPop_, highlight_, background_;
    int32_t activateOpenedFrame_ = -1;
};
