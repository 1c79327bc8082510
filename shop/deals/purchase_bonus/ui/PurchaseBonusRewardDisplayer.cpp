/*
 * Shows one stage's rewards, discount and price, and switches the buy button by the login time.
 * SetupReward() stores set and tier, ResetDisplay() clears the panel, and InitDisplay() fills in
 * what the stage holds, in that order. _currentProductId ties the price to the stage: a store
 * answer is applied only if its id matches, and _pendingPriceRefresh marks that one is still
 * awaited. OnEnable() remembers the sources it subscribes to, so OnDisable() can remove the
 * handlers from those same objects.
 */
#include "shop/deals/purchase_bonus/ui/PurchaseBonusRewardDisplayer.h"

#include <algorithm>

#include "events/cards/DynamicCardInforButton.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPManager.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/deals/purchase_bonus/PurchaseBonusConfigs.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/AnimatedResourceItem.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

void SetShown(platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Works on the GameObject that owns the component, not on the component's own enabled flag. An
// unset reference is skipped, so a panel may lack some of its parts.
template <class T>
void SetShown(const platform::Ref<T>& component, bool shown) {
    if (T* c = component.Get()) c->gameObject().SetActive(shown);
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (platform::Text* label = text.Get()) label->SetText(value);
}

}  // namespace

// ---------------------------------------------------------------- chest order

int32_t CustomRewardComparer::IndexOf(Reward::Type type) {
    const auto it = std::find(Order.begin(), Order.end(), type);
    // A type missing from Order gets -1 and therefore sorts ahead of every listed type, whose
    // positions start at 0.
    return it == Order.end() ? -1 : static_cast<int32_t>(it - Order.begin());
}

// Compares list position, then amount, then eventId, and returns false for two equal rewards, as
// the sort requires. Example: two rewards of one type with amounts 3 and 1 come out as 1, 3. Two
// different unlisted types share position -1, so their amounts decide.
bool CustomRewardComparer::operator()(const Reward& a, const Reward& b) const {
    const int32_t ia = IndexOf(a.type), ib = IndexOf(b.type);
    if (ia != ib) return ia < ib;
    if (a.amount != b.amount) return a.amount < b.amount;
    return a.eventId < b.eventId;
}

// ---------------------------------------------------------------- prices

const std::map<std::string, std::string>& PurchaseBonusRewardDisplayer::DefaultPrices() {
    // Price texts that RefreshPriceDisplay() puts up before the store's product data is applied.
    // The map is built once, on the first call, and lives until the program ends, so the returned
    // reference stays valid.
    static const std::map<std::string, std::string> prices{
        {"puzzle.tanglory.mirthwind.recurring_purchasebonus_1", "$1.99"},
        {"puzzle.tanglory.mirthwind.recurring_purchasebonus_2", "$4.99"},
        {"puzzle.tanglory.mirthwind.recurring_purchasebonus_3", "$8.99"},
        {"puzzle.tanglory.mirthwind.recurring_purchasebonus_4", "$19.99"},
        {"puzzle.tanglory.mirthwind.recurring_purchasebonus_1_1", "$2.99"},
        {"puzzle.tanglory.mirthwind.recurring_purchasebonus_2_1", "$4.99"},
        {"puzzle.tanglory.mirthwind.recurring_purchasebonus_3_1", "$8.99"},
        {"puzzle.tanglory.mirthwind.recurring_purchasebonus_4_1", "$12.99"},
    };
    return prices;
}

// ---------------------------------------------------------------- lifecycle

