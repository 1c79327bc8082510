/*
 * Hooks both level kits into the continue screen's banner registry. Each entry pairs a condition,
 * read from the conditions the screen passes in, with a set-up function that ties the card's
 * callbacks to the banner area. Removal takes out the same two kinds.
 */
#include "shop/offers/level_kits/LevelKitContinueBanners.h"

#include "platform/engine/GameObject.h"
#include "shop/ContinueBannerEntries.h"
#include "shop/offers/level_kits/LevelKitOfferBase.h"

namespace {

// A kit card set up for the continue screen (not as a shop package).
template <void (ContinueBannerArea::*Remove)()>
void SetUpKit(ContinueBannerArea& area, platform::GameObject& object) {
    // The base type is enough to find either card; the template argument alone decides which
    // removal the countdown's end calls.
    if (auto* offer = object.GetComponent<LevelKitOfferBase>()) {
        offer->Init(false);
        offer->OnFinish.Add(&area, Remove);
        // The pause on a tap is undone by OnCancelPurchase, which the card raises on a failed or
        // cancelled purchase.
        offer->OnClick.Add(&area, &ContinueBannerArea::PauseAutoMove);
        offer->OnCancelPurchase.Add(&area, &ContinueBannerArea::ResumeAutoMove);
    }
}

}  // namespace

void RegisterLevelKitContinueBanners() {
    ContinueBannerEntry hard;
    hard.offered = [](const ContinueBannerConditions& c) { return c.hardLevelKitActive; };
    hard.setUp = &SetUpKit<&ContinueBannerArea::RemoveHardLevelKitOffer>;
    // The kind serves as the key and, as a number, as the third argument too, so changing the
    // enum's values changes both.
    ContinueBannerEntries().Add(ContinueBannerKind::HardLevelKit, std::move(hard),
                                static_cast<int32_t>(ContinueBannerKind::HardLevelKit));
    ContinueBannerEntry superHard;
    superHard.offered = [](const ContinueBannerConditions& c) { return c.superHardLevelKitActive; };
    superHard.setUp = &SetUpKit<&ContinueBannerArea::RemoveSuperHardLevelKitOffer>;
    ContinueBannerEntries().Add(ContinueBannerKind::SuperHardLevelKit, std::move(superHard),
                                static_cast<int32_t>(ContinueBannerKind::SuperHardLevelKit));
}

void UnregisterLevelKitContinueBanners() {
    ContinueBannerEntries().Remove(ContinueBannerKind::HardLevelKit);
    ContinueBannerEntries().Remove(ContinueBannerKind::SuperHardLevelKit);
}
