/*
 * Sends HTTP requests with optional JSON bodies and answers through a callback, using routines
 * that one shared runner object drives. The send methods pack their arguments into an Exchange and
 * give it to Start, which runs RunExchange: it sends, waits for the answer or the time-out, reads
 * the result, logs a failure, shows a masked copy to diagnostic listeners and calls the caller
 * last. Plain http to a host that is not loopback is never sent and comes back as a network error.
 * MapError sorts a response into the error kinds, and Delay runs an action later on the same
 * runner. Without a running engine a request fails through the main-thread queue, while a delayed
 * action is dropped.
 */
#include "events/nightmare/leaderboard/DizivUdedaruveLbHttp.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <memory>
#include <string_view>

#include "framework/net/NetSettings.h"
#include "platform/crypto/PercentEncoding.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"
#include "platform/net/Http.h"
#include "platform/net/InProcessHttp.h"

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";  // "…"
constexpr const char* kRunnerName = "DizivUdedaruveLbRunner";
// A masked value keeps this many UTF-16 units of each end when it is longer than kMaskMinLength.
constexpr size_t kMaskHead = 12;
constexpr size_t kMaskTail = 4;
// Equal to kMaskHead + kMaskTail, so the two kept ends can never overlap. Raise it along with
// either of them.
constexpr size_t kMaskMinLength = 16;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The size test has to come first: std::equal takes its length from a alone and would read
    // past the end of a shorter b. The casts keep std::tolower defined for bytes above 0x7F, which
    // are negative where char is signed.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Headers that carry a credential, whatever the letter case a caller writes them in.
bool IsSecretHeader(std::string_view name) {
    return EqualsIgnoreCase(name, "Authorization") || EqualsIgnoreCase(name, "X-Api-Key");
}

// Body members that carry a token.
bool IsTokenField(std::string_view name) {
    return EqualsIgnoreCase(name, "access_token") || EqualsIgnoreCase(name, "refresh_token");
}

// The code points of a UTF-8 text as byte ranges with their UTF-16 lengths; a malformed byte
// counts as one unit of its own, so a cut never lands inside a sequence.
struct Unit {
    size_t begin, end;
    size_t width;
};
std::vector<Unit> CodePoints(std::string_view text) {
    std::vector<Unit> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes; 0xF0 >> 3 is 0x1E, so
        // four. A stray continuation byte such as 0x80 matches no pattern and falls through to 1.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text is taken byte by byte, which also keeps the
        // loop below from reading past the end.
        if (i + length > text.size()) length = 1;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        }
        // Only four-byte sequences lie above U+FFFF and need a surrogate pair in UTF-16, hence the
        // width of 2.
        out.push_back({i, i + length, length == 4 ? size_t{2} : size_t{1}});
        i += length;
    }
    return out;
}

// A credential's value: its first 12 and last 4 UTF-16 units around "…" when it is longer than
// 16 units, else "…" alone, so a short secret shows nothing of itself.
std::string MaskValue(std::string_view value) {
    // The value is the whole header value, any scheme word included. With 20 ASCII characters the
    // first 12 and the last 4 stay and the middle 4 become the ellipsis; with 16 or fewer only the
    // ellipsis is left.
    const std::vector<Unit> units = CodePoints(value);
    size_t total = 0;
    for (const Unit& u : units) total += u.width;
    if (total <= kMaskMinLength) return kEllipsis;
    size_t headEnd = 0, taken = 0;
    for (const Unit& u : units) {
        // A code point that would cross the limit is left out whole: with 11 units taken, one of
        // width 2 would make 13, so the head stops at 11.
        if (taken + u.width > kMaskHead) break;
        taken += u.width;
        headEnd = u.end;
    }
    size_t tailBegin = value.size();
    taken = 0;
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        if (taken + it->width > kMaskTail) break;
        taken += it->width;
        tailBegin = it->begin;
    }
    return std::string(value.substr(0, headEnd)) + kEllipsis + std::string(value.substr(tailBegin));
}

