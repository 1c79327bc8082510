#pragma once
// One slot of the card-treasures popup: a package of the current offer set bound to a store buy
// button (product id, purchase tracking, price, discount and rewards). The price shows the
// configured text until the store's localized price is known. A slot without a package hides; a
// package without a product id shows but cannot be bought. Main thread only.
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "ui_kit/rewards/Reward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"

namespace platform {
class Button;
class ProductButton;
class Text;
}  // namespace platform
class BirthdayIap2Package;
class BirthdayIap2RewardDisplayer;
class ButtonIAPSupport;
class MetricoveButtonIAP;

class BirthdayIap2PackageItem : public platform::Behaviour {
  public:
    static constexpr const char* DiscountFormat = "{0:0.#}%";

    // ---- template data; each missing reference is looked up at creation and before use ----
    platform::Ref<platform::ProductButton> iapButton;
    platform::Ref<MetricoveButtonIAP> metricoveButton;
    platform::Ref<ButtonIAPSupport> buttonIAPSupport;
    platform::Ref<BirthdayIap2RewardDisplayer> rewardDisplayer;
    platform::Ref<platform::Text> rewardText;
    platform::Ref<platform::Text> priceFallbackText;
    platform::Ref<platform::Text> discountText;
    platform::Ref<platform::Button> blockerButton;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Binds the slot to the package (none hides the slot). The package must outlive the binding:
    // the popup passes entries of the manager's configuration.
    void Init(const BirthdayIap2Package* package, IAPPlacement placement);
    void Bind(platform::ProductButton* buy, MetricoveButtonIAP* tracking, platform::Text* reward, platform::Text* price,
              platform::Text* discount, platform::Button* blocker, BirthdayIap2RewardDisplayer* rewards,
              ButtonIAPSupport* priceSupport);
    void SetInteractable(bool interactable);
    bool IsPackage(const std::string& productId) const;
    void RefreshPriceDisplay(const std::string& productId, const std::string& defaultText);
    void OnProductsFetched(const std::vector<platform::StoreProduct>& products);

    // "{0:0.#}%" above 0 (12.5 gives "12.5%", 40 gives "40%"), else empty.
    static std::string FormatDiscount(float percent);
    // The rewards as "100 Coins + x1 CASilver".
    static std::string FormatRewards(const std::vector<Reward>& rewards);

    // ---- state, for the popup and tests ----
    const BirthdayIap2Package* Package() const { return _package; }
    const std::string& CurrentProductId() const { return _currentProductId; }
    bool IsPendingPriceRefresh() const { return _pendingPriceRefresh; }

  private:
    void ResolveReferences();
    void ResolvePriceReferences();
    bool TryApplyProduct(const std::string& requestedId, const platform::StoreProduct& product);

    const BirthdayIap2Package* _package = nullptr;
    std::string _currentProductId;
    bool _pendingPriceRefresh = false;
    bool subscribedProducts_ = false;
};
