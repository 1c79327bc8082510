/*
 * Builds the offer card and fills it from the player's current price tier. BuildOn makes the
 * labels and three inactive buy buttons, whether the card comes from its own template or sits
 * inside another screen's. SetUp then settles the tier, writes the amounts and picks the button,
 * in that order, because each step uses what the one before left behind. It can be run again
 * whenever the card is shown.
 */
#include "shop/special_deal/SpecialDealIAPItemView.h"

#include <string>

#include "framework/events/IapLogicId.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/special_deal/SpecialDealConfig.h"
#include "shop/special_deal/SpecialDealService.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/LabelFonts.h"

namespace {

// Price id of the last button, "BtnBig", at child index 2.
constexpr int32_t kBigTier = 3;

// One tier's buy button: the store's product button, the game's companion with the price label,
// and the analytics companion (its pack name is set by SetUp, by tier).
void BuyButton(platform::GameObject& container, const char* name, float x, const std::string& productId) {
    platform::Button* button = UiTemplate::ButtonChild(container, name, {x, 0}, {300, 110});
    platform::Text* price = UiTemplate::TextChild(button->gameObject(), "TxtPrice", {0, 0}, {300, 110}, "");
    price->SetFont(LabelFonts::DefaultFontName);
    platform::GameObject& object = button->gameObject();
    auto* product = object.AddComponent<platform::ProductButton>();
    product->productId = productId;
    auto* support = object.AddComponent<ButtonIAPSupport>();
    support->_txtPrice = price;
    product->onProductFetched.Add(
        platform::Delegate<const platform::StoreProduct&>(support, &ButtonIAPSupport::OnProuctFetChed));
    product->onPurchaseComplete.Add(
        platform::Delegate<const platform::StoreProduct&>(support, &ButtonIAPSupport::OnPurchaseComplete));
    product->onPurchaseFailed.Add(
        platform::Delegate<const platform::StoreProduct&, const platform::PurchaseFailureDescription&>(
            support, &ButtonIAPSupport::OnPurchaseFailed));
    auto* metric = object.AddComponent<MetricoveButtonIAP>();
    metric->btn_Buy = button;
    metric->SetShowType(IAPShowType::pack);
    // Buttons start hidden. SetUpButtons turns on at most one, so a card that was never set up
    // offers nothing to buy.
    object.SetActive(false);
}

}  // namespace

// The fallback covers three cases: no catalogue service, no entry for the deal, and an entry whose
// product id is empty.
std::string SpecialDealIAPItemView::ProductId() {
    if (const auto* catalogue = IAPRewardCatalogService::Instance()) {
        IAPRewardCatalogSO::Entry entry;
        if (catalogue->TryGetByLogicId(IapLogicId::SpecialDealNew, entry) && !entry.productId.empty())
            return entry.productId;
    }
    return FallbackProductId;
}

// Everything is created before the view is returned, so callers such as the banner and the popup
// can hook the buttons straight away.
SpecialDealIAPItemView* SpecialDealIAPItemView::BuildOn(platform::GameObject& root) {
    auto* view = root.AddComponent<SpecialDealIAPItemView>();
    if (auto* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({900, 620});
    view->coinText = UiTemplate::TextChild(root, "CoinText", {-300, 160}, {240, 80}, "");
    view->infiHeartText = UiTemplate::TextChild(root, "InfiHeartText", {0, 160}, {240, 80}, "");
    view->hammerText = UiTemplate::TextChild(root, "HammerText", {-300, 40}, {240, 80}, "");
    view->scissorsText = UiTemplate::TextChild(root, "ScissorsText", {0, 40}, {240, 80}, "");
    view->broomText = UiTemplate::TextChild(root, "BroomText", {300, 40}, {240, 80}, "");
    view->discountText = UiTemplate::TextChild(root, "DiscountText", {330, 250}, {160, 80}, DiscountLabel);
    platform::GameObject* container = UiTemplate::Child(root, "IapBtnContainer", {0, -180}, {900, 130});
    view->iapBtnContainer = &container->transform();
    // Looked up once while building and shared by the three buttons, so the tiers differ in pack
    // and not in store product. A catalogue that changes later does not reach a card already
    // built.
    const std::string productId = ProductId();
    // Tier order: the child's position + 1 is its price id. One shows at a time, in one place.
    BuyButton(*container, "BtnSmall", 0, productId);
    BuyButton(*container, "BtnMedium", 0, productId);
    BuyButton(*container, "BtnBig", 0, productId);
    return view;
}

SpecialDealIAPItemView* SpecialDealIAPItemView::AddTo(platform::GameObject& parent) {
    return BuildOn(*UiTemplate::Child(parent, TemplateName));
}

void SpecialDealIAPItemView::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName, [](platform::GameObject& root) { BuildOn(root); },
        platform::Templates::TransformOf<platform::RectTransform>());
}

