#include "ads/startup/AppOpenAdManager.h"

#include "ads/RuzIRE.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "remote_config/CV_Data.h"

void AppOpenAdManager::Awake() {
    // A child of a kept root is kept with it.
    if (!gameObject().transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
}

bool AppOpenAdManager::CanShowAd() const {
    // No ad is ever loaded while the format is unstarted.
    return hasInit_ && IsAdAvailable();
}

bool AppOpenAdManager::ShowAppOpenAd() {
    if (RuzIRE::IsAdsBlocked()) return false;
    if (!CV_Data::GetBoolData("show_open_ads")) return false;
    if (!CV_Data::GetBoolData("show_open_ads_first_open") && RuzIRE::AppOpenCount() <= 1) return false;
    if (!hasInit_) return false;
    // A started format would show its loaded ad here; this configuration never gets this far.
    return CanShowAd();
}

void AppOpenAdManager::OnAppStateChanged(bool foreground) {
    if (!hasInit_) return;
    isForeground_ = foreground;
}
