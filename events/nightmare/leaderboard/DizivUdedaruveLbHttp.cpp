// Placeholder: a plain transport over platform::Http, enough for the authentication to talk to a
// loopback server; it lacks the diagnostic record and the masked header lines. The leaderboard
// web client's own transport replaces this file.
#include "events/nightmare/leaderboard/DizivUdedaruveLbHttp.h"

#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "framework/net/NetSettings.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/net/Http.h"

namespace {

platform::Routine Exchange(std::shared_ptr<platform::HttpOperation> operation, std::string method, std::string path,
                           DizivUdedaruveLbHttp::Callback onDone) {
    // Released with the routine: a runner destroyed mid-request aborts it and its callback never comes.
    struct AbortGuard {
        std::shared_ptr<platform::HttpOperation> operation;
        ~AbortGuard() {
            if (operation && !operation->isDone()) operation->Abort();
        }
    } guard{operation};
    platform::WaitUntil done{[&operation] { return operation->isDone(); }};
    co_await done;

    const platform::HttpResponse answer = operation->response();
    DizivUdedaruveLbHttpResponse response;
    response.Status = answer.status;
    response.NetworkError = answer.result == platform::HttpResult::ConnectionError ||
                            answer.result == platform::HttpResult::DataProcessingError || answer.status == 0;
    response.RequestId = answer.GetHeader("x-request-id");
    if (!response.NetworkError) {
        response.RawText = answer.body;
        if (auto json = platform::TryParseJson(answer.body); json && json->is_object()) {
            response.Json = std::move(*json);
            const auto error = response.Json->find("error");
            if (error != response.Json->end() && error->is_object()) response.Code = platform::TryGetString(*error, "code");
        }
    }
    if (!response.IsSuccess()) {
        std::string line = "[DizivUdedaruve] lb-api " + method + " " + path + " → ";
        line += response.NetworkError ? "network error: " + answer.error
                                      : std::to_string(response.Status) + " " + response.Code.value_or("");
        line += " (x-request-id: " + response.RequestId.value_or("") + ")";
        platform::Debug::LogWarning(line);
    }
    if (!onDone) co_return;
    try {
        onDone(response);
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] lb-api: callback failed: ") + e.what());
    }
}

platform::Routine DelayRoutine(float seconds, std::function<void()> action) {
    co_await platform::WaitForSecondsRealtime{seconds};
    if (action) action();
}

}  // namespace

const char* DizivUdedaruveLbErrorName(DizivUdedaruveLbError error) {
    switch (error) {
        case DizivUdedaruveLbError::None: return "None";
        case DizivUdedaruveLbError::Offline: return "Offline";
        case DizivUdedaruveLbError::Rejected: return "Rejected";
        case DizivUdedaruveLbError::RateLimited: return "RateLimited";
        case DizivUdedaruveLbError::Server: return "Server";
        case DizivUdedaruveLbError::NotJoined: return "NotJoined";
        case DizivUdedaruveLbError::EventNotActive: return "EventNotActive";
        case DizivUdedaruveLbError::AuthBlocked: return "AuthBlocked";
    }
    return "";
}

std::string DizivUdedaruveLbHttp::UrlOf(const std::string& path) {
    std::string base = NetSettings::GameOpsBaseUrl();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

void DizivUdedaruveLbHttp::Send(const std::string& method, const std::string& path, const platform::JsonDocument* body,
                                const DizivUdedaruveLbHeaders* headers, Callback onDone) {
    platform::HttpRequest request;
    request.method = method;
    request.url = UrlOf(path);
    request.timeoutSeconds = TimeoutSeconds;
    if (body) {
        request.body = platform::CompactText(*body);
        request.SetHeader("Content-Type", "application/json");
    }
    if (headers)
        for (const auto& [name, value] : *headers) request.SetHeader(name, value);
    auto operation = platform::Http::Send(std::move(request));
    DizivUdedaruveLbRunner::Run(Exchange(std::move(operation), method, path, std::move(onDone)));
}

DizivUdedaruveLbError DizivUdedaruveLbHttp::MapError(const DizivUdedaruveLbHttpResponse& response) {
    if (response.NetworkError) return DizivUdedaruveLbError::Offline;
    if (response.Status >= 200 && response.Status <= 299) return DizivUdedaruveLbError::None;
    if (response.Code == "RATE_LIMITED") return DizivUdedaruveLbError::RateLimited;
    if (response.Code == "NOT_JOINED") return DizivUdedaruveLbError::NotJoined;
    if (response.Code == "EVENT_NOT_ACTIVE") return DizivUdedaruveLbError::EventNotActive;
    if (response.Code == "INTERNAL_ERROR" || response.Code == "SERVICE_UNAVAILABLE") return DizivUdedaruveLbError::Server;
    if (response.Status == 429) return DizivUdedaruveLbError::RateLimited;
    if (response.Status >= 500) return DizivUdedaruveLbError::Server;
    return DizivUdedaruveLbError::Rejected;
}

void DizivUdedaruveLbHttp::Delay(float seconds, std::function<void()> action) {
    DizivUdedaruveLbRunner::Run(DelayRoutine(seconds, std::move(action)));
}

platform::RoutineHandle DizivUdedaruveLbRunner::Run(platform::Routine routine) {
    if (!_instance.Get()) {
        platform::GameObject* host = platform::GameObject::Create("DizivUdedaruveLbRunner");
        platform::Object::DontDestroyOnLoad(host);
        _instance = host->AddComponent<DizivUdedaruveLbRunner>();
    }
    return _instance.Get()->StartCoroutine(std::move(routine));
}

void DizivUdedaruveLbRunner::OnDestroy() {
    if (_instance.Get() == this || !_instance.Get()) _instance = nullptr;
}
