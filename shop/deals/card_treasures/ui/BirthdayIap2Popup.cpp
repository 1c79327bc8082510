/*
 * Builds the offer popup's template, fills its slots from the manager's current offer set and
 * drives its closing. RegisterTemplate comes before a push; Awake then hooks the close button and
 * the manager, OnEnable refreshes the slots, and OnShow reports the packages. Purchases, the close
 * button and runtime changes that take the offer away end in Hide, which resumes the home flow
 * unless _purchased says the purchase presentation will do it. _isClosingForRuntimeChange keeps a
 * closing popup from reacting to further changes until it is shown again.
 */
#include "shop/deals/card_treasures/ui/BirthdayIap2Popup.h"

#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "analytics/Metricove.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "events/cards/stamp_card/ui/StampCardStaticPackMarker.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/deals/card_treasures/BirthdayIap2Config.h"
#include "shop/deals/card_treasures/BirthdayIap2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/deals/card_treasures/BirthdayIap2StepSO.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2PackageItem.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2RewardDisplayer.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2Timer.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

// ---------------------------------------------------------------- the template

namespace {

// One reward kind's cell: a tappable tile with its amount.
void RewardCell(platform::GameObject& parent, const char* name, platform::Vector2 position,
                platform::Ref<platform::GameObject>& object, platform::Ref<platform::Text>& text) {
    platform::Button* cell = UiTemplate::ButtonChild(parent, name, position, {110, 110});
    object = &cell->gameObject();
    text = UiTemplate::TextChild(cell->gameObject(), std::string("Txt") + name, {0, -50}, {110, 36}, "");
    // The amount overlaps the tile, so it must let the tap through to the cell's button.
    text->SetRaycastTarget(false);
}

// Places the slot by its index: 0 sits at x -300, 1 at 0 and 2 at 300, so 280-wide slots keep 20
// units between them. The references are wired through Bind, so the item needs no lookup by name
// for them.
BirthdayIap2PackageItem* BuildSlot(platform::GameObject& parent, int index, ToolTipIAPBonusReward* tooltip,
                                   BirthdayIap2Popup* popup) {
    platform::GameObject* root =
        UiTemplate::Child(parent, "Package" + std::to_string(index + 1), {-300.f + 300.f * index, 0}, {280, 700});
    auto* item = root->AddComponent<BirthdayIap2PackageItem>();

    platform::GameObject* rewardsRoot = UiTemplate::Child(*root, "Rewards", {0, 120}, {260, 400});
    auto* rewards = rewardsRoot->AddComponent<BirthdayIap2RewardDisplayer>();
    RewardCell(*rewardsRoot, "Coins", {0, 150}, rewards->coins, rewards->coinsText);
    RewardCell(*rewardsRoot, "Emerald", {-70, 40}, rewards->emeraldCard, rewards->emeraldCardText);
    RewardCell(*rewardsRoot, "Silver", {70, 40}, rewards->silverCard, rewards->silverCardText);
    RewardCell(*rewardsRoot, "Amethyst", {-70, -70}, rewards->amethystCard, rewards->amethystCardText);
    RewardCell(*rewardsRoot, "Ruby", {70, -70}, rewards->rubyCard, rewards->rubyCardText);
    // The two packs that earn a stamp carry its mark while a stamp card runs.
    StampCardStaticPackMarker::Build(*rewards->amethystCard.Get(), CardPackType::Amethyst);
    StampCardStaticPackMarker::Build(*rewards->rubyCard.Get(), CardPackType::Ruby);
    RewardCell(*rewardsRoot, "Gold", {-70, -180}, rewards->goldCard, rewards->goldCardText);
    RewardCell(*rewardsRoot, "Rainbow", {70, -180}, rewards->rainbowCard, rewards->rainbowCardText);
    rewards->toolTipIAPBonusReward = tooltip;
    rewards->cardConfig = CardConfig::Config();

    platform::Text* discount = UiTemplate::TextChild(*root, "TxtDiscount", {90, 320}, {120, 50}, "");
    platform::Button* buy = UiTemplate::ButtonChild(*root, "BtnBuy", {0, -260}, {240, 100});
    platform::Text* price = UiTemplate::TextChild(buy->gameObject(), "TxtPrice", {0, 0}, {240, 100}, "");
    price->SetRaycastTarget(false);
    auto* store = buy->gameObject().AddComponent<platform::ProductButton>();
    auto* tracking = buy->gameObject().AddComponent<MetricoveButtonIAP>();
    auto* support = buy->gameObject().AddComponent<ButtonIAPSupport>();
    // The item shows the configured price until the store's is known.
    support->enableCatalogPriceFallback = false;
    support->_txtPrice = price;
    // Bound to the popup, not the slot, because one purchase must lock the other slots and close
    // the popup.
    store->onPurchaseComplete.Add(
        platform::Delegate<const platform::StoreProduct&>(popup, &BirthdayIap2Popup::OnPurchaseComplete));
    // The null is the plain reward text: with a displayer present it is neither looked up nor
    // written.
    item->Bind(store, tracking, nullptr, price, discount, buy, rewards, support);
    return item;
}

}  // namespace

