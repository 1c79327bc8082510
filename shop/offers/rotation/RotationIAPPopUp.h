#pragma once
// The popups that sell a rotation's live package: LuckyChance and SamePriceBiggerPrize for the
// high-value rotation, SurpriseBoost and HappyHour for the low-value one, on the shared base
// RotationIAPPopUp. The type extension opens a popup by its template and calls InitPopUp; from
// then until the close button the handler's IsShowingForPurchase holds the package live.
//
// A purchase reaches a popup only through the purchase manager (RotationPurchaseHandover), once
// per transaction, and is granted one frame later from the product bought: a live package of
// another type no longer swallows a paid purchase. Prices are "$" and the configured dollar value
// in en-US, never the store's localized price. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "shop/BigRewardType.h"
#include "shop/offers/rotation/RotationIAPPackage.h"
#include "shop/offers/rotation/RotationPurchaseHandover.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/RewardsGroupPanel.h"

namespace platform {
class Button;
class GameObject;
class LocalizedText;
class Text;
struct StoreProduct;
struct PurchaseFailureDescription;
}  // namespace platform
class HomeFrame;
class IAPDiscountText;
class KitButton;
class LockButtonContainer;
class RotationRandomBoostPackHandler;

// On a home icon of a rotation: its countdown's end refreshes the icons of that rotation.
class ButtonRotationIAPSupport : public platform::Behaviour {
  public:
    bool isLowValuePackage = false;
    void OnFinishTimeRefresh();
};

// The buy button of a rotation screen: tells its screen before the purchase starts (so the handler
// holds the package) and when the store refuses it. The store's own completion is not listened
// to: the purchase manager hands verified purchases over.
class RotationBuyButton : public platform::Behaviour {
  public:
    std::function<void(const std::string& productId)> onBuy;
    std::function<void(const std::string& productId)> onFailed;

    void Awake() override;
    void OnDestroy() override;
    // What a tap does: onBuy, then the store purchase of the bound product.
    void OnClick();
    const std::string& ProductId() const;

  private:
    void OnPurchaseFailed(const platform::StoreProduct& product, const platform::PurchaseFailureDescription& failure);
    platform::Ref<platform::Button> hooked_;
};

// What the popups and the shop items share.
class RotationScreenSupport {
  public:
    static constexpr const char* AvailableTerm = "ROTATION_PACK_AVAILABLE";
    // The placement of the three-step ladder's grant when its step is out of range.
    static constexpr const char* LadderFallbackPlacement = "ro2_spbp1_1";

    // Binds the store buy button under parent (inactive ones included) to the product: its object
    // off, the id set, on again; the pack name to the analytics companion. False (an error
    // logged) when there is no store button under parent.
    static bool UpdateIdBtnIAP(platform::GameObject* parent, const std::string& productId,
                               const std::string& packName);
    static std::string GetRewardStringFromPackage(const RewardRotationPackage& product, const std::string& packName);
    // "2x", "2.5x", "3x" for a discount of 50, 60, 65 (each to under the next whole); none otherwise.
    static std::optional<std::string> MultiplierLabel(float discountPercent);
    static std::string PriceText(const RewardRotationPackage& product) { return "$" + product.GetDollarValueString(); }
    static std::vector<Reward> RewardsOf(const RewardRotationPackage& product);
    // The home screen when it exists; ActiveHome only when its object is active too.
    static HomeFrame* Home();
    static HomeFrame* ActiveHome();
    static RotationRandomBoostPackHandler& HighValue();
    static RotationRandomBoostPackHandler& LowValue();
};

