#pragma once
// One JSON request over HTTP(S), run as a routine on the caller's own scene component, with two
// callbacks: success with the parsed body and the status, or error with an ErrorResponse.
//
//   struct HealthCheckResponse { std::string timestamp; };
//   PLATFORM_RECORD(HealthCheckResponse, timestamp)
//
//   StartCoroutine(HttpHelper::Get<HealthCheckResponse, ErrorResponse>(
//       url, "", [this](ApiResponse<HealthCheckResponse> r) { ... },
//       [this](ErrorResponse e) { ... }, 10));
//
// Nothing is sent until the routine is started; the first step sends, and the answer is handled
// in a later frame. There is never a retry. Stopping the routine early (its host destroyed or
// deactivated, StopCoroutine) aborts the transfer and neither callback runs.
//
// Body types. A body is read "as U" through HttpJson<U>:
//  - a type declared with PLATFORM_RECORD (platform/json/Record.h) needs nothing more: it is read
//    leniently (missing keys keep defaults, unknown keys are ignored) and malformed text, or a top
//    level that is not an object, is a parse failure;
//  - RawJson accepts any well-formed JSON and keeps its text, for callers that walk a document
//    themselves (platform/json/Json.h in their .cpp);
//  - any other type: specialise HttpJson<U> with `static U Parse(std::string_view)` (throw on a
//    malformed body) and, for POST bodies, `static std::string Write(const U&)`.
// An empty body (or one that is only whitespace, or the JSON literal null) gives no data: the
// success callback gets `data` empty and the status, as for a 204.
//
// Error answers: a connection error or an HTTP error status becomes
// ErrorResponse(transport error text, "ConnectionError" / "ProtocolError") (an SSL or certificate
// failure normalised to "SSLException"); a non-empty error body is read as V instead, verbatim,
// and a body that cannot be read as V falls back to the transport's ErrorResponse. A success body
// that cannot be read as U ends in onError(ErrorResponse("Parse json loi", "UnknownError")).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/engine/Routine.h"
#include "platform/json/Record.h"
#include "platform/net/Http.h"

// The codes the helper's own errors carry.
struct ErrorCodeDefine {
    static constexpr const char* ConnectionError = "ConnectionError";
    static constexpr const char* ProtocolError = "ProtocolError";
    static constexpr const char* SSLError = "SSLException";
    static constexpr const char* UnknownError = "UnknownError";
};

// An error as the callers see it. Built empty, or from (error, error_code): the second form turns
// a transport code whose message mentions SSL or a certificate into "SSLException". A server's
// error body read into it fills both members by name and is not normalised.
struct ErrorResponse {
    std::string error;
    std::string error_code;

    ErrorResponse() = default;
    ErrorResponse(std::string error, std::string error_code);
};
PLATFORM_RECORD(ErrorResponse, error, error_code)

// The answer around the parsed body: the body itself need not have this shape.
template <class T>
struct ApiResponse {
    int32_t status = 0;
    // The body read as T; empty when the body was empty (204).
    std::optional<T> data;
};

// Any well-formed JSON body, kept as its text.
struct RawJson {
    std::string text;
};

template <class T>
struct HttpJson {
    static T Parse(std::string_view text) { return platform::JsonUtility::FromJson<T>(text); }
    static std::string Write(const T& value) { return platform::JsonUtility::ToJson(value); }
};

template <>
struct HttpJson<RawJson> {
    // Throws ArgumentException when the text is not well-formed JSON.
    static RawJson Parse(std::string_view text);
    static std::string Write(const RawJson& value) { return value.text; }
};

