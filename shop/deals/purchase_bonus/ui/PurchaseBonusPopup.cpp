/*
 * Builds the popup's template in code and runs the popup from a single snapshot of the offer.
 * RegisterTemplate() wires the displayers, the timer and the two buttons, and Awake() binds the
 * close click and the home-start hook. OnEnable() hands the same cached set and tier to both
 * displayers, so header, body and rewards describe one pack. A purchase and the close button both
 * leave through Hide(), which lowers the ads flag that OnShow() raised.
 */
#include "shop/deals/purchase_bonus/ui/PurchaseBonusPopup.h"

#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "analytics/Metricove.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/services/store/ProductButton.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "shop/deals/purchase_bonus/PurchaseBonusConfigs.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/PurchaseBonusStepSO.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusRewardDisplayer.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusSlot.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusTimer.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

// ---------------------------------------------------------------- the header and body slots

void PurchaseBonusPopupDisplayer::ResetPopup() {
    purchase_bonus_ui::ClearSlot(headerParent.Get(), headerFallback.Get());
    purchase_bonus_ui::ClearSlot(contentParent.Get(), contentFallback.Get());
}

void PurchaseBonusPopupDisplayer::InitPopup() {
    // A failed lookup switches both slots to their fallbacks together. Once a stage is found, each
    // slot is filled separately and has its own fallback object.
    auto fallbacks = [this] {
        purchase_bonus_ui::ShowFallback(headerFallback.Get(), true);
        purchase_bonus_ui::ShowFallback(contentFallback.Get(), true);
    };
    const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    if (!manager) return fallbacks();
    const PurchaseBonusStrategy* strategy = manager->GetStrategyBySet(set);
    if (!strategy) return fallbacks();
    const auto* table = strategy->PopupStages();
    // Only the missing table is logged here; an unknown set or tier falls back without a message
    // from this method.
    if (!table) {
        platform::Debug::LogError(platform::Format(StageErrorFormat, set, tier, "the popup-stage table is missing"));
        return fallbacks();
    }
    const auto it = table->find(tier);
    if (it == table->end() || !it->second) return fallbacks();
    purchase_bonus_ui::FillSlot(headerParent.Get(), headerFallback.Get(), it->second->Header());
    purchase_bonus_ui::FillSlot(contentParent.Get(), contentFallback.Get(), it->second->Body());
}

// ---------------------------------------------------------------- the popup

void PurchaseBonusPopup::RegisterTemplate() {
    purchase_bonus_ui::RegisterBundledLooks();
    // The builder captures nothing and works only on the root it is given, so it stays valid after
    // RegisterTemplate() has returned.
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<PurchaseBonusPopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {900, 1200});
        auto* looks = panel->AddComponent<PurchaseBonusPopupDisplayer>();
        platform::GameObject* header = UiTemplate::Child(*panel, "Header", {0, 500}, {800, 160});
        platform::GameObject* body = UiTemplate::Child(*panel, "Body", {0, 300}, {800, 240});
        looks->headerParent = &header->transform();
        looks->contentParent = &body->transform();
        looks->headerFallback = &UiTemplate::TextChild(*panel, "HeaderFallback", {0, 500}, {800, 160}, "Purchase Bonus")
                                    ->gameObject();
        looks->contentFallback = UiTemplate::Child(*panel, "BodyFallback", {0, 300}, {800, 240});
        popup->displayer = looks;
        popup->timer = purchase_bonus_ui::BuildTimer(*panel);
        PurchaseBonusRewardDisplayer* rewards = purchase_bonus_ui::BuildRewardPanel(*panel);
        popup->rewardDisplayer = rewards;
        // The buy button comes from the reward panel, so that panel has to be built before this
        // binding. The delegate targets the popup just added to this root; without it a completed
        // purchase would neither pause the home flow nor hide the popup.
        if (platform::ProductButton* store = rewards->purchaseButton.Get())
            store->onPurchaseComplete.Add(
                platform::Delegate<const platform::StoreProduct&>(popup, &PurchaseBonusPopup::OnPurchaseComplete));
        popup->closeButton = UiTemplate::KitButtonChild(*panel, "BtnClose", {400, 560}, {90, 90}, "X");
    });
}

PurchaseBonusPopup::PurchaseBonusPopup() = default;

