/*
 * Applies one of two sets of numbers to a rectangle, picked by the banner flag at each
 * UpdatePositionBarBottom, so enabling and both events end in the same placement, while MoveDown
 * and MoveUp set only the y.
 */
#include "ads/FitPositionWithAds.h"

#include "ads/RuzIRE.h"
#include "framework/events/GameConst.h"
#include "platform/ui/RectTransform.h"

// The own rectangle is looked up on first use and kept in target. If the transform is no
// RectTransform, the cast gives null and the callers change nothing.
platform::RectTransform* FitPositionWithAds::Target() {
    if (!target) target = dynamic_cast<platform::RectTransform*>(&transform());
    return target.Get();
}

bool FitPositionWithAds::IsWithoutBanner() {
    // The headless build has no banner unit: the ads facade's banner flag is the loaded state.
    return !RuzIRE::IsBannerShown();
}

void FitPositionWithAds::UpdatePositionBarBottom() {
    platform::RectTransform* rect = Target();
    if (!rect) return;
    const bool without = IsWithoutBanner();
    if (changePos) {
        const platform::Vector2 at = rect->anchoredPosition();
        rect->SetAnchoredPosition({at.x, static_cast<float>(without ? positionYWithNoAds : positionYWithAds)});
    }
    if (changeSize) {
        const platform::Vector2 size = rect->sizeDelta();
        rect->SetSizeDelta({size.x, static_cast<float>(without ? sizeYWithNoAds : sizeYWithAds)});
    }
    // A pair of (10, 20) sets the lower offset to 10 and the upper one to -20; both x values stay.
    if (changeSizeOffset) {
        const std::pair<int, int>& offsets = without ? sizeOffsetWithNoAds : sizeOffsetWithAds;
        rect->SetOffsetMin({rect->offsetMin().x, static_cast<float>(offsets.first)});
        rect->SetOffsetMax({rect->offsetMax().x, static_cast<float>(-offsets.second)});
    }
}

// Works even with changePos off and does not ask for the banner state, so the next re-fit may move
// the rectangle again.
void FitPositionWithAds::MoveDown() {
    if (platform::RectTransform* rect = Target())
        rect->SetAnchoredPosition({rect->anchoredPosition().x, static_cast<float>(positionYWithNoAds)});
}

void FitPositionWithAds::MoveUp() {
    if (platform::RectTransform* rect = Target())
        rect->SetAnchoredPosition({rect->anchoredPosition().x, static_cast<float>(positionYWithAds)});
}

void FitPositionWithAds::OnEnable() {
    UpdatePositionBarBottom();
    // The re-fit above runs at every enable; the flag keeps each Add matched by one Remove.
    if (listening_) return;
    GameConst::OnReloadBanner.Add(this, &FitPositionWithAds::OnReloadBanner);
    GameConst::OnRemoveAds.Add(this, &FitPositionWithAds::OnRemoveAds);
    listening_ = true;
}

void FitPositionWithAds::OnDisable() {
    if (!listening_) return;
    GameConst::OnReloadBanner.Remove(this, &FitPositionWithAds::OnReloadBanner);
    GameConst::OnRemoveAds.Remove(this, &FitPositionWithAds::OnRemoveAds);
    listening_ = false;
}

void FitPositionWithAds::OnReloadBanner(ReloadBanner) {
    UpdatePositionBarBottom();
}

void FitPositionWithAds::OnRemoveAds(RemoveAdsArgs) {
    UpdatePositionBarBottom();
}
