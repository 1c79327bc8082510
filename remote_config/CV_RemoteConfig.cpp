#include "remote_config/CV_RemoteConfig.h"

#include "platform/engine/RecordAsset.h"

void CV_RemoteConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<CV_RemoteConfig>();
}
