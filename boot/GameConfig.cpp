/*
 * Hands GameConfig to the platform's record asset registration on request.
 */
#include "boot/GameConfig.h"

#include "platform/engine/RecordAsset.h"

void GameConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<GameConfig>();
}