// The end of the JSON string whose opening quote is at `open` (the index after its closing quote),
// or npos when it does not end.
size_t StringEnd(const std::string& text, size_t open) {
    for (size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // Skips the escaped character, so an escaped quote does not end the string. A
            // backslash at the very end moves i past the text and the answer is npos.
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return std::string::npos;
}

size_t SkipSpace(const std::string& text, size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    return i;
}

// Hides the text value of every token member in a JSON text, wherever it sits and whether or not
// the whole text parses, keeping the rest as written.
std::string MaskTokenText(std::string text) {
    size_t i = 0;
    // Each turn starts at an opening quote and continues after that string, so quotes inside
    // strings are not mistaken for new ones. A string value is looked at like a key too, but is
    // left alone unless a colon follows it.
    while ((i = text.find('"', i)) != std::string::npos) {
        const size_t keyEnd = StringEnd(text, i);
        if (keyEnd == std::string::npos) break;
        // keyEnd is one past the closing quote, so taking off 2 leaves the text between the
        // quotes. The view points into text and must not be used after the replace below, which
        // may move the buffer.
        const std::string_view key(text.data() + i + 1, keyEnd - i - 2);
        size_t next = SkipSpace(text, keyEnd);
        if (IsTokenField(key) && next < text.size() && text[next] == ':') {
            const size_t value = SkipSpace(text, next + 1);
            if (value < text.size() && text[value] == '"') {
                const size_t valueEnd = StringEnd(text, value);
                // A value whose closing quote is missing, as in a body cut short, is hidden up to
                // the end of the text.
                const size_t stop = valueEnd == std::string::npos ? text.size() : valueEnd - 1;
                text.replace(value + 1, stop - value - 1, kEllipsis);
                // Continues behind the new value, counted in bytes because the ellipsis takes
                // three. In {"access_token":"abc"} the value's quote is at 16, so next is 16 + 1 +
                // 3 + 1 = 21, the closing brace.
                next = value + 1 + std::string_view(kEllipsis).size() + (valueEnd == std::string::npos ? 0 : 1);
            }
        }
        i = next;
    }
    return text;
}

// Masks the parsed form in place at any depth. A token member of any type but null is replaced
// whole, so an object or a number under that name goes too; null stays, which lets a reader see
// that no token came.
void MaskTokenMembers(platform::JsonDocument& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (IsTokenField(it.key()) && !it->is_null()) {
                *it = kEllipsis;
            } else {
                MaskTokenMembers(*it);
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value) MaskTokenMembers(element);
    }
}