// A screen's part of the purchase road: which products its buttons sell now, which one it started
// buying, and the grant one frame after the purchase manager handed the purchase over. The grant
// runs on the run-long routine host, so a screen hidden or destroyed in that frame loses nothing:
// the rotation then grants the product itself.
class RotationPurchaseScreen : public IRotationPurchaseScreen {
  public:
    RotationPurchaseScreen() = default;
    // A copy (a clone of a template) is a screen of its own: its own liveness, nothing on sale yet.
    RotationPurchaseScreen(const RotationPurchaseScreen&) : IRotationPurchaseScreen() {}
    RotationPurchaseScreen& operator=(const RotationPurchaseScreen&) { return *this; }
    // Never left behind in the hand-over, whatever the owner's life ended with.
    ~RotationPurchaseScreen() override {
        *alive_ = false;
        RotationPurchaseHandover::Unregister(this);
    }
    bool SellsProductNow(const std::string& productId) const override;
    bool AwaitsProduct(const std::string& productId) const override;
    void TakeVerifiedPurchase(const std::string& productId) override;

  protected:
    virtual RotationRandomBoostPackHandler& PurchaseHandler() = 0;
    // Runs one frame after the hand-over, while the screen still exists.
    virtual void OnVerifiedPurchase(const std::string& productId) = 0;
    virtual bool ScreenAlive() const = 0;
    // Wires the buy button under parent to this screen.
    void WatchBuyButton(platform::GameObject* parent);
    void SetOnSale(std::vector<std::string> productIds) { onSale_ = std::move(productIds); }
    // The hand-over registration; a destroyed screen must leave it.
    void OpenForPurchases() { RotationPurchaseHandover::Register(this); }
    void CloseForPurchases() { RotationPurchaseHandover::Unregister(this); }
    // Set by the screen's owner component; lets a late grant find out the screen has gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  private:
    std::vector<std::string> onSale_;
    std::string awaiting_;
};

class RotationIAPPopUp : public FrameBase, public RotationPurchaseScreen {
  public:
    // Template data.
    platform::Ref<KitButton> btnClose;
    ERotationIAPPackage packageType = ERotationIAPPackage::LuckyChance;
    BigRewardType bigRewardType = BigRewardType::Iap;
    // Run time.
    bool isShowFromHomePopUp = false;
    std::function<void()> onClose;
    std::string placement;

    // Registers the eight templates (type and concept) and the handler's popup opener (idempotent).
    static void RegisterTemplates();
    // Pushes the template and initialises the popup; false when it did not open.
    static bool OpenPopup(RotationRandomBoostPackHandler& handler, ERotationIAPPackage type,
                          const std::string& templateName, const RotationIAPPackage& package, bool isShowFromHome,
                          std::function<void()> onClose);

    void InitPopUp(const RotationIAPPackage& package, bool isShowFromHomeFrame, std::function<void()> onCloseAction);
    void OnBtnCloseClicked();

    virtual void OnInitPopUp(const RotationIAPPackage& package, bool isShowFromHomeFrame) = 0;
    // Grants the product bought and shows the success presentation; false (nothing shown, the popup
    // left open) when the product is not resolved.
    virtual bool OnPurchaseCompleted(const std::string& productId);
    virtual std::optional<std::vector<Reward>> GrantRewards(const std::string& productId);
    virtual RotationRandomBoostPackHandler& GetHandler() = 0;
    virtual void ShowRewardPopUp(const std::vector<Reward>& rewards);
    virtual void CheckStatusInHomeFrame() = 0;
    virtual void ResumeHomeFlow() = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // The success presentation's end: unblock the home screen, resume the flow, onClose.
    virtual void OnFinishSplash();
    RotationRandomBoostPackHandler& PurchaseHandler() override { return GetHandler(); }
    void OnVerifiedPurchase(const std::string& productId) override { OnPurchaseCompleted(productId); }
    bool ScreenAlive() const override { return *alive_; }
    // Sends "iap_show" for a product shown and records it as on sale.
    void ShowProduct(const RewardRotationPackage& product);

  private:
    KitClickHook hookClose_;
};

class LuckyChanceIAPPopUp : public RotationIAPPopUp {
  public:
    platform::Ref<platform::Text> namePopUpTxt;
    platform::Ref<platform::Text> rewardsTxt;
    platform::Ref<platform::GameObject> btnBuy;
    platform::Ref<platform::Text> multipleValueTxt;
    platform::Ref<IAPDiscountText> discountTxt;
    platform::Ref<RewardsGroupPanel> rewardsGroupPanel;
    platform::Ref<platform::Text> availableTxt;
    platform::Ref<platform::Text> priceText;
    // The reference products of the crossed-out price by tier group. The store catalogue has none
    // yet, so they are empty and the crossed-out price stays "$" + the configured true value.
    std::string ProductIdFakeRankCDF;
    std::string ProductIdFakeRankB;
    std::string ProductIdFakeRankA;
    std::string ProductIdFakeRankS;

