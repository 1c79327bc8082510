#pragma once
// The reward panel of one purchase-bonus pack (inside the popup and the shop item): what the pack of
// a set and tier holds (coins, heart time, a card pack, up to three boosters or a chest), its
// discount, and the store buy button with a price that is right before and after the store
// catalogue arrives. Its owners tell it the set and tier and rebuild it; it decides nothing about
// the offer and reads the stage from the manager's strategy of that set.
//
// While the device clock is behind the last valid login of the purchase bonus the buy button is
// switched off (re-checked on every manager tick and session change) and a tap explains why.
// Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"

namespace platform {
class Button;
class GameObject;
class Image;
class ProductButton;
class ScrollSnap;
class Text;
}  // namespace platform

class AnimatedResourceItem;
class ButtonIAPSupport;
class KitButton;
class MetricoveButtonIAP;
class PurchaseBonusManager;
class PurchaseBonusRewardStage;
class ResourcesItem;
class ToolTipIAPBonusReward;
enum class PurchaseBonusEndReason : int32_t;

// Order of a chest's rewards in its tooltip: by the index of the type in Order (a type not listed
// counts as -1, so it comes first), then by amount, then by event id.
struct CustomRewardComparer {
    static inline const std::vector<Reward::Type> Order{Reward::Type::AddSlot, Reward::Type::MagicBox,
                                                        Reward::Type::Clean};
    static int32_t IndexOf(Reward::Type type);
    bool operator()(const Reward& a, const Reward& b) const;
};

class PurchaseBonusRewardDisplayer : public platform::Behaviour {
  public:
    static constexpr const char* StageErrorFormat = "Error loading PurchaseBonusRewardStage for set {0} tier {1}: {2}";
    static constexpr const char* MismatchTerm = "EVENT_MISMATCH_DATE_TIME";
    static constexpr float MismatchTooltipSeconds = 3.f;
    static constexpr int32_t ChestTooltipItemsPerRow = 5;
    // Shown until the store's price is known.
    static const std::map<std::string, std::string>& DefaultPrices();

    // ---- template data ----
    int32_t set = 0;
    int32_t tier = 0;
    platform::Ref<platform::Text> discountDisplayTxt;
    platform::Ref<platform::GameObject> coinsRewardDisplay;
    platform::Ref<platform::GameObject> heartTimeRewardDisplay;
    platform::Ref<platform::GameObject> chestRewardDisplay;
    platform::Ref<platform::Text> coinsRewardTxt;
    platform::Ref<platform::Text> heartTimeRewardTxt;
    platform::Ref<platform::Image> chestRewardImg;
    platform::Ref<KitButton> chestInfoButton;
    platform::Ref<ResourcesItem> cardIcon;
    platform::Ref<AnimatedResourceItem> scissorResourceItem;  // MagicBox
    platform::Ref<AnimatedResourceItem> hammerResourceItem;   // AddSlot
    platform::Ref<AnimatedResourceItem> cleanResourceItem;    // Clean
    platform::Vector2 chestTooltipLocalOffset{0.f, 20.f};
    platform::Ref<ToolTipIAPBonusReward> toolTipIAPBonusReward;
    bool overrideAmountTextOffsetY = false;
    float cardAmountTextOffsetY = 0.f;
    float boosterAmountTextOffsetY = 0.f;
    platform::Ref<platform::ProductButton> purchaseButton;
    platform::Ref<ButtonIAPSupport> buttonIAPSupport;
    platform::Ref<MetricoveButtonIAP> metricoveButtonIAP;

    void OnEnable() override;
    void OnDisable() override;

    void SetupReward(int32_t newSet, int32_t newTier);
    void ResetDisplay();
    void InitDisplay();
    void ForceRefresh();

    void RefreshPriceDisplay(const std::string& productId);
    void RefreshPurchasePauseState();
    static bool IsPausedByClockRollback();

    // ---- handlers ----
    void OnProductsFetched(const std::vector<platform::StoreProduct>& products);
    void OnPurchaseButtonClicked();
    void OnChestInfoClicked();
    void OnPanelChanging(int newIndex, int oldIndex);
    void OnSessionEndAction(PurchaseBonusEndReason reason);

    // ---- state, for the owners and tests ----
    const std::string& CurrentProductId() const { return _currentProductId; }
    bool IsPendingPriceRefresh() const { return _pendingPriceRefresh; }
    const std::vector<Reward>& CachedChestRewards() const { return _cachedChestRewards; }
    bool IsShowingTooltipHere() const { return _isShowingTooltipHere; }

  private:
    const PurchaseBonusRewardStage* FindStage(const PurchaseBonusManager& manager) const;
    void ShowBooster(AnimatedResourceItem* item, Reward::Type type, int32_t amount);
    bool TryApplyProduct(const std::string& requestedId, const platform::StoreProduct& product);
    platform::Text* PriceText() const;

    std::vector<Reward> _cachedChestRewards;
    std::string _currentProductId;
    bool _pendingPriceRefresh = false;
    platform::Ref<platform::Button> _purchaseButton;
    platform::Ref<platform::ScrollSnap> scoller;
    bool _isShowingTooltipHere = false;

    // What OnEnable subscribed to, so OnDisable removes it from the same sources.
    platform::Ref<PurchaseBonusManager> subscribedManager_;
    platform::Ref<KitButton> subscribedChestButton_;
    bool subscribedProducts_ = false;
};