void PurchaseBonusRewardDisplayer::OnEnable() {
    IAPManager::ProductsFetched.Add(this, &PurchaseBonusRewardDisplayer::OnProductsFetched);
    subscribedProducts_ = true;
    // Each enable rebuilds the panel from the stored pair, so it shows the last SetupReward()
    // values without a further call.
    ResetDisplay();
    InitDisplay();

    if (platform::ProductButton* store = purchaseButton.Get()) {
        // The button found now is remembered, because OnDisable() has to remove the listener from
        // this one even if purchaseButton points elsewhere by then.
        _purchaseButton = store->GetComponent<platform::Button>();
        if (platform::Button* button = _purchaseButton.Get())
            button->onClick.AddListener(this, &PurchaseBonusRewardDisplayer::OnPurchaseButtonClicked);
    } else {
        _purchaseButton.Reset();
    }
    if (PurchaseBonusManager* manager = PurchaseBonusManager::Find()) {
        subscribedManager_ = manager;
        // The tick repeats the login-time check while the panel is open, so buying is switched off
        // or on again without waiting for a session event.
        manager->OnTimerTickAction.Add(this, &PurchaseBonusRewardDisplayer::RefreshPurchasePauseState);
        manager->OnSessionStartAction.Add(this, &PurchaseBonusRewardDisplayer::RefreshPurchasePauseState);
        manager->OnSessionEndAction.Add(this, &PurchaseBonusRewardDisplayer::OnSessionEndAction);
    }
    if (KitButton* chest = chestInfoButton.Get()) {
        subscribedChestButton_ = chest;
        chest->OnClicked.Add(this, &PurchaseBonusRewardDisplayer::OnChestInfoClicked);
    }
    // A panel with no ScrollSnap above it gets no page events, and OnPanelChanging() is then not
    // called from here.
    scoller = GetComponentInParent<platform::ScrollSnap>();
    if (platform::ScrollSnap* view = scoller.Get())
        view->onPageChanging.Add(this, &PurchaseBonusRewardDisplayer::OnPanelChanging);
}

void PurchaseBonusRewardDisplayer::OnDisable() {
    // The event is static, so there is no source object to remember; a flag records the
    // subscription instead.
    if (subscribedProducts_) IAPManager::ProductsFetched.Remove(this, &PurchaseBonusRewardDisplayer::OnProductsFetched);
    subscribedProducts_ = false;
    if (platform::Button* button = _purchaseButton.Get())
        button->onClick.RemoveListener(this, &PurchaseBonusRewardDisplayer::OnPurchaseButtonClicked);
    _purchaseButton.Reset();
    if (PurchaseBonusManager* manager = subscribedManager_.Get()) {
        manager->OnTimerTickAction.Remove(this, &PurchaseBonusRewardDisplayer::RefreshPurchasePauseState);
        manager->OnSessionStartAction.Remove(this, &PurchaseBonusRewardDisplayer::RefreshPurchasePauseState);
        manager->OnSessionEndAction.Remove(this, &PurchaseBonusRewardDisplayer::OnSessionEndAction);
    }
    subscribedManager_.Reset();
    if (KitButton* chest = subscribedChestButton_.Get())
        chest->OnClicked.Remove(this, &PurchaseBonusRewardDisplayer::OnChestInfoClicked);
    subscribedChestButton_.Reset();
    if (platform::ScrollSnap* view = scoller.Get())
        view->onPageChanging.Remove(this, &PurchaseBonusRewardDisplayer::OnPanelChanging);
    scoller.Reset();
    ResetDisplay();
}

// ---------------------------------------------------------------- building

void PurchaseBonusRewardDisplayer::SetupReward(int32_t newSet, int32_t newTier) {
    set = newSet;
    tier = newTier;
}

void PurchaseBonusRewardDisplayer::ForceRefresh() {
    ResetDisplay();
    InitDisplay();
}

