#pragma once
// One no-ads VIP pack as a popup row or a shop card shows it: picture, title, value tag, duration,
// the daily gift's coins and tickets, and the buy button. It holds no pass state: Refresh shows it
// exactly while NoAdsVipPass can sell its pack.
//
// The buy button is either the store's ready-made product button (found on `buy`; re-bound to
// the pack's product id on every Bind) or a plain button that asks the store itself.
#include <cstdint>
#include <string>

#include "analytics/Metricove.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class Image;
class ProductButton;
class Text;
}  // namespace platform
class MetricoveButtonIAP;

class NoAdsVipPassPackView : public platform::Behaviour {
  public:
    static constexpr float TicketTooltipWidth = 430.0f;

    // The pack index this view shows.
    int32_t pack = 0;
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Text> title;
    platform::Ref<platform::Text> tagLabel;
    platform::Ref<platform::Text> price;
    platform::Ref<platform::Text> noAdsLabel;
    platform::Ref<platform::Text> durationLabel;
    platform::Ref<platform::Text> coinAmount;
    platform::Ref<platform::Text> ticketAmount;
    platform::Ref<platform::GameObject> bestValue;
    platform::Ref<platform::Button> buy;
    platform::Ref<platform::Button> ticket;
    // Take the pack's picture from the configuration.
    bool bindConfigIcon = true;
    // The tag shows only the multiplier and "x".
    bool tagMultiplierOnly = false;

    // Builds a view of the pack under the parent ("Pack<index>") with every label, a store
    // product button on "BtnBuy" and its analytics companion reporting showType.
    static NoAdsVipPassPackView* Build(platform::GameObject& parent, int32_t pack, IAPShowType showType,
                                       platform::Vector2 size);

    int32_t Pack() const { return pack; }
    // Fills every label from the configuration (nothing without one or for a pack outside it).
    void Bind();
    // Shows the view exactly when its pack can be sold; answers that.
    bool Refresh();
    // A card of the home shop: its own buy handler reports the purchase as a shop one.
    void MarkAsShopBanner() { shopBanner_ = true; }
    bool IsShopBanner() const { return shopBanner_; }

    // The store's localized price of the pack's product, else the pack's fallback price.
    std::string LocalizedPrice() const;
    // What the buy button does without a product button.
    void OnBuy();
    // The ticket's explanation bubble.
    void ShowTicketTooltip();

    platform::ProductButton* ProductButton() const { return productButton_.Get(); }
    MetricoveButtonIAP* MetricoveButton() const { return metricoveButton_.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void BindProductButton(const std::string& productId, const std::string& packName);

    bool shopBanner_ = false;
    platform::Ref<platform::ProductButton> productButton_;
    platform::Ref<MetricoveButtonIAP> metricoveButton_;
    platform::Ref<platform::Button> hookedBuy_;
    platform::Ref<platform::Button> hookedTicket_;
};
