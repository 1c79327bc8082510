#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "framework/net/NetSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "player_data/record/GameData.h"

namespace {

using Auth = DizivUdedaruveLbAuth;
using Error = DizivUdedaruveLbError;

constexpr const char* kPlatform = "android";
// A token request whose latest send has had no answer this long is given up, so waiters never
// hang on an answer that cannot come (its runner was destroyed). A send ends within its 10 s
// time-out and a re-send follows within 1.5 s, so a live request is never given up.
constexpr double kAbandonAfterSeconds = 45.0;

bool cloudSyncAvailable = false;

// One token request at a time; the serial tells its answers from those of one given up.
bool inFlight = false;
uint64_t requestSerial = 0;
double inFlightSince = 0;
std::vector<Auth::TokenCallback> waiters;
// The API key was refused, or the installation was refused on a re-send: until the app restarts.
bool blockedThisSession = false;
int32_t identityVersion = 0;

platform::DeviceStore* Store() { return platform::Engine::CurrentStore(); }

std::string CurrentUid() {
    if (!Auth::CurrentUidProvider) return {};
    try {
        return Auth::CurrentUidProvider();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] lb-api: uid provider failed: ") + e.what());
        return {};
    }
}

std::string ApiKey() {
    if (!Auth::ApiKeyProvider) return {};
    try {
        return Auth::ApiKeyProvider();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] lb-api: api-key provider failed: ") + e.what());
        return {};
    }
}

bool IdentityChanged(const platform::DeviceStore& store, const std::string& uid) {
    const std::string installationId = store.GetString(Auth::InstallationIdKey, "");
    return !uid.empty() && !installationId.empty() && uid != installationId;
}

struct BackupRead {
    bool usable = false;
    std::string userId;
    std::string refreshToken;
};

BackupRead ReadBackup(const platform::DeviceStore& store, const std::string& uid, const std::string& excluded) {
    BackupRead read;
    if (uid.empty() || !store.HasKey(Auth::BackupKey)) return read;
    const auto json = platform::TryParseJson(store.GetString(Auth::BackupKey, ""));
    if (!json || !json->is_object()) return read;
    if (platform::TryGetString(*json, "installation_id").value_or("") != uid) return read;
    read.refreshToken = platform::TryGetString(*json, "refresh_token").value_or("");
    read.userId = platform::TryGetString(*json, "user_id").value_or("");
    read.usable = !read.refreshToken.empty() && read.refreshToken != excluded;
    return read;
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// "access_expires_at" as the service may write it: an integer, a number (its integer part) or a
// text holding an integer; 0 otherwise.
int64_t ReadExpiry(const platform::JsonDocument& body) {
    if (auto value = platform::TryGetInt64(body, "access_expires_at")) return *value;
    if (auto value = platform::TryGetDouble(body, "access_expires_at"); value && std::isfinite(*value) &&
                                                                       std::fabs(*value) < 9.2e18)
        return static_cast<int64_t>(*value);
    if (auto text = platform::TryGetString(body, "access_expires_at")) return ParseInt64(*text).value_or(0);
    return 0;
}

int64_t NowMs() { return platform::DeviceClock::UtcNow().ToUnixTimeMilliseconds(); }

double RealNow() { return platform::Time::realtimeSinceStartupAsDouble(); }

// The first 32 UTF-16 code units, never half a surrogate pair.
std::string CutAppVersion(const std::string& text) {
    constexpr size_t kMaxUnits = 32;
    size_t units = 0, at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const size_t width = length == 4 ? 2 : 1;
        if (units + width > kMaxUnits) break;
        units += width;
        at += length;
    }
    return text.substr(0, std::min(at, text.size()));
}

void Answer(const Auth::TokenCallback& onDone, const std::string& token, Error error) {
    if (!onDone) return;
    try {
        onDone(token, error);
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] lb-api: token callback failed: ") + e.what());
    }
}

// Ends the token request of that serial: every waiter gets the same answer, in the order they
// asked. A request already ended or given up changes nothing.
void Finish(uint64_t serial, const std::string& token, Error error) {
    if (!inFlight || serial != requestSerial) return;
    inFlight = false;
    std::vector<Auth::TokenCallback> answered;
    answered.swap(waiters);
    for (const auto& waiter : answered) Answer(waiter, token, error);
}

// Whether the answer belongs to the running request of the current identity.
bool Current(uint64_t serial, int32_t version) {
    return inFlight && serial == requestSerial && version == identityVersion;
}

void Block(platform::DeviceStore& store, const std::string& rejectedRefreshToken) {
    store.SetInt(Auth::BlockedKey, 1);
    store.SetString(Auth::RejectedRefreshTokenKey, rejectedRefreshToken);
    store.DeleteKey(Auth::AccessTokenKey);
    store.DeleteKey(Auth::RefreshTokenKey);
    store.Save();
}

