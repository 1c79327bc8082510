/*
 * Runs the kit card that both kits share: it picks one pack, shows its contents with the matching
 * buy button, and counts down to the kit's end. Build lays out the template, Awake hooks the
 * buttons, and Init chooses the pack from the player record and the subclass's definitions.
 * Enabling usually comes before Init, so initialized_ holds back the analytics placement until
 * Init has said which screen the card is on. The countdown belongs to the enabled state: it is
 * restarted on each enable and stopped on disable. Owners learn of its end, taps and failed
 * purchases through the callback lists.
 */
#include "shop/offers/level_kits/LevelKitOfferBase.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/text/Format.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPItemView.h"
#include "shop/IAPRewardCatalogService.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// Without a record the index is 0, which lies outside the pack range that starts at 1, so no pack
// is shown.
int32_t CurrentPackIndex() {
    const GameData* data = GameData::Instance();
    return data ? data->CurrentPackIndex() : 0;
}

}  // namespace

void LevelKitOfferBase::Build(platform::GameObject& root, LevelKitOfferBase& offer) {
    offer.eventTimer = UiTemplate::TextChild(root, "EventTimer", {0, 250}, {360, 70}, "");
    platform::GameObject* tag = UiTemplate::Child(root, "SaleTag", {380, 250}, {160, 80});
    offer.saleTagText = UiTemplate::TextChild(*tag, "TxtSaleTag", {0, 0}, {160, 80}, "");
    platform::GameObject* card = UiTemplate::Child(root, "Package", {0, 20}, {800, 360});
    auto* view = card->AddComponent<IAPItemView>();
    view->nameText = UiTemplate::TextChild(*card, "TxtName", {0, 140}, {700, 70}, "");
    view->coinText = UiTemplate::TextChild(*card, "TxtCoin", {-200, 40}, {300, 70}, "");
    view->boosterSlotText = UiTemplate::TextChild(*card, "TxtSlot", {200, 40}, {200, 70}, "");
    view->boosterMagicText = UiTemplate::TextChild(*card, "TxtMagic", {-200, -60}, {200, 70}, "");
    view->boosterCleanText = UiTemplate::TextChild(*card, "TxtClean", {200, -60}, {200, 70}, "");
    view->infiHeartText = UiTemplate::TextChild(*card, "TxtInfiHeart", {0, -140}, {300, 70}, "");
    offer.packageView = view;
    for (int32_t i = 0; i < PackCount; ++i) {
        // The buttons share one place: only the kit's pack ever shows.
        KitButton* button = UiTemplate::KitButtonChild(root, "BtnBuy" + std::to_string(i + 1), {0, -250}, {360, 120}, "");
        platform::GameObject& object = button->gameObject();
        platform::Text* price = UiTemplate::TextChild(object, "Price", {0, 0}, {360, 120}, "");
        // The price text covers the whole button, so it must let taps through to the button
        // beneath.
        price->SetRaycastTarget(false);
        auto* store = object.AddComponent<platform::ProductButton>();
        object.AddComponent<ButtonIAPSupport>()->_txtPrice = price;
        // All buttons start hidden because they overlap; Init shows the one for the pack.
        object.SetActive(false);
        offer.purchaseButtons[i] = {&object, button, store};
    }
}

void LevelKitOfferBase::Awake() {
    // The references are checked one by one, so a template with fewer buttons still works.
    // OnDestroy mirrors these hooks and must be kept in step with them.
    for (PurchaseButton& slot : purchaseButtons) {
        if (KitButton* button = slot.button.Get()) button->OnClicked.Add(this, &LevelKitOfferBase::OnPurchaseButtonClicked);
        if (platform::ProductButton* store = slot.store.Get()) {
            store->onPurchaseComplete.Add(this, &LevelKitOfferBase::PurchaseSuccess);
            store->onPurchaseFailed.Add(this, &LevelKitOfferBase::PurchaseFailed);
        }
    }
}

void LevelKitOfferBase::OnDestroy() {
    for (PurchaseButton& slot : purchaseButtons) {
        if (KitButton* button = slot.button.Get())
            button->OnClicked.Remove(this, &LevelKitOfferBase::OnPurchaseButtonClicked);
        if (platform::ProductButton* store = slot.store.Get()) {
            store->onPurchaseComplete.Remove(this, &LevelKitOfferBase::PurchaseSuccess);
            store->onPurchaseFailed.Remove(this, &LevelKitOfferBase::PurchaseFailed);
        }
    }
}

void LevelKitOfferBase::Start() {
    // Start comes after the frame's placing code, so an owner that called Init itself keeps its
    // choice and is not overridden here.
    if (!initialized_) Init(false);
}

void LevelKitOfferBase::OnEnable() {
    // On the first enable this does nothing, as Init has not run yet; Init repeats the call at its
    // end. On later enables it takes the placement back after OnDisable gave it up.
    SetResourceEarnPlacement(true);
    // Stopping first keeps two countdowns from running side by side, which would raise OnFinish
    // twice.
    StopEventTimer();
    timer_ = StartCoroutine(RunEventTimer());
}

void LevelKitOfferBase::OnDisable() {
    StopEventTimer();
    SetResourceEarnPlacement(false);
}

void LevelKitOfferBase::StopEventTimer() {
    if (timer_) StopCoroutine(timer_);
    timer_ = {};
}