// Returns the panel to its empty state before a stage is drawn. InitDisplay() turns on the coins,
// hearts, card and boosters but does not turn them off, so skipping this would mix two stages. The
// price label is left alone and keeps its text until RefreshPriceDisplay() writes a new one.
void PurchaseBonusRewardDisplayer::ResetDisplay() {
    SetShown(coinsRewardDisplay.Get(), false);
    SetShown(heartTimeRewardDisplay.Get(), false);
    SetShown(chestRewardDisplay.Get(), false);
    SetShown(scissorResourceItem, false);
    SetShown(hammerResourceItem, false);
    SetShown(cleanResourceItem, false);
    SetShown(cardIcon, false);
    SetText(discountDisplayTxt, "");
    SetText(coinsRewardTxt, "");
    SetText(heartTimeRewardTxt, "");
    if (platform::Image* chest = chestRewardImg.Get()) {
        chest->SetSprite("");
        chest->SetEnabled(false);
    }
    _cachedChestRewards.clear();
    // With no current product, OnProductsFetched() ignores store answers until a stage sets an id
    // again.
    _currentProductId.clear();
    _pendingPriceRefresh = false;
}

// Returns null when the set has no strategy, the strategy has no table, or the tier is not in it;
// only the missing table is logged. The stage comes from the strategy's table and is only read
// here.
const PurchaseBonusRewardStage* PurchaseBonusRewardDisplayer::FindStage(const PurchaseBonusManager& manager) const {
    const PurchaseBonusStrategy* strategy = manager.GetStrategyBySet(set);
    if (!strategy) return nullptr;
    const auto* table = strategy->RewardStages();
    if (!table) {
        // A reward-stage array that holds no stage leaves the strategy without a table at all.
        platform::Debug::LogError(platform::Format(StageErrorFormat, set, tier, "the reward-stage table is missing"));
        return nullptr;
    }
    const auto it = table->find(tier);
    return it == table->end() ? nullptr : it->second;
}

void PurchaseBonusRewardDisplayer::InitDisplay() {
    const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    if (!manager) return;
    const PurchaseBonusRewardStage* stage = FindStage(*manager);
    // Without a stage the panel stays as ResetDisplay() left it, with no rewards shown.
    if (!stage) return;

    // Whole per cent, halves to the even neighbour (12.5 reads 12%, 13.5 reads 14%).
    if (stage->Discount() > 0.f)
        SetText(discountDisplayTxt,
                platform::Format("{0}%", static_cast<int64_t>(platform::Round(static_cast<double>(stage->Discount())))));

    // Reused as the output of several lookups below, so its value counts only inside the branch
    // whose lookup returned true.
    int32_t amount = 0;
    if (stage->TryGetCoins(amount)) {
        SetShown(coinsRewardDisplay.Get(), true);
        SetText(coinsRewardTxt, std::to_string(amount));
    }
    if (stage->TryGetHeartTime(amount)) {
        SetShown(heartTimeRewardDisplay.Get(), true);
        SetText(heartTimeRewardTxt, RewardUtils::FormatAmount(Reward::Type::HeartTime, amount));
    }
    Reward card;
    if (stage->TryGetCardRewards(card))
        if (ResourcesItem* icon = cardIcon.Get()) {
            icon->gameObject().SetActive(true);
            icon->SetSingle(card.type, card.amount, 1.f, false, false);
            if (overrideAmountTextOffsetY) icon->SetAmountTextPosY(cardAmountTextOffsetY);
        }

    std::vector<RewardPreview> chests;
    // A preview list that is reported but empty counts as no chest, so the boosters are then shown
    // singly. The flag also guards chests.front() further down.
    const bool hasChest = stage->TryGetChestPreviews(chests) && !chests.empty();
    // A chest holds the boosters itself: the pack never shows them beside it.
    if (!hasChest) {
        // The stage's scissors and hammer are drawn as the MagicBox and AddSlot reward types. The
        // names do not match, so these pairs have to be kept together when a booster is changed.
        if (stage->TryGetScissors(amount)) ShowBooster(scissorResourceItem.Get(), Reward::Type::MagicBox, amount);
        if (stage->TryGetHammer(amount)) ShowBooster(hammerResourceItem.Get(), Reward::Type::AddSlot, amount);
        if (stage->TryGetClean(amount)) ShowBooster(cleanResourceItem.Get(), Reward::Type::Clean, amount);
    }
    SetShown(chestRewardDisplay.Get(), hasChest);
    if (platform::Image* image = chestRewardImg.Get()) {
        image->SetEnabled(hasChest);
        if (hasChest && stage->ChestIcon()) {
            // The sprite is assigned first because the native size is taken from it.
            image->SetSprite(stage->ChestIconResourcePath());
            image->SetNativeSize();
        }
    }
    // Only the first preview feeds the tooltip. Its rewards are kept in the panel because the
    // click comes later, when the local list is gone.
    if (hasChest && chests.front().rewards) _cachedChestRewards = *chests.front().rewards;

    // The product sold, the price shown and the pack name given to tracking all come from the same
    // stage, so they change together.
    if (platform::ProductButton* store = purchaseButton.Get(); store && !stage->ProductId().empty()) {
        _currentProductId = stage->ProductId();
        store->productId = stage->ProductId();
        RefreshPriceDisplay(stage->ProductId());
        if (MetricoveButtonIAP* tracking = metricoveButtonIAP.Get()) tracking->SetPackName(stage->PackName());
    }
    // Runs on every build that found a stage, so the button follows the current login time and not
    // the state an earlier stage left behind.
    RefreshPurchasePauseState();
}

