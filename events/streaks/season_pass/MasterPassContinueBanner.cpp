#include "events/streaks/season_pass/MasterPassContinueBanner.h"

#include "events/streaks/season_pass/MasterPassShopPackManager.h"
#include "shop/ContinueBannerEntries.h"

void RegisterMasterPassContinueBanner() {
    ContinueBannerEntry entry;
    entry.offered = [](const ContinueBannerConditions& c) { return c.passPackEnabled; };
    entry.offerWithoutBanner = [](ContinueBannerArea& area) {
        if (MasterPassShopPackManager* pass = area.masterPassShopPackManager.Get())
            pass->Init(IAPPlacement::revive_banner, true, false);
    };
    ContinueBannerEntries().Add(ContinueBannerKind::PassPack, std::move(entry),
                                static_cast<int32_t>(ContinueBannerKind::PassPack));
}

void UnregisterMasterPassContinueBanner() { ContinueBannerEntries().Remove(ContinueBannerKind::PassPack); }
