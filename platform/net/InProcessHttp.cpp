/*
 * Reduces URLs to a normalized origin and keeps one process-wide map from origin to the handler
 * that answers it. Parse does the URL work; registration, removal and lookup all build their key
 * through OriginOf, so different spellings of one origin meet at the same entry. The map is
 * reached under its mutex. No handler is run here: Find hands out a copy and the caller invokes
 * it.
 */
#include "platform/net/InProcessHttp.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "platform/engine/Debug.h"

namespace platform {
namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, InProcessHttpHandler, std::less<>> handlers;
};

// Built on first use, and C++ makes that initialization thread-safe, so a static initializer
// elsewhere may already register a server.
Table& TheTable() {
    static Table table;
    return table;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// False for empty text, so a caller that accepts an absent port has to test for that first.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct Authority {
    std::string scheme;  // "http" or "https"
    std::string host;    // lower case, without a trailing dot; "[...]" kept for IPv6
    std::string port;    // empty for the scheme's default
};

std::optional<Authority> Parse(std::string_view url) {
    const size_t sep = url.find("://");
    if (sep == std::string_view::npos) return std::nullopt;
    Authority a;
    a.scheme = Lower(url.substr(0, sep));
    if (a.scheme != "http" && a.scheme != "https") return std::nullopt;
    std::string_view rest = url.substr(sep + 3);
    // Cutting at the first of these before looking for '@' keeps an '@' in a path or query from
    // being read as user information. Without a path the search gives npos and substr takes
    // everything.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // User information ends at the last '@': "https://a@b.invalid@host/" goes to host.
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string_view host = authority, port;
    // An IPv6 literal has colons of its own, so the port is looked for only after the bracket:
    // "[::1]:8080" gives host "[::1]" and port "8080".
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else if (size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (!port.empty() && !AllDigits(port)) return std::nullopt;
    while (port.size() > 1 && port.front() == '0') port.remove_prefix(1);
    if ((a.scheme == "http" && port == "80") || (a.scheme == "https" && port == "443")) port = {};
    a.host = Lower(host);
    // Done before the empty check, so a host of just "." is refused too.
    if (!a.host.empty() && a.host.back() == '.') a.host.pop_back();
    if (a.host.empty()) return std::nullopt;
    a.port = std::string(port);
    return a;
}

}  // namespace

std::optional<std::string> InProcessHttp::OriginOf(std::string_view url) {
    auto a = Parse(url);
    if (!a) return std::nullopt;
    std::string origin = a->scheme + "://" + a->host;
    if (!a->port.empty()) origin += ":" + a->port;
    return origin;
}

std::optional<std::string> InProcessHttp::HostOf(std::string_view url) {
    auto a = Parse(url);
    if (!a) return std::nullopt;
    return a->host;
}

bool InProcessHttp::Register(std::string_view origin, InProcessHttpHandler handler) {
    auto key = OriginOf(origin);
    // An empty handler is refused because Find uses an empty one to say that nobody answers.
    if (!key || !handler) {
        Debug::LogError("[Http] Not an origin an in-process server can answer: '" + std::string(origin) +
                        "'");
        return false;
    }
    auto& table = TheTable();
    std::lock_guard lock(table.mutex);
    table.handlers[*key] = std::move(handler);
    return true;
}

void InProcessHttp::Unregister(std::string_view origin) {
    auto key = OriginOf(origin);
    if (!key) return;
    InProcessHttpHandler dropped;  // released outside the lock: its captures may call back in
    auto& table = TheTable();
    // Locals are destroyed in reverse order, so the mutex is released before dropped is; keep
    // dropped declared above the lock.
    std::lock_guard lock(table.mutex);
    if (auto it = table.handlers.find(*key); it != table.handlers.end()) {
        dropped = std::move(it->second);
        table.handlers.erase(it);
    }
}

bool InProcessHttp::IsRegistered(std::string_view origin) {
    auto key = OriginOf(origin);
    if (!key) return false;
    auto& table = TheTable();
    std::lock_guard lock(table.mutex);
    return table.handlers.count(*key) > 0;
}

InProcessHttpHandler InProcessHttp::Find(std::string_view url) {
    auto key = OriginOf(url);
    if (!key) return {};
    auto& table = TheTable();
    std::lock_guard lock(table.mutex);
    auto it = table.handlers.find(*key);
    // Returns a copy, so a caller can still run the handler after another thread has unregistered
    // it.
    return it == table.handlers.end() ? InProcessHttpHandler{} : it->second;
}

HttpResponse InProcessHttp::Answer(int32_t status, std::string body, std::string_view contentType) {
    HttpResponse response;
    response.status = status;
    // Statuses below 400 count as Success, so a 302 does too.
    if (status >= 400) {
        response.result = HttpResult::ProtocolError;
        const std::string reason = HttpReasonPhrase(status);
        // A status without a known phrase gives just "HTTP/1.1 " and the number, with no trailing
        // space.
        response.error = "HTTP/1.1 " + std::to_string(status) + (reason.empty() ? "" : " " + reason);
    } else {
        response.result = HttpResult::Success;
    }
    if (!contentType.empty()) response.headers.emplace_back("Content-Type", std::string(contentType));
    // The size has to be read before the body is moved out below.
    response.headers.emplace_back("Content-Length", std::to_string(body.size()));
    response.body = std::move(body);
    return response;
}

}  // namespace platform
