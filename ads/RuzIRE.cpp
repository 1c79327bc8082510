#include "ads/RuzIRE.h"

#include "ads/MediationManager.h"
#include "ads/NoAdsTime.h"
#include "framework/kit/KitBoolean.h"
#include "framework/kit/KitInt.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"

namespace {

// Persistent kit values (integer entries the cloud copy carries), made at their first use. A Get
// reads the store every time; the value remembered from the last Set is only the fallback for an
// absent key, and a cloud restore that removes the key drops it back to the default
// (KitVariableRegistry::ResetAll).
KitInt& AppOpenCountValue() {
    static KitInt value{RuzIRE::AppOpenCountKey, 0};
    return value;
}

KitBoolean& NoAdValue() {
    static KitBoolean value{RuzIRE::NoAdKey, false};
    return value;
}

KitBoolean& BuySpecialDealValue() {
    static KitBoolean value{RuzIRE::IsBuySpecialDealKey, false};
    return value;
}

KitBoolean& BuyFailOfferValue() {
    static KitBoolean value{RuzIRE::IsBuyFailOfferKey, false};
    return value;
}

bool mrecHidden = false;

}  // namespace

int32_t RuzIRE::AppOpenCount() {
    return AppOpenCountValue().Get();
}

void RuzIRE::SetAppOpenCount(int32_t value) {
    AppOpenCountValue().Set(value);
}

bool RuzIRE::IsNoAds() {
    return NoAdValue().Get();
}

void RuzIRE::SetIsNoAds(bool value) {
    if (!value) return;
    NoAdValue().Set(true);
}

bool RuzIRE::IsAdsBlocked() {
    return IsNoAds() || NoAdsTime::IsActive();
}

bool RuzIRE::IsSatisfyShowBannerCondition() {
    return MediationManager::IsInitialize && !IsAdsBlocked();
}

void RuzIRE::ShowBanner() {
    if (!IsSatisfyShowBannerCondition()) {
        HideBanner();
        return;
    }
    bannerShown_ = true;
}

void RuzIRE::HideBanner() {
    bannerShown_ = false;
}

void RuzIRE::CheckToHideBannerOutsideGameplay() {
    if (platform::SceneManager::GetActiveScene().name != "Gameplay") HideBanner();
}

bool RuzIRE::IsBannerShown() {
    return bannerShown_;
}

bool RuzIRE::IsBuySpecialDeal() {
    return BuySpecialDealValue().Get();
}

void RuzIRE::SetIsBuySpecialDeal(bool value) {
    if (!value) return;
    BuySpecialDealValue().Set(true);
}

bool RuzIRE::IsBuyFailOffer() {
    return BuyFailOfferValue().Get();
}

void RuzIRE::SetIsBuyFailOffer(bool value) {
    if (!value) return;
    BuyFailOfferValue().Set(true);
}

void RuzIRE::HideMREC() {
    mrecHidden = true;
}

bool RuzIRE::IsMRECHidden() {
    return mrecHidden;
}

void MediationManager::ShowBanner(bool visible) {
    if (visible) {
        RuzIRE::ShowBanner();
    } else {
        RuzIRE::HideBanner();
    }
}

void RuzIRE::OpenAdInterstitial(const std::string& placement, std::function<void()> onFinish, int32_t /*level*/) {
    platform::Debug::Log("[Ads] no interstitial unit: " + placement + " goes on without an ad");
    if (onFinish) onFinish();
}