// Plain http carries the bearer token in the clear: allowed only to this machine.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    if (host.rfind("127.", 0) != 0) return false;
    return std::all_of(host.begin(), host.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// Why a URL must not be asked, or empty when it may be.
std::string RefusalOf(const std::string& url) {
    // Only the http scheme, in any letter case, is examined; other URLs get the empty answer. An
    // http URL whose host can't be read is refused as an unknown host.
    if (url.size() < 7 || !EqualsIgnoreCase(std::string_view(url).substr(0, 7), "http://")) return {};
    std::optional<std::string> host = platform::InProcessHttp::HostOf(url);
    if (host && IsLoopbackHost(*host)) return {};
    return "plain http is allowed only to loopback, not to " + host.value_or(std::string("an unknown host"));
}

// What one exchange needs once Send has returned.
struct Exchange {
    std::string method;
    // The path is for log lines and callback names; the request itself goes to url.
    std::string path;
    std::string url;
    std::optional<std::string> body;
    bool hasHeaders = false;
    DizivUdedaruveLbHeaders headers;
    DizivUdedaruveLbHttp::Callback onDone;
};

// Ends the request when the routine goes without waiting for it (the runner destroyed).
struct RequestGuard {
    std::shared_ptr<platform::HttpOperation> op;
    explicit RequestGuard(std::shared_ptr<platform::HttpOperation> request) : op(std::move(request)) {}
    RequestGuard(const RequestGuard&) = delete;
    RequestGuard& operator=(const RequestGuard&) = delete;
    ~RequestGuard() { Release(); }
    void Release() {
        // A finished request is only let go, an unfinished one is aborted first. The reset makes a
        // second call harmless, so the destructor can follow an explicit Release.
        if (op && !op->isDone()) op->Abort();
        op.reset();
    }
};

// Reads the platform's answer into the record; answers the error text of a network failure.
std::optional<std::string> Read(const platform::HttpResponse& answer, DizivUdedaruveLbHttpResponse& response) {
    // Status and request id are filled in even for a network failure, but the body is read only
    // when an HTTP answer arrived.
    response.Status = answer.status;
    // An error status such as 404 is not by itself a network error; it goes on to MapError as an
    // answer of the service. Status 0 means no HTTP answer came, whatever the result says.
    response.NetworkError = answer.result == platform::HttpResult::ConnectionError ||
                            answer.result == platform::HttpResult::DataProcessingError ||
                            answer.result == platform::HttpResult::InProgress || answer.status == 0;
    response.RequestId = answer.GetHeader("x-request-id");
    if (response.NetworkError) return answer.error.empty() ? std::string("No HTTP answer") : answer.error;
    response.RawText = answer.body;
    // A body that is not a JSON object is no failure here: RawText keeps it, while Json and Code
    // stay empty.
    if (auto parsed = platform::TryParseJson(answer.body); parsed && parsed->is_object()) {
        response.Json = std::move(*parsed);
        auto error = response.Json->find("error");
        if (error != response.Json->end() && error->is_object()) {
            response.Code = platform::TryGetString(*error, "code");
        }
    }
    return std::nullopt;
}

// Writes the method, path, outcome and request id only. Headers and bodies stay out of the log
// because they can carry tokens.
void LogFailure(const Exchange& exchange, const DizivUdedaruveLbHttpResponse& response,
                const std::optional<std::string>& error) {
    std::string line = "[DizivUdedaruve] lb-api " + exchange.method + " " + exchange.path + " \xE2\x86\x92 ";
    if (response.NetworkError) {
        line += "network error: " + error.value_or(std::string());
    } else {
        line += std::to_string(response.Status) + " " + response.Code.value_or(std::string());
    }
    line += " (x-request-id: " + response.RequestId.value_or(std::string()) + ")";
    platform::Debug::LogWarning(line);
}

void Record(const Exchange& exchange, const DizivUdedaruveLbHttpResponse& response,
            const std::optional<std::string>& error, double started) {
    // The record holds what went over the wire: development builds only, and only when asked.
    if (!platform::Application::isDevelopmentBuild() || DizivUdedaruveLbHttp::Exchanged.Empty()) return;
    DizivUdedaruveLbHttpLog record;
    record.Time = platform::DateTime::Now();
    record.Method = exchange.method;
    record.Url = exchange.url;
    record.RequestHeaders = DizivUdedaruveLbHttp::MaskHeaders(exchange.hasHeaders ? &exchange.headers : nullptr);
    if (exchange.body) record.RequestBody = MaskTokenText(*exchange.body);
    // A copy, so the masking below does not touch the response that the caller receives afterwards
    // with its real tokens.
    record.Response = response;
    if (record.Response.RawText) record.Response.RawText = MaskTokenText(*record.Response.RawText);
    if (record.Response.Json) MaskTokenMembers(*record.Response.Json);
    record.Error = error;
    record.ElapsedMs =
        std::llround(std::max(0.0, platform::Time::realtimeSinceStartupAsDouble() - started) * 1000.0);
    // A listener that throws is logged and goes no further, so the caller's callback still runs.
    try {
        DizivUdedaruveLbHttp::Exchanged.Invoke(record);
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] lb-api diagnostic listener failed: ") + e.what());
    } catch (...) {
        platform::Debug::LogError("[DizivUdedaruve] lb-api diagnostic listener failed");
    }
}

