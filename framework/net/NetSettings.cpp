/*
 * Keeps the run-time values of the web endpoints and the leaderboard key in one process-wide
 * record that starts out with the build's defaults. Setters write into that record and getters
 * read it at each call, so a change shows from the next read on. The game-ops endpoints are
 * composed from the base when asked for, unless one was set on its own. The key can also come from
 * a file, which replaces the current key only after every check has passed. Nothing here locks, so
 * callers must not change settings while another thread reads them.
 */
#include "framework/net/NetSettings.h"

#include <fstream>
#include <system_error>
#include <utility>

#include "platform/engine/Debug.h"

namespace {

// The build's leaderboard settings. The key is given to this file alone (a compile definition of
// this one source), so no other object file of the build holds it.
#if defined(TANGLORY_LB_BASE_URL)
constexpr const char* kBuildLeaderboardBaseUrl = TANGLORY_LB_BASE_URL;
#else
constexpr const char* kBuildLeaderboardBaseUrl = NetSettings::kDefaultLeaderboardBaseUrl;
#endif
#if defined(TANGLORY_LB_API_KEY)
constexpr const char* kBuildLeaderboardApiKey = TANGLORY_LB_API_KEY;
#else
constexpr const char* kBuildLeaderboardApiKey = "";
#endif

// Longer than any key; a bigger file is not a key file.
constexpr std::streamsize kMaxKeyFileBytes = 4096;

// A build that defines the address as an empty text still gets the default one.
std::string DefaultLeaderboardBaseUrl() {
    std::string url = kBuildLeaderboardBaseUrl;
    return url.empty() ? std::string(NetSettings::kDefaultLeaderboardBaseUrl) : url;
}

// The member initialisers are the build's defaults, so a fresh instance is a full reset. An empty
// trustTime, connectivity or ipEcho means "follow base".
struct Overrides {
    std::string base = NetSettings::kDefaultGameOpsBaseUrl;
    std::string trustTime;
    std::string connectivity;
    std::string ipEcho;
    std::string leaderboardBase = DefaultLeaderboardBaseUrl();
    std::string leaderboardApiKey = kBuildLeaderboardApiKey;
};

// Built on first use, so it also works when called from another file's static initialiser.
Overrides& Current() {
    static Overrides overrides;
    return overrides;
}

}  // namespace

const std::string& NetSettings::GameOpsBaseUrl() { return Current().base; }

// The paths begin with a slash, so trailing ones go: "host//" is kept as "host" and gives
// "host/ip". A value made only of slashes ends up empty and restores the default.
void NetSettings::SetGameOpsBaseUrl(std::string baseUrl) {
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    Current().base = baseUrl.empty() ? std::string(kDefaultGameOpsBaseUrl) : std::move(baseUrl);
}

std::string NetSettings::TrustTimeUrl() {
    const auto& current = Current();
    return current.trustTime.empty() ? current.base + kHealthPath : current.trustTime;
}

void NetSettings::SetTrustTimeUrl(std::string url) { Current().trustTime = std::move(url); }

std::string NetSettings::ConnectivityCheckUrl() {
    const auto& current = Current();
    return current.connectivity.empty() ? current.base + kConnectivityCheckPath : current.connectivity;
}

void NetSettings::SetConnectivityCheckUrl(std::string url) { Current().connectivity = std::move(url); }

std::string NetSettings::IpEchoUrl() {
    const auto& current = Current();
    return current.ipEcho.empty() ? current.base + kIpEchoPath : current.ipEcho;
}

void NetSettings::SetIpEchoUrl(std::string url) { Current().ipEcho = std::move(url); }

const std::string& NetSettings::LeaderboardBaseUrl() { return Current().leaderboardBase; }

void NetSettings::SetLeaderboardBaseUrl(std::string baseUrl) {
    Current().leaderboardBase = baseUrl.empty() ? DefaultLeaderboardBaseUrl() : std::move(baseUrl);
}

std::string NetSettings::ReleaseLeaderboardBaseUrl() { return DefaultLeaderboardBaseUrl(); }

const std::string& NetSettings::LeaderboardApiKey() { return Current().leaderboardApiKey; }

// Unlike the base addresses, an empty key stays empty; Reset brings the build's key back.
void NetSettings::SetLeaderboardApiKey(std::string apiKey) { Current().leaderboardApiKey = std::move(apiKey); }

bool NetSettings::LoadLeaderboardApiKeyFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const std::string tag = "[NetSettings] The leaderboard API key file " + path.string();
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::is_regular_file(status)) {
        platform::Debug::LogError(tag + " is missing or not a regular file: no key loaded");
        return false;
    }
    // Mode 0640 is refused for its group read bit, while 0600 passes.
    constexpr fs::perms shared = fs::perms::group_read | fs::perms::others_read;
    if ((status.permissions() & shared) != fs::perms::none) {
        platform::Debug::LogError(tag + " is readable by other users: no key loaded (make it owner-only)");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    // One byte above the limit is asked for, so 4096 bytes pass and a count of 4097 reveals a
    // larger file.
    std::string text(static_cast<size_t>(kMaxKeyFileBytes) + 1, '\0');
    in.read(text.data(), kMaxKeyFileBytes + 1);
    // A short file sets the fail bit on reaching its end, which is normal here, so bad() is tested
    // instead.
    if (in.bad() || !in.is_open()) {
        platform::Debug::LogError(tag + " cannot be read: no key loaded");
        return false;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > static_cast<size_t>(kMaxKeyFileBytes)) {
        platform::Debug::LogError(tag + " is too large to hold a key: no key loaded");
        return false;
    }
    // The byte order mark is not in the trimmed set below and would otherwise become part of the
    // key.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    text = text.substr(0, text.find('\n'));
    constexpr const char* space = " \t\r\v\f";
    const size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos) {
        platform::Debug::LogError(tag + " holds no key on its first line: no key loaded");
        return false;
    }
    // For " ab \r", begin is 1 and the last kept index 2, which leaves "ab"; the carriage return
    // of a CRLF line goes this way.
    text = text.substr(begin, text.find_last_not_of(space) - begin + 1);
    Current().leaderboardApiKey = std::move(text);
    return true;
}

void NetSettings::Reset() { Current() = Overrides{}; }
