#pragma once
// The leaderboard client's identity at the leaderboard service, as far as the cloud save needs
// it: the stored keys and the backup of the refresh token that the cloud save carries, so the same
// player keeps the same leaderboard identity on another device.
//
// Least form: the token exchange, refresh, blocking and identity reset talk to the leaderboard
// service and come with the event's web client; nothing here sends a request.
//
// The backup holds a refresh token, a credential: nothing here logs, prints or dumps a stored
// token or the backup text, and neither may any caller.
#include <functional>
#include <string>

#include "platform/json/Record.h"

// The backup stored under "ynm_lb_auth_backup", in this key order.
struct DizivUdedaruveLbAuthBackup {
    std::string installation_id;
    std::string user_id;
    std::string refresh_token;
};
PLATFORM_RECORD(DizivUdedaruveLbAuthBackup, installation_id, user_id, refresh_token)

class DizivUdedaruveLbAuth {
  public:
    static constexpr const char* InstallationIdKey = "ynm_lb_installation_id";
    static constexpr const char* PlatformKey = "ynm_lb_platform";
    static constexpr const char* AppVersionKey = "ynm_lb_app_version";
    static constexpr const char* UserIdKey = "ynm_lb_user_id";
    static constexpr const char* AccessTokenKey = "ynm_lb_access_token";
    static constexpr const char* AccessExpiresAtKey = "ynm_lb_access_expires_at";
    static constexpr const char* RefreshTokenKey = "ynm_lb_refresh_token";
    static constexpr const char* BlockedKey = "ynm_lb_blocked";
    static constexpr const char* RejectedRefreshTokenKey = "ynm_lb_rejected_refresh_token";
    static constexpr const char* BackupKey = "ynm_lb_auth_backup";

    // The stored service user id, empty when none.
    static std::string UserId();

    // Writes the backup of the stored installation id, user id (empty when none) and refresh
    // token as one compact JSON object under "ynm_lb_auth_backup", saves the store and runs
    // BackupChanged (a failure inside it is logged and ignored). Nothing while the stored
    // installation id or refresh token is empty.
    static void SaveBackup();
    // Marks the local save time and starts a background cloud sync (SaveTrigger), so the backup
    // reaches the cloud copy. Nothing while the cloud sync service is absent.
    static void PushBackupToCloud();
    // Run after every backup write; PushBackupToCloud unless the host replaces it.
    static std::function<void()> BackupChanged;

    // Whether the cloud sync service runs. The game's cloud services (the app services' cloud
    // sync) are not started yet, so this is false until the boot that starts them says so; the
    // pushes of the event do nothing meanwhile.
    static bool CloudSyncAvailable();
    static void SetCloudSyncAvailable(bool available);
};
