#include "shop/NoAdsBanner.h"

#include "ads/RuzIRE.h"
#include "framework/events/GameConst.h"
#include "platform/engine/GameObject.h"

void NoAdsBanner::Init() {
    ApplyNoAds();
}

bool NoAdsBanner::IsShown() const {
    return gameObject().activeInHierarchy();
}

void NoAdsBanner::OnEnable() {
    if (listening_) return;
    GameConst::OnRemoveAds.Add(this, &NoAdsBanner::OnRemoveAds);
    listening_ = true;
}

void NoAdsBanner::OnDisable() {
    if (!listening_) return;
    GameConst::OnRemoveAds.Remove(this, &NoAdsBanner::OnRemoveAds);
    listening_ = false;
}

void NoAdsBanner::OnRemoveAds(RemoveAdsArgs) {
    ApplyNoAds();
}

void NoAdsBanner::ApplyNoAds() {
    gameObject().SetActive(!RuzIRE::IsNoAds());
}
