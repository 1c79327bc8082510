/*
 * Instantiates the record-asset registration for GameConfig here, so its header needn't include
 * RecordAsset.h.
 */
#include "gameplay/GameConfig.h"

#include "platform/engine/RecordAsset.h"

void GameConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<GameConfig>();
}