// Calls the callback at most once and stops any exception here, so a failing caller does not break
// the routine or the main-thread queue. An empty callback is allowed.
void Deliver(const DizivUdedaruveLbHttp::Callback& onDone, const DizivUdedaruveLbHttpResponse& response,
             const std::string& what) {
    if (!onDone) return;
    try {
        onDone(response);
    } catch (const std::exception& e) {
        platform::Debug::LogError("[DizivUdedaruve] lb-api " + what + " callback failed: " + e.what());
    } catch (...) {
        platform::Debug::LogError("[DizivUdedaruve] lb-api " + what + " callback failed");
    }
}

// Takes the exchange by value because the routine outlives the call that started it; its
// parameters live in the routine's own frame. If the routine is destroyed while it waits, the
// guard aborts the request and onDone is not called.
platform::Routine RunExchange(Exchange exchange, std::string refusal) {
    DizivUdedaruveLbHttpResponse response;
    std::optional<std::string> error;
    const double started = platform::Time::realtimeSinceStartupAsDouble();
    if (!refusal.empty()) {
        response.NetworkError = true;
        error = std::move(refusal);
        // Both branches wait for a frame before answering, so a refused request does not call back
        // from inside Send.
        co_await platform::WaitForNextFrame{};
    } else {
        platform::HttpRequest request;
        request.method = exchange.method;
        request.url = exchange.url;
        request.timeoutSeconds = DizivUdedaruveLbHttp::TimeoutSeconds;
        // A redirect target would not have passed RefusalOf. A 3xx answer therefore comes back as
        // it is, and without a known error code MapError makes it Rejected.
        request.followRedirects = false;
        if (exchange.body) {
            request.body = *exchange.body;
            request.headers.emplace_back("Content-Type", "application/json");
        }
        for (const auto& [name, value] : exchange.headers) request.SetHeader(name, value);
        RequestGuard guard(platform::Http::Send(std::move(request)));
        // The answer comes in a later frame at the earliest, and within the time-out on the
        // engine's real-time clock (the transfer's own time-out backs this up on the wall clock).
        co_await platform::WaitForNextFrame{};
        // The wait ends on whichever comes first, the answer or the time-out, and the time-out
        // counts from before the request was sent. Capturing guard by reference works because it
        // stays alive in the routine's frame until after the wait.
        platform::WaitUntil answered{[&guard, started] {
            return guard.op->isDone() || platform::Time::realtimeSinceStartupAsDouble() - started >=
                                             DizivUdedaruveLbHttp::TimeoutSeconds;
        }};
        co_await answered;
        // An answer that is there by now is used even if the time-out has been reached as well.
        if (guard.op->isDone()) {
            error = Read(guard.op->response(), response);
        } else {
            response.NetworkError = true;
            error = "Request timed out after " + std::to_string(DizivUdedaruveLbHttp::TimeoutSeconds) + " seconds";
        }
        // Ends a timed-out request before the callback runs, so a caller that sends again at once
        // does not overlap with the old transfer.
        guard.Release();
    }
    if (!response.IsSuccess()) LogFailure(exchange, response, error);
    Record(exchange, response, error, started);
    Deliver(exchange.onDone, response, exchange.method + " " + exchange.path);
}

// Even a delay of zero waits for the next frame, so the action does not run inside Delay.
platform::Routine RunDelay(float seconds, std::function<void()> action) {
    if (seconds > 0) {
        co_await platform::WaitForSecondsRealtime{seconds};
    } else {
        co_await platform::WaitForNextFrame{};
    }
    if (!action) co_return;
    try {
        action();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] lb-api delayed action failed: ") + e.what());
    } catch (...) {
        platform::Debug::LogError("[DizivUdedaruve] lb-api delayed action failed");
    }
}

