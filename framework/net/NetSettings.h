#pragma once
// Where the game's own web endpoints live. Each is a build setting with a run-time override, so the
// host and the tests can point the game at another server (a loopback test server, say). No host
// name is built into the callers: they read it here.
//
// The default is the game-ops server's address. The headless platform answers that address in
// process (its embedded game-ops server), so a run never leaves the machine.
#include <filesystem>
#include <string>

class NetSettings {
  public:
    // The build's game-ops server, without a trailing slash.
    static constexpr const char* kDefaultGameOpsBaseUrl = "https://game-ops.tanglory.invalid";
    static constexpr const char* kHealthPath = "/api/v1/health";
    static constexpr const char* kConnectivityCheckPath = "/generate_204";
    static constexpr const char* kIpEchoPath = "/ip";

    // The base every default below is made of; an empty value restores the build's default.
    static const std::string& GameOpsBaseUrl();
    static void SetGameOpsBaseUrl(std::string baseUrl);

    // The trusted-time health endpoint: base + "/api/v1/health", unless set on its own.
    static std::string TrustTimeUrl();
    static void SetTrustTimeUrl(std::string url);
    // The connectivity check (answers 204 with an empty body): base + "/generate_204", unless set.
    static std::string ConnectivityCheckUrl();
    static void SetConnectivityCheckUrl(std::string url);
    // The IP echo (answers the caller's public address as plain text): base + "/ip", unless set.
    // The analytics layer asks it only over https.
    static std::string IpEchoUrl();
    static void SetIpEchoUrl(std::string url);

    // The leaderboard web service, as configured (the client trims trailing slashes). The build
    // setting TANGLORY_LB_BASE_URL when the build defines one, else kDefaultLeaderboardBaseUrl,
    // which the headless platform answers in process. An empty value restores the default.
    static constexpr const char* kDefaultLeaderboardBaseUrl = "https://leaderboard.tanglory.invalid";
    static const std::string& LeaderboardBaseUrl();
    static void SetLeaderboardBaseUrl(std::string baseUrl);
    // The build's release leaderboard address (what an empty override restores), whatever the
    // run-time override: what a test tool must never fill with test data.
    static std::string ReleaseLeaderboardBaseUrl();

    // The leaderboard API key: the build's key (the CMake setting TANGLORY_LB_API_KEY, empty by
    // default) unless set at run time. A secret: never log or print it.
    static constexpr const char* kLeaderboardApiKeyFileName = "leaderboard_api_key";
    static const std::string& LeaderboardApiKey();
    static void SetLeaderboardApiKey(std::string apiKey);
    // Sets the key from a file holding it on its first line (white space around it ignored), as
    // the host and the tests keep it in the data directory (kLeaderboardApiKeyFileName). Refused,
    // with a logged error and the key unchanged, when the file is missing, not a regular file,
    // readable by its group or by others (a secret file is owner-only), or empty. The error names
    // the file, never its content.
    static bool LoadLeaderboardApiKeyFile(const std::filesystem::path& path);

    // Back to the build's defaults (tests call it on tear-down), the leaderboard's included.
    static void Reset();
};