void PurchaseBonusRewardDisplayer::ShowBooster(AnimatedResourceItem* item, Reward::Type type, int32_t amount) {
    if (!item) return;
    item->gameObject().SetActive(true);
    item->SetSingle(type, amount);
    item->SetActiveImageResource(type);
    if (overrideAmountTextOffsetY) item->SetAmountTextPosY(boosterAmountTextOffsetY);
}

// ---------------------------------------------------------------- price

platform::Text* PurchaseBonusRewardDisplayer::PriceText() const {
    // Depends on buttonIAPSupport, which RefreshPriceDisplay() fills in if needed before asking
    // for the label; until then this returns null.
    const ButtonIAPSupport* support = buttonIAPSupport.Get();
    return support ? support->GetComponentInChildren<platform::Text>() : nullptr;
}

// Works in two steps: the default text goes up at once, then the store's product replaces it,
// either now or through OnProductsFetched(). Example: the id ending in purchasebonus_1 first reads
// $1.99; if the store has no product for it yet, the pending flag goes up and a later fetch
// completes the price.
void PurchaseBonusRewardDisplayer::RefreshPriceDisplay(const std::string& productId) {
    if (productId.empty()) {
        _pendingPriceRefresh = false;
        return;
    }
    if (!buttonIAPSupport)
        if (platform::ProductButton* store = purchaseButton.Get())
            buttonIAPSupport = store->GetComponent<ButtonIAPSupport>();
    // Has to be set before TryApplyProduct(), which rejects a product whose id differs from it.
    _currentProductId = productId;
    const auto& defaults = DefaultPrices();
    if (const auto it = defaults.find(productId); it != defaults.end())
        if (platform::Text* price = PriceText()) price->SetText(it->second);
    platform::StoreProduct product;
    if (IAPManager::TryGetProduct(productId, product) && TryApplyProduct(productId, product)) return;
    // Also reached when the store knows the product but has no metadata for it yet, so the wait
    // goes on in that case too.
    _pendingPriceRefresh = true;
}

bool PurchaseBonusRewardDisplayer::TryApplyProduct(const std::string& requestedId,
                                                   const platform::StoreProduct& product) {
    // Only the product this panel sells: a late answer for an earlier stage must not overwrite it.
    if (!product.hasMetadata || product.Id().empty() || requestedId != _currentProductId ||
        product.Id() != _currentProductId)
        return false;
    if (ButtonIAPSupport* support = buttonIAPSupport.Get()) support->OnProuctFetChed(product);
    _pendingPriceRefresh = false;
    return true;
}

