/*
 * Binds one offer package to a slot of the popup: store button, tracking, rewards, price and
 * discount. Init is the entry point; it fills missing references, stores the package and pushes
 * its data to the widgets, ending with whether the slot can be bought. The price takes two steps:
 * the configured text goes in first, then TryApplyProduct hands over the store's product, at once
 * if IAPManager has it or later through ProductsFetched. _currentProductId and
 * _pendingPriceRefresh tie a later answer to the package now shown.
 */
#include "shop/deals/card_treasures/ui/BirthdayIap2PackageItem.h"

#include <algorithm>
#include <cctype>

#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/text/Format.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPManager.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/deals/card_treasures/BirthdayIap2Config.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2RewardDisplayer.h"

namespace {

bool IsBlank(const std::string& text) {
    // An empty text counts as blank too, because all_of is true for an empty range.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool ContainsIgnoreCase(const std::string& text, const std::string& part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
               // The cast keeps bytes above 127 from reaching tolower as negative values, which it
               // does not accept.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

// The first text below the item whose object's name holds the part.
platform::Text* NamedText(const platform::GameObject& root, const std::string& part) {
    for (platform::Text* text : root.GetComponentsInChildren<platform::Text>(true))
        if (ContainsIgnoreCase(text->gameObject().name(), part)) return text;
    return nullptr;
}

const char* TypeName(Reward::Type type) {
    // Indexed by the enum's number, so the order here must follow Reward::Type; a new name in the
    // middle would shift each one after it.
    static constexpr const char* names[] = {
        "Coins",       "HeartTime", "AddSlot",    "Clean",    "MagicBox",  "NoAd",      "Event",
        "HeartBonus",  "Avatar",    "AddBoxTime", "DoubleToken", "Star",   "Badge",     "CASilver",
        "CAAmethyst",  "CARainbow", "CABronze",   "CAEmerald", "CARuby",   "CAGold",    "Unknown",
        "Frame",       "NoAdTime",  "RvTicket",   "NightmareDoubleToken"};
    // A negative value turns into a huge size_t, so the one bound check sends both -1 and 25 to
    // "Unknown".
    const auto value = static_cast<size_t>(static_cast<int32_t>(type));
    return value < std::size(names) ? names[value] : "Unknown";
}

}  // namespace

void BirthdayIap2PackageItem::Awake() { ResolveReferences(); }

void BirthdayIap2PackageItem::OnEnable() {
    // The flag keeps an enable without a disable in between from adding the handler twice.
    if (!subscribedProducts_) IAPManager::ProductsFetched.Add(this, &BirthdayIap2PackageItem::OnProductsFetched);
    subscribedProducts_ = true;
}

void BirthdayIap2PackageItem::OnDisable() {
    if (subscribedProducts_) IAPManager::ProductsFetched.Remove(this, &BirthdayIap2PackageItem::OnProductsFetched);
    subscribedProducts_ = false;
}

void BirthdayIap2PackageItem::ResolveReferences() {
    platform::GameObject& root = gameObject();
    // The store button comes first because the price support and the blocker button are looked up
    // on it. A reference already set stays as it is.
    if (!iapButton) iapButton = root.GetComponentInChildren<platform::ProductButton>(true);
    if (!metricoveButton) metricoveButton = root.GetComponentInChildren<MetricoveButtonIAP>(true);
    if (!buttonIAPSupport)
        if (platform::ProductButton* buy = iapButton.Get()) buttonIAPSupport = buy->GetComponent<ButtonIAPSupport>();
    if (!rewardDisplayer) rewardDisplayer = root.GetComponentInChildren<BirthdayIap2RewardDisplayer>(true);
    if (!rewardText && !rewardDisplayer) rewardText = NamedText(root, "Reward");
    ResolvePriceReferences();
    if (!discountText) discountText = NamedText(root, "Discount");
    if (!blockerButton)
        if (platform::ProductButton* buy = iapButton.Get()) blockerButton = buy->GetComponent<platform::Button>();
}

void BirthdayIap2PackageItem::ResolvePriceReferences() {
    if (priceFallbackText) return;
    if (ButtonIAPSupport* support = buttonIAPSupport.Get())
        priceFallbackText = support->GetComponentInChildren<platform::Text>(true);
    if (!priceFallbackText)
        if (platform::ProductButton* buy = iapButton.Get())
            priceFallbackText = buy->GetComponentInChildren<platform::Text>(true);
}

void BirthdayIap2PackageItem::Bind(platform::ProductButton* buy, MetricoveButtonIAP* tracking, platform::Text* reward,
                                   platform::Text* price, platform::Text* discount, platform::Button* blocker,
                                   BirthdayIap2RewardDisplayer* rewards, ButtonIAPSupport* priceSupport) {
    // Overwrites each reference, nulls included; a null one is open again to the lookup in
    // ResolveReferences.
    iapButton = buy;
    metricoveButton = tracking;
    rewardText = reward;
    priceFallbackText = price;
    discountText = discount;
    blockerButton = blocker;
    rewardDisplayer = rewards;
    buttonIAPSupport = priceSupport;
}

void BirthdayIap2PackageItem::Init(const BirthdayIap2Package* package, IAPPlacement placement) {
    ResolveReferences();
    _package = package;
    gameObject().SetActive(package != nullptr);
    if (!package) {
        // Cleared so that a store answer still on its way finds nothing to update in the hidden
        // slot.
        _currentProductId.clear();
        _pendingPriceRefresh = false;
        return;
    }
    const std::string& productId = package->ProductId();
    // An id of spaces only counts as missing, so the slot shows the package with its configured
    // price but cannot be bought.
    const bool purchasable = !IsBlank(productId);
    if (platform::ProductButton* buy = iapButton.Get()) {
        if (!purchasable) {
            buy->productId.clear();
        } else {
            // Off and on again, so the store button lets go of the previous product and binds this one.
            platform::GameObject& object = buy->gameObject();
            object.SetActive(false);
            buy->productId = productId;
            object.SetActive(true);
        }
    }
    if (MetricoveButtonIAP* tracking = metricoveButton.Get()) {
        tracking->SetShowType(IAPShowType::pack);
        tracking->SetPackName(package->PackName());
        tracking->SetPlacementType(placement);
    }
    if (BirthdayIap2RewardDisplayer* rewards = rewardDisplayer.Get())
        rewards->Setup(package->Rewards());
    else if (platform::Text* text = rewardText.Get())
        text->SetText(FormatRewards(package->Rewards()));
    RefreshPriceDisplay(purchasable ? productId : std::string(), package->PriceDisplay());
    if (platform::Text* text = discountText.Get()) text->SetText(FormatDiscount(package->DiscountPercent()));
    // Set on each Init, which also undoes a SetInteractable(false) from an earlier purchase when
    // the new package can be bought.
    SetInteractable(purchasable);
}

void BirthdayIap2PackageItem::SetInteractable(bool interactable) {
    ResolveReferences();
    if (platform::ProductButton* buy = iapButton.Get()) {
        buy->SetEnabled(interactable);
        // The ready-made button buys from the tap whatever its enabled flag says.
        buy->purchaseOnClick = interactable;
    }
    if (platform::Button* blocker = blockerButton.Get()) blocker->SetInteractable(interactable);
}

bool BirthdayIap2PackageItem::IsPackage(const std::string& productId) const {
    return _package && _package->ProductId() == productId;
}

void BirthdayIap2PackageItem::RefreshPriceDisplay(const std::string& productId, const std::string& defaultText) {
    // No id means no store price to wait for: the configured text stays and later fetches are
    // ignored.
    if (productId.empty()) {
        _pendingPriceRefresh = false;
        _currentProductId.clear();
        ResolvePriceReferences();
        if (platform::Text* price = priceFallbackText.Get()) price->SetText(defaultText);
        return;
    }
    ResolvePriceReferences();
    // Must be set before TryApplyProduct, which rejects a product whose id differs from it.
    _currentProductId = productId;
    if (platform::Text* price = priceFallbackText.Get()) price->SetText(defaultText);
    platform::StoreProduct product;
    if (IAPManager::TryGetProduct(productId, product) && TryApplyProduct(productId, product)) return;
    // Also reached when the store knows the product but it has no metadata or the slot has no
    // price support; the next fetch tries again.
    _pendingPriceRefresh = true;
}

bool BirthdayIap2PackageItem::TryApplyProduct(const std::string& requestedId, const platform::StoreProduct& product) {
    // Only this slot's product: a late answer for the package it showed before must not land here.
    if (!product.hasMetadata || product.Id().empty() || requestedId != _currentProductId ||
        product.Id() != _currentProductId)
        return false;
    ButtonIAPSupport* support = buttonIAPSupport.Get();
    if (!support) return false;
    support->OnProuctFetChed(product);
    _pendingPriceRefresh = false;
    return true;
}

void BirthdayIap2PackageItem::OnProductsFetched(const std::vector<platform::StoreProduct>& products) {
    if (!_pendingPriceRefresh || _currentProductId.empty()) return;
    const auto it = std::find_if(products.begin(), products.end(),
                                 [&](const platform::StoreProduct& p) { return p.Id() == _currentProductId; });
    // A fetch without this product leaves the slot pending for the next one.
    if (it != products.end()) TryApplyProduct(_currentProductId, *it);
}

std::string BirthdayIap2PackageItem::FormatDiscount(float percent) {
    return percent > 0.f ? platform::Format(DiscountFormat, percent) : std::string();
}

std::string BirthdayIap2PackageItem::FormatRewards(const std::vector<Reward>& rewards) {
    std::string text;
    for (const Reward& reward : rewards) {
        // The separator goes in only once something has been written, so a single reward has none
        // and an empty list gives an empty text.
        if (!text.empty()) text += " + ";
        text += platform::Format("{0} {1}", RewardUtils::FormatAmount(reward.type, reward.amount),
                                 std::string(TypeName(reward.type)));
    }
    return text;
}
