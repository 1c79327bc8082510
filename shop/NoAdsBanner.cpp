/*
 * Keeps the remove-ads button's position and visibility in step with the banner and the no-ads
 * state. Init applies both at once; while the component is enabled, a banner reload repeats the
 * placing and a no-ads event repeats the visibility check.
 */
#include "shop/NoAdsBanner.h"

#include "ads/RuzIRE.h"
#include "framework/events/GameConst.h"
#include "home/widgets/FitPositionWithAds.h"
#include "platform/engine/GameObject.h"

void NoAdsBanner::Init() {
    PlaceBar();
    ApplyNoAds();
}

bool NoAdsBanner::IsShown() const {
    return gameObject().activeInHierarchy();
}

void NoAdsBanner::OnEnable() {
    // The flag pairs each Add with one Remove, so a repeated enable cannot register the handlers
    // twice.
    if (listening_) return;
    GameConst::OnReloadBanner.Add(this, &NoAdsBanner::OnReloadBanner);
    GameConst::OnRemoveAds.Add(this, &NoAdsBanner::OnRemoveAds);
    listening_ = true;
}

void NoAdsBanner::OnDisable() {
    if (!listening_) return;
    GameConst::OnReloadBanner.Remove(this, &NoAdsBanner::OnReloadBanner);
    GameConst::OnRemoveAds.Remove(this, &NoAdsBanner::OnRemoveAds);
    listening_ = false;
}

void NoAdsBanner::OnRemoveAds(RemoveAdsArgs) {
    ApplyNoAds();
}

void NoAdsBanner::OnReloadBanner(ReloadBanner) {
    PlaceBar();
}

void NoAdsBanner::PlaceBar() {
    if (FitPositionWithAds* fit = fitPositionWithAds.Get()) fit->UpdatePositionBarBottom();
}

void NoAdsBanner::ApplyNoAds() {
    // Reads the current state instead of the event's argument, so Init and the event give the same
    // result.
    gameObject().SetActive(!RuzIRE::IsNoAds());
}
