#include "player_data/cloud/CloudSyncService.h"

void CloudSyncService::SyncCloudInBackground(SyncReason reason) {
    requests_.push_back(reason);
    // No signed-in player exists yet (sign-in comes with the account feature): nothing to save.
}
