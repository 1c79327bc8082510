/*
 * Plays a small HTTP backend inside the process: a request is logged, delayed or failed as the
 * script says, and then answered from fixed answers or built-in endpoints. Routing looks only at
 * the path, with the query and fragment cut off, and that same path keys the fixed answers and the
 * request counts. The setters change state shared with requests still waiting, and the answer is
 * built after the wait, so a change made meanwhile shows in it. Being offline overrides the script
 * and the answers alike.
 */
#include "platform/services/gameops/EmbeddedGameOpsService.h"

#include <deque>
#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Json.h"
#include "platform/net/InProcessHttp.h"
#include "platform/services/detail/ServiceSupport.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"

namespace platform {

namespace {

// The path of a URL without its query or fragment; "/" for none.
std::string PathOf(std::string_view url) {
    size_t start = url.find("://");
    start = start == std::string_view::npos ? 0 : start + 3;
    const size_t slash = url.find_first_of("/?#", start);
    if (slash == std::string_view::npos || url[slash] != '/') return "/";
    std::string_view path = url.substr(slash);
    return std::string(path.substr(0, path.find_first_of("?#")));
}

const char* OperationOf(std::string_view path) {
    if (path == EmbeddedGameOpsService::kHealthPath) return EmbeddedGameOpsService::kHealthOperation;
    if (path == EmbeddedGameOpsService::kConnectivityCheckPath)
        return EmbeddedGameOpsService::kConnectivityCheckOperation;
    if (path == EmbeddedGameOpsService::kIpEchoPath) return EmbeddedGameOpsService::kIpEchoOperation;
    return EmbeddedGameOpsService::kOtherOperation;
}

// A failure below HTTP: the result says that no answer came, and the status is left at its
// default.
HttpResponse ConnectionFailure(std::string error) {
    HttpResponse response;
    response.result = HttpResult::ConnectionError;
    response.error = std::move(error);
    return response;
}

// A HEAD request gets the status and content type that a GET would get, with an empty body.
HttpResponse Answer(int32_t status, const std::string& body, const std::string& contentType, bool withBody) {
    return InProcessHttp::Answer(status, withBody ? body : std::string(), contentType);
}

std::string ErrorBody(const char* error, const char* code) {
    OrderedJson body = OrderedJson::object();
    body["error"] = error;
    body["error_code"] = code;
    return CompactText(body);
}

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kPlainText = "text/plain; charset=utf-8";

// An address text as a server would print one: IPv4 or IPv6 characters only, so nothing a test
// or the host passes can put a header, a line break or markup into the answer.
bool IsAddressText(std::string_view text) {
    if (text.empty() || text.size() > 45) return false;
    for (char c : text) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex && c != '.' && c != ':') return false;
    }
    return true;
}

Task<> WaitFrames(int frames) {
    // Without a running engine there are no frames to count, so one yield stands for any number of
    // them.
    if (!Engine::Current()) {
        co_await Task<>::Yield();
        co_return;
    }
    for (int i = 0; i < frames; ++i) co_await WaitForNextFrame{};
}

}  // namespace

// Shared with each Serve coroutine, so a request in flight can finish after the service object is
// gone.
struct EmbeddedGameOpsService::Impl {
    struct FixedAnswer {
        int32_t status = 200;
        std::string body;
        std::string contentType;
    };

    std::string baseUrl;
    std::string host;
    ServiceScript script;
    bool offline = false;
    TimeSpan timeOffset;
    std::optional<std::string> timestampText;
    std::string clientAddress = kDefaultClientAddress;
    // Keyed by the bare path as PathOf returns it. The transparent comparator allows lookups by
    // string_view without building a string.
    std::map<std::string, FixedAnswer, std::less<>> answers;
    std::deque<ServedRequest> requests;
    std::map<std::string, int, std::less<>> counts;

    void Record(const HttpRequest& request, const std::string& path) {
        requests.push_back({request.method, path, request.headers, request.timeoutSeconds});
        // The log drops its oldest entry once it is over the limit, but the counts go on, so
        // RequestCount can exceed the number of requests kept.
        if (requests.size() > kKeptRequests) requests.pop_front();
        ++counts[path];
    }

    HttpResponse Unreachable() const { return ConnectionFailure("Could not resolve host: " + host); }

    std::string Timestamp() const {
        // The fixed text is returned unchecked, which lets a test send a timestamp that does not
        // parse. It also takes precedence over the time offset.
        if (timestampText) return *timestampText;
        const DateTime now = DeviceClock::UtcNow();
        try {
            return DateTimeOffset(now.Add(timeOffset)).ToString("o");
        } catch (const std::exception&) {
            // An offset past the calendar's ends: the server's own clock, unshifted.
            return DateTimeOffset(now).ToString("o");
        }
    }

    HttpResponse Respond(const std::string& method, const std::string& path) const {
        const bool withBody = method != "HEAD";
        // Looked up first, so a fixed answer replaces a built-in endpoint, serves paths that would
        // otherwise be 404, and applies to any method. An unknown path is then refused before the
        // method is checked: a POST to one gets 404, not 405.
        if (auto fixed = answers.find(path); fixed != answers.end())
            return Answer(fixed->second.status, fixed->second.body, fixed->second.contentType, withBody);
        const bool health = path == kHealthPath;
        const bool ipEcho = path == kIpEchoPath;
        if (!health && !ipEcho && path != kConnectivityCheckPath)
            return Answer(404, ErrorBody("not found", "NotFound"), kJson, withBody);
        if (method != "GET" && method != "HEAD") {
            HttpResponse response =
                Answer(405, ErrorBody("method not allowed", "MethodNotAllowed"), kJson, withBody);
            response.headers.emplace_back("Allow", "GET, HEAD");
            return response;
        }
        if (ipEcho) return Answer(200, clientAddress, kPlainText, withBody);
        if (!health) return Answer(204, "", "", false);
        OrderedJson body = OrderedJson::object();
        body["status"] = "ok";
        body["service"] = kServiceName;
        body["timestamp"] = Timestamp();
        return Answer(200, CompactText(body), kJson, withBody);
    }

