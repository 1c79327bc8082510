#include "level_flow/boosters/BoosterRemoteConfig.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"

int32_t BoosterRemoteConfig::GetInt(std::string_view key, int32_t defaultValue) {
    if (platform::Engine::Current() == nullptr) return defaultValue;
    const FirebaseManager* manager = FirebaseManager::Instance();
    // A key without a row would read as 0 (with a warning) rather than as the caller's default.
    if (manager == nullptr || manager->GetRemoteConfigData(key) == nullptr) return defaultValue;
    // A negative count makes no sense to any reader; a remote typo must not turn into one.
    return std::max(CV_Data::GetIntData(key), 0);
}

int32_t BoosterRemoteConfig::PaintBrushEasyBoxCount() {
    return GetInt(PaintBrushEasyBoxKey, DefaultPaintBrushEasyBox);
}
