#include "ads/RuzIRE.h"

#include "ads/MediationManager.h"
#include "ads/NoAdsTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/store/DeviceStore.h"

namespace {

platform::DeviceStore* Store() {
    return platform::Engine::CurrentStore();
}

}  // namespace

// Absent keys read as the defaults: a value remembered from an earlier write would outlive a
// cloud restore that removed the key (the kit's typed values, with their reset after a restore,
// come later).
int32_t RuzIRE::AppOpenCount() {
    auto* store = Store();
    return store ? store->GetInt(AppOpenCountKey, 0) : 0;
}

void RuzIRE::SetAppOpenCount(int32_t value) {
    if (auto* store = Store()) {
        store->SetInt(AppOpenCountKey, value);
        store->Flush();
    }
}

bool RuzIRE::IsNoAds() {
    auto* store = Store();
    return store && store->GetInt(NoAdKey, 0) == 1;
}

void RuzIRE::SetIsNoAds(bool value) {
    if (!value) return;
    if (auto* store = Store()) {
        store->SetInt(NoAdKey, 1);
        store->Flush();
    }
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
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    return store && store->GetInt(IsBuySpecialDealKey, 0) == 1;
}

void RuzIRE::OpenAdInterstitial(const std::string& placement, std::function<void()> onFinish, int32_t /*level*/) {
    platform::Debug::Log("[Ads] no interstitial unit: " + placement + " goes on without an ad");
    if (onFinish) onFinish();
}
