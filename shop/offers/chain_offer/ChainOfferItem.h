#pragma once
// One stage of the chain-offer popup: the stage's reward cells, its free claim button or the store
// button of its product, and the lock while it is not the next stage to take. A take always goes
// through ChainOfferService::ClaimStage first (which advances the chain and saves), then the item
// tells the popup through OnClaimed, and the popup moves the stages. A free stage grants its rewards
// here; a bought stage's rewards are granted and presented by the purchase manager. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/services/store/StoreService.h"
#include "shop/offers/chain_offer/ChainOfferStage.h"
#include "ui_kit/kit/KitClickHook.h"

class ChainOfferPopup;
class KitButton;
class ResourcesItem;
namespace platform {
class Animator;
class CanvasGroup;
class ProductButton;
class RectTransform;
class Transform;
}  // namespace platform

class ChainOfferItem : public platform::Behaviour {
  public:
    static constexpr const char* PlacementId = "chain_offer";
    static constexpr const char* LockedTooltipTerm = "CHAIN_OFFER_LOCKED_TOOLTIP";
    static constexpr float LockedTooltipSeconds = 3.f;
    static constexpr const char* CardConfigResourcePath = "Configs/CardConfigSO";
    static constexpr const char* UnlockTrigger = "unlock";
    static constexpr const char* ShakeTrigger = "shake";
    static inline const platform::Vector2 SINGLE_REWARD_TMP_POS{0.f, -73.f};
    static inline const platform::Vector2 DOUBLE_REWARD_TMP_POS{0.f, -86.f};
    static inline const platform::Vector2 TRIPLE_REWARD_TMP_POS{0.f, -55.f};

    // The endless layout of one reward cell: icon scale and where icon and amount text go (an
    // absent icon position leaves the icon where the cell put it); the card-pack badge position
    // only for the two-cell card pack.
    struct EndlessCellLayout {
        float iconScale = 1.f;
        std::optional<platform::Vector2> iconPosition;
        platform::Vector2 textPosition;
        std::optional<platform::Vector2> cardPackBadgePosition;
    };
    // The layout table by the number of cells, this cell's index, the first reward types of the
    // cells (none for a cell without a reward) and the stage number. None for another number of
    // cells or an index outside them.
    static std::optional<EndlessCellLayout> EndlessLayout(int32_t cells, int32_t index,
                                                          const std::vector<std::optional<Reward::Type>>& types,
                                                          int32_t stageNumber);

    // ---- template data ----
    // Builds one reward cell under the given parent (the cell template).
    std::function<ResourcesItem*(platform::Transform&)> resourceItemTemplate;
    platform::Ref<platform::Transform> oneRewardPosition;
    std::vector<platform::Ref<platform::Transform>> twoRewardPositions;
    std::vector<platform::Ref<platform::Transform>> threeRewardPositions;
    // Parents of the flying cells of a chest with one to five rewards (entry n - 1 for n rewards).
    std::vector<std::vector<platform::Ref<platform::Transform>>> chestRewardPositions;
    platform::Ref<KitButton> freeClaimButton;
    platform::Ref<platform::RectTransform> freeTextPosition;
    float freeTextInitialX = 40.f;
    platform::Ref<platform::GameObject> allButtonsContainer;
    platform::Ref<platform::GameObject> iapButtonsContainer;
    // The store buttons, in pairs per pack; each carries a ProductButton and a KitButton.
    std::vector<platform::Ref<platform::ProductButton>> iapClaimButtons;
    platform::Ref<platform::GameObject> lockObject;
    platform::Ref<platform::Animator> lockAnimator;
    platform::Ref<platform::CanvasGroup> unlockedBackground;
    platform::Ref<platform::CanvasGroup> lockedBackground;
    platform::Ref<platform::GameObject> tutorialArrow;
    platform::Ref<platform::GameObject> tickObject;

    // Raised after the stage was taken (true for a purchase); the popup listens.
    platform::Event<bool> OnClaimed;
    // Set by the popup; the reward cells' chest tooltip reads the place through GetIndexInPopup.
    platform::Ref<ChainOfferPopup> popup;
    // The place when no popup holds the item (-1 = none).
    int32_t indexInPopup = -1;

    void Awake() override;
    void OnDestroy() override;

    void Init(const ChainOfferStage* stage, int32_t stageNumber, bool unlocked,
              std::function<void(platform::Transform*, Reward::Type)> actionShowToolTipCard);
    void UpdateIAPButton(bool sendEvent);
    void OnClickClaim();
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void SetUnlocked(bool unlocked);
    void UnlockAnimation(float duration, float lockDelay);
    void SetTutorialActive(bool active);
    void SetUpperLayerForTutorial(bool upper);
    bool HasStageCardPackReward() const;
    bool HasCardPackReward() const { return HasStageCardPackReward(); }
    bool ShouldWaitForCardPackRewardsBeforeMove() const { return HasStageCardPackReward(); }
    bool HasDirectCardPackReward() const;
    bool TryGetCardPackRewardItems(std::vector<ResourcesItem*>& items) const;
    bool TryGetCardPackRewardItem(ResourcesItem*& item) const;
    int32_t GetIndexInPopup() const;
    void UpdateState(int32_t) {}

    // What the item shows.
    int32_t index() const { return index_; }
    const std::optional<ChainOfferStage>& stage() const { return stage_; }
    bool unlocked() const { return unlocked_; }
    bool upperLayer() const { return upperLayer_; }
    const std::vector<platform::Ref<ResourcesItem>>& rewardItems() const { return rewardItems_; }
    // The store button in use (none for a free stage).
    platform::ProductButton* currentIapButton() const { return currentIapButton_.Get(); }

  private:
    void MakeCells();
    void AdjustRewardForEndless(ResourcesItem& cell, int32_t index);
    void SetupCardPackTooltip(ResourcesItem& cell, const RewardPreview& preview);
    void FlyChestRewards(const RewardPreview& chest);
    void FlyCells(bool skipDirectCardPacks);
    void PlayClaimAnimation();
    void PlayButtonSound();
    void BlockWaitCover(bool block);
    bool IsDirectCardPackPreview(size_t i) const;

    int32_t index_ = 0;
    std::optional<ChainOfferStage> stage_;
    bool unlocked_ = false;
    bool upperLayer_ = false;
    std::vector<platform::Ref<ResourcesItem>> rewardItems_;
    std::function<void(platform::Transform*, Reward::Type)> actionShowToolTipCard_;
    platform::Ref<platform::ProductButton> currentIapButton_;
    KitClickHook hookFree_;
    std::vector<std::unique_ptr<KitClickHook>> hookStore_;
};
