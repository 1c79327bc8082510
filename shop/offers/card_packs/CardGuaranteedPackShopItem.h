#pragma once
// The open guaranteed card pack of one type as a page of the home shop's limited-offer view. The
// manager (one per pack type, placed in the shop) follows the handler's OnStateChanged: it creates
// the page when the offer opens and destroys it when it closes, reports the page's display each
// time it becomes the current page, and lets the shop re-evaluate the group after a change.
//
// The page's buy tap holds the offer exactly as the popup does (the window check cannot close it
// during the store dialog) and binds the package shown; the store's completion is granted at once
// from that binding, once per transaction. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIEvent.h"
#include "shop/BigRewardType.h"
#include "shop/offers/card_packs/ECardGuaranteedPackType.h"

namespace platform {
class GameObject;
class ProductButton;
class RectTransform;
class ScrollSnap;
class Text;
struct StoreProduct;
}  // namespace platform
class CardGuaranteedPackHandler;
class CardGuaranteedPackShopItemManager;
class CardPackInforButton;
class HomeShop;
class IAPDiscountText;
class RewardsGroupPanel;
class ToolTipIAPBonusReward;

class CardGuaranteedPackShopItem : public platform::Behaviour {
  public:
    // The page template the managers create when none is set on them (idempotent).
    static constexpr const char* DefaultTemplateName = "CardGuaranteedPackShopItem";
    static void RegisterTemplates();

    // Template data.
    BigRewardType bigRewardType = BigRewardType::NewCardGuaranteed;
    platform::Ref<platform::GameObject> btnBuyRoot;
    platform::Ref<platform::Text> priceTxt;
    platform::Ref<IAPDiscountText> discountTxt;
    platform::Ref<platform::Text> discountPercentTxt;
    platform::Ref<CardPackInforButton> btnCardIcon;
    platform::Ref<RewardsGroupPanel> groupPanel;
    // Run time.
    ECardGuaranteedPackType packType = ECardGuaranteedPackType::Gold;
    platform::Ref<CardGuaranteedPackShopItemManager> shopItemManager;
    std::string placement;

    CardGuaranteedPackHandler& Handler() const;

    void InitItem(ECardGuaranteedPackType packType, ToolTipIAPBonusReward* toolTipIAPBonusReward);
    void SetShopItemManager(CardGuaranteedPackShopItemManager* manager) { shopItemManager = manager; }
    // "iap_show" for the page, each time it becomes the current page.
    void OnShow();
    void HideToolTip();
    void PurchaseCompleted(const platform::StoreProduct& product);

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnBuyTapped(const std::string& productId);
    void OnBuyFailed(const std::string& productId);
    void ShowRewardPopUp(const std::vector<Reward>& rewards);

    platform::Ref<platform::ProductButton> hookedStore_;
};

class CardGuaranteedPackShopItemManager : public platform::Behaviour {
  public:
    // Template data.
    ECardGuaranteedPackType packType = ECardGuaranteedPackType::Gold;
    // Empty: the registered page template.
    platform::Ref<CardGuaranteedPackShopItem> itemTemplate;
    platform::Ref<ToolTipIAPBonusReward> toolTipCardInfor;
    platform::Ref<platform::ScrollSnap> scoller;
    platform::Ref<platform::RectTransform> parentTf;
    platform::Ref<HomeShop> homeShop;
    platform::UIEvent<> onRefreshUI;
    std::string gameObjectTagWhenEnableScrollItem = "ShopOfferItems";
    std::string gameObjectTagWhenDisableScrollItem = "Untagged";
    // Run time.
    platform::Ref<CardGuaranteedPackShopItem> instance;
    int32_t indexInstancePanel = -1;
    int32_t newIndex = -1;
    int32_t oldIndex = -1;

    CardGuaranteedPackHandler& Handler() const;

    // Creates the page while the offer may show, destroys it when not; then raises onRefreshUI.
    void RefreshUI();
    // RefreshUI, then the shop re-evaluates its limited-offer group one frame later.
    void OnRefreshUI();
    void CheckShowPanel();
    void OnPanelChanging(int newIndexPanel, int oldIndexPanel);
    void EnableTag();
    void DisableTag();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    platform::Ref<platform::ScrollSnap> subscribed_;
    CardGuaranteedPackHandler* stateHandler_ = nullptr;
};