namespace http_detail {

// Starts the transfer: method, url, raw body, "Content-Type: application/json", the bearer header
// only for a non-empty token, the time-out in whole seconds.
std::shared_ptr<platform::HttpOperation> Send(const char* method, const std::string& url, std::string body,
                                              const std::string& token, int timeoutSeconds);

// Aborts a transfer still in flight when the routine's frame goes (stopped early).
struct RequestGuard {
    std::shared_ptr<platform::HttpOperation> operation;
    ~RequestGuard() {
        if (operation && !operation->isDone()) operation->Abort();
    }
};

// A connection error or an HTTP error status (the transport's failure kinds).
bool IsFailure(const platform::HttpResponse& response);
// "[HttpHelper] Lỗi mạng/Giao thức: " + the error text, and the ErrorResponse it stands for.
ErrorResponse TransportError(const platform::HttpResponse& response);
void LogErrorBodyParseFailure(const std::string& message);
// The parse-failure line of a success answer: status, length and a short excerpt of the body, and
// no excerpt at all for an authenticated request.
void LogParseFailure(const platform::HttpResponse& response, bool authenticated, const std::string& message);
// Empty, whitespace only, or the literal null: no data.
bool IsEmptyBody(std::string_view body);
std::string CaughtMessage(const std::exception_ptr& error);

template <class U, class V>
platform::Routine Run(std::shared_ptr<platform::HttpOperation> operation, bool authenticated,
                      std::function<void(ApiResponse<U>)> onSuccess, std::function<void(V)> onError) {
    RequestGuard guard{operation};
    platform::WaitUntil finished{[operation] { return operation->isDone(); }};
    co_await finished;
    const platform::HttpResponse response = operation->response();
    guard.operation.reset();
    operation.reset();

    if (IsFailure(response)) {
        ErrorResponse transport = TransportError(response);
        std::optional<V> error;
        if (!response.body.empty()) {
            try {
                error = HttpJson<V>::Parse(response.body);
            } catch (...) {
                LogErrorBodyParseFailure(CaughtMessage(std::current_exception()));
            }
        }
        if (!error) {
            if constexpr (std::is_constructible_v<V, ErrorResponse>) {
                error.emplace(transport);
            } else {
                error.emplace();
            }
        }
        if (onError) onError(std::move(*error));
        co_return;
    }

    ApiResponse<U> answer;
    answer.status = response.status;
    if (!IsEmptyBody(response.body)) {
        try {
            answer.data = HttpJson<U>::Parse(response.body);
        } catch (...) {
            LogParseFailure(response, authenticated, CaughtMessage(std::current_exception()));
            if (onError) {
                if constexpr (std::is_constructible_v<V, ErrorResponse>) {
                    onError(V(ErrorResponse("Parse json loi", ErrorCodeDefine::UnknownError)));
                } else {
                    onError(V{});
                }
            }
            co_return;
        }
    }
    if (onSuccess) onSuccess(std::move(answer));
}

}  // namespace http_detail

class HttpHelper {
  public:
    static constexpr int kDefaultTimeoutSeconds = 10;

    // GET url; the routine must be started on one of the caller's components.
    template <class U, class V>
    static platform::Routine Get(std::string url, std::string token,
                                 std::function<void(ApiResponse<U>)> onSuccess,
                                 std::function<void(V)> onError, int timeout = kDefaultTimeoutSeconds) {
        return GetRoutine<U, V>(std::move(url), std::move(token), std::move(onSuccess), std::move(onError),
                                timeout);
    }

    // POST url with requestData written as compact JSON (UTF-8) as the raw body.
    template <class T, class U, class V>
    static platform::Routine Post(std::string url, T requestData, std::string token,
                                  std::function<void(ApiResponse<U>)> onSuccess,
                                  std::function<void(V)> onError, int timeout = kDefaultTimeoutSeconds) {
        return PostRoutine<T, U, V>(std::move(url), std::move(requestData), std::move(token),
                                    std::move(onSuccess), std::move(onError), timeout);
    }

  private:
    // The request goes out on the routine's first step, not when the routine is built.
    template <class U, class V>
    static platform::Routine GetRoutine(std::string url, std::string token,
                                        std::function<void(ApiResponse<U>)> onSuccess,
                                        std::function<void(V)> onError, int timeout) {
        auto operation = http_detail::Send("GET", url, std::string(), token, timeout);
        co_await http_detail::Run<U, V>(std::move(operation), !token.empty(), std::move(onSuccess),
                                        std::move(onError));
    }

    template <class T, class U, class V>
    static platform::Routine PostRoutine(std::string url, T requestData, std::string token,
                                         std::function<void(ApiResponse<U>)> onSuccess,
                                         std::function<void(V)> onError, int timeout) {
        auto operation = http_detail::Send("POST", url, HttpJson<T>::Write(requestData), token, timeout);
        co_await http_detail::Run<U, V>(std::move(operation), !token.empty(), std::move(onSuccess),
                                        std::move(onError));
    }
};
