#pragma once
// The leaderboard web client's transport: one exchange per call, run as a routine on a hidden
// runner object kept across scene loads, with a 10-second time-out, the service's error code read
// from the answer, every answer classified into a DizivUdedaruveLbError, a warning line for each
// failed exchange and an optional diagnostic record with its secrets masked.
//
// The request URL is the leaderboard base URL (NetSettings::LeaderboardBaseUrl, every trailing "/"
// trimmed) followed by the path. Redirects are never followed: a 3xx completes with its status, so
// a bearer token never reaches another host. Plain http is used only towards loopback; the
// transport verifies https certificates.
//
// Tokens and the API key are never logged: the warning line carries method, path, status, code and
// request id only, and the diagnostic record masks the "Authorization" and "X-Api-Key" headers and
// every token field of a recorded body. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/json/Json.h"
#include "platform/time/DateTime.h"

// The outcome of every leaderboard call.
enum class DizivUdedaruveLbError : int32_t {
    None = 0,
    Offline = 1,
    Rejected = 2,
    RateLimited = 3,
    Server = 4,
    NotJoined = 5,
    EventNotActive = 6,
    AuthBlocked = 7,
};

// The enumerator's name ("NotJoined").
const char* DizivUdedaruveLbErrorName(DizivUdedaruveLbError error);

// One answer.
struct DizivUdedaruveLbHttpResponse {
    // No HTTP answer: connection failure, time-out, unreadable data or status 0.
    bool NetworkError = false;
    int32_t Status = 0;
    // "code" of the answer's "error" object; none on a network failure or without one.
    std::optional<std::string> Code;
    // The body parsed as a JSON object; none when empty, not JSON, not an object, or on a network failure.
    std::optional<platform::JsonDocument> Json;
    // The body as text; none on a network failure.
    std::optional<std::string> RawText;
    // The answer's "x-request-id" header.
    std::optional<std::string> RequestId;

    bool IsSuccess() const { return !NetworkError && Status >= 200 && Status <= 299; }
};

// The diagnostic record of one exchange.
struct DizivUdedaruveLbHttpLog {
    platform::DateTime Time;  // local, when the exchange finished
    std::string Method;
    std::string Url;
    // The caller's headers, masked ("Name: value" lines).
    std::string RequestHeaders;
    // The compact JSON sent, with token fields masked; none without a body.
    std::optional<std::string> RequestBody;
    DizivUdedaruveLbHttpResponse Response;
    // The platform's error text of a network failure.
    std::optional<std::string> Error;
    int64_t ElapsedMs = 0;
};

// Header name and value, in the order they are set.
using DizivUdedaruveLbHeaders = std::vector<std::pair<std::string, std::string>>;

class DizivUdedaruveLbHttp {
  public:
    static constexpr int TimeoutSeconds = 10;

    using Callback = std::function<void(const DizivUdedaruveLbHttpResponse&)>;

    // Starts one exchange and returns at once; the request is sent before Send returns. onDone is
    // called exactly once, in a later frame, on the main thread, unless the runner is destroyed
    // while the request is in flight. method: "GET", "POST" or "PATCH"; path begins with "/".
    static void Send(const std::string& method, const std::string& path, const platform::JsonDocument* body,
                     const DizivUdedaruveLbHeaders* headers, Callback onDone);
    // The same with a body whose members go on the wire in the order they were inserted, the
    // order the service's requests list them in (a JsonDocument keeps its members sorted by name).
    static void Send(const std::string& method, const std::string& path, const platform::OrderedJson& body,
                     const DizivUdedaruveLbHeaders* headers, Callback onDone);
    // The same towards another service's base URL (trailing "/" trimmed) instead of the configured
    // one: same transport, time-out, warning line, loopback-only plain http and masking.
    static void SendTo(const std::string& baseUrl, const std::string& method, const std::string& path,
                       const platform::OrderedJson& body, const DizivUdedaruveLbHeaders* headers, Callback onDone);
    // Network failure → Offline; 2xx → None; the known codes; 429 → RateLimited; ≥ 500 → Server;
    // otherwise Rejected.
    static DizivUdedaruveLbError MapError(const DizivUdedaruveLbHttpResponse& response);
    // Runs the action after that many seconds of real time, on the runner.
    static void Delay(float seconds, std::function<void()> action);

    // The request URL of a path: the trimmed base URL followed by the path.
    static std::string UrlOf(const std::string& path);
    // The same on the given base URL.
    static std::string UrlOf(const std::string& baseUrl, const std::string& path);
    // The event id escaped as a URI data string (every byte outside RFC 3986's unreserved set
    // percent-encoded).
    static std::string EscapeDataString(const std::string& text);
    // The masked header lines of the diagnostic record.
    static std::string MaskHeaders(const DizivUdedaruveLbHeaders* headers);

    // Raised after every exchange while it has listeners (no record is built without one).
    static inline platform::Event<const DizivUdedaruveLbHttpLog&> Exchanged;
};

// The hidden runner of every leaderboard routine: the object "DizivUdedaruveLbRunner", made on
// first use and kept across scene loads; a destroyed runner is forgotten and the next Run makes a
// new one.
class DizivUdedaruveLbRunner : public platform::Behaviour {
  public:
    static platform::RoutineHandle Run(platform::Routine routine);
    static DizivUdedaruveLbRunner* Instance() { return _instance.Get(); }
    void OnDestroy() override;

  private:
    static inline platform::Ref<DizivUdedaruveLbRunner> _instance;
};