void BirthdayIap2Popup::RegisterTemplate() {
    // The step and the home icon both call this before each push, so the registration must take
    // place no more than once.
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<BirthdayIap2Popup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1200});
        platform::GameObject* timerRoot = UiTemplate::Child(*panel, "Timer", {0, 440}, {300, 60});
        auto* countdown = timerRoot->AddComponent<BirthdayIap2Timer>();
        countdown->enableClockAnim = false;
        countdown->timerText = UiTemplate::TextChild(*timerRoot, "TxtTime", {0, 0}, {300, 60}, "");
        popup->timer = countdown;
        auto* tooltip = ToolTipIAPBonusReward::Build(*panel, "CardPackTooltip");
        platform::GameObject* slots = UiTemplate::Child(*panel, "Packages", {0, -40}, {900, 720});
        // Slots are stored left to right, and Refresh matches them with the packages by that
        // index.
        for (int i = 0; i < SlotCount; ++i) popup->packageItems.emplace_back(BuildSlot(*slots, i, tooltip, popup));
        popup->closeButton = UiTemplate::KitButtonChild(*panel, "BtnClose", {430, 560}, {90, 90}, "X");
    });
}

// ---------------------------------------------------------------- lifecycle

BirthdayIap2Popup::~BirthdayIap2Popup() { Unsubscribe(); }

void BirthdayIap2Popup::Awake() {
    ResolvePackageItems();
    if (closeButton) hookClose_.Bind(closeButton.Get(), this, &BirthdayIap2Popup::OnCloseClicked);
    // The manager is remembered so that Unsubscribe removes the handlers from the one they were
    // added to, even if Find would give another by then. Without a manager now, the popup gets no
    // events from it later.
    if (BirthdayIap2Manager* manager = BirthdayIap2Manager::Find()) {
        manager->OnPackageBoughtAction.Add(this, &BirthdayIap2Popup::OnPackageBought);
        manager->OnRuntimeStateChangedAction.Add(this, &BirthdayIap2Popup::OnRuntimeStateChanged);
        subscribedManager_ = manager;
    }
}

void BirthdayIap2Popup::OnDestroy() {
    hookClose_.Unbind();
    Unsubscribe();
}

void BirthdayIap2Popup::Unsubscribe() {
    // Runs from both OnDestroy and the destructor; the reset reference makes the second call do
    // nothing.
    if (BirthdayIap2Manager* manager = subscribedManager_.Get()) {
        manager->OnPackageBoughtAction.Remove(this, &BirthdayIap2Popup::OnPackageBought);
        manager->OnRuntimeStateChangedAction.Remove(this, &BirthdayIap2Popup::OnRuntimeStateChanged);
    }
    subscribedManager_.Reset();
}

void BirthdayIap2Popup::OnEnable() {
    // With no current offer this hides the popup while it is still being shown, which OnShow
    // allows for.
    Refresh();
    if (BirthdayIap2Timer* countdown = timer.Get()) countdown->UpdateTimer();
}

void BirthdayIap2Popup::ResolvePackageItems() {
    // One live reference is enough to keep the list as it is, empty places included, because the
    // index decides which package a slot gets. Only when none is left are the children searched,
    // inactive ones too.
    bool any = false;
    for (const auto& item : packageItems) any = any || item;
    if (any) return;
    packageItems.clear();
    for (BirthdayIap2PackageItem* item : GetComponentsInChildren<BirthdayIap2PackageItem>(true))
        packageItems.emplace_back(item);
}

bool BirthdayIap2Popup::HasAnyPackageItem() const {
    for (const auto& item : packageItems)
        if (item) return true;
    return false;
}

// ---------------------------------------------------------------- contents

void BirthdayIap2Popup::Refresh() {
    ResolvePackageItems();
    const BirthdayIap2Manager* manager = BirthdayIap2Manager::Find();
    const BirthdayIap2OfferSetConfig* offerSet = nullptr;
    if (!manager || !manager->TryGetCurrentOfferSet(offerSet) || !offerSet) {
        Hide();
        return;
    }
    const IAPPlacement current = Metricove::Data().IAPPlacement;
    // The opener's placement, such as home_icon_pack from the home icon, passes to the slots;
    // home_popup stands in when none was set.
    const IAPPlacement placement = current != IAPPlacement::none ? current : IAPPlacement::home_popup;
    const auto& packages = offerSet->packages;
    // Packages go to slots in order. With two packages and three slots the third gets null and
    // hides; packages beyond the last slot are not shown.
    for (size_t i = 0; i < packageItems.size(); ++i)
        if (BirthdayIap2PackageItem* item = packageItems[i].Get())
            item->Init(i < packages.size() ? &packages[i] : nullptr, placement);
}

