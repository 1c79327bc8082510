/*
 * Writes one of two anchored positions, reading the banner state only when called, so a banner
 * change needs a new call.
 */
#include "home/widgets/FitPositionWithAds.h"

#include "ads/RuzIRE.h"
#include "platform/ui/RectTransform.h"

platform::RectTransform* FitPositionWithAds::Rect() {
    // The cast gives null on a plain transform, and both moves then do nothing.
    if (!rect) rect = dynamic_cast<platform::RectTransform*>(&transform());
    return rect.Get();
}

void FitPositionWithAds::UpdatePositionBarBottom() {
    if (auto* r = Rect()) r->SetAnchoredPosition(RuzIRE::IsBannerShown() ? posWithBanner : posNoBanner);
}

void FitPositionWithAds::MoveDown() {
    if (auto* r = Rect()) r->SetAnchoredPosition(posNoBanner);
}