void ResetIdentity(platform::DeviceStore& store) {
    platform::Debug::Log("[DizivUdedaruve] lb-api: uid của save đã đổi – xoá token user cũ, exchange lại bằng uid mới.");
    ++identityVersion;
    for (const char* key : {Auth::InstallationIdKey, Auth::PlatformKey, Auth::AppVersionKey, Auth::UserIdKey,
                            Auth::AccessTokenKey, Auth::AccessExpiresAtKey, Auth::RefreshTokenKey, Auth::BlockedKey,
                            Auth::RejectedRefreshTokenKey})
        store.DeleteKey(key);
    store.Save();
    DizivUdedaruveAttempt::ClearQueue();
    DizivUdedaruveLeaderboardView::InvalidateCache();
    // A token request of the old identity stores nothing: its waiters are answered now and its
    // answer, when it comes, finds another identity version.
    Finish(requestSerial, "", Error::Offline);
}

// The store now holds credentials: its files (the database and its journal) are for this user
// alone, whatever the process's file mask made them.
void KeepStoreOwnerOnly(const platform::DeviceStore& store) {
    namespace fs = std::filesystem;
    const fs::perms shared = fs::perms::group_all | fs::perms::others_all;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path file = store.Path().string() + suffix;
        std::error_code error;
        const fs::file_status status = fs::status(file, error);
        if (error || !fs::is_regular_file(status) || (status.permissions() & shared) == fs::perms::none) continue;
        fs::permissions(file, shared, fs::perm_options::remove, error);
        if (error)
            platform::Debug::LogWarning("[DizivUdedaruve] lb-api: the store's files stay readable by others: " +
                                        error.message());
    }
}

// Stores the tokens of a success answer; false, with nothing stored, when either token is missing.
bool SaveTokens(const DizivUdedaruveLbHttpResponse& response, bool withUserId) {
    platform::DeviceStore* store = Store();
    if (!store || !response.Json) return false;
    const platform::JsonDocument& body = *response.Json;
    const std::string access = platform::TryGetString(body, "access_token").value_or("");
    const std::string refresh = platform::TryGetString(body, "refresh_token").value_or("");
    if (access.empty() || refresh.empty()) return false;
    if (withUserId) store->SetString(Auth::UserIdKey, platform::TryGetString(body, "user_id").value_or(""));
    store->SetString(Auth::AccessTokenKey, access);
    store->SetString(Auth::AccessExpiresAtKey, std::to_string(ReadExpiry(body)));
    store->SetString(Auth::RefreshTokenKey, refresh);
    store->Save();
    KeepStoreOwnerOnly(*store);
    Auth::SaveBackup();
    return true;
}

// A success that carries no usable tokens is the service's fault: callers of GetAccessToken take
// None as a usable token, so it must never reach them as None.
void FinishWithoutTokens(uint64_t serial, const char* endpoint) {
    platform::Debug::LogError(std::string("[DizivUdedaruve] lb-api: ") + endpoint +
                              " answered a success without tokens (INVALID_RESPONSE)");
    Finish(serial, "", Error::Server);
}

std::string StoredAccessToken() {
    const platform::DeviceStore* store = Store();
    return store ? store->GetString(Auth::AccessTokenKey, "") : std::string();
}

void StartRefresh(std::string refreshToken, int32_t version, uint64_t serial, int attempt, std::string idempotencyKey);

