/*
 * Shows the current bonus package as a card in the shop and swaps its buttons when buying is over.
 * RefreshUI reads the saved payload and the configuration, picks the visual and answers whether
 * the card should stay; removing it is left to the caller. SetPlacement has to come before
 * RefreshUI, which copies the placement to the buy buttons. OnDisable undoes what DisableAllButton
 * did.
 */
#include "shop/offers/christmas/ChristmasIapBonusShopItem.h"

#include <cstddef>

#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/offers/christmas/ChristmasIapBonusConfig.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

void ChristmasIapBonusShopItem::Awake() {
    for (auto& button : btnDisables)
        if (button) button->OnClicked.Add(this, &ChristmasIapBonusShopItem::ShowEndTooltip);
}

void ChristmasIapBonusShopItem::OnDestroy() {
    // Mirrors Awake, so the buttons keep no handler into a destroyed card.
    for (auto& button : btnDisables)
        if (button) button->OnClicked.Remove(this, &ChristmasIapBonusShopItem::ShowEndTooltip);
}

void ChristmasIapBonusShopItem::ShowEndTooltip() {
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(EndTooltipTerm), EndTooltipSeconds);
}

bool ChristmasIapBonusShopItem::RefreshUI() {
    const auto payload = ChristmasIapService::FindIapBonusPayload();
    if (!ChristmasIapService::CanOpenChristmasIapBonus(payload)) return false;
    const ChristmasIapBonusConfig* config = ChristmasIapBonusConfig::Instance();
    const ChristmasIapBonusConfig::Package* package =
        config ? config->FindPackage(payload->currentPackageId) : nullptr;
    // The false answers come before any change, so a card about to be removed keeps its last
    // visual.
    if (!package) return false;
    platform::Debug::Log(platform::Format(
        "christmas_iap: bonus: shop show package with id <color=green>{0}</color>", package->Id()));
    // A slot the template left empty is skipped rather than crashing the shop.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) objects[i]->SetActive(static_cast<int64_t>(i) == package->Index());
    // All the buy buttons get the placement, not just the visible package's, so a later change of
    // package needs no special handling.
    for (auto& button : buttonsIAP)
        if (button) button->placementTypeHolder = placement_;
    return true;
}

void ChristmasIapBonusShopItem::OnDisable() {
    // The resting state, in which the item is shown the next time.
    for (auto& button : btnDisables)
        if (button) button->gameObject().SetActive(false);
    for (auto& button : buttonsIAP)
        if (button) button->gameObject().SetActive(true);
}

void ChristmasIapBonusShopItem::DisableAllButton() {
    for (auto& button : btnDisables)
        if (button) button->gameObject().SetActive(true);
    for (auto& button : buttonsIAP)
        if (button) button->gameObject().SetActive(false);
}
