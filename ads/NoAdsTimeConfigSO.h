#pragma once
// The timed no-ads reward's configuration asset ("Configs/NoAdsTimeConfig"). Least form: the icon
// the reward cells show; the pass offers that read the rest come with the no-ads pass.
#include <string>

#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

class NoAdsTimeConfigSO : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "Configs/NoAdsTimeConfig";
    std::string icon;  // sprite name

    // Registers the asset type with its JSON reader (idempotent).
    static void EnsureRegistered();
    // The asset, loaded on first use; none (the resource folder logs why) when it is missing.
    static NoAdsTimeConfigSO* Load();

    PLATFORM_RECORD_FRIEND(NoAdsTimeConfigSO, icon)
};
