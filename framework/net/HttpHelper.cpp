#include "framework/net/HttpHelper.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Json.h"
#include "platform/text/Utf8.h"

namespace {

// How much of an unreadable answer the log may show: enough to tell an HTML error page or a
// captive portal from a truncated JSON text, without copying a whole page into the log.
constexpr size_t kLoggedBodyCodePoints = 200;

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The first `limit` code points of text, never cutting a UTF-8 sequence in half.
std::string_view Excerpt(std::string_view text, size_t limit) {
    size_t pos = 0;
    for (size_t count = 0; pos < text.size() && count < limit; ++count) platform::Utf8::Next(text, pos);
    return text.substr(0, pos);
}

}  // namespace

ErrorResponse::ErrorResponse(std::string error, std::string error_code)
    : error(std::move(error)), error_code(std::move(error_code)) {
    if (this->error_code == ErrorCodeDefine::ConnectionError ||
        this->error_code == ErrorCodeDefine::ProtocolError) {
        const std::string lowered = Lower(this->error);
        if (lowered.find("ssl") != std::string::npos || lowered.find("certificate") != std::string::npos) {
            this->error_code = ErrorCodeDefine::SSLError;
        }
    }
}

RawJson HttpJson<RawJson>::Parse(std::string_view text) {
    std::string why;
    auto document = platform::TryParseJson(text, &why);
    if (!document) throw platform::ArgumentException("Invalid JSON: " + why);
    return RawJson{std::string(text)};
}

namespace http_detail {

std::shared_ptr<platform::HttpOperation> Send(const char* method, const std::string& url, std::string body,
                                              const std::string& token, int timeoutSeconds) {
    platform::HttpRequest request;
    request.method = method;
    request.url = url;
    if (request.method != "GET") request.body = std::move(body);
    request.SetHeader("Content-Type", "application/json");
    if (!token.empty()) request.SetHeader("Authorization", "Bearer " + token);
    // The transport reads 0 or less as its own long default; a caller's time-out of 0 means "as
    // short as possible" here, never "a minute".
    request.timeoutSeconds = std::max(1, timeoutSeconds);
    return platform::Http::Send(std::move(request));
}

bool IsFailure(const platform::HttpResponse& response) {
    return response.result == platform::HttpResult::ConnectionError ||
           response.result == platform::HttpResult::ProtocolError;
}

ErrorResponse TransportError(const platform::HttpResponse& response) {
    platform::Debug::LogError("[HttpHelper] Lỗi mạng/Giao thức: " + response.error);
    return ErrorResponse(response.error, platform::HttpResultName(response.result));
}

void LogErrorBodyParseFailure(const std::string& message) {
    platform::Debug::LogError(message);
}

void LogParseFailure(const platform::HttpResponse& response, bool authenticated, const std::string& message) {
    // The answer to an authenticated request may carry the player's own data: its body stays out
    // of the log. Other bodies are cut short so a large page cannot flood it.
    std::string line = "[HttpHelper] Lỗi Parse JSON: " + message +
                       "\nStatus: " + std::to_string(response.status) +
                       ", length: " + std::to_string(response.body.size()) + "\nData: ";
    if (authenticated) {
        line += "(withheld: authenticated request)";
    } else {
        std::string_view excerpt = Excerpt(response.body, kLoggedBodyCodePoints);
        line += excerpt;
        if (excerpt.size() < response.body.size()) line += "...";
    }
    platform::Debug::LogError(line);
}

bool IsEmptyBody(std::string_view body) {
    size_t begin = 0, end = body.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(body[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(body[end - 1]))) --end;
    std::string_view trimmed = body.substr(begin, end - begin);
    return trimmed.empty() || trimmed == "null";
}

std::string CaughtMessage(const std::exception_ptr& error) {
    return platform::ExceptionMessage(error);
}

}  // namespace http_detail