// idempotencyKey is made once per exchange and sent unchanged by its re-sends, so a service that
// registered the installation but whose answer was lost repeats that first answer.
void StartExchange(std::string uid, int32_t version, uint64_t serial, int attempt, std::string idempotencyKey) {
    if (!Current(serial, version)) {
        Finish(serial, "", Error::Offline);
        return;
    }
    inFlightSince = RealNow();
    platform::DeviceStore* store = Store();
    if (!store) {
        Finish(serial, "", Error::Offline);
        return;
    }
    // What is sent is stored once and sent unchanged by every later exchange of this identity.
    const auto storedOr = [store](const char* key, const std::string& fallback) {
        std::string value = store->GetString(key, "");
        if (!value.empty()) return value;
        store->SetString(key, fallback);
        store->Save();
        return fallback;
    };
    const std::string appVersion = platform::Application::version().empty() ? std::string("0")
                                                                             : CutAppVersion(platform::Application::version());
    platform::OrderedJson body = platform::OrderedJson::object();
    body["installation_id"] = storedOr(Auth::InstallationIdKey, uid);
    body["platform"] = storedOr(Auth::PlatformKey, kPlatform);
    body["app_version"] = storedOr(Auth::AppVersionKey, appVersion);
    const DizivUdedaruveLbHeaders headers{{"X-Api-Key", ApiKey()}, {"Idempotency-Key", idempotencyKey}};

    DizivUdedaruveLbHttp::Send("POST", "/v1/auth/token", body, &headers,
                               [uid, version, serial, attempt, idempotencyKey](const DizivUdedaruveLbHttpResponse& response) {
        if (!Current(serial, version)) {
            Finish(serial, "", Error::Offline);
            return;
        }
        if (response.NetworkError && attempt < 2) {
            DizivUdedaruveLbHttp::Delay(Auth::LostResponseRetryDelays[attempt], [=] {
                StartExchange(uid, version, serial, attempt + 1, idempotencyKey);
            });
            return;
        }
        if (response.IsSuccess()) {
            if (SaveTokens(response, true)) Finish(serial, StoredAccessToken(), Error::None);
            else FinishWithoutTokens(serial, "token exchange");
            return;
        }
        platform::DeviceStore* answerStore = Store();
        if (response.Code == "INVALID_API_KEY") {
            platform::Debug::LogError("[DizivUdedaruve] lb-api: sai api-key (cấu hình build).");
            blockedThisSession = true;
            Finish(serial, "", Error::AuthBlocked);
            return;
        }
        if (response.Code == "INSTALLATION_ALREADY_REGISTERED" && answerStore) {
            if (attempt > 0) {
                // The first send may have registered the installation and its answer was lost: a
                // stored block would lock this player out for good, so this one lasts for the run.
                platform::Debug::LogError("[DizivUdedaruve] lb-api: installation already registered on a re-send "
                                          "– blocked until the app restarts, nothing stored.");
                blockedThisSession = true;
            } else {
                platform::Debug::LogError(
                    "[DizivUdedaruve] lb-api: installation đã đổi token trước đó – không exchange lại.");
                Block(*answerStore, "");
            }
            Finish(serial, "", Error::AuthBlocked);
            return;
        }
        Finish(serial, "", DizivUdedaruveLbHttp::MapError(response));
    });
}

// Like the exchange's, a refresh's re-sends carry the key of its first send: a service that
// received the lost first send repeats its answer instead of refusing the rotated token as reused.
void StartRefresh(std::string refreshToken, int32_t version, uint64_t serial, int attempt, std::string idempotencyKey) {
    if (!Current(serial, version)) {
        Finish(serial, "", Error::Offline);
        return;
    }
    inFlightSince = RealNow();
    platform::OrderedJson body = platform::OrderedJson::object();
    body["refresh_token"] = refreshToken;
    const DizivUdedaruveLbHeaders headers{{"Idempotency-Key", idempotencyKey}};
    DizivUdedaruveLbHttp::Send("POST", "/v1/auth/refresh", body, &headers,
                               [refreshToken, version, serial, attempt, idempotencyKey](const DizivUdedaruveLbHttpResponse& response) {
        if (!Current(serial, version)) {
            Finish(serial, "", Error::Offline);
            return;
        }
        if (response.NetworkError && attempt < 2) {
            DizivUdedaruveLbHttp::Delay(Auth::LostResponseRetryDelays[attempt],
                                        [=] { StartRefresh(refreshToken, version, serial, attempt + 1, idempotencyKey); });
            return;
        }
        if (response.IsSuccess()) {
            if (SaveTokens(response, false)) Finish(serial, StoredAccessToken(), Error::None);
            else FinishWithoutTokens(serial, "token refresh");
            return;
        }
        platform::DeviceStore* store = Store();
        const bool rejected = response.Code == "INVALID_REFRESH_TOKEN" || response.Code == "REFRESH_TOKEN_REUSED";
        if (rejected && store) {
            // Adopting another uid's backup here would switch identity without its reset.
            const std::string uid = CurrentUid();
            if (!IdentityChanged(*store, uid) && Auth::TryAdoptBackup(uid, refreshToken)) {
                StartRefresh(store->GetString(Auth::RefreshTokenKey, ""), version, serial, 0,
                             platform::Guid::NewGuid().ToString("N"));
                return;
            }
        }
        if ((rejected || response.Code == "INSTALLATION_REVOKED") && store) {
            platform::Debug::LogError("[DizivUdedaruve] lb-api: refresh token không dùng được (" + *response.Code +
                                      ") – không exchange lại.");
            Block(*store, refreshToken);
            Finish(serial, "", Error::AuthBlocked);
            return;
        }
        Finish(serial, "", DizivUdedaruveLbHttp::MapError(response));
    });
}

}  // namespace

std::function<void()> DizivUdedaruveLbAuth::BackupChanged = &DizivUdedaruveLbAuth::PushBackupToCloud;
std::function<std::string()> DizivUdedaruveLbAuth::CurrentUidProvider = &DizivUdedaruveLbAuth::DefaultCurrentUid;
std::function<std::string()> DizivUdedaruveLbAuth::ApiKeyProvider = [] { return NetSettings::LeaderboardApiKey(); };

