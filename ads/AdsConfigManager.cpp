#include "ads/AdsConfigManager.h"

#include <exception>
#include <string>

#include "platform/engine/Debug.h"

void AdsConfigManager::Awake() {
    platform::Object::DontDestroyOnLoad(&gameObject());
}

void AdsConfigManager::FillDataAdsConfig() {
    try {
        OnFilled.Invoke();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[AdsConfig] FillDataAdsConfig: ") + e.what());
    }
}
