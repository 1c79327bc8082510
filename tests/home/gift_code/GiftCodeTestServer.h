#pragma once
// A gift-code service on 127.0.0.1 for the handler's tests. Every claim is checked the way the real
// service checks it before it answers: POST to the claim path, the bearer token, a JSON body whose
// keys are exactly user_id, region, platform, timestamp, access_token in that order (all texts,
// the timestamp decimal), and an access token that is the base64url (no "=") HMAC-SHA256 of
// "v1|" + token + "|" + timestamp under the shared key. A claim that fails a check is answered
// 401 {"error": <why>, "error_code": "INVALID_SIGNATURE"} and its reason kept in Problems().
//
// The answer of a checked claim is the scripted one: a success record, an error body, an empty
// body, a body that is no JSON, a bare 500, or a delay past the client's time-out.
#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"
#include "platform/json/Json.h"
#include "support/LoopbackServer.h"

namespace gift_code_test {

class GiftCodeTestServer {
  public:
    static constexpr const char* kClaimUri = "/claim/{0}";

    GiftCodeTestServer(std::string token, std::string signingKey)
        : token_(std::move(token)), key_(std::move(signingKey)) {}

    // The base address to configure (no trailing slash).
    std::string BaseUrl() const {
        std::string url = server_.Url("/");
        url.pop_back();
        return url;
    }

    // Answers claims of this code (already URL-safe) with the reply once the claim checks out.
    void Serve(const std::string& code, platform::LoopbackReply reply) {
        server_.On("POST", "/claim/" + code,
                   [this, reply](const platform::LoopbackRequest& request, platform::LoopbackReply& out) {
                       std::string why = Check(request);
                       if (!why.empty()) {
                           {
                               std::lock_guard<std::mutex> lock(mutex_);
                               problems_.push_back(why);
                           }
                           out.status = 401;
                           out.contentType = "application/json";
                           out.body = platform::CompactText(
                               platform::JsonDocument{{"error", why}, {"error_code", "INVALID_SIGNATURE"}});
                           return;
                       }
                       out = reply;
                   });
    }

    static platform::LoopbackReply Json(int status, std::string body) {
        platform::LoopbackReply reply;
        reply.status = status;
        reply.body = std::move(body);
        reply.contentType = "application/json";
        return reply;
    }
    static platform::LoopbackReply Claimed(const std::string& id, const std::string& rewardsJson,
                                           const std::string& status = "claimed") {
        return Json(200, R"({"id":")" + id +
                             R"(","code":"C","user_id":"u","claim_time":"2026-12-28T10:00:00+00:00",)"
                             R"("region":"US","status":")" +
                             status +
                             R"(","created_at":"2026-12-01T00:00:00+00:00",)"
                             R"("platform":"all","rewards":)" +
                             rewardsJson + "}");
    }
    static platform::LoopbackReply Error(int status, const std::string& code) {
        return Json(status, R"({"error":"refused","error_code":")" + code + R"("})");
    }
    static platform::LoopbackReply Text(int status, std::string body) {
        platform::LoopbackReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }
    static platform::LoopbackReply Late(std::chrono::milliseconds delay) {
        platform::LoopbackReply reply = Json(200, "{}");
        reply.delay = delay;
        return reply;
    }

    std::vector<std::string> Problems() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return problems_;
    }
    std::vector<platform::LoopbackRequest> Requests() const { return server_.Requests(); }
    int RequestCount() const { return server_.RequestCount(); }

  private:
    std::string Check(const platform::LoopbackRequest& request) const {
        if (request.GetHeader("Authorization").value_or("") != "Bearer " + token_) return "bearer token";
        if (request.GetHeader("Content-Type").value_or("").rfind("application/json", 0) != 0)
            return "content type";
        auto body = platform::TryParseOrderedJson(request.body);
        if (!body || !body->is_object()) return "body is no JSON object";
        static const char* const kOrder[] = {"user_id", "region", "platform", "timestamp", "access_token"};
        size_t i = 0;
        for (auto it = body->begin(); it != body->end(); ++it, ++i) {
            if (i >= 5 || it.key() != kOrder[i]) return "key order";
            if (!it.value().is_string()) return "key " + it.key() + " is no text";
        }
        if (i != 5) return "missing keys";
        const std::string timestamp = (*body)["timestamp"].get<std::string>();
        if (timestamp.empty() || timestamp.find_first_not_of("0123456789") != std::string::npos)
            return "timestamp";
        const std::string message = "v1|" + token_ + "|" + timestamp;
        const std::string expected =
            platform::Base64UrlEncode(platform::ByteView(platform::HmacSha256(key_, message)), false);
        if ((*body)["access_token"].get<std::string>() != expected) return "signature";
        return {};
    }

    std::string token_;
    std::string key_;
    mutable std::mutex mutex_;
    std::vector<std::string> problems_;
    platform::LoopbackServer server_;
};

}  // namespace gift_code_test