void BirthdayIap2Popup::PushIapShowEvents() {
    const BirthdayIap2Manager* manager = BirthdayIap2Manager::Find();
    const BirthdayIap2OfferSetConfig* offerSet = nullptr;
    if (!manager || !manager->TryGetCurrentOfferSet(offerSet) || !offerSet) return;
    // Every package of the set, those beyond the slots too.
    for (const BirthdayIap2Package& package : offerSet->packages)
        Metricove::PushEventIAPShow(IAPShowType::pack, package.PackName());
}

bool BirthdayIap2Popup::IsCurrentPackage(const std::string& productId) const {
    for (const auto& item : packageItems)
        if (const BirthdayIap2PackageItem* slot = item.Get(); slot && slot->IsPackage(productId)) return true;
    return false;
}

void BirthdayIap2Popup::SetPackageInteractable(bool interactable) {
    for (const auto& item : packageItems)
        if (BirthdayIap2PackageItem* slot = item.Get()) slot->SetInteractable(interactable);
}

// ---------------------------------------------------------------- show and hide

void BirthdayIap2Popup::OnShow(std::function<void()> onCompleted, bool instant) {
    // Lifts the guard left by an earlier close, or this showing would ignore runtime changes.
    _isClosingForRuntimeChange = false;
    // Cleared before the show too: a popup that finds no offer hides itself inside the show, and
    // that hide must resume the flow whatever the previous showing bought.
    _purchased = false;
    FrameBase::OnShow(std::move(onCompleted), instant);
    _purchased = false;
    // Hidden again already: no offer to report, and no ads flag left raised behind a closed popup.
    if (!gameObject().activeSelf()) return;
    PushIapShowEvents();
    MediationManager::ToggleIsShowingAds(true);
}

void BirthdayIap2Popup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // Lowered on each hide, whichever path led here, to pair with the raise in OnShow.
    MediationManager::ToggleIsShowingAds(false);
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
    // After a purchase the flow stays paused: the purchase presentation resumes it.
    if (!_purchased && HomeFlowManager::HasInstance())
        HomeFlowManager::Instance()->ResumeFlow<BirthdayIap2StepSO>("");
}

// ---------------------------------------------------------------- purchase

void BirthdayIap2Popup::OnPurchaseComplete(const platform::StoreProduct& product) {
    // The store button and the manager can both report the same purchase; the first one through
    // sets _purchased and the other stops here or in OnPackageBought.
    if (_purchased) return;
    const std::string id = product.Id();
    // Another screen's product is not this popup's purchase.
    if (!id.empty() && !IsCurrentPackage(id)) return;
    SetPackageInteractable(false);
    OnPackageBought();
}

void BirthdayIap2Popup::OnPackageBought() {
    if (!gameObject().activeInHierarchy() || _purchased) return;
    // Must be set before Hide, which otherwise resumes the flow while the purchase presentation
    // still needs it paused.
    _purchased = true;
    SetPackageInteractable(false);
    if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->PauseFlow<BirthdayIap2StepSO>("");
    Hide();
}

// ---------------------------------------------------------------- close and offer changes

void BirthdayIap2Popup::OnCloseClicked() {
    // A clock that fails the check leaves the popup open with a tooltip, and nothing is finalized.
    if (!BirthdayIap2Service::IsValidLoginTime()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(MismatchTerm), MismatchTooltipSeconds);
        return;
    }
    // Comes before Hide, so the manager has handled an expired offer by the time the flow resumes.
    if (BirthdayIap2Manager* manager = BirthdayIap2Manager::Find()) manager->FinalizePendingExpiredOfferNow();
    MediationManager::ToggleIsShowingAds(false);
    Hide();
}

void BirthdayIap2Popup::OnRuntimeStateChanged() {
    // A popup that is not on screen has nothing to update, and one already closing must not start
    // a second Hide.
    if (!gameObject().activeInHierarchy() || _isClosingForRuntimeChange) return;
    const BirthdayIap2Manager* manager = BirthdayIap2Manager::Find();
    const BirthdayIap2OfferSetConfig* offerSet = nullptr;
    if (manager && manager->ShouldKeepOfferVisibleInCurrentHomeContext() && BirthdayIap2Service::IsValidLoginTime() &&
        manager->TryGetCurrentOfferSet(offerSet) && offerSet) {
        Refresh();
        if (BirthdayIap2Timer* countdown = timer.Get()) {
            // Only an active session has its countdown reconciled after a clock change; other
            // states, such as an expired offer still on show, just take the plain update.
            if (manager->GetCurrentSessionState() == BirthdayIap2SessionState::Active)
                countdown->ReconcileVisualStateAfterRollback(true);
            else
                countdown->UpdateTimer();
        }
        return;
    }
    // Set before Hide, so a change event raised during the closing meets the guard above.
    _isClosingForRuntimeChange = true;
    Hide();
}