void Start(Exchange exchange) {
    if (!platform::Engine::Current()) {
        // No frames run, so no routine could answer: the failure comes through the main-thread queue.
        platform::Debug::LogError("[DizivUdedaruve] lb-api " + exchange.method + " " + exchange.path +
                                  ": no engine is running; the request is not sent");
        // The callback and its name are moved into the posted function, since exchange is gone by
        // the time the queue runs it.
        DizivUdedaruveLbHttp::Callback onDone = std::move(exchange.onDone);
        std::string what = exchange.method + " " + exchange.path;
        platform::MainThread::Post([onDone = std::move(onDone), what = std::move(what)] {
            DizivUdedaruveLbHttpResponse response;
            response.NetworkError = true;
            Deliver(onDone, response, what);
        });
        return;
    }
    std::string refusal = RefusalOf(exchange.url);
    if (!refusal.empty()) {
        platform::Debug::LogError("[DizivUdedaruve] lb-api " + exchange.method + " " + exchange.path +
                                  " not sent: " + refusal);
    }
    DizivUdedaruveLbRunner::Run(RunExchange(std::move(exchange), std::move(refusal)));
}

Exchange MakeExchange(const std::string& method, const std::string& path, std::string url,
                      std::optional<std::string> body, const DizivUdedaruveLbHeaders* headers,
                      DizivUdedaruveLbHttp::Callback onDone) {
    Exchange exchange;
    exchange.method = method;
    exchange.path = path;
    exchange.url = std::move(url);
    if (body && (method == "GET" || method == "HEAD")) {
        // Only the body is dropped; the request still goes out, and without a Content-Type of its
        // own.
        platform::Debug::LogError("[DizivUdedaruve] lb-api " + method + " " + path + " carries no body: body dropped");
        body.reset();
    }
    exchange.body = std::move(body);
    exchange.hasHeaders = headers != nullptr;
    // Headers are copied, so the caller's pointer has to stay valid only during the call.
    if (headers) exchange.headers = *headers;
    exchange.onDone = std::move(onDone);
    return exchange;
}

}  // namespace

const char* DizivUdedaruveLbErrorName(DizivUdedaruveLbError error) {
    switch (error) {
        case DizivUdedaruveLbError::None:
            return "None";
        case DizivUdedaruveLbError::Offline:
            return "Offline";
        case DizivUdedaruveLbError::Rejected:
            return "Rejected";
        case DizivUdedaruveLbError::RateLimited:
            return "RateLimited";
        case DizivUdedaruveLbError::Server:
            return "Server";
        case DizivUdedaruveLbError::NotJoined:
            return "NotJoined";
        case DizivUdedaruveLbError::EventNotActive:
            return "EventNotActive";
        case DizivUdedaruveLbError::AuthBlocked:
            return "AuthBlocked";
    }
    // Reached only by a value outside the enumerators. With no default case in the switch,
    // compilers can warn when a new error kind is left out.
    return "Unknown";
}

void DizivUdedaruveLbHttp::Send(const std::string& method, const std::string& path, const platform::JsonDocument* body,
                                const DizivUdedaruveLbHeaders* headers, Callback onDone) {
    std::optional<std::string> text;
    // Without a body text stays unset, which is not the same as an empty body: no Content-Type is
    // added either.
    if (body) text = platform::CompactText(*body);
    Start(MakeExchange(method, path, UrlOf(path), std::move(text), headers, std::move(onDone)));
}

void DizivUdedaruveLbHttp::Send(const std::string& method, const std::string& path, const platform::OrderedJson& body,
                                const DizivUdedaruveLbHeaders* headers, Callback onDone) {
    Start(MakeExchange(method, path, UrlOf(path), platform::CompactText(body), headers, std::move(onDone)));
}

