#include "gameplay/level_data/LevelRuviInfoConfig.h"

#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"

void LevelRuviInfoConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<LevelRuviInfoConfig>();
}

LevelRuviInfoConfig* LevelRuviInfoConfig::Current() {
    EnsureRegistered();
    return platform::Resources::Load<LevelRuviInfoConfig>(Path);
}
