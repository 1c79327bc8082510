#pragma once
// The holder of the ads-configuration key the multi-id controller uses for its bid requests. The
// remote values deliver it enciphered ("abc_key": the AES key in base64url, "xyz_key": the payload
// in base64url); FillDataAdsConfig decrypts it each time the remote values are applied, after a
// fetch and after a failed one, and the last result replaces the earlier one. Every failure ends in
// an empty key. The key is configuration, yet it is never logged.
#include <string>

#include "framework/bases/CV_Singleton.h"
#include "platform/bus/Event.h"

class AdsConfigManager : public CV_Singleton<AdsConfigManager> {
  public:
    // Kept across scene loads: the remote values refresh it after every fetch cycle.
    void Awake() override;
    // Re-reads the key from the remote values; never throws. An empty or malformed "abc_key" logs
    // the warning "[AdsConfig] Giải secretKey thất bại: " + the reason; a bad "xyz_key" is silent.
    void FillDataAdsConfig();
    const std::string& Key() const { return key; }
    bool HasKey() const { return !key.empty(); }
    // Raised at each refresh, after the key was replaced, for whoever must follow the key.
    static inline platform::Event<> OnFilled;

    std::string key;
};
