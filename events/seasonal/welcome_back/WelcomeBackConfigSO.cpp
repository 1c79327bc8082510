#include "events/seasonal/welcome_back/WelcomeBackConfigSO.h"

#include <string_view>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"

namespace {

// The form the record reader fills; a key the text lacks keeps the new asset's value.
struct StoredConfig {
    WelcomeBackGift shortGift;
    std::vector<WelcomeBackGift> longGifts;
    std::string heartIcon;
    std::string noAdsIcon;
    std::string addBoxIcon;
};
PLATFORM_RECORD(StoredConfig, shortGift, longGifts, heartIcon, noAdsIcon, addBoxIcon)

void ReadConfig(std::string_view json, platform::Object& target) {
    auto& config = static_cast<WelcomeBackConfigSO&>(target);
    StoredConfig stored{config.shortGift, config.longGifts, config.heartIcon, config.noAdsIcon,
                        config.addBoxIcon};
    platform::JsonUtility::FromJsonOverwrite(json, stored);
    config.shortGift = std::move(stored.shortGift);
    config.longGifts = std::move(stored.longGifts);
    config.heartIcon = std::move(stored.heartIcon);
    config.noAdsIcon = std::move(stored.noAdsIcon);
    config.addBoxIcon = std::move(stored.addBoxIcon);
}

}  // namespace

void WelcomeBackConfigSO::EnsureRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<WelcomeBackConfigSO>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

WelcomeBackConfigSO* WelcomeBackConfigSO::Instance() {
    if (override_) return override_;
    EnsureRegistered();
    // The asset lives under its own path, not the type's name the shared loader would look for.
    if (!instance_) {
        instance_ = platform::Resources::Load<WelcomeBackConfigSO>(Path);
        if (!instance_)
            platform::Debug::LogError(
                "[SINGLETON] The asset WelcomeBackConfigSO could not be found in resource folder!");
    }
    return instance_.Get();
}

// An asset is not copyable: the defaults are the new asset's member initializers.
WelcomeBackConfigSO WelcomeBackConfigSO::Defaults() {
    return {};
}

const WelcomeBackGift* WelcomeBackConfigSO::Gift(WelcomeBackTier tier, int32_t step) const {
    if (tier == WelcomeBackTier::Short) return &shortGift;
    if (step < 1 || step > static_cast<int32_t>(longGifts.size())) return nullptr;
    return &longGifts[static_cast<size_t>(step - 1)];
}
