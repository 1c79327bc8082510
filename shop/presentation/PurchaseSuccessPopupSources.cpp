/*
 * Forwards each availability question to its function pointer in the shared answers, testing the
 * pointer first so an unset one gives false, while Current prefers an installed source.
 */
#include "shop/presentation/PurchaseSuccessPopupSources.h"

bool PurchaseSuccessPopupSources::IsTokenCollectionAvailable() {
    return answers.tokenCollectionAvailable && answers.tokenCollectionAvailable();
}

bool PurchaseSuccessPopupSources::CanShowChristmasMinigame() {
    return answers.christmasMinigame && answers.christmasMinigame();
}

bool PurchaseSuccessPopupSources::IsHalloweenUnlocked() {
    return answers.halloweenUnlocked && answers.halloweenUnlocked();
}

bool PurchaseSuccessPopupSources::IsAlbumSeason(const CardConfigSO* cards) {
    return answers.albumSeason && answers.albumSeason(cards);
}

PurchaseSuccessPopupSources& PurchaseSuccessPopupSources::Current() {
    // Built on the first call and kept, so the returned reference stays valid.
    static PurchaseSuccessPopupSources services;
    return installed_ ? *installed_ : services;
}
