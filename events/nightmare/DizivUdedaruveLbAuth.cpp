/*
 * Reads the leaderboard identity from the device store and bundles it into one backup text.
 * SaveBackup writes and saves that text, then runs BackupChanged, which by default starts a cloud
 * sync if the availability flag is set.
 */
#include "events/nightmare/DizivUdedaruveLbAuth.h"

#include <exception>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/LocalSaveClock.h"

namespace {

// Kept in memory only, so it is false again at each launch until SetCloudSyncAvailable is called.
bool cloudSyncAvailable = false;

}  // namespace

std::function<void()> DizivUdedaruveLbAuth::BackupChanged = &DizivUdedaruveLbAuth::PushBackupToCloud;

bool DizivUdedaruveLbAuth::CloudSyncAvailable() {
    return cloudSyncAvailable;
}

void DizivUdedaruveLbAuth::SetCloudSyncAvailable(bool available) {
    cloudSyncAvailable = available;
}

std::string DizivUdedaruveLbAuth::UserId() {
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    return store ? store->GetString(UserIdKey, "") : std::string();
}

void DizivUdedaruveLbAuth::SaveBackup() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return;
    DizivUdedaruveLbAuthBackup backup;
    backup.installation_id = store->GetString(InstallationIdKey, "");
    backup.refresh_token = store->GetString(RefreshTokenKey, "");
    // Leaves an earlier backup untouched rather than overwriting it with an incomplete one. An
    // empty user id does not stop the write.
    if (backup.installation_id.empty() || backup.refresh_token.empty()) return;
    backup.user_id = store->GetString(UserIdKey, "");
    store->SetString(BackupKey, platform::JsonUtility::ToJson(backup));
    // Saved before the callback runs, so a failing push does not cost the local backup.
    store->Save();
    if (!BackupChanged) return;
    try {
        BackupChanged();
    } catch (const std::exception& e) {
        // The message of the failure only: the backup itself is a credential and is never logged.
        platform::Debug::LogError(std::string("[DizivUdedaruve] lb-api: backup push failed: ") + e.what());
    }
}

void DizivUdedaruveLbAuth::PushBackupToCloud() {
    if (!CloudSyncAvailable()) return;
    LocalSaveClock::TouchUtcNow();
    CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
}
