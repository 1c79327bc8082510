#include "ads/NoAdsTimeManager.h"

#include "framework/events/GameConst.h"

NoAdsTimeManager::NoAdsTimeManager(platform::Behaviour* host) : host_(host) {}

NoAdsTimeManager::~NoAdsTimeManager() {
    Dispose();
}

void NoAdsTimeManager::Reevaluate() {
    if (disposed_) return;
    GameConst::InvokeNoAdsTimeChanged(NoAdsTimeChangedArgs{});
}

void NoAdsTimeManager::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    host_ = nullptr;
}