void DizivUdedaruveLbHttp::SendTo(const std::string& baseUrl, const std::string& method, const std::string& path,
                                  const platform::OrderedJson& body, const DizivUdedaruveLbHeaders* headers,
                                  Callback onDone) {
    // Only the base address differs from Send; the loopback rule in Start still applies to it.
    Start(MakeExchange(method, path, UrlOf(baseUrl, path), platform::CompactText(body), headers, std::move(onDone)));
}

// The order decides: a network failure first, then success by status, then the service's own code,
// and last the status. A 400 with RATE_LIMITED gives RateLimited, a 503 without a known code gives
// Server, and a 404 without one gives Rejected. AuthBlocked is not produced here.
DizivUdedaruveLbError DizivUdedaruveLbHttp::MapError(const DizivUdedaruveLbHttpResponse& response) {
    if (response.NetworkError) return DizivUdedaruveLbError::Offline;
    if (response.Status >= 200 && response.Status <= 299) return DizivUdedaruveLbError::None;
    if (response.Code) {
        const std::string& code = *response.Code;
        if (code == "RATE_LIMITED") return DizivUdedaruveLbError::RateLimited;
        if (code == "NOT_JOINED") return DizivUdedaruveLbError::NotJoined;
        if (code == "EVENT_NOT_ACTIVE") return DizivUdedaruveLbError::EventNotActive;
        if (code == "INTERNAL_ERROR" || code == "SERVICE_UNAVAILABLE") return DizivUdedaruveLbError::Server;
    }
    if (response.Status == 429) return DizivUdedaruveLbError::RateLimited;
    if (response.Status >= 500) return DizivUdedaruveLbError::Server;
    return DizivUdedaruveLbError::Rejected;
}

void DizivUdedaruveLbHttp::Delay(float seconds, std::function<void()> action) {
    if (!platform::Engine::Current()) {
        platform::Debug::LogError("[DizivUdedaruve] lb-api delayed action dropped: no engine is running");
        return;
    }
    // The negated test also catches NaN, for which every comparison is false; negative values
    // become 0 too.
    if (!(seconds >= 0)) seconds = 0;  // NaN
    DizivUdedaruveLbRunner::Run(RunDelay(seconds, std::move(action)));
}

std::string DizivUdedaruveLbHttp::UrlOf(const std::string& path) {
    return UrlOf(NetSettings::LeaderboardBaseUrl(), path);
}

std::string DizivUdedaruveLbHttp::UrlOf(const std::string& baseUrl, const std::string& path) {
    // Only slashes at the end of the base are removed, so path must bring its own: "host//" and
    // "/a" give "host/a", but "host" and "a" give "hosta".
    std::string base = baseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

std::string DizivUdedaruveLbHttp::EscapeDataString(const std::string& text) { return platform::PercentEncode(text); }

// Gives one "name: value" line per header, for the diagnostic record. Only the values of
// credential headers are masked; no headers gives an empty text.
std::string DizivUdedaruveLbHttp::MaskHeaders(const DizivUdedaruveLbHeaders* headers) {
    if (!headers) return {};
    std::string out;
    for (const auto& [name, value] : *headers) {
        if (!out.empty()) out += '\n';
        out += name + ": " + (IsSecretHeader(name) ? MaskValue(value) : value);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

platform::RoutineHandle DizivUdedaruveLbRunner::Run(platform::Routine routine) {
    // The runner is made on first use and again if the earlier one was destroyed. It is kept
    // across scene loads, because a scene change would otherwise end the requests and delays still
    // waiting on it.
    DizivUdedaruveLbRunner* runner = _instance.Get();
    if (!runner) {
        platform::GameObject* go = platform::GameObject::Create(kRunnerName);
        platform::Object::DontDestroyOnLoad(go);
        runner = go->AddComponent<DizivUdedaruveLbRunner>();
        _instance = runner;
    }
    return runner->StartCoroutine(std::move(routine));
}

void DizivUdedaruveLbRunner::OnDestroy() {
    // Only our own entry: a runner made after this one stays remembered.
    if (!_instance || _instance.Get() == this) _instance.Reset();
}
