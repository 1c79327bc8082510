/*
 * Creates and fills the card of one VIP pack from the pass configuration. Build makes the objects
 * and stores the references; Awake then uses those references to find the store button and hook
 * the taps, so `buy` and `ticket` must be set before it runs. Bind writes the configuration into
 * the labels, and Refresh separately decides whether the card is visible, so owners call both. The
 * configuration is looked up by index on each use, never kept. The presence of a product button
 * decides who starts the purchase and whether Bind writes the price label.
 */
#include "shop/vip/NoAdsVipPassPackView.h"

#include <exception>
#include <string>

#include "analytics/Metricove.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/Debug.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductButton.h"
#include "platform/services/store/StoreListener.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassConfigSO.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

// Gives null without a configuration, for a negative index and for one past the end, so callers
// need just one check. The pointer leads into the configuration's own vector, so use it within the
// call and do not store it: Bind, LocalizedPrice and OnBuy each look it up again.
const NoAdsVipPassConfigSO::Pack* PackOf(int32_t index) {
    const NoAdsVipPassConfigSO* config = NoAdsVipPass::Config();
    if (!config || index < 0 || index >= static_cast<int32_t>(config->packs.size())) return nullptr;
    return &config->packs[static_cast<size_t>(index)];
}

// Adds up the rewards of one type, since a day's gift may list the same type more than once: coin
// entries of 100 and 50 give 150. A list without that type gives 0, which Bind still shows, as "0"
// or "x0".
int64_t SumOf(const std::vector<Reward>& rewards, Reward::Type type) {
    int64_t sum = 0;
    for (const Reward& reward : rewards)
        if (reward.type == type) sum += reward.amount;
    return sum;
}

