#pragma once
// The game-ops server embedded in the headless platform, answering in process:
//   GET  /api/v1/health  -> 200 {"status":"ok","service":"game-ops","timestamp":"<ISO 8601>"},
//                           the timestamp being the device clock plus the scripted offset, as
//                           an "o" text with offset +00:00;
//   GET  /generate_204   -> 204 with an empty body (the connectivity check);
//   GET  /ip             -> 200 "text/plain; charset=utf-8", the body the caller's address as
//                           the server sees it (no line break): "127.0.0.1" unless set;
//   HEAD on any of these -> the same status without a body;
//   another method       -> 405; another path -> 404 (both with a JSON error body).
// It keeps nothing on disk.
//
// Tests and the host script it:
//   - Script(): fail (a connection failure with the message) or delay the answers, by
//     operation: "Health", "ConnectivityCheck", "IpEcho" and "Other" (every other path). Second delays
//     run on the engine's real-time clock (in fixed-step mode: game time the time scale does
//     not slow); a delay that reaches the request's time-out ends as a time-out after it.
//     Frame delays are not held against the time-out. The default answer comes at the start
//     of the next frame, as a loopback server's would.
//   - SetOffline(true): every request fails as on a phone without network.
//   - SetTimeOffset, SetTimestampText: the server's clock runs ahead or behind, or its
//     timestamp is a text of the test's choosing (an unreadable one, say).
//   - SetClientAddress: the address the IP echo answers (the host's, or a test's).
//   - SetAnswer: a fixed status and body for a path (an empty 200, an HTML page, a 500 ...).
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ServiceScript.h"
#include "platform/services/gameops/GameOpsService.h"
#include "platform/time/TimeSpan.h"

namespace platform {

class EmbeddedGameOpsService : public IGameOpsService {
  public:
    static constexpr const char* kDefaultBaseUrl = "https://game-ops.tanglory.invalid";
    static constexpr const char* kHealthPath = "/api/v1/health";
    static constexpr const char* kConnectivityCheckPath = "/generate_204";
    static constexpr const char* kIpEchoPath = "/ip";
    static constexpr const char* kDefaultClientAddress = "127.0.0.1";
    static constexpr const char* kServiceName = "game-ops";
    // Script operations.
    static constexpr const char* kHealthOperation = "Health";
    static constexpr const char* kConnectivityCheckOperation = "ConnectivityCheck";
    static constexpr const char* kIpEchoOperation = "IpEcho";
    static constexpr const char* kOtherOperation = "Other";
    // The requests kept for Requests(); the counts go on past it.
    static constexpr size_t kKeptRequests = 1000;

    struct ServedRequest {
        std::string method;
        std::string path;  // without the query
        HttpHeaders headers;
        int timeoutSeconds = 0;
    };

    EmbeddedGameOpsService();  // at kDefaultBaseUrl
    explicit EmbeddedGameOpsService(std::string baseUrl);
    ~EmbeddedGameOpsService() override;

    std::string BaseUrl() const override;
    Task<HttpResponse> AnswerAsync(HttpRequest request) override;

    // --- for tests and the host
    ServiceScript& Script();
    void SetOffline(bool offline);
    bool IsOffline() const;
    // Added to the device clock in the health answer's timestamp.
    void SetTimeOffset(TimeSpan offset);
    // When set, the health answer carries this text as its timestamp (the clock is not read).
    void SetTimestampText(std::optional<std::string> text);
    // The address the IP echo answers: an IPv4 or IPv6 text (hex digits, '.' and ':' only, at
    // most 45 characters); anything else throws ArgumentException and keeps the current one.
    void SetClientAddress(std::string address);
    const std::string& ClientAddress() const;
    // Every request of the path answers this status and body from now on (a status of 400 and
    // above as an HTTP error). An empty content type sends none.
    void SetAnswer(std::string path, int32_t status, std::string body,
                   std::string contentType = "application/json");
    // Drops the fixed answer of the path ("" : of every path).
    void ClearAnswer(std::string_view path = "");
    // The requests that reached the server, oldest first (at most kKeptRequests).
    std::vector<ServedRequest> Requests() const;
    // How many requests reached the path ("" : any path), offline ones included.
    int RequestCount(std::string_view path = "") const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
