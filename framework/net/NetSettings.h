#pragma once
// Where the game's own web endpoints live. Each is a build setting with a run-time override, so the
// host and the tests can point the game at another server (a loopback test server, say). No host
// name is built into the callers: they read it here.
//
// The default is the game-ops server's address. The headless platform answers that address in
// process (its embedded game-ops server), so a run never leaves the machine.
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

    // Back to the build's defaults (tests call it on tear-down).
    static void Reset();
};