    void OnInitPopUp(const RotationIAPPackage& package, bool isShowFromHomeFrame) override;
    bool OnPurchaseCompleted(const std::string& productId) override;
    RotationRandomBoostPackHandler& GetHandler() override { return RotationScreenSupport::HighValue(); }
    void CheckStatusInHomeFrame() override;
    void ResumeHomeFlow() override;
    // The crossed-out price's reference product for the frozen tier; empty for any other value.
    std::string ReferenceProductForTier(int32_t tier) const;

    void Awake() override;

  private:
    std::unique_ptr<platform::LocalizedText> available_;
};

class SamePriceBiggerPrizeRotationPopUp : public RotationIAPPopUp {
  public:
    platform::Ref<platform::Text> namePopUpTxt;
    platform::Ref<platform::Text> rewardsTxt;
    std::vector<platform::Ref<LockButtonContainer>> lockButtonContainers;
    std::vector<platform::Ref<RewardsGroupPanel>> rewardGroupPanels;
    std::vector<platform::Ref<platform::Text>> pricesTxt;
    std::vector<platform::Ref<platform::Text>> pricesTxtlocked;
    EConcept currentConcept = EConcept::CC1;

    void OnInitPopUp(const RotationIAPPackage& package, bool isShowFromHomeFrame) override;
    bool OnPurchaseCompleted(const std::string& productId) override;
    std::optional<std::vector<Reward>> GrantRewards(const std::string& productId) override;
    RotationRandomBoostPackHandler& GetHandler() override { return RotationScreenSupport::HighValue(); }
    void CheckStatusInHomeFrame() override;
    void ResumeHomeFlow() override;

  protected:
    void OnFinishSplash() override;

  private:
    // Show events for the steps still to buy; the lock states, animated or not.
    void ShowSteps(bool animate);
};

class SurpriseBoostIAPPopUp : public RotationIAPPopUp {
  public:
    platform::Ref<platform::Text> availableOfferTxt;
    platform::Ref<platform::GameObject> buyBtn;
    platform::Ref<RewardsGroupPanel> rewardsGroupPanel;
    platform::Ref<platform::Text> priceTxt;

    void OnInitPopUp(const RotationIAPPackage& package, bool isShowFromHomeFrame) override;
    bool OnPurchaseCompleted(const std::string& productId) override;
    RotationRandomBoostPackHandler& GetHandler() override { return RotationScreenSupport::LowValue(); }
    void CheckStatusInHomeFrame() override;
    void ResumeHomeFlow() override;

    void Awake() override;

  private:
    std::unique_ptr<platform::LocalizedText> available_;
};

class HappyHourIAPPopUp : public RotationIAPPopUp {
  public:
    platform::Ref<platform::Text> discountTxt;
    platform::Ref<platform::Text> availableOfferTxt;
    platform::Ref<platform::GameObject> buyBtn;
    platform::Ref<RewardsGroupPanel> rewardsGroupPanel;
    platform::Ref<platform::Text> priceTxt;
    std::string currentPackageName;
    EConcept currentConcept = EConcept::CC1;

    void OnInitPopUp(const RotationIAPPackage& package, bool isShowFromHomeFrame) override;
    bool OnPurchaseCompleted(const std::string& productId) override;
    RotationRandomBoostPackHandler& GetHandler() override { return RotationScreenSupport::LowValue(); }
    void CheckStatusInHomeFrame() override;
    void ResumeHomeFlow() override;
    // "{left}/{allowed}" on availableOfferTxt.
    void UpdateBuyTimes();

    void Awake() override;

  protected:
    void OnFinishSplash() override;

  private:
    std::unique_ptr<platform::LocalizedText> available_;
};
