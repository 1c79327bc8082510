/*
 * Creates the bonus card in the shop, keeps it current and removes it when the offer ends. Init
 * builds the card once the offer is open and its package is known; enabling the manager and each
 * bonus purchase then refresh it. The card itself decides in its RefreshUI whether it stays, and
 * the manager acts on that answer. The end-of-session check runs on enabling and on disabling,
 * through the home screen.
 */
#include "shop/offers/christmas/ChristmasIapBonusShopPackManager.h"

#include "framework/events/GameConst.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "shop/offers/christmas/ChristmasHomeEntries.h"
#include "shop/offers/christmas/ChristmasIapBonusConfig.h"
#include "shop/offers/christmas/ChristmasIapBonusShopItem.h"
#include "shop/offers/christmas/ChristmasIapService.h"

void ChristmasIapBonusShopPackManager::Awake() {
    GameConst::OnPurchasedIapBonus.Add(this, &ChristmasIapBonusShopPackManager::OnPurchasedIapBonus);
}

void ChristmasIapBonusShopPackManager::OnDestroy() {
    GameConst::OnPurchasedIapBonus.Remove(this, &ChristmasIapBonusShopPackManager::OnPurchasedIapBonus);
}

void ChristmasIapBonusShopPackManager::OnEnable() {
    // The check comes first because it can close the offer; the refresh after it then sees the new
    // state and can remove the card at once.
    CheckEndSession();
    RefreshUI();
}

void ChristmasIapBonusShopPackManager::OnDisable() {
    CheckEndSession();
}

void ChristmasIapBonusShopPackManager::OnPurchasedIapBonus(PurchasedIapBonusArgs& /*args*/) {
    RefreshUI();
}

void ChristmasIapBonusShopPackManager::Init(IAPPlacement placement) {
    // The flag is set only at the very end, so an Init that stopped early, for example while the
    // offer was closed, can be repeated.
    if (hasInit_) return;
    const auto payload = ChristmasIapService::FindIapBonusPayload();
    if (!ChristmasIapService::CanOpenChristmasIapBonus(payload)) return;
    const ChristmasIapBonusConfig* config = ChristmasIapBonusConfig::Instance();
    if (!config || !config->FindPackage(payload->currentPackageId)) return;
    if (!itemTemplate) {
        // Left uninitialised: nothing was placed, so a later Init may still place the card.
        platform::Debug::LogError("christmas_iap: bonus: the shop item has no template; nothing placed");
        return;
    }
    ChristmasIapBonusShopItem* item = platform::Instantiate(itemTemplate.Get(), parent.Get());
    if (!item) {
        platform::Debug::LogError("christmas_iap: bonus: the shop item could not be created; nothing placed");
        return;
    }
    instance_ = item;
    item->transform().SetLocalScale({1, 1, 1});
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&item->transform()))
        rect->SetAnchoredPosition({0, 0});
    item->SetPlacement(placement);
    // The placement is already set at this point, so this first refresh hands the right one to the
    // buttons.
    item->RefreshUI();
    hasInit_ = true;
}

void ChristmasIapBonusShopPackManager::RefreshUI() {
    ChristmasIapBonusShopItem* item = instance_.Get();
    // Without a card there is nothing to remove, and onRefreshUI is not raised.
    if (!item || item->RefreshUI()) return;
    platform::Object::Destroy(&item->gameObject());
    instance_.Reset();
    // Raised last, so listeners already find instance() empty when they rearrange.
    onRefreshUI.Invoke();
}

void ChristmasIapBonusShopPackManager::CheckEndSession() {
    // The lookup is repeated only while hf is empty; when no home screen is found, the check does
    // nothing.
    if (!hf) hf = platform::FindObjectOfType<HomeFrame>();
    if (auto* home = hf.Get()) CheckChristmasIapBonusEndSession(*home);
}
