#include "shop/deals/pick_your_poison/NightmareIapBuyCondition.h"

#include <memory>

#include "analytics/Metricove.h"
#include "shop/deals/pick_your_poison/NightmareIapManager.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/NightmareIapTrackingService.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapPopup.h"

bool NightmareIapBuyCondition::Check() {
    // The click counts even when the guard refuses: the tracking reports what the player did.
    NightmareIapTrackingService::TrackBuyClicked();
    const std::shared_ptr<NightmareIapPayload> payload = NightmareIapService::FindOrCreatePayload();
    if (!NightmareIapService::CanBuy(*payload)) return false;
    // A device clock set into the sale window does not open it: trusted time decides.
    if (NightmareIapPopup::IsTimeCheated()) return false;
    // Find, not Instance: a scene without the manager is an expected refusal, not an error.
    NightmareIapManager* manager = NightmareIapManager::Find();
    if (!manager) return false;
    const NightmareIapPopup* linked = popup.Get();
    manager->PreparePurchase(linked ? linked->Placement() : IAPPlacement::home_popup);
    return true;
}
