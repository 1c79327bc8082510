#include "shop/deals/NightmareIapBuyCondition.h"

#include "shop/deals/NightmareIapManager.h"
#include "shop/deals/NightmareIapService.h"
#include "shop/deals/NightmareIapTrackingService.h"

bool NightmareIapBuyCondition::Check() {
    // The click counts even when the guard refuses: the tracking reports what the player did.
    NightmareIapTrackingService::TrackBuyClicked();
    if (!NightmareIapService::IsAvailableNow()) return false;
    if (NightmareIapPopup::IsTimeCheated()) return false;
    // Find, not Instance: a scene without the manager is an expected refusal, not an error.
    NightmareIapManager* manager = NightmareIapManager::Find();
    if (!manager) return false;
    const NightmareIapPopup* linked = popup.Get();
    manager->PreparePurchase(linked ? linked->Placement() : IAPPlacement::home_popup);
    return true;
}
