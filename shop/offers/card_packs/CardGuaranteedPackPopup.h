#pragma once
// The popup that sells the open gold or rainbow guaranteed card pack, and the small home-screen
// component that refreshes the two home buttons when a countdown ends. The launcher,
// CardGuaranteedPackPopupLauncher, is declared with the service and opens the popup through Open.
//
// From InitPopUp until the close button the handler's IsShowingForPurchase holds the offer open,
// so the window check never closes it while the player pays. A tap on the buy button binds the
// package the player sees; the store's completion is granted one frame later from that binding,
// once per transaction. Prices are "$" and the configured dollar value in en-US, never the store's
// localized price. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "shop/BigRewardType.h"
#include "shop/offers/card_packs/ECardGuaranteedPackType.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class ProductButton;
class Text;
struct StoreProduct;
}  // namespace platform
class CardGuaranteedPackHandler;
class IAPDiscountText;
class KitButton;
class RewardsGroupPanel;
struct UserSegmentRewardCardGuaranteedPack;

// What the popup and the shop item share: the texts they print from a package, the buy button
// they bind, and which screen a store completion belongs to.
class CardGuaranteedPackScreens {
  public:
    static constexpr const char* Tag = "[CardGuaranteedPack] ";

    static const char* PackTypeName(ECardGuaranteedPackType type);
    // "$" + the dollar value in en-US ("$6.99"), whatever the device language.
    static std::string PriceText(const UserSegmentRewardCardGuaranteedPack& package);
    // "{0}%" of the discount taken to the nearest whole, halves to the even neighbour (12.5 → "12%").
    static std::string DiscountText(float discountPercent);
    static std::vector<Reward> RewardsOf(const UserSegmentRewardCardGuaranteedPack& package);
    // The crossed-out price: the store price of strikeThroughProductIapId when set, else the first
    // text under the label "$" + the true value.
    static void ShowStrikeThrough(IAPDiscountText* discountTxt, const UserSegmentRewardCardGuaranteedPack& package);
    // The store button under root: switched off, given the product, switched on again (so it binds
    // to the new product). False (an error logged) without a store button or a product id.
    static bool BindBuyButton(platform::GameObject* root, const std::string& productId);
    static platform::ProductButton* StoreButton(platform::GameObject* root);
    // Templates: a store buy button "BtnBuy" under parent with its price text, its analytics
    // companion and the tap that holds the offer before the store is asked (the store button does
    // not buy on its own tap).
    static platform::GameObject* MakeStoreButton(platform::GameObject& parent, platform::Vector2 position,
                                                 platform::Vector2 size);

    // A store completion reaches every button that sells the product; one screen takes it. The
    // screen whose tap started the purchase owns it; with no owner (a purchase delivered again at
    // launch) the first open screen takes it. Each transaction is taken once per run.
    static void SetBuyer(const void* screen) { buyer_ = screen; }
    static void ForgetBuyer(const void* screen) {
        if (buyer_ == screen) buyer_ = nullptr;
    }
    static bool TakeCompletion(const void* screen, bool screenOpen, const std::string& transactionId);
    static void ResetForTests();

  private:
    static inline const void* buyer_ = nullptr;
};

class CardGuaranteedPackPopup : public FrameBase {
  public:
    // The template the launcher pushes when the offer configuration names none.
    static constexpr const char* DefaultTemplateName = "CardGuaranteedPackPopup";

    // Registers the class template and one per pack type ("CardGuaranteedGoldPopup",
    // "CardGuaranteedRainbowPopup"), idempotent.
    static void RegisterTemplates();
    // What CardGuaranteedPackPopupLauncher::Show does: pushes the handler's popup template (the
    // class template when it names none), marks the popup shown and initialises it; none (an error
    // logged, nothing marked) when no popup opened.
    static CardGuaranteedPackPopup* Open(ECardGuaranteedPackType packType, bool isShowFromHomeFlow,
                                         std::function<void()> onClose);

    // Template data.
    ECardGuaranteedPackType packType = ECardGuaranteedPackType::Gold;
    BigRewardType bigRewardType = BigRewardType::NewCardGuaranteed;
    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::GameObject> btnBuyRoot;
    platform::Ref<platform::Text> priceTxt;
    platform::Ref<platform::Text> discountPercentTxt;
    platform::Ref<IAPDiscountText> discountTxt;
    platform::Ref<RewardsGroupPanel> rewardsGroupPanel;
    // Run time.
    bool isShowFromHomeFlow = false;
    std::function<void()> onClose;
    std::string placement;

    CardGuaranteedPackHandler& Handler() const;

    void InitPopUp(bool isShowFromHomeFlow, std::function<void()> onClose);
    // The store button's completion: the grant runs one frame later.
    void PurchaseCompleted(const platform::StoreProduct& product);
    void OnBtnCloseClicked();

    void Awake() override;
    void OnDestroy() override;

    // The success presentation's end: what its splash runs (public for the presentation's callback).
    void OnFinishSplash();

  private:
    void OnBuyTapped(const std::string& productId);
    void OnBuyFailed(const std::string& productId);
    void GrantPurchase(const std::string& transactionId);
    void ShowRewardPopUp(const std::vector<Reward>& rewards);
    void ResumeHomeFlow() const;
    // Raises the hide notification held back when the popup hid for the presentation, once.
    void ReleaseHeldHidden();

    KitClickHook hookClose_;
    platform::Ref<platform::ProductButton> hookedStore_;
    bool holdingHidden_ = false;
};

// Bound on a home button's countdown end: refreshes the two guaranteed card-pack buttons of the
// home screen, nothing without one.
class CheckEndTimeCardGuaranteed : public platform::Behaviour {
  public:
    void CheckTimeCardGuaranteed();
};
