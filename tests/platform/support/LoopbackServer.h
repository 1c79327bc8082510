#pragma once
// A real HTTP server on 127.0.0.1 for tests of code that talks to a web service.
// It listens on a free port from construction to destruction, on threads of its
// own; each test registers the handlers it needs and reads back what arrived.
// Handlers run on server threads: share state with them through the recorded
// requests or your own synchronised data.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/MainThread.h"

namespace platform {

struct LoopbackRequest {
    std::string method;
    std::string path;    // without the query
    std::string target;  // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::optional<std::string> GetHeader(std::string_view name) const;
};

struct LoopbackReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    // Waits this long before answering; cut short when the server stops.
    std::chrono::milliseconds delay{0};
    // Sends the status line and headers of a chunked answer, then closes the
    // connection before any body: a connection dropped mid-answer.
    bool dropAfterHeaders = false;
};

using LoopbackHandler = std::function<void(const LoopbackRequest&, LoopbackReply&)>;

class LoopbackServer {
  public:
    enum class Tls {
        None,
        // https with a freshly made self-signed certificate that no client trusts.
        SelfSigned,
    };

    // Starts listening; throws std::runtime_error when the server cannot start
    // within a few seconds.
    explicit LoopbackServer(Tls tls = Tls::None);
    // Stops, wakes delayed handlers and joins the server threads.
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>" + path ("https://..." with Tls::SelfSigned).
    std::string Url(std::string_view path = "/") const;

    // Handles method + exact path (no query); replaces an earlier handler for the
    // same pair. Unhandled requests are answered 404 with the body "no handler".
    // A handler that throws is answered 500 with the exception's text.
    void On(std::string method, std::string path, LoopbackHandler handler);
    // A fixed answer.
    void Reply(std::string method, std::string path, int status, std::string body,
               std::string contentType = "application/json");

    // Every request received so far, in arrival order.
    std::vector<LoopbackRequest> Requests() const;
    int RequestCount() const;
    // Waits (bounded) until at least count requests have arrived.
    bool WaitForRequests(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Runs the main-thread queue until done() holds or timeout passes; answers done().
// Tests use it to wait for completions that arrive on the main thread.
// Inline, so that test binaries built without the main-thread queue still link.
inline bool PumpMainThreadUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (MainThread::Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace platform
