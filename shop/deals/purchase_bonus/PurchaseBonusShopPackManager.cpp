/*
 * Every route ends in RefreshUI(): a successful Init() finishes with it, OnEnable() calls it when
 * an entry is already placed, and both session handlers forward to it. The entry's own RefreshUI()
 * gives the verdict, and false leads to the entry being detached, destroyed and forgotten.
 * _instance is the state that decides, and _hasInit is only brought into line with it.
 * Subscriptions run from Awake() to OnDestroy(), not from enable to disable.
 */
#include "shop/deals/purchase_bonus/PurchaseBonusShopPackManager.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusShopItem.h"

void PurchaseBonusShopPackManager::Awake() {
    PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    if (!manager || !manager->IsPurchaseBonusAvailable()) return;
    manager->OnSessionEndAction.Add(this, &PurchaseBonusShopPackManager::OnSessionEndAction);
    manager->OnSessionStartAction.Add(this, &PurchaseBonusShopPackManager::OnSessionStartAction);
    subscribedManager_ = manager;
}

void PurchaseBonusShopPackManager::OnDestroy() {
    // Uses the manager remembered in Awake() instead of calling Find() again, so the handlers are
    // removed from the same object they were added to.
    if (PurchaseBonusManager* manager = subscribedManager_.Get()) {
        manager->OnSessionEndAction.Remove(this, &PurchaseBonusShopPackManager::OnSessionEndAction);
        manager->OnSessionStartAction.Remove(this, &PurchaseBonusShopPackManager::OnSessionStartAction);
    }
    subscribedManager_.Reset();
}

void PurchaseBonusShopPackManager::OnEnable() {
    if (_instance)
        RefreshUI();
    else
        Init();
}

void PurchaseBonusShopPackManager::Init() {
    // One entry at most: a repeated Init() leaves the placed one as it is and does not refresh it.
    if (_instance) return;
    const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    if (!manager || !manager->IsPurchaseBonusAvailable() || !manager->ShouldKeepOfferVisibleInCurrentHomeContext() ||
        manager->IsCompletedProgression())
        return;
    if (!itemTemplate) {
        platform::Debug::LogError("[PurchaseBonusShopPackManager] the shop entry has no template; nothing placed");
        return;
    }
    platform::GameObject* made = platform::Instantiate(&itemTemplate->gameObject(), parent.Get(), true);
    PurchaseBonusShopItem* entry = made ? made->GetComponent<PurchaseBonusShopItem>() : nullptr;
    if (!entry) {
        platform::Debug::LogError("[PurchaseBonusShopPackManager] the shop entry could not be created; nothing placed");
        return;
    }
    made->SetActive(true);
    made->transform().SetLocalScale({1, 1, 1});
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&made->transform())) rect->SetAnchoredPosition({0, 0});
    // Has to be set before RefreshUI(), which reads _instance and would otherwise return early
    // with the new entry never refreshed.
    _instance = entry;
    RefreshUI();
    // The refresh may have removed the entry again (the offer is to be shown, but a reference is
    // missing): only a placed entry counts.
    _hasInit = static_cast<bool>(_instance);
}

void PurchaseBonusShopPackManager::RefreshUI() {
    PurchaseBonusShopItem* entry = _instance.Get();
    if (!entry) {
        _hasInit = false;
        return;
    }
    if (entry->RefreshUI()) return;
    // Out of the offer group's panels at once; the object itself goes at the end of the frame.
    entry->gameObject().SetActive(false);
    entry->transform().SetParent(nullptr, false);
    platform::Object::Destroy(&entry->gameObject());
    _instance.Reset();
    _hasInit = false;
    // Raised last, after the reference is cleared, so a listener that asks Entry() or HasInit()
    // already gets null and false.
    onRefreshUI.Invoke();
}

void PurchaseBonusShopPackManager::EnableTag() {
    if (PurchaseBonusShopItem* entry = _instance.Get()) entry->gameObject().SetTag(entryTagWhenEnableScrollItem);
}

void PurchaseBonusShopPackManager::DisableTag() {
    if (PurchaseBonusShopItem* entry = _instance.Get()) entry->gameObject().SetTag(entryTagWhenDisableScrollItem);
}