void PurchaseBonusRewardDisplayer::OnProductsFetched(const std::vector<platform::StoreProduct>& products) {
    if (!_pendingPriceRefresh || _currentProductId.empty()) return;
    // A batch without this product leaves the pending flag up, so a later batch can still complete
    // the price.
    const auto it = std::find_if(products.begin(), products.end(),
                                 [&](const platform::StoreProduct& p) { return p.Id() == _currentProductId; });
    if (it != products.end()) TryApplyProduct(_currentProductId, *it);
}

// ---------------------------------------------------------------- clock-rollback pause

bool PurchaseBonusRewardDisplayer::IsPausedByClockRollback() { return !PurchaseBonusService::IsValidLoginTime(); }

// Takes one reading of the login time and sets both switches from it, so they cannot disagree. It
// runs after a build, on each timer tick and at session start and end, so buying comes back by
// itself once the time is valid again.
void PurchaseBonusRewardDisplayer::RefreshPurchasePauseState() {
    platform::ProductButton* store = purchaseButton.Get();
    if (!store) return;
    const bool valid = PurchaseBonusService::IsValidLoginTime();
    store->SetEnabled(valid);
    // The store button starts its purchase from the click whatever its enabled flag says, so a
    // switched-off button must also stop buying on the tap.
    store->purchaseOnClick = valid;
}

void PurchaseBonusRewardDisplayer::OnPurchaseButtonClicked() {
    // With a valid login time the tap belongs to the store button and nothing happens here. This
    // listener sits on the plain button, so a tap while buying is paused can still be answered
    // with the tooltip.
    if (!IsPausedByClockRollback()) return;
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(MismatchTerm), MismatchTooltipSeconds);
}

void PurchaseBonusRewardDisplayer::OnSessionEndAction(PurchaseBonusEndReason) { RefreshPurchasePauseState(); }

// ---------------------------------------------------------------- tooltips

void PurchaseBonusRewardDisplayer::OnChestInfoClicked() {
    platform::Image* pivot = chestRewardImg.Get();
    // Without a stored chest there is nothing to list, and without the chest image there is no
    // object to attach the tooltip to.
    if (_cachedChestRewards.empty() || !pivot) return;
    // A copy is sorted, so the cached rewards keep the order the stage gave them.
    std::vector<Reward> sorted = _cachedChestRewards;
    std::stable_sort(sorted.begin(), sorted.end(), CustomRewardComparer{});
    TooltipContainer* tooltip = TooltipContainer::GetOrCreate();
    if (!tooltip) return;
    tooltip->SetContent(sorted, &pivot->gameObject(), false, ChestTooltipItemsPerRow, 0.f, -1, {0.f, 0.f},
                        chestTooltipLocalOffset);
    // Marks this panel as the one the shared tooltip is showing for. OnPanelChanging() checks the
    // mark before it hides anything.
    tooltip->SetObjectShow(&gameObject());
    _isShowingTooltipHere = true;
}

void PurchaseBonusRewardDisplayer::OnPanelChanging(int, int) {
    // Searched for on a page change and then kept; while nothing is found, the next page change
    // searches again.
    if (!toolTipIAPBonusReward) {
        const auto buttons = GetComponentsInChildren<DynamicCardInforButton>(true);
        if (!buttons.empty() && buttons.front()) toolTipIAPBonusReward = buttons.front()->toolTipIAPBonusReward;
    }
    if (ToolTipIAPBonusReward* card = toolTipIAPBonusReward.Get()) card->Hide();
    if (!_isShowingTooltipHere) return;
    // The container may be showing for another object by now, so it is hidden only while it still
    // belongs to this panel. The local flag drops in either case, as this panel's tooltip is no
    // longer up.
    if (TooltipContainer* tooltip = TooltipContainer::Instance(); tooltip && tooltip->IsShowingInObject(&gameObject())) {
        tooltip->Hide();
        tooltip->ResetObjectShow();
    }
    _isShowingTooltipHere = false;
}
