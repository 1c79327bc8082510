#pragma once
// Servers that live in this process, reached through Http::Send like any other. A server
// registers the origin it answers ("https://game-ops.tanglory.invalid"); a request whose scheme,
// host and port match it never leaves the process: the server's answer task runs on the main
// thread and its outcome comes back through the main-thread queue, as a real transfer's does,
// so the caller cannot tell the difference. Every other URL goes over the wire.
//
// The ".invalid" top-level name never resolves anywhere; a request to such a host with no
// server registered fails at once as an unresolvable host, without asking any resolver.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Task.h"
#include "platform/net/Http.h"

namespace platform {

// Answers one request. A failed task (an exception) completes the request with a
// ConnectionError carrying the exception's message.
using InProcessHttpHandler = std::function<Task<HttpResponse>(const HttpRequest&)>;

class InProcessHttp {
  public:
    // Thread-safe. Registering an origin again replaces its handler; an origin that is not a
    // valid http(s) origin is refused (false, logged).
    static bool Register(std::string_view origin, InProcessHttpHandler handler);
    static void Unregister(std::string_view origin);
    static bool IsRegistered(std::string_view origin);

    // "scheme://host[:port]" of an http(s) URL in lower case, without user information and
    // without the scheme's default port; none when the URL has no usable origin.
    static std::optional<std::string> OriginOf(std::string_view url);
    // The lower-case host of an http(s) URL; none when it has none.
    static std::optional<std::string> HostOf(std::string_view url);

    // Net-layer side: the handler for this URL's origin, or none.
    static InProcessHttpHandler Find(std::string_view url);

    // An answer as a transfer would complete it: a status of 400 or more is a ProtocolError
    // whose error reads "HTTP/1.1 <status> <reason>"; "Content-Type" (when given) and
    // "Content-Length" headers, then the body.
    static HttpResponse Answer(int32_t status, std::string body, std::string_view contentType);
};

}  // namespace platform
