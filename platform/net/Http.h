#pragma once
// HTTP requests for the game: GET, POST and the other verbs, with headers, a raw
// UTF-8 body and a per-request time-out. Transfers run on one worker thread of the
// net layer; the outcome is handed back on the main thread through the main-thread
// queue, so game code never sees a half-finished request.
//
// https is always verified (peer certificate and host name); nothing can turn that
// off, and a failed handshake comes back as a ConnectionError whose error text
// names SSL or the certificate.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpResult {
    InProgress,
    Success,
    // No usable HTTP answer: refused, unreachable, time-out, TLS failure, dropped
    // connection, undecodable data, a malformed request, or the request was aborted.
    ConnectionError,
    // The server answered with an error status (400 and above).
    ProtocolError,
    // Kept for callers that test for it; this transport never produces it: an
    // answer that cannot be decoded is a ConnectionError, so no caller mistakes a
    // broken transfer for a success.
    DataProcessingError,
};

// "InProgress", "Success", "ConnectionError", "ProtocolError", "DataProcessingError":
// callers log these and use them as error codes.
const char* HttpResultName(HttpResult result);

// The standard reason phrase of a status code ("Not Found"); "" for one it does not know.
const char* HttpReasonPhrase(int32_t status);

struct HttpRequest {
    // "GET", "POST", "PUT", "PATCH", "DELETE", "HEAD" or another token verb.
    std::string method = "GET";
    std::string url;
    // Sent in this order. Set() replaces an entry of the same name.
    HttpHeaders headers;
    // Raw bytes, sent as they are for every verb but GET and HEAD.
    std::string body;
    // Whole seconds for the whole transfer; 0 or less means kDefaultTimeoutSeconds.
    int timeoutSeconds = 0;
    // Follows 3xx answers to their Location (at most Http::kMaxRedirects of them) and reports
    // the final answer. Off: a 3xx answer completes the request with its own status, headers
    // and body (result Success, as every answer below 400), and nothing goes to the host the
    // Location names, so a credential in the headers never reaches another server.
    bool followRedirects = true;

    static HttpRequest Get(std::string url, int timeoutSeconds = 0);
    static HttpRequest Post(std::string url, std::string body, std::string contentType = "application/json",
                            int timeoutSeconds = 0);

    // Sets a header, replacing one of the same name (names compare case-insensitively).
    HttpRequest& SetHeader(std::string name, std::string value);
    std::optional<std::string> GetHeader(std::string_view name) const;
};

struct HttpResponse {
    HttpResult result = HttpResult::InProgress;
    // The status code of the last answer received; 0 when none arrived.
    int32_t status = 0;
    // The answer body; always empty for a ConnectionError.
    std::string body;
    // Empty on Success. For a ProtocolError the status line ("HTTP/1.1 404 Not Found");
    // for a ConnectionError the transport's own text ("Request aborted" after Abort()).
    std::string error;
    // The headers of the final answer, in the order received.
    HttpHeaders headers;
    bool aborted = false;

    // First header of that name, compared case-insensitively.
    std::optional<std::string> GetHeader(std::string_view name) const;
};

// One request in flight. Shared between the caller and the net layer: dropping the
// caller's handle does not cancel the transfer (call Abort() for that).
class HttpOperation {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpOperation(HttpRequest request);
    HttpOperation(const HttpOperation&) = delete;
    HttpOperation& operator=(const HttpOperation&) = delete;

    const HttpRequest& request() const { return request_; }

    // Turns true on the main thread, right before the completion callbacks run
    // (or at once inside Abort()). Never true on a worker's say-so alone, so a
    // routine that polls it each frame sees the same order as the callbacks.
    bool isDone() const;
    // The outcome; result is InProgress until isDone().
    HttpResponse response() const;

    // Runs callback on the main thread when the request completes, in the order the
    // callbacks were added. When the operation is already done it runs at once, on
    // the calling thread. A callback that throws is logged; the others still run.
    void OnCompleted(Callback callback);

    // The caller has stopped waiting: cancels the transfer, marks the operation done
    // with result ConnectionError, error "Request aborted" and aborted = true, and
    // releases the callbacks added so far without running them (their captures may
    // be gone already, as when a routine is stopped). Callbacks added later run at
    // once with the aborted response. Nothing happens when already done. A
    // completion that the main-thread queue drops unrun (engine shutdown) ends the
    // operation the same way.
    void Abort();

    // Net-layer side: delivers the outcome on the main thread (ignored when aborted).
    void Complete(HttpResponse response);
    bool abortRequested() const;

  private:
    HttpRequest request_;
    mutable std::mutex mutex_;
    bool done_ = false;
    HttpResponse response_;
    std::vector<Callback> callbacks_;
};

class Http {
  public:
    static constexpr int kDefaultTimeoutSeconds = 60;
    // Connecting never waits longer than this, or than the request's own time-out.
    static constexpr int kConnectTimeoutSeconds = 10;
    static constexpr int kMaxRedirects = 10;

    // Starts the request and returns at once; callbacks never run inside Send().
    // Thread-safe. A malformed request (no http/https URL, a header with a line
    // break) is logged as an error and completes with a ConnectionError. A request to
    // the origin of an in-process server (InProcessHttp.h) is answered by it, on the
    // main thread, with the outcome delivered through the main-thread queue as for a
    // transfer; a ".invalid" host no server answers fails as unresolvable at once.
    static std::shared_ptr<HttpOperation> Send(HttpRequest request);

    // Requests handed to the worker and not yet finished there.
    static int InFlight();

    // Aborts every open request (as Abort() does) and joins the worker. The next
    // Send() starts a fresh worker. Also runs at process exit.
    static void Shutdown();
};

}  // namespace platform