PurchaseBonusPopup::~PurchaseBonusPopup() {
    // A popup destroyed without its OnDestroy (a torn-down scene) still leaves the hook list.
    if (hookRegistered_) CommonHook::Home::UnregisterOnHomeStart(homeStartHook_);
}

void PurchaseBonusPopup::Awake() {
    if (!displayer) platform::Debug::LogError("Displayer reference is missing!");
    if (!rewardDisplayer) platform::Debug::LogError("RewardDisplayer reference is missing!");
    if (closeButton)
        hookClose_.Bind(closeButton.Get(), this, &PurchaseBonusPopup::OnClose);
    else
        platform::Debug::LogError("Close Button reference is missing!");
    // Kept as a member because the same callback object is needed again to unregister it.
    homeStartHook_ = CommonHook::Callback(this, &PurchaseBonusPopup::OnHomeStart);
    // Registered in Awake() and kept through disabling, so a cached popup that is hidden still
    // hears the home start and knows its snapshot is out of date.
    CommonHook::Home::RegisterOnHomeStart(homeStartHook_, HomeStartPhase::Pre);
    hookRegistered_ = true;
}

void PurchaseBonusPopup::OnDestroy() {
    hookClose_.Unbind();
    // The registry outlives the cached popup (a new home scene makes a new one): a hook left behind
    // would call into a destroyed popup at the next home start.
    if (hookRegistered_) CommonHook::Home::UnregisterOnHomeStart(homeStartHook_);
    hookRegistered_ = false;
}

void PurchaseBonusPopup::OnEnable() {
    // Example: the first opening caches set 2, tier 1. If the offer moves to tier 2 before the
    // next home start, reopening still shows tier 1; after OnHomeStart() raises the flag, the next
    // opening caches tier 2. Without a manager the pair keeps its earlier values, 0 and 0 at
    // first.
    if (_firstShowInHomeSession) {
        if (const PurchaseBonusManager* manager = PurchaseBonusManager::Find()) {
            const PurchaseBonusOffer offer = manager->CurrentOffer();
            _cachedSet = offer.Set;
            _cachedTier = offer.Tier;
        }
        _firstShowInHomeSession = false;
    }
    if (PurchaseBonusPopupDisplayer* looks = displayer.Get()) {
        // SetupPopup() draws nothing, so the forced refresh is what replaces any look the
        // displayer built from an earlier pair.
        looks->SetupPopup(_cachedSet, _cachedTier);
        looks->ForceRefresh();
    } else {
        platform::Debug::LogError("Displayer reference is missing, cannot setup popup!");
    }
    if (PurchaseBonusRewardDisplayer* rewards = rewardDisplayer.Get()) {
        rewards->SetupReward(_cachedSet, _cachedTier);
        // The reset has to come first: InitDisplay() mostly switches parts on, so rewards from an
        // earlier stage would otherwise stay visible.
        rewards->ResetDisplay();
        rewards->InitDisplay();
    } else {
        platform::Debug::LogError("RewardDisplayer reference is missing, cannot setup popup!");
    }
}

void PurchaseBonusPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // The callback is moved into the base call and must not be used after it.
    FrameBase::OnShow(std::move(onCompleted), instant);
    const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    Metricove::PushEventIAPShow(IAPShowType::pack, manager ? manager->CurrentPackName() : std::string());
    MediationManager::ToggleIsShowingAds(true);
}

void PurchaseBonusPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // Lowered before the base call, so the flag is already down by the time onCompleted can run.
    MediationManager::ToggleIsShowingAds(false);
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

void PurchaseBonusPopup::OnPurchaseComplete(const platform::StoreProduct&) {
    // Only while shown: the cached, hidden popup's button does not take another screen's purchase.
    if (!gameObject().activeSelf()) return;
    // Pauses only while the purchase-bonus step is the flow's current one; the purchase handling
    // resumes it when its presentation ends.
    if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->PauseFlow<PurchaseBonusStepSO>("");
    Hide();
}

void PurchaseBonusPopup::OnClose() {
    // Settled while the popup is still open. The purchase path hides without this call, so closing
    // by hand is what ends a pending expired offer here.
    if (PurchaseBonusManager* manager = PurchaseBonusManager::Find()) manager->FinalizePendingExpiredOfferNow();
    Hide();
}
