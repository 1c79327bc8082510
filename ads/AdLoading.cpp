#include "ads/AdLoading.h"

#include "ads/RuzIRE.h"
#include "ads/startup/AppOpenAdManager.h"
#include "platform/engine/Random.h"

void AdLoading::Awake() {
    instance_ = platform::Ref<AdLoading>(this);
    platform::Object::DontDestroyOnLoad(&gameObject());
}

void AdLoading::Start() {
    // An app-open ad that closes takes the cover down too. The manager is looked up on the first
    // frame (it may be made after this component), never made for this.
    AppOpenAdManager* manager =
        AppOpenAdManager::Exists() ? AppOpenAdManager::Instance() : platform::FindObjectOfType<AppOpenAdManager>();
    appOpen_ = manager;
    if (manager) manager->OnAdClosedEvent.Add(platform::Delegate<>(this, &AdLoading::Close));
}

void AdLoading::OnDestroy() {
    if (auto* manager = appOpen_.Get()) manager->OnAdClosedEvent.Remove(platform::Delegate<>(this, &AdLoading::Close));
    appOpen_.Reset();
    if (instance_.Get() == this) instance_ = platform::Ref<AdLoading>();
}

void AdLoading::Open() {
    isBannerDisplayed = RuzIRE::IsBannerDisplayed();
    isMrecDisplayed = RuzIRE::IsMRECDisplayed();
    RuzIRE::HideBanner();
    RuzIRE::HideMREC();
    isAdsLoadingDisplayed = true;
    if (containers.empty()) return;
    // Every overlay may be picked, the last one included.
    const int32_t pick = platform::Random::Range(0, static_cast<int32_t>(containers.size()));
    if (auto* overlay = containers[static_cast<size_t>(pick)].Get()) overlay->SetActive(true);
}

void AdLoading::Close() {
    for (const auto& container : containers)
        if (auto* overlay = container.Get()) overlay->SetActive(false);
    if (isBannerDisplayed) {
        RuzIRE::ShowBanner();
        isBannerDisplayed = false;
    }
    if (isMrecDisplayed) {
        RuzIRE::ShowMREC();
        isMrecDisplayed = false;
    }
    isAdsLoadingDisplayed = false;
}

void AdLoading::OnApplicationFocus(bool focused) {
    if (!focused) return;
    if (focusClose_.IsRunning()) StopCoroutine(focusClose_);
    focusClose_ = StartCoroutine(CloseAfterFocus());
}

platform::Routine AdLoading::CloseAfterFocus() {
    co_await platform::WaitForSecondsRealtime{FocusCloseSeconds};
    if (isAdsLoadingDisplayed) Close();
}
