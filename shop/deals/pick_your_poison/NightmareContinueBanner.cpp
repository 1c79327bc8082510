/*
 * Plugs the nightmare offer's banner into the continue-banner area by registering one entry of
 * callbacks under its kind. The entry gathers the conditions, decides from them whether the banner
 * is offered, and connects and disconnects the banner's events.
 */
#include "shop/deals/pick_your_poison/NightmareContinueBanner.h"

#include "gameplay/TempData.h"
#include "platform/engine/GameObject.h"
#include "shop/ContinueBannerEntries.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapBanner.h"

void RegisterNightmareContinueBanner() {
    ContinueBannerEntry entry;
    entry.read = [](ContinueBannerConditions& c) {
        c.nightmareLevel = TempData::IsNightmareLevel;
        c.nightmareIapAvailable = NightmareIapService::IsAvailableNow();
    };
    // Judges only the values that read stored, and needs both: a nightmare level without an
    // available offer shows no banner.
    entry.offered = [](const ContinueBannerConditions& c) { return c.nightmareLevel && c.nightmareIapAvailable; };
    entry.registerTemplate = &NightmareIapBanner::RegisterTemplate;
    // The carousel opens no popup itself (no opening handler): the banner does.
    entry.setUp = [](ContinueBannerArea& area, platform::GameObject& object) {
        NightmareIapBanner* banner = object.GetComponent<NightmareIapBanner>();
        if (!banner) return;
        // Clicking stops the automatic movement and closing the popup restarts it, so the carousel
        // does not move on while the popup is open.
        banner->OnClick.Add(&area, &ContinueBannerArea::PauseAutoMove);
        banner->OnPopupClosed.Add(&area, &ContinueBannerArea::ResumeAutoMove);
        banner->OnUnavailable.Add(&area, &ContinueBannerArea::RemoveNightmareIapBanner);
    };
    entry.release = [](ContinueBannerArea& area, platform::GameObject& object) {
        NightmareIapBanner* banner = object.GetComponent<NightmareIapBanner>();
        if (!banner) return;
        // Mirrors setUp exactly. An event connected there needs its removal here, or the banner
        // would go on calling the area after release.
        banner->OnClick.Remove(&area, &ContinueBannerArea::PauseAutoMove);
        banner->OnPopupClosed.Remove(&area, &ContinueBannerArea::ResumeAutoMove);
        banner->OnUnavailable.Remove(&area, &ContinueBannerArea::RemoveNightmareIapBanner);
    };
    ContinueBannerEntries().Add(ContinueBannerKind::Nightmare, std::move(entry),
                                static_cast<int32_t>(ContinueBannerKind::Nightmare));
}

void UnregisterNightmareContinueBanner() { ContinueBannerEntries().Remove(ContinueBannerKind::Nightmare); }
