/*
 * Keeps at most one piggy bank card in the shop and ties its life to IsEnableItem. Init creates
 * the card from the template; from then on activation of the component and the piggy bank change
 * event both lead to RefreshUI, which updates the card or drops it. The class runs no timer, so an
 * offer that runs out stays placed until the next refresh.
 */
#include "shop/offers/piggy_bank/PiggyBankShopManager.h"

#include "events/UserEventCycleSnapshot.h"
#include "framework/events/GameConst.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/time/DateTime.h"
#include "platform/ui/RectTransform.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "shop/offers/piggy_bank/PiggyBankShopItem.h"

void PiggyBankShopManager::Awake() {
    GameConst::OnChangePiggyBank.Add(this, &PiggyBankShopManager::OnChangePiggyBank);
    subscribed_ = true;
}

void PiggyBankShopManager::OnDestroy() {
    // The flag limits removal to a handler that Awake really added.
    if (subscribed_) GameConst::OnChangePiggyBank.Remove(this, &PiggyBankShopManager::OnChangePiggyBank);
    subscribed_ = false;
}

void PiggyBankShopManager::OnEnable() {
    RefreshUI();
}

void PiggyBankShopManager::OnChangePiggyBank(ChangePiggyBankArgs) {
    RefreshUI();
}

bool PiggyBankShopManager::IsEnableItem() {
    const auto payload = PiggyBankService::FindPayload();
    // EndSesion turns true 3 seconds early: with an end of 1000 the offer is refused from 997 on.
    if (!payload || payload->iAPBoughtCount >= 1 || PiggyBankService::EndSesion()) return false;
    UserEventCycleSnapshot snapshot;
    if (!HomeLiveOps::Current().TryGetJoinedSnapshot(EventId, snapshot)) return false;
    return snapshot.cycleStartLocal.Ticks() <= platform::DateTime::Now().Ticks();
}

void PiggyBankShopManager::Init() {
    // A card that is already placed makes a repeated Init a no-op, so calling it again cannot add
    // a duplicate.
    if (shopItem_ || !IsEnableItem()) return;
    if (!itemTemplate) {
        platform::Debug::LogError("[PiggyBankShopManager] the shop item has no template; nothing placed");
        return;
    }
    PiggyBankShopItem* made = platform::Instantiate(itemTemplate.Get(), parent.Get());
    if (!made) {
        platform::Debug::LogError("[PiggyBankShopManager] the shop item could not be created; nothing placed");
        return;
    }
    // The template is kept inactive, so the copy has to be switched on here.
    made->gameObject().SetActive(true);
    made->transform().SetLocalScale({1, 1, 1});
    auto* rect = dynamic_cast<platform::RectTransform*>(&made->transform());
    if (rect) rect->SetAnchoredPosition({0, 0});
    // If the card's transform is not a RectTransform, item() gives null although shopItem() gives
    // the card.
    item_ = rect;
    shopItem_ = made;
}

void PiggyBankShopManager::RefreshUI() {
    PiggyBankShopItem* card = shopItem_.Get();
    if (!card) return;
    if (IsEnableItem()) {
        card->gameObject().SetActive(true);
        card->ShowSaleOff();
        card->CheckEndSession();
    } else {
        // Out of the carousel's panels at once; the object itself goes at the end of the frame.
        card->gameObject().SetActive(false);
        platform::Object::Destroy(&card->gameObject());
        // Both references are dropped now, so the accessors give null before the object is really
        // gone and a later Init can place a new card.
        item_.Reset();
        shopItem_.Reset();
    }
    // Raised last, so a listener that lays out the offers finds the card either refreshed or
    // already removed. Without a card this line is not reached.
    onRefreshUI.Invoke();
}

void PiggyBankShopManager::EnableTag() {
    if (PiggyBankShopItem* card = shopItem_.Get()) card->gameObject().SetTag(gameObjectTagWhenEnableScrollItem);
}

void PiggyBankShopManager::DisableTag() {
    if (PiggyBankShopItem* card = shopItem_.Get()) card->gameObject().SetTag(gameObjectTagWhenDisableScrollItem);
}