SpecialDealIAPItemView* SpecialDealIAPItemView::Create(platform::Transform* parent) {
    RegisterTemplate();
    platform::GameObject* made = platform::Templates::Build(TemplateName, parent);
    // Null when the template could not be built, so callers must check.
    return made ? made->GetComponent<SpecialDealIAPItemView>() : nullptr;
}

void SpecialDealIAPItemView::SetUp() {
    GameData* record = GameData::Instance();
    int32_t priceId = record ? record->SpecialDealPriceId() : 0;
    // The tier is settled and saved before anything reads it. Under the newer logic a stored 0
    // becomes 3, and the amounts, the button and later reports then agree on the big pack. Without
    // a record the price id stays 0 and nothing is saved.
    if (record && record->IsNewSpecialDealLogic() && priceId < 1) {
        priceId = kBigTier;
        record->SetSpecialDealPriceId(priceId);
    }
    _shownPriceId = priceId;
    // Must come before SetUpButtons, which reads the _hasPackage set here.
    SetUpAmounts(priceId);
    SetUpButtons(priceId);
}

void SpecialDealIAPItemView::SetUpAmounts(int32_t priceId) {
    if (discountText) discountText->SetText(DiscountLabel);
    const SpecialDealPackage* package = SpecialDealService::ResolvePackage(priceId);
    _hasPackage = package != nullptr;
    if (!package) {
        platform::Debug::LogError(std::string(SpecialDealService::LogTag) +
                                  "no pack to show for price tier " + std::to_string(priceId));
        // A card may have been filled by an earlier SetUp, so the old amounts are wiped rather
        // than left beside a deal that has no pack.
        for (const auto* label : {&coinText, &infiHeartText, &hammerText, &broomText, &scissorsText})
            if (platform::Text* text = label->Get()) text->SetText("");
        return;
    }
    for (const RewardPreview& preview : package->reward) {
        const Reward* reward = preview.Primary();
        // A preview without a primary reward has no amount to write, so it is skipped and the rest
        // of the pack still shows.
        if (!reward) continue;
        platform::Text* target = nullptr;
        switch (reward->type) {
            case Reward::Type::Coins:
                target = coinText.Get();
                break;
            case Reward::Type::HeartTime:
                target = infiHeartText.Get();
                break;
            case Reward::Type::AddSlot:
                target = hammerText.Get();
                break;
            case Reward::Type::Clean:
                target = broomText.Get();
                break;
            case Reward::Type::MagicBox:
                target = scissorsText.Get();
                break;
            default:
                break;  // the card has no place for other kinds
        }
        if (target) target->SetText(RewardUtils::FormatAmount(reward->type, reward->amount));
    }
}

void SpecialDealIAPItemView::SetUpButtons(int32_t priceId) {
    // Reset before the early return, so a card without a container reports no shown button instead
    // of the one from an earlier SetUp.
    _shownButtonIndex = -1;
    platform::Transform* container = iapBtnContainer.Get();
    if (!container) return;
    const GameData* record = GameData::Instance();
    const bool newLogic = record && record->IsNewSpecialDealLogic();
    const int count = container->childCount();
    for (int i = 0; i < count; ++i) {
        platform::Transform* child = container->GetChild(i);
        if (!child) continue;
        // With three children, price id 2 under the newer logic shows index 1, while the older
        // logic shows index 2 whatever the price id. A price id of 4 under the newer logic matches
        // no child, which leaves all of them hidden and the index at -1.
        const bool shown = _hasPackage && (newLogic ? i + 1 == priceId : i + 1 == count);
        child->gameObject().SetActive(shown);
        if (!shown) continue;
        _shownButtonIndex = i;
        if (auto* metric = child->gameObject().GetComponent<MetricoveButtonIAP>())
            metric->SetPackName(SpecialDealService::GetPackName(priceId - 1));
    }
}

platform::GameObject* SpecialDealIAPItemView::ShownButton() const {
    platform::Transform* container = iapBtnContainer.Get();
    // The index dates from the last SetUp, so it is checked against the container's present child
    // count before use.
    if (!container || _shownButtonIndex < 0 || _shownButtonIndex >= container->childCount()) return nullptr;
    platform::Transform* child = container->GetChild(_shownButtonIndex);
    return child ? &child->gameObject() : nullptr;
}