// Labels are optional: a view laid out without one of them skips that text, and Bind needs no
// check per label.
void SetText(const platform::Ref<platform::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

// Positions are fractions of `size`, measured from the centre, so one builder serves both the tall
// popup row and the shorter shop card. The icon's offset of 0.22 of the height is about 180 on a
// card 820 high and about 119 on one 540 high. The icon and the text boxes keep fixed heights, so
// a much lower card would make them overlap.
NoAdsVipPassPackView* NoAdsVipPassPackView::Build(platform::GameObject& parent, int32_t pack,
                                                  IAPShowType showType, platform::Vector2 size) {
    platform::GameObject* root = UiTemplate::Child(parent, "Pack" + std::to_string(pack), {0, 0}, size);
    root->AddComponent<platform::Image>();
    auto* view = root->AddComponent<NoAdsVipPassPackView>();
    view->pack = pack;
    platform::GameObject* icon = UiTemplate::Child(*root, "Icon", {0, size.y * 0.22f}, {160, 160});
    view->icon = icon->AddComponent<platform::Image>();
    view->title = UiTemplate::TextChild(*root, "Title", {0, size.y * 0.42f}, {size.x, 60}, "");
    view->tagLabel = UiTemplate::TextChild(*root, "Tag", {size.x * 0.3f, size.y * 0.42f}, {120, 50}, "");
    view->noAdsLabel = UiTemplate::TextChild(*root, "NoAds", {0, 0}, {size.x, 50}, "");
    view->durationLabel = UiTemplate::TextChild(*root, "Duration", {0, -size.y * 0.08f}, {size.x, 50}, "");
    view->coinAmount =
        UiTemplate::TextChild(*root, "Coins", {-size.x * 0.2f, -size.y * 0.18f}, {140, 50}, "");
    view->ticketAmount =
        UiTemplate::TextChild(*root, "Tickets", {size.x * 0.2f, -size.y * 0.18f}, {140, 50}, "");
    platform::GameObject* best =
        UiTemplate::Child(*root, "BestValue", {-size.x * 0.3f, size.y * 0.45f}, {120, 50});
    best->AddComponent<platform::Image>();
    // Starts hidden; Bind turns the badge on for a pack the configuration marks.
    best->SetActive(false);
    view->bestValue = best;
    platform::Button* ticket =
        UiTemplate::ButtonChild(*root, "BtnTicket", {size.x * 0.38f, -size.y * 0.18f}, {50, 50});
    view->ticket = ticket;
    platform::Button* buy =
        UiTemplate::ButtonChild(*root, "BtnBuy", {0, -size.y * 0.38f}, {size.x * 0.8f, 100});
    view->buy = buy;
    view->price = UiTemplate::TextChild(buy->gameObject(), "Price", {0, 0}, {size.x * 0.8f, 100}, "");
    // The label covers the whole buy button, so it is taken out of hit testing and the tap lands
    // on the button beneath.
    view->price->SetRaycastTarget(false);
    // The store's product button takes the tap and the store's answers for the pack's product.
    buy->gameObject().AddComponent<platform::ProductButton>();
    // Must sit on the same object as the buy button, because Awake looks there for it and Bind
    // later gives it the pack's name.
    auto* metricove = buy->gameObject().AddComponent<MetricoveButtonIAP>();
    metricove->btn_Buy = buy;
    metricove->show_type = showType;
    return view;
}

void NoAdsVipPassPackView::Awake() {
    if (buy) {
        productButton_ = buy->gameObject().GetComponent<platform::ProductButton>();
        metricoveButton_ = buy->gameObject().GetComponent<MetricoveButtonIAP>();
        // The product button starts its own purchase on the tap; only a plain button needs ours.
        if (!productButton_) {
            buy->onClick.AddListener(this, &NoAdsVipPassPackView::OnBuy);
            // Remembers the button that really got the listener, so OnDestroy unhooks that one
            // even if `buy` has been pointed elsewhere since. It stays empty when a product button
            // handles the tap.
            hookedBuy_ = buy;
        }
    }
    if (ticket) {
        ticket->onClick.AddListener(this, &NoAdsVipPassPackView::ShowTicketTooltip);
        hookedTicket_ = ticket;
    }
}

void NoAdsVipPassPackView::OnDestroy() {
    if (hookedBuy_) hookedBuy_->onClick.RemoveListener(this, &NoAdsVipPassPackView::OnBuy);
    if (hookedTicket_) hookedTicket_->onClick.RemoveListener(this, &NoAdsVipPassPackView::ShowTicketTooltip);
    hookedBuy_.Reset();
    hookedTicket_.Reset();
}

void NoAdsVipPassPackView::OnEnable() {
    Bind();
}

// Leaves the old texts in place when the pack has no configuration; hiding such a view is
// Refresh's job. Safe to repeat, and it is repeated on every enable and on every refresh by the
// owner, so newly loaded configuration or a changed language reaches the labels.
void NoAdsVipPassPackView::Bind() {
    const NoAdsVipPassConfigSO::Pack* config = PackOf(pack);
    if (!config) return;
    if (bindConfigIcon && icon && !config->icon.empty()) icon->SetSprite(config->icon);
    const std::string days = std::to_string(config->days);
    SetText(title, TMPLocalizeUtils::GetLocalizedString("NO_ADS_VIP_PASS_PACK_TITLE", days));
    const std::string multiplier = std::to_string(config->valueMultiplier);
    SetText(tagLabel, tagMultiplierOnly
                          ? multiplier + "x"
                          : TMPLocalizeUtils::GetLocalizedString("NO_ADS_VIP_PASS_VALUE_TAG", multiplier));
    if (bestValue) bestValue->SetActive(config->bestValue);
    SetText(noAdsLabel, TMPLocalizeUtils::GetLocalizedString("NO_ADS_VIP_PASS_NO_ADS"));
    // Only exactly one day takes the singular text: 1 uses the first key, while 7 (and 0) use the
    // plural one.
    SetText(durationLabel,
            TMPLocalizeUtils::GetLocalizedString(
                config->days == 1 ? "NO_ADS_VIP_PASS_DURATION" : "NO_ADS_VIP_PASS_DURATION_PLURAL", days));
    SetText(coinAmount, std::to_string(SumOf(config->dailyRewards, Reward::Type::Coins)));
    SetText(ticketAmount, "x" + std::to_string(SumOf(config->dailyRewards, Reward::Type::RvTicket)));
    // The price label is written here only for a plain buy button. With a product button, Bind
    // leaves that label alone and passes on the product id and pack name instead.
    if (productButton_)
        BindProductButton(config->productId, config->PackName());
    else
        SetText(price, LocalizedPrice());
}

// Call only while productButton_ is set: the pointer is used without a check, and Bind tests it
// first.
void NoAdsVipPassPackView::BindProductButton(const std::string& productId, const std::string& packName) {
    platform::ProductButton* button = productButton_.Get();
    // An unchanged id skips the off-and-on, so the frequent repeats of Bind do not restart the
    // button each time.
    if (button->productId != productId) {
        // Off and on again so the button takes the store's answers for the new product.
        const bool wasEnabled = button->enabled();
        button->SetEnabled(false);
        button->productId = productId;
        // Puts back the earlier state rather than plain true, so a button someone had disabled
        // stays disabled.
        button->SetEnabled(wasEnabled);
    }
    // Set even when the product id is unchanged, so the reported name always follows the current
    // pack.
    if (MetricoveButtonIAP* metricove = metricoveButton_.Get()) metricove->SetPackName(packName);
}

// The store's price is used only if the product is known, can be bought, has metadata and carries
// a non-empty price string. If one of these is lacking, or there is no listener yet, the
// configured fallback is shown. A pack outside the configuration gives an empty string.
std::string NoAdsVipPassPackView::LocalizedPrice() const {
    const NoAdsVipPassConfigSO::Pack* config = PackOf(pack);
    if (!config) return "";
    try {
        if (const platform::StoreListener* listener = platform::StoreListener::Instance()) {
            const platform::StoreProduct* product = listener->FindProduct(config->productId);
            if (product && product->availableToPurchase && product->hasMetadata &&
                !product->metadata.localizedPriceString.empty())
                return product->metadata.localizedPriceString;
        }
    } catch (const std::exception& error) {
        // A failing store lookup must not stop Bind halfway through a card, so it is logged and
        // the fallback price below is used.
        platform::Debug::LogWarning(std::string("[NoAdsVipPass] store price of ") + config->productId +
                                    " failed: " + error.what());
    }
    return config->fallbackPrice;
}

// The answer lets an owner combine its cards: the shop group hides its whole root when none of
// them returns true.
bool NoAdsVipPassPackView::Refresh() {
    const bool visible = NoAdsVipPass::CanSell(pack);
    gameObject().SetActive(visible);
    return visible;
}

void NoAdsVipPassPackView::OnBuy() {
    // Asked again at the tap, because the pack may have stopped being sellable since the last
    // Refresh.
    if (!NoAdsVipPass::CanSell(pack)) return;
    const NoAdsVipPassConfigSO::Pack* config = PackOf(pack);
    if (!config) return;
    // Written before the purchase starts, so the shop value is already in the shared analytics
    // data when the store call runs. Views not marked as shop banners leave that data as it is.
    if (shopBanner_) Metricove::Data().IAPShowType = IAPShowType::shop;
    // The purchase manager completes it: grants, route and presentation.
    platform::Services::Store().InitiatePurchase(config->productId);
}

void NoAdsVipPassPackView::ShowTicketTooltip() {
    if (!ticket) return;
    // The bubble points at the ticket's picture (the button's own object carries it).
    const std::string info = TMPLocalizeUtils::GetLocalizedString("NO_ADS_VIP_PASS_TICKET_INFO");
    TooltipContainer::GetOrCreate()->SetContent(info, &ticket->gameObject(), TicketTooltipWidth, false);
}