bool DizivUdedaruveLbAuth::CloudSyncAvailable() {
    return cloudSyncAvailable;
}

void DizivUdedaruveLbAuth::SetCloudSyncAvailable(bool available) {
    cloudSyncAvailable = available;
}

std::string DizivUdedaruveLbAuth::DefaultCurrentUid() {
    GameData* data = GameData::Instance();
    return data ? data->Uid() : std::string();
}

void DizivUdedaruveLbAuth::ResetForTests() {
    inFlight = false;
    ++requestSerial;
    inFlightSince = 0;
    waiters.clear();
    blockedThisSession = false;
    identityVersion = 0;
    cloudSyncAvailable = false;
    CurrentUidProvider = &DizivUdedaruveLbAuth::DefaultCurrentUid;
    ApiKeyProvider = [] { return NetSettings::LeaderboardApiKey(); };
    BackupChanged = &DizivUdedaruveLbAuth::PushBackupToCloud;
}

bool DizivUdedaruveLbAuth::IsBlocked() {
    if (blockedThisSession) return true;
    const platform::DeviceStore* store = Store();
    if (!store || store->GetInt(BlockedKey, 0) != 1) return false;
    const std::string uid = CurrentUid();
    if (IdentityChanged(*store, uid)) return false;
    return !ReadBackup(*store, uid, store->GetString(RejectedRefreshTokenKey, "")).usable;
}

bool DizivUdedaruveLbAuth::TryAdoptBackup(const std::string& uid, const std::string& excludedRefreshToken) {
    platform::DeviceStore* store = Store();
    if (!store) return false;
    const BackupRead backup = ReadBackup(*store, uid, excludedRefreshToken);
    if (!backup.usable) return false;
    platform::Debug::Log(
        "[DizivUdedaruve] lb-api: dùng refresh token backup (cloud) của uid hiện tại thay vì exchange lại.");
    store->SetString(InstallationIdKey, uid);
    store->SetString(UserIdKey, backup.userId);
    store->SetString(RefreshTokenKey, backup.refreshToken);
    store->DeleteKey(AccessTokenKey);
    store->DeleteKey(AccessExpiresAtKey);
    store->DeleteKey(BlockedKey);
    store->DeleteKey(RejectedRefreshTokenKey);
    store->Save();
    KeepStoreOwnerOnly(*store);
    return true;
}

void DizivUdedaruveLbAuth::GetAccessToken(const std::string& failedToken, TokenCallback onDone) {
    const std::string uid = CurrentUid();
    platform::DeviceStore* store = Store();
    if (uid.empty() || !store) {
        Answer(onDone, "", Error::Offline);
        return;
    }
    if (IdentityChanged(*store, uid)) {
        ResetIdentity(*store);
        Answer(onDone, "", Error::Offline);
        return;
    }
    if (IsBlocked()) {
        Answer(onDone, "", Error::AuthBlocked);
        return;
    }
    const std::string access = store->GetString(AccessTokenKey, "");
    const int64_t expiry = ParseInt64(store->GetString(AccessExpiresAtKey, "")).value_or(0);
    const bool needsNew = (!failedToken.empty() && failedToken == access) || access.empty() ||
                          NowMs() + ExpirySkewMs >= expiry;
    if (!needsNew) {
        Answer(onDone, access, Error::None);
        return;
    }

    if (inFlight) {
        const double age = RealNow() - inFlightSince;
        if (age >= 0 && age < kAbandonAfterSeconds) {
            waiters.push_back(std::move(onDone));
            return;
        }
        platform::Debug::LogWarning("[DizivUdedaruve] lb-api: token request without an answer given up");
        Finish(requestSerial, "", Error::Offline);
    }
    waiters.push_back(std::move(onDone));
    inFlight = true;
    const uint64_t serial = ++requestSerial;
    std::string refresh = store->GetString(RefreshTokenKey, "");
    if (refresh.empty()) {
        TryAdoptBackup(uid, store->GetString(RejectedRefreshTokenKey, ""));
        refresh = store->GetString(RefreshTokenKey, "");
    }
    if (refresh.empty())
        StartExchange(uid, identityVersion, serial, 0, platform::Guid::NewGuid().ToString("N"));
    else
        StartRefresh(refresh, identityVersion, serial, 0, platform::Guid::NewGuid().ToString("N"));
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
    if (backup.installation_id.empty() || backup.refresh_token.empty()) return;
    backup.user_id = store->GetString(UserIdKey, "");
    store->SetString(BackupKey, platform::JsonUtility::ToJson(backup));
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
