#pragma once
// The leaderboard client's identity at the leaderboard service and the access token of every
// authenticated request. The installation registers once through the token exchange; the access
// and refresh tokens live in the device store and the access token is refreshed a minute before
// it expires, or when the service has just refused it. Concurrent token requests share one
// request to the service. The refresh token is backed up into the cloud save so the same player
// keeps the same identity on another device. The identity follows the uid of the player record:
// when the save's uid changes, the old tokens, the pending attempts and the cached board go.
//
// Tokens, the API key and the backup are credentials: nothing here logs, prints or dumps them, and
// neither may any caller. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "events/nightmare/leaderboard/DizivUdedaruveLbHttp.h"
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

    // An access token counts as expired this long before its stored expiry.
    static constexpr int64_t ExpirySkewMs = 60000;
    // The waits of real time before the first and the second re-send of a token request that got
    // no answer.
    static constexpr float LostResponseRetryDelays[2] = {0.5f, 1.5f};

    // A usable access token with None, or an empty token with the reason there is none.
    using TokenCallback = std::function<void(const std::string& token, DizivUdedaruveLbError error)>;

    // The stored service user id, empty when none.
    static std::string UserId();
    // Whether a token request answers AuthBlocked now: blocked for this run (the API key was
    // refused), or blocked in the store while the identity is unchanged and no usable backup (one
    // whose refresh token differs from the rejected one) exists.
    static bool IsBlocked();
    // Hands onDone a usable access token with None, or an empty token with the error. failedToken
    // is the token the service has just refused (empty when none): when it is the stored one, a
    // refresh is forced. onDone runs at once when no request to the service is needed, else once
    // the one token request in flight ends; waiters are answered in the order they asked.
    static void GetAccessToken(const std::string& failedToken, TokenCallback onDone);
    // Takes over the backup's refresh token when the backup belongs to uid and its refresh token
    // is non-empty and differs from excludedRefreshToken: stores uid as installation id, the
    // backup's user id and refresh token, drops the access token and any block. Answers whether it
    // did.
    static bool TryAdoptBackup(const std::string& uid, const std::string& excludedRefreshToken);

    // The current uid: by default the uid of the loaded player record, empty without one. The host
    // may replace it; a missing provider counts as an empty uid.
    static std::function<std::string()> CurrentUidProvider;
    static std::string DefaultCurrentUid();
    // The API key the token exchange sends as "X-Api-Key": by default the leaderboard setting
    // (NetSettings::LeaderboardApiKey); tests may replace it.
    static std::function<std::string()> ApiKeyProvider;

    // Back to a fresh run: no token request in flight, no waiter, no run-long block, identity
    // version 0, the default providers and backup action. For tests.
    static void ResetForTests();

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
