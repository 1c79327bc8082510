#pragma once
// The rotation's live package in the limited-offer group of the home shop. One manager per package
// type (LuckyChance for the high-value rotation, SurpriseBoost and HappyHour for the low-value
// one; the three-step ladder is sold by its popup only) creates the item while the live package is
// of its type, removes it when not, reports the item's display once per arrival on its page, and
// lets the home shop re-evaluate the group after a change. An item sells product 0 of the live
// package; its purchases arrive like the popups' (RotationPurchaseHandover). Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIEvent.h"
#include "shop/BigRewardType.h"
#include "shop/offers/rotation/RotationIAPPackage.h"
#include "shop/offers/rotation/RotationIAPPopUp.h"

namespace platform {
class GameObject;
class RectTransform;
class ScrollSnap;
class Text;
}  // namespace platform
class HomeShop;
class RotationIAPShopItemManager;

class RotationIAPShopItem : public platform::Behaviour, public RotationPurchaseScreen {
  public:
    // Registers the item templates "LuckyChanceShopItemCC1" ... "HappyHourShopItemCC2" (idempotent).
    static void RegisterTemplates();
    // The registered template of the type and concept, built once as an asset; none for the ladder.
    static RotationIAPShopItem* DefaultTemplate(ERotationIAPPackage type, EConcept conceptType);

    // Template data.
    ERotationIAPPackage packageType = ERotationIAPPackage::LuckyChance;
    EConcept concept_ = EConcept::CC1;  // "concept" is a keyword
    BigRewardType bigRewardType = BigRewardType::Iap;
    // Run time.
    std::string placement;
    platform::Ref<RotationIAPShopItemManager> shopItemManager;

    ERotationIAPPackage PackageType() const { return packageType; }
    EConcept Concept() const { return concept_; }

    void InitItem(const RotationIAPPackage& package);
    void SetRotationShopItemManager(RotationIAPShopItemManager* manager) { shopItemManager = manager; }
    void CheckRefreshUI() { CheckStatus(); }

    virtual void OnInitItem(const RotationIAPPackage& package) = 0;
    // Grants the product bought and shows the success presentation; false when not resolved.
    virtual bool OnPurchaseCompleted(const std::string& productId);
    virtual std::optional<std::vector<Reward>> GrantRewards(const std::string& productId);
    virtual RotationRandomBoostPackHandler& GetHandler() = 0;
    virtual void ShowRewardPopUp(const std::vector<Reward>& rewards);
    // Refreshes the home icons of the item's rotation, then the manager (which removes the item once
    // its package is no longer live).
    virtual void CheckStatus();
    virtual void OnShow();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    bool IsHighValue() const { return packageType == ERotationIAPPackage::LuckyChance; }
    RotationRandomBoostPackHandler& PurchaseHandler() override { return GetHandler(); }
    void OnVerifiedPurchase(const std::string& productId) override { OnPurchaseCompleted(productId); }
    bool ScreenAlive() const override { return *alive_; }
    // Binds the buy button under parent to product 0 and records it as on sale.
    void BindProduct(platform::GameObject* parent, const RewardRotationPackage& item);
};

class LuckyChanceIAPShopItem : public RotationIAPShopItem {
  public:
    platform::Ref<RewardsGroupPanel> rewardsGroupPanel;
    platform::Ref<platform::GameObject> btnBuy;
    platform::Ref<platform::Text> multipleValueTxt;
    platform::Ref<platform::Text> priceTxt;

    void OnInitItem(const RotationIAPPackage& package) override;
    bool OnPurchaseCompleted(const std::string& productId) override;
    RotationRandomBoostPackHandler& GetHandler() override { return RotationScreenSupport::HighValue(); }
};

class SurpriseBoostShopItem : public RotationIAPShopItem {
  public:
    platform::Ref<RewardsGroupPanel> rewardsGroupPanel;
    platform::Ref<platform::GameObject> btnBuy;
    platform::Ref<platform::Text> priceTxt;

    void OnInitItem(const RotationIAPPackage& package) override;
    bool OnPurchaseCompleted(const std::string& productId) override;
    RotationRandomBoostPackHandler& GetHandler() override { return RotationScreenSupport::LowValue(); }
};

class HappyHourShopItem : public RotationIAPShopItem {
  public:
    platform::Ref<RewardsGroupPanel> rewardsGroupPanel;
    platform::Ref<platform::GameObject> btnBuy;
    platform::Ref<platform::Text> discountTxt;
    platform::Ref<platform::Text> priceTxt;
    std::string currentPackageName;

    void OnInitItem(const RotationIAPPackage& package) override;
    bool OnPurchaseCompleted(const std::string& productId) override;
    RotationRandomBoostPackHandler& GetHandler() override { return RotationScreenSupport::LowValue(); }
};

class RotationIAPShopItemManager : public platform::Behaviour {
  public:
    // Template data.
    platform::Ref<platform::ScrollSnap> scoller;
    platform::UIEvent<> onRefreshUI;
    platform::Ref<platform::RectTransform> parentTf;
    platform::Ref<HomeShop> homeShop;
    std::string gameObjectTagWhenEnableScrollItem = "ShopOfferItems";
    std::string gameObjectTagWhenDisableScrollItem = "Untagged";
    platform::Ref<RotationIAPShopItem> templateCC1;
    platform::Ref<RotationIAPShopItem> templateCC2;
    // Run time.
    platform::Ref<RotationIAPShopItem> instance;
    int32_t indexInstancePanel = -1;
    int32_t newIndex = -1;
    int32_t oldIndex = -1;

    // The template of the live package's concept; an empty template field takes the registered one.
    virtual RotationIAPShopItem* GetItemTemplate();
    virtual RotationRandomBoostPackHandler& GetHandler() = 0;
    virtual ERotationIAPPackage GetTypeOfPackage() const = 0;
    // Creates the item when the live package is of this type and may show, removes it otherwise;
    // then raises onRefreshUI.
    virtual void RefreshUI();

    // RefreshUI, then the home shop re-evaluates the limited-offer group one frame later.
    void OnRefreshUI();
    void EnableTag();
    void DisableTag();
    void OnPanelChanging(int newIndexPanel, int oldIndexPanel);
    void CheckShowPanel();

    void OnEnable() override;
    void OnDestroy() override;

  private:
    void RefreshIndex();
    platform::Ref<platform::ScrollSnap> subscribed_;
};

class LuckyChanceShopItemManager : public RotationIAPShopItemManager {
  public:
    RotationRandomBoostPackHandler& GetHandler() override { return RotationScreenSupport::HighValue(); }
    ERotationIAPPackage GetTypeOfPackage() const override { return ERotationIAPPackage::LuckyChance; }
};

class SurpriseBoostShopItemManager : public RotationIAPShopItemManager {
  public:
    RotationRandomBoostPackHandler& GetHandler() override { return RotationScreenSupport::LowValue(); }
    ERotationIAPPackage GetTypeOfPackage() const override { return ERotationIAPPackage::SurpriseBoost; }
};

class HappyHourShopItemManager : public RotationIAPShopItemManager {
  public:
    RotationRandomBoostPackHandler& GetHandler() override { return RotationScreenSupport::LowValue(); }
    ERotationIAPPackage GetTypeOfPackage() const override { return ERotationIAPPackage::HappyHour; }
};