void LevelKitOfferBase::Init(bool shopPackage) {
    _isShopPackage = shopPackage;
    initialized_ = true;
    SetBackgroundsAndTitlesActive(GetLastShowUIVer());
    packIndex_ = CurrentPackIndex();
    // Everything is hidden before the pack is chosen, so a second Init with another pack index
    // leaves no old button or tag showing. With an index outside the definitions the card stays in
    // this state: title and countdown, but no pack.
    SetAllPurchaseButtonsActive(false);
    SetPackageViewActive(false);
    SetSaleTag(nullptr);
    PackDefinition definition{};
    if (TryGetPackDefinition(packIndex_, definition)) {
        IAPRewardCatalogSO::Entry entry;
        const IAPRewardCatalogService* catalogue = IAPRewardCatalogService::Instance();
        const bool found = catalogue && catalogue->TryGetByLogicId(definition.LogicId, entry);
        if (found) {
            SetupPackageView(entry);
            SetSaleTag(&entry);
        } else {
            SetPackageViewActive(true);
        }
        // Pack 3 uses slot 2. The index was checked against the subclass's definitions and not
        // against PackCount, so a subclass must not list more than four packs.
        const PurchaseButton& slot = purchaseButtons[static_cast<size_t>(packIndex_ - 1)];
        // The button sells the pack the view shows.
        if (platform::ProductButton* store = slot.store.Get(); store && found) store->productId = entry.productId;
        if (platform::GameObject* object = slot.object.Get()) object->SetActive(true);
    }
    SendIAPShowEvent(packIndex_);
    // The card was enabled before it knew where it sits: only now may it take the earn placement.
    if (isActiveAndEnabled()) SetResourceEarnPlacement(true);
}

// Indexes count from 1: with four definitions, 1 to 4 succeed, while 0 and 5 return false and
// leave the out parameter as it was.
bool LevelKitOfferBase::TryGetPackDefinition(int32_t packIndex, PackDefinition& definition) const {
    const std::span<const PackDefinition> definitions = GetPackDefinitions();
    if (packIndex < 1 || packIndex > static_cast<int32_t>(definitions.size())) return false;
    definition = definitions[static_cast<size_t>(packIndex - 1)];
    return true;
}

void LevelKitOfferBase::SetSaleTag(const IAPRewardCatalogSO::Entry* entry) {
    const int32_t percent = entry ? entry->productDiscountPercent : 0;
    platform::Text* text = saleTagText.Get();
    if (!text) return;
    // A discount of 35 reads "35%". Zero or a negative value clears the text and hides it, so a
    // pack without a discount shows no "0%".
    text->SetText(percent < 1 ? std::string() : platform::Format(SaleTagFormat, percent));
    text->gameObject().SetActive(percent > 0);
}

void LevelKitOfferBase::SetupPackageView(const IAPRewardCatalogSO::Entry& entry) {
    if (IAPItemView* view = packageView.Get()) view->Setup(entry);
    SetPackageViewActive(true);
}

void LevelKitOfferBase::SetAllPurchaseButtonsActive(bool active) {
    for (PurchaseButton& slot : purchaseButtons)
        if (platform::GameObject* object = slot.object.Get()) object->SetActive(active);
}

void LevelKitOfferBase::SetPackageViewActive(bool active) {
    if (IAPItemView* view = packageView.Get()) view->gameObject().SetActive(active);
}

void LevelKitOfferBase::SendIAPShowEvent(int32_t packIndex) {
    PackDefinition definition{};
    // An index without a definition sends nothing, so analytics does not count a pack that was not
    // on screen.
    if (!TryGetPackDefinition(packIndex, definition)) return;
    Metricove::PushEventIAPShow(IAPShowType::pack, definition.PackName);
}

// The placement is one shared analytics value that the last writer wins. Enabling writes the
// pack's own placement for a continue-screen card and leaves it alone for a shop card; disabling
// writes the screen's placement in both cases.
void LevelKitOfferBase::SetResourceEarnPlacement(bool enable) {
    if (!initialized_) return;
    if (!enable) {
        Metricove::Data().ResourceEarnPlacement =
            _isShopPackage ? ResourceEarnPlacement::shop_screen : ResourceEarnPlacement::revive_screen;
        return;
    }
    if (_isShopPackage) return;
    PackDefinition definition{};
    if (TryGetPackDefinition(packIndex_, definition))
        Metricove::Data().ResourceEarnPlacement = definition.ResourceEarnPlacement;
}

// The grant and the kit's purchase event come from the purchase manager, so the card has nothing
// to do on success.
void LevelKitOfferBase::PurchaseSuccess(const platform::StoreProduct&) {}

void LevelKitOfferBase::PurchaseFailed(const platform::StoreProduct&, const platform::PurchaseFailureDescription&) {
    OnCancelPurchase.Invoke();
}

void LevelKitOfferBase::OnPurchaseButtonClicked() {
    OnClick.Invoke();
}

platform::Routine LevelKitOfferBase::RunEventTimer() {
    // The end is read once per run, so a changed end time takes effect only when the card is
    // enabled again.
    const platform::DateTime end = GetEndTime();
    for (;;) {
        // The time left is worked out from the clock on each pass and not counted down, so late
        // ticks or a suspended app add no drift.
        const platform::TimeSpan remaining = end - platform::DateTime::Now();
        platform::Text* text = eventTimer.Get();
        if (remaining.Ticks() <= 0) {
            if (text) text->SetText(FinishedText);
            // The handle is cleared before the listeners run, because an owner may destroy the
            // card from OnFinish. The disabling that follows would otherwise try to stop this very
            // routine while it is still executing. Nothing of the card is touched after the call
            // for the same reason.
            timer_ = {};
            OnFinish.Invoke();
            co_return;
        }
        if (text) text->SetText(FormatTimer(remaining));
        // Real seconds: the continue screen may hold the level's game time still.
        co_await platform::WaitForSecondsRealtime{1.f};
    }
}
