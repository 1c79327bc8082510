#include "shop/presentation/PurchaseSuccessPopupSources.h"

#include "events/cards/CardConfig.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "shop/offers/christmas/ChristmasIapService.h"

bool PurchaseSuccessPopupSources::IsTokenCollectionAvailable() { return TokenCollectionService::IsEventAvailable(); }

bool PurchaseSuccessPopupSources::CanShowChristmasMinigame() { return ChristmasIapService::CanShowChristmasMinigame(); }

bool PurchaseSuccessPopupSources::IsHalloweenUnlocked() { return HalloweenService::IsUnlockFeature(); }

bool PurchaseSuccessPopupSources::IsAlbumSeason(const CardConfigSO* cards) { return cards && cards->IsInEvent(); }

PurchaseSuccessPopupSources& PurchaseSuccessPopupSources::Current() {
    static PurchaseSuccessPopupSources services;
    return installed_ ? *installed_ : services;
}