    // The request is taken by value because the coroutine still reads it after its waits. It is
    // recorded before anything can fail, so offline and timed-out requests are counted too.
    static Task<HttpResponse> Serve(std::shared_ptr<Impl> self, HttpRequest request) {
        const std::string path = PathOf(request.url);
        self->Record(request, path);
        // A phone without network reaches no server: nothing of the script is used up.
        if (self->offline) co_return self->Unreachable();
        const ScriptStep step = self->script.Next(OperationOf(path));
        const int timeout =
            request.timeoutSeconds > 0 ? request.timeoutSeconds : Http::kDefaultTimeoutSeconds;
        if (step.timing == ScriptStep::Timing::Frames) {
            co_await WaitFrames(step.frames);
        } else if (step.timing == ScriptStep::Timing::Seconds) {
            // A delay that reaches the timeout waits only for the timeout and then fails, ahead of
            // any scripted failure. With a timeout of 10, a step of 10 seconds fails after 10
            // seconds and reports 10000 milliseconds, while a step of 9 goes on to its answer.
            // Delays in frames are not measured against the timeout.
            if (step.seconds >= timeout) {
                co_await detail::WaitRealSeconds(timeout);
                co_return ConnectionFailure("Operation timed out after " + std::to_string(timeout * 1000) +
                                            " milliseconds with 0 bytes received");
            }
            co_await detail::WaitRealSeconds(step.seconds);
        }
        if (step.failure) co_return ConnectionFailure(*step.failure);
        // The network went away while the answer was on its way.
        if (self->offline) co_return self->Unreachable();
        co_return self->Respond(request.method, path);
    }
};

EmbeddedGameOpsService::EmbeddedGameOpsService() : EmbeddedGameOpsService(kDefaultBaseUrl) {}

EmbeddedGameOpsService::EmbeddedGameOpsService(std::string baseUrl) : impl_(std::make_shared<Impl>()) {
    auto origin = InProcessHttp::OriginOf(baseUrl);
    // Refused at construction, so a service that exists has an origin; the host is kept only for
    // the text of the offline error.
    if (!origin) throw ArgumentException("not an http(s) base URL: '" + baseUrl + "'");
    impl_->baseUrl = *origin;
    impl_->host = InProcessHttp::HostOf(baseUrl).value_or("");
}

EmbeddedGameOpsService::~EmbeddedGameOpsService() = default;

std::string EmbeddedGameOpsService::BaseUrl() const {
    return impl_->baseUrl;
}

Task<HttpResponse> EmbeddedGameOpsService::AnswerAsync(HttpRequest request) {
    return Impl::Serve(impl_, std::move(request));
}

ServiceScript& EmbeddedGameOpsService::Script() {
    return impl_->script;
}

void EmbeddedGameOpsService::SetOffline(bool offline) {
    impl_->offline = offline;
}

bool EmbeddedGameOpsService::IsOffline() const {
    return impl_->offline;
}

void EmbeddedGameOpsService::SetTimeOffset(TimeSpan offset) {
    impl_->timeOffset = offset;
}

void EmbeddedGameOpsService::SetTimestampText(std::optional<std::string> text) {
    impl_->timestampText = std::move(text);
}

void EmbeddedGameOpsService::SetClientAddress(std::string address) {
    // Checked before the assignment, so a refused text leaves the former address in use.
    if (!IsAddressText(address)) throw ArgumentException("not an IP address text: '" + address + "'");
    impl_->clientAddress = std::move(address);
}

const std::string& EmbeddedGameOpsService::ClientAddress() const {
    return impl_->clientAddress;
}

void EmbeddedGameOpsService::SetAnswer(std::string path, int32_t status, std::string body,
                                       std::string contentType) {
    if (status < 100 || status > 599)
        throw ArgumentOutOfRangeException("an HTTP status is 100..599, not " + std::to_string(status));
    // A second answer for the same path replaces the first.
    impl_->answers[std::move(path)] = {status, std::move(body), std::move(contentType)};
}

void EmbeddedGameOpsService::ClearAnswer(std::string_view path) {
    // An empty path clears all the fixed answers; a path without one is ignored.
    if (path.empty()) {
        impl_->answers.clear();
    } else if (auto it = impl_->answers.find(path); it != impl_->answers.end()) {
        impl_->answers.erase(it);
    }
}

std::vector<EmbeddedGameOpsService::ServedRequest> EmbeddedGameOpsService::Requests() const {
    // A copy, oldest first, which later requests do not change.
    return {impl_->requests.begin(), impl_->requests.end()};
}

int EmbeddedGameOpsService::RequestCount(std::string_view path) const {
    // An empty path asks for the total. After two requests to "/a" and one to "/b", "" gives 3,
    // "/a" gives 2 and "/c" gives 0.
    if (!path.empty()) {
        auto it = impl_->counts.find(path);
        return it == impl_->counts.end() ? 0 : it->second;
    }
    int total = 0;
    for (const auto& [name, count] : impl_->counts) total += count;
    return total;
}

}  // namespace platform
