#include "ads/startup/AppOpenAdManager.h"

#include "ads/RuzIRE.h"
#include "remote_config/CV_Data.h"

bool AppOpenAdManager::CanShowAd() const {
    return loaded_;
}

bool AppOpenAdManager::ShowAppOpenAd() {
    ++showCalls_;
    if (RuzIRE::IsAdsBlocked()) return false;
    if (!CV_Data::GetBoolData("show_open_ads")) return false;
    if (!CV_Data::GetBoolData("show_open_ads_first_open") && RuzIRE::AppOpenCount() <= 1) return false;
    if (!loaded_) return false;
    loaded_ = false;
    OnAdOpenedEvent.Invoke();
    return true;
}
