#include "shop/offers/christmas/ChristmasIapWishlistConfig.h"

#include <utility>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"

namespace {

// The stored forms the record reader fills; the preview is kept as the engine serializer writes
// it and turned into RewardPreview after the read.
struct StoredPreview {
    ChestType chestType = ChestType::None;
    std::vector<Reward> rewards;
};
PLATFORM_RECORD(StoredPreview, chestType, rewards)

struct StoredConfig {
    StoredPreview chestInfo;
    AvatarType avatarRewardType{};
    FrameType frameRewardType{};
};
PLATFORM_RECORD(StoredConfig, chestInfo, avatarRewardType, frameRewardType)

// The asset's text is read over the asset's current values, like every record asset.
void ReadConfig(std::string_view json, platform::Object& target) {
    auto& config = static_cast<ChristmasIapWishlistConfig&>(target);
    StoredConfig stored{{config.chestInfo.chestType, config.chestInfo.rewards.value_or(std::vector<Reward>{})},
                        config.avatarRewardType,
                        config.frameRewardType};
    platform::JsonUtility::FromJsonOverwrite(json, stored);
    config.chestInfo.chestType = stored.chestInfo.chestType;
    config.chestInfo.rewards = std::move(stored.chestInfo.rewards);
    config.avatarRewardType = stored.avatarRewardType;
    config.frameRewardType = stored.frameRewardType;
}

}  // namespace

void ChristmasIapWishlistConfig::EnsureRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<ChristmasIapWishlistConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

ChristmasIapWishlistConfig* ChristmasIapWishlistConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<ChristmasIapWishlistConfig>::Instance();
}
