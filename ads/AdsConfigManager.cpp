/*
 * Decrypts the key from two remote values and then notifies the listeners, in separate try blocks
 * so that a failed decryption still raises OnFilled.
 */
#include "ads/AdsConfigManager.h"

#include <exception>
#include <string>

#include "ads/RemoteConfigCrypto.h"
#include "platform/engine/Debug.h"
#include "remote_config/CV_Data.h"

void AdsConfigManager::Awake() {
    platform::Object::DontDestroyOnLoad(&gameObject());
}

void AdsConfigManager::FillDataAdsConfig() {
    try {
        const platform::Bytes aesKey =
            RemoteConfigCrypto::LoadKeyFromBase64Url(CV_Data::GetStringData("abc_key").value_or(""));
        key = RemoteConfigCrypto::DecryptPayloadToJson(CV_Data::GetStringData("xyz_key").value_or(""), aesKey);
    } catch (const std::exception& e) {
        // The messages name the failure and the argument, never a key byte.
        key.clear();
        platform::Debug::LogWarning(std::string("[AdsConfig] Giải secretKey thất bại: ") + e.what());
    }
    try {
        // Raised outside the first try: a throwing listener there would reach the handler that
        // clears the key, and a good key would be lost.
        OnFilled.Invoke();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[AdsConfig] FillDataAdsConfig: ") + e.what());
    }
}
