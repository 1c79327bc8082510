// The leaderboard transport against a real server on loopback: what goes on the wire, how every
// answer is read and classified, when the callback comes (and when it never does), and that no
// secret reaches a log line or the diagnostic record.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "events/nightmare/leaderboard/DizivUdedaruveLbHttp.h"
#include "framework/net/NetSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"
#include "platform/net/Http.h"
#include "platform/support/LoopbackServer.h"

using namespace std::chrono_literals;
using platform::LoopbackReply;
using platform::LoopbackRequest;
using platform::LoopbackServer;

namespace {

using Response = DizivUdedaruveLbHttpResponse;

class LbHttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::MainThread::MarkMainThread();
        engine = std::make_unique<platform::Engine>();
        wasDevelopment = platform::Application::isDevelopmentBuild();
        // A trailing slash on purpose: the transport trims it.
        NetSettings::SetLeaderboardBaseUrl(server.Url("/"));
    }
    void TearDown() override {
        DizivUdedaruveLbHttp::Exchanged.Clear();
        platform::Application::SetDevelopmentBuild(wasDevelopment);
        NetSettings::Reset();
        engine.reset();
        platform::Http::Shutdown();
        platform::MainThread::Clear();
    }

    // Frames that let no time pass, so no time-out runs while a real transfer is on its way.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds budget = 5s) {
        auto deadline = std::chrono::steady_clock::now() + budget;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            engine->Tick(0.0);
            if (!done()) std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Sends and waits for the one answer.
    Response SendAndWait(const std::string& method, const std::string& path,
                         const platform::JsonDocument* body = nullptr,
                         const DizivUdedaruveLbHeaders* headers = nullptr) {
        std::vector<Response> answers;
        DizivUdedaruveLbHttp::Send(method, path, body, headers, [&](const Response& r) { answers.push_back(r); });
        EXPECT_TRUE(RunUntil([&] { return !answers.empty(); })) << method << " " << path;
        engine->RunFrames(3);
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? Response{} : answers.front();
    }

    LoopbackServer server;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    bool wasDevelopment = false;
};

Response Answer(bool network, int status, std::optional<std::string> code = std::nullopt) {
    Response r;
    r.NetworkError = network;
    r.Status = status;
    r.Code = std::move(code);
    return r;
}

TEST(LbHttpMapError, CodeDecidesBeforeStatusAndNetworkBeforeAll) {
    using E = DizivUdedaruveLbError;
    struct Case {
        Response response;
        E expected;
    };
    const Case cases[] = {
        {Answer(true, 200), E::Offline},
        {Answer(true, 404, "NOT_JOINED"), E::Offline},
        {Answer(false, 200), E::None},
        {Answer(false, 204, "RATE_LIMITED"), E::None},
        {Answer(false, 404, "NOT_JOINED"), E::NotJoined},
        {Answer(false, 500, "NOT_JOINED"), E::NotJoined},
        {Answer(false, 403, "EVENT_NOT_ACTIVE"), E::EventNotActive},
        {Answer(false, 400, "RATE_LIMITED"), E::RateLimited},
        {Answer(false, 409, "INTERNAL_ERROR"), E::Server},
        {Answer(false, 400, "SERVICE_UNAVAILABLE"), E::Server},
        {Answer(false, 429), E::RateLimited},
        {Answer(false, 429, "INVALID_TOKENS"), E::RateLimited},
        {Answer(false, 503), E::Server},
        {Answer(false, 500, "INVALID_API_KEY"), E::Server},
        {Answer(false, 400), E::Rejected},
        {Answer(false, 401, "ACCESS_TOKEN_EXPIRED"), E::Rejected},
        {Answer(false, 403), E::Rejected},
        {Answer(false, 404, "not_joined"), E::Rejected},  // codes compare exactly
        {Answer(false, 302), E::Rejected},
        {Answer(false, 101), E::Rejected},
        {Answer(false, 300), E::Rejected},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DizivUdedaruveLbHttp::MapError(c.response), c.expected)
            << "network " << c.response.NetworkError << ", status " << c.response.Status << ", code "
            << c.response.Code.value_or("(none)");
    }
    EXPECT_STREQ(DizivUdedaruveLbErrorName(E::NotJoined), "NotJoined");
    EXPECT_STREQ(DizivUdedaruveLbErrorName(E::AuthBlocked), "AuthBlocked");
}

TEST(LbHttpWire, UrlsTrimTheBaseAndEventIdsAreEscaped) {
    struct Case {
        const char* base;
        const char* url;
    };
    for (const Case& c : {Case{"https://lb.example", "https://lb.example/v1/profile"},
                          Case{"https://lb.example/", "https://lb.example/v1/profile"},
                          Case{"https://lb.example//", "https://lb.example/v1/profile"},
                          Case{"https://lb.example/api//", "https://lb.example/api/v1/profile"}}) {
        NetSettings::SetLeaderboardBaseUrl(c.base);
        EXPECT_EQ(DizivUdedaruveLbHttp::UrlOf("/v1/profile"), c.url) << c.base;
    }
    NetSettings::Reset();
    EXPECT_EQ(DizivUdedaruveLbHttp::UrlOf("/v1/profile"), "https://leaderboard.tanglory.invalid/v1/profile");

    EXPECT_EQ(DizivUdedaruveLbHttp::EscapeDataString("nm_2026-w44.a~Z9"), "nm_2026-w44.a~Z9");
    EXPECT_EQ(DizivUdedaruveLbHttp::EscapeDataString("a b/c?d#e%f+g&h"), "a%20b%2Fc%3Fd%23e%25f%2Bg%26h");
    EXPECT_EQ(DizivUdedaruveLbHttp::EscapeDataString("\xC3\xA4\xF0\x9F\x8E\x83"), "%C3%A4%F0%9F%8E%83");
    EXPECT_EQ(DizivUdedaruveLbHttp::EscapeDataString(""), "");
}

TEST(LbHttpWire, MaskingHidesBothCredentialsInAnyCaseAndLength) {
    EXPECT_EQ(DizivUdedaruveLbHttp::MaskHeaders(nullptr), "");
    DizivUdedaruveLbHeaders none;
    EXPECT_EQ(DizivUdedaruveLbHttp::MaskHeaders(&none), "");

    DizivUdedaruveLbHeaders headers = {
        {"Authorization", "Bearer abcdefghijklmnopqrstuvwxyz"},
        {"authorization", "Bearer 123456789"},  // 16 units: nothing of it shows
        {"X-API-KEY", "key-0123456789-secret"},
        {"x-api-key", ""},
        {"Idempotency-Key", "0123456789abcdef0123456789abcdef"},
        {"X-Trace", "line\n"},
    };
    EXPECT_EQ(DizivUdedaruveLbHttp::MaskHeaders(&headers),
              "Authorization: Bearer abcde\xE2\x80\xA6wxyz\n"
              "authorization: \xE2\x80\xA6\n"
              "X-API-KEY: key-01234567\xE2\x80\xA6" "cret\n"
              "x-api-key: \xE2\x80\xA6\n"
              "Idempotency-Key: 0123456789abcdef0123456789abcdef\n"
              "X-Trace: line");

    // Lengths and cuts count UTF-16 units: a character outside the basic plane is two.
    DizivUdedaruveLbHeaders wide = {{"Authorization", "\xF0\x9F\x8E\x83\xF0\x9F\x8E\x83\xF0\x9F\x8E\x83"
                                                      "\xF0\x9F\x8E\x83\xF0\x9F\x8E\x83\xF0\x9F\x8E\x83"
                                                      "\xF0\x9F\x8E\x83\xF0\x9F\x8E\x83\xF0\x9F\x8E\x83"}};
    EXPECT_EQ(DizivUdedaruveLbHttp::MaskHeaders(&wide),
              "Authorization: \xF0\x9F\x8E\x83\xF0\x9F\x8E\x83\xF0\x9F\x8E\x83\xF0\x9F\x8E\x83\xF0\x9F\x8E\x83"
              "\xF0\x9F\x8E\x83\xE2\x80\xA6\xF0\x9F\x8E\x83\xF0\x9F\x8E\x83");
}

TEST_F(LbHttpTest, RequestsCarryTheirBodyInOrderAndTheContentTypeOnlyWithIt) {
    server.On("POST", "/v1/auth/token", [](const LoopbackRequest&, LoopbackReply& reply) {
        reply.status = 201;
        reply.contentType = "application/json";
        reply.body = R"({"access_token":"a","refresh_token":"r"})";
        reply.headers = {{"x-request-id", "req-1"}};
    });
    // The server sees the path decoded; the target below shows it went out escaped.
    server.Reply("GET", "/v1/events/nm 1/nightmare/state", 200, R"({"joined":true})");
    server.Reply("PATCH", "/v1/profile", 204, "");
    NetSettings::SetLeaderboardBaseUrl(server.Url("//"));

    platform::OrderedJson ordered;
    ordered["installation_id"] = "u1";
    ordered["platform"] = "android";
    ordered["app_version"] = "1.2";
    DizivUdedaruveLbHeaders keyHeader = {{"X-Api-Key", "k"}, {"Idempotency-Key", "abc"}};
    std::vector<Response> answers;
    DizivUdedaruveLbHttp::Send("POST", "/v1/auth/token", ordered, &keyHeader,
                               [&](const Response& r) { answers.push_back(r); });
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    EXPECT_TRUE(answers[0].IsSuccess());
    EXPECT_EQ(answers[0].Status, 201);
    EXPECT_EQ(answers[0].RequestId, "req-1");
    ASSERT_TRUE(answers[0].Json);
    EXPECT_EQ((*answers[0].Json)["access_token"], "a");

    const std::string path = "/v1/events/" + DizivUdedaruveLbHttp::EscapeDataString("nm 1") + "/nightmare/state";
    DizivUdedaruveLbHeaders bearer = {{"Authorization", "Bearer t"}};
    Response state = SendAndWait("GET", path, nullptr, &bearer);
    EXPECT_EQ(DizivUdedaruveLbHttp::MapError(state), DizivUdedaruveLbError::None);

    platform::JsonDocument profile = {{"name", "N"}, {"avatar", "a1"}, {"frame", "f1"}};
    Response patched = SendAndWait("PATCH", "/v1/profile", &profile, &bearer);
    EXPECT_EQ(patched.Status, 204);
    EXPECT_EQ(patched.RawText, "");
    EXPECT_FALSE(patched.Json);

    std::vector<LoopbackRequest> got = server.Requests();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].target, "/v1/auth/token");
    EXPECT_EQ(got[0].body, R"({"installation_id":"u1","platform":"android","app_version":"1.2"})");
    EXPECT_EQ(got[0].GetHeader("Content-Type"), "application/json");
    EXPECT_EQ(got[0].GetHeader("X-Api-Key"), "k");
    EXPECT_EQ(got[0].GetHeader("Idempotency-Key"), "abc");
    EXPECT_EQ(got[1].method, "GET");
    EXPECT_EQ(got[1].target, "/v1/events/nm%201/nightmare/state");
    EXPECT_EQ(got[1].body, "");
    EXPECT_FALSE(got[1].GetHeader("Content-Type"));
    EXPECT_EQ(got[1].GetHeader("Authorization"), "Bearer t");
    EXPECT_EQ(got[2].method, "PATCH");
    EXPECT_EQ(got[2].body, R"({"avatar":"a1","frame":"f1","name":"N"})");
    EXPECT_EQ(got[2].GetHeader("Content-Type"), "application/json");
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
}

TEST_F(LbHttpTest, AnswersAreReadCodedAndWarnedAbout) {
    server.On("GET", "/nj", [](const LoopbackRequest&, LoopbackReply& reply) {
        reply.status = 404;
        reply.contentType = "application/json";
        reply.body = R"({"error":{"code":"NOT_JOINED","message":"join first"}})";
        reply.headers = {{"X-Request-Id", "r-404"}};
    });
    server.Reply("GET", "/text-error", 400, R"({"error":"NOT_JOINED"})");
    server.Reply("GET", "/html", 200, "<html><body>captive portal</body></html>", "text/html");
    server.Reply("GET", "/array", 200, "[1,2,3]");
    server.Reply("GET", "/busy", 429, "");
    server.Reply("GET", "/down", 503, "Service Unavailable", "text/plain");
    server.Reply("GET", "/numeric-code", 500, R"({"error":{"code":7}})");

    struct Case {
        const char* path;
        int status;
        std::optional<std::string> code;
        bool json;
        DizivUdedaruveLbError mapped;
        const char* warning;  // nullptr: none
    };
    const Case cases[] = {
        {"/nj", 404, "NOT_JOINED", true, DizivUdedaruveLbError::NotJoined,
         "[DizivUdedaruve] lb-api GET /nj \xE2\x86\x92 404 NOT_JOINED (x-request-id: r-404)"},
        {"/text-error", 400, std::nullopt, true, DizivUdedaruveLbError::Rejected,
         "[DizivUdedaruve] lb-api GET /text-error \xE2\x86\x92 400  (x-request-id: )"},
        {"/html", 200, std::nullopt, false, DizivUdedaruveLbError::None, nullptr},
        {"/array", 200, std::nullopt, false, DizivUdedaruveLbError::None, nullptr},
        {"/busy", 429, std::nullopt, false, DizivUdedaruveLbError::RateLimited,
         "[DizivUdedaruve] lb-api GET /busy \xE2\x86\x92 429  (x-request-id: )"},
        {"/down", 503, std::nullopt, false, DizivUdedaruveLbError::Server, "GET /down \xE2\x86\x92 503 "},
        {"/numeric-code", 500, std::nullopt, true, DizivUdedaruveLbError::Server, "GET /numeric-code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log->Clear();
        Response r = SendAndWait("GET", c.path);
        EXPECT_FALSE(r.NetworkError);
        EXPECT_EQ(r.Status, c.status);
        EXPECT_EQ(r.Code, c.code);
        EXPECT_EQ(r.Json.has_value(), c.json);
        EXPECT_TRUE(r.RawText.has_value());
        EXPECT_EQ(DizivUdedaruveLbHttp::MapError(r), c.mapped);
        if (c.warning) {
            EXPECT_TRUE(log->Contains(platform::LogType::Warning, c.warning)) << c.warning;
        } else {
            EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
        }
    }
    Response html = SendAndWait("GET", "/html");
    EXPECT_TRUE(html.IsSuccess());
    EXPECT_EQ(html.RawText, "<html><body>captive portal</body></html>");
}

TEST_F(LbHttpTest, RedirectsAreNotFollowedSoTheTokenStaysHome) {
    LoopbackServer elsewhere;
    elsewhere.Reply("GET", "/v1/profile", 200, R"({"ok":true})");
    server.On("GET", "/v1/profile", [&elsewhere](const LoopbackRequest&, LoopbackReply& reply) {
        reply.status = 302;
        reply.headers = {{"Location", elsewhere.Url("/v1/profile")}};
    });
    DizivUdedaruveLbHeaders bearer = {{"Authorization", "Bearer secret-token-value"}};
    Response r = SendAndWait("GET", "/v1/profile", nullptr, &bearer);
    EXPECT_EQ(r.Status, 302);
    EXPECT_EQ(DizivUdedaruveLbHttp::MapError(r), DizivUdedaruveLbError::Rejected);
    EXPECT_EQ(elsewhere.RequestCount(), 0);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "GET /v1/profile \xE2\x86\x92 302 "));
}

TEST_F(LbHttpTest, FailuresWithoutAnAnswerAreOfflineAndStillCallBack) {
    struct Case {
        const char* base;
        const char* warning;
        bool sent;
    };
    // A port nobody listens on (the server is made and gone), a plain-http host off this machine,
    // and a name that never resolves.
    std::string closed;
    {
        LoopbackServer gone;
        closed = gone.Url("/");
    }
    const Case cases[] = {
        {closed.c_str(), "lb-api GET /v1/profile \xE2\x86\x92 network error: ", true},
        {"http://leaderboard.example.com", "network error: plain http is allowed only to loopback", false},
        {"HTTP://10.0.0.7:8080", "network error: plain http is allowed only to loopback, not to 10.0.0.7", false},
        {"https://nowhere.tanglory.invalid", "network error: Could not resolve host: nowhere.tanglory.invalid",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        log->Clear();
        NetSettings::SetLeaderboardBaseUrl(c.base);
        Response r = SendAndWait("GET", "/v1/profile");
        EXPECT_TRUE(r.NetworkError);
        EXPECT_FALSE(r.RawText);
        EXPECT_FALSE(r.Json);
        EXPECT_EQ(DizivUdedaruveLbHttp::MapError(r), DizivUdedaruveLbError::Offline);
        EXPECT_TRUE(log->Contains(platform::LogType::Warning, c.warning)) << c.warning;
        EXPECT_EQ(log->Contains(platform::LogType::Error, "not sent: plain http"), !c.sent);
    }
    // Loopback names may use plain http.
    server.Reply("GET", "/v1/profile", 200, "{}");
    NetSettings::SetLeaderboardBaseUrl("http://localhost:" + std::to_string(server.port()));
    EXPECT_TRUE(SendAndWait("GET", "/v1/profile").IsSuccess());
}

TEST_F(LbHttpTest, SendToGoesToItsOwnBaseUnderTheSameRules) {
    server.Reply("POST", "/v1/auth/token", 201, R"({"access_token":"a"})");
    NetSettings::SetLeaderboardBaseUrl("https://nowhere.tanglory.invalid");
    EXPECT_EQ(DizivUdedaruveLbHttp::UrlOf("https://qa.example//", "/v1/x"), "https://qa.example/v1/x");

    platform::OrderedJson body;
    body["installation_id"] = "u2";
    body["platform"] = "android";
    DizivUdedaruveLbHeaders key = {{"X-Api-Key", "k2"}};
    struct Case {
        std::string base;
        bool success;
    };
    for (const Case& c : {Case{server.Url("//"), true}, Case{"http://qa.example.com", false}}) {
        SCOPED_TRACE(c.base);
        std::vector<Response> answers;
        DizivUdedaruveLbHttp::SendTo(c.base, "POST", "/v1/auth/token", body, &key,
                                     [&](const Response& r) { answers.push_back(r); });
        ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
        EXPECT_EQ(answers[0].IsSuccess(), c.success);
    }
    ASSERT_EQ(server.Requests().size(), 1u) << "plain http off this machine is refused";
    EXPECT_EQ(server.Requests()[0].body, R"({"installation_id":"u2","platform":"android"})");
    EXPECT_EQ(server.Requests()[0].GetHeader("X-Api-Key"), "k2");
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "POST /v1/auth/token not sent: plain http"));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "lb-api POST /v1/auth/token \xE2\x86\x92 network error"));
}

TEST_F(LbHttpTest, TwoSendsInAFrameAreSentAtOnceAndAnsweredInLaterFrames) {
    server.Reply("POST", "/a", 200, R"({"n":1})");
    server.Reply("POST", "/b", 500, R"({"error":{"code":"INTERNAL_ERROR"}})");
    std::vector<std::string> calls;
    platform::JsonDocument body = {{"x", 1}};
    DizivUdedaruveLbHttp::Send("POST", "/a", &body, nullptr, [&](const Response& r) {
        calls.push_back("a" + std::to_string(r.Status));
    });
    DizivUdedaruveLbHttp::Send("POST", "/b", &body, nullptr, [&](const Response& r) {
        calls.push_back("b" + std::to_string(r.Status));
        throw std::runtime_error("caller broke");
    });
    // Both are on the wire before any frame ran, and nothing has answered inside Send.
    EXPECT_TRUE(server.WaitForRequests(2));
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(RunUntil([&] { return calls.size() == 2; }));
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"a200", "b500"}));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "caller broke"));
    // A failing callback changes nothing for the next exchange.
    EXPECT_EQ(SendAndWait("POST", "/a", &body).Status, 200);
    engine->RunFrames(5);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(LbHttpTest, ADestroyedRunnerDropsItsExchangeAndANewOneServesTheNext) {
    server.On("GET", "/slow", [](const LoopbackRequest&, LoopbackReply& reply) {
        reply.delay = 30s;  // cut short when the server stops
        reply.body = "{}";
    });
    server.Reply("GET", "/fast", 200, "{}");
    int called = 0;
    DizivUdedaruveLbHttp::Send("GET", "/slow", nullptr, nullptr, [&](const Response&) { ++called; });
    DizivUdedaruveLbRunner* first = DizivUdedaruveLbRunner::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "DizivUdedaruveLbRunner");
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_EQ(platform::Http::InFlight(), 1);

    platform::Object::Destroy(&first->gameObject());
    engine->RunFrames(2);
    EXPECT_EQ(DizivUdedaruveLbRunner::Instance(), nullptr);
    // The transfer was released, not left to run out.
    EXPECT_TRUE(RunUntil([] { return platform::Http::InFlight() == 0; }));

    Response next = SendAndWait("GET", "/fast");
    EXPECT_TRUE(next.IsSuccess());
    EXPECT_NE(DizivUdedaruveLbRunner::Instance(), nullptr);
    engine->RunFrames(5);
    EXPECT_EQ(called, 0);
}

TEST_F(LbHttpTest, AnAnswerLaterThanTenSecondsIsOffline) {
    server.On("GET", "/late", [](const LoopbackRequest&, LoopbackReply& reply) {
        reply.delay = 30s;
        reply.body = "{}";
    });
    std::vector<Response> answers;
    DizivUdedaruveLbHttp::Send("GET", "/late", nullptr, nullptr, [&](const Response& r) { answers.push_back(r); });
    ASSERT_TRUE(server.WaitForRequests(1));
    engine->Tick(9.9);
    engine->Tick(0.0);
    EXPECT_TRUE(answers.empty());
    engine->Tick(0.2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].NetworkError);
    EXPECT_EQ(DizivUdedaruveLbHttp::MapError(answers[0]), DizivUdedaruveLbError::Offline);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "lb-api GET /late \xE2\x86\x92 network error: Request timed out after 10 seconds"));
    EXPECT_TRUE(RunUntil([] { return platform::Http::InFlight() == 0; }));
}

TEST_F(LbHttpTest, TheDiagnosticRecordIsMaskedAndOnlyInDevelopmentBuilds) {
    server.On("POST", "/v1/auth/refresh", [](const LoopbackRequest&, LoopbackReply& reply) {
        reply.contentType = "application/json";
        reply.body = R"({"access_token": "new-access-0123456789", "refresh_token":"new-refresh-0123456789",)"
                     R"("access_expires_at":1})";
        reply.headers = {{"x-request-id", "rid"}};
    });
    std::vector<DizivUdedaruveLbHttpLog> records;
    platform::Delegate<const DizivUdedaruveLbHttpLog&> listener(
        [&](const DizivUdedaruveLbHttpLog& record) { records.push_back(record); });
    DizivUdedaruveLbHttp::Exchanged.Add(listener);
    platform::JsonDocument body = {{"refresh_token", "old-refresh-0123456789"}};
    DizivUdedaruveLbHeaders headers = {{"authorization", "Bearer abcdefghijklmnopqrstuvwxyz"},
                                       {"X-Api-Key", "api-key-secret"}};

    platform::Application::SetDevelopmentBuild(false);
    EXPECT_TRUE(SendAndWait("POST", "/v1/auth/refresh", &body, &headers).IsSuccess());
    EXPECT_TRUE(records.empty());

    platform::Application::SetDevelopmentBuild(true);
    Response answer = SendAndWait("POST", "/v1/auth/refresh", &body, &headers);
    ASSERT_EQ(records.size(), 1u);
    // The caller gets the real tokens; the record hides them.
    EXPECT_EQ((*answer.Json)["access_token"], "new-access-0123456789");
    const DizivUdedaruveLbHttpLog& record = records[0];
    EXPECT_EQ(record.Method, "POST");
    EXPECT_EQ(record.Url, server.Url("/v1/auth/refresh"));
    EXPECT_EQ(record.RequestHeaders,
              "authorization: Bearer abcde\xE2\x80\xA6wxyz\nX-Api-Key: \xE2\x80\xA6");
    EXPECT_EQ(record.RequestBody, "{\"refresh_token\":\"\xE2\x80\xA6\"}");
    EXPECT_EQ(record.Response.Status, 200);
    EXPECT_EQ(record.Response.RequestId, "rid");
    EXPECT_EQ(record.Response.RawText, "{\"access_token\": \"\xE2\x80\xA6\", \"refresh_token\":\"\xE2\x80\xA6\","
                                       "\"access_expires_at\":1}");
    ASSERT_TRUE(record.Response.Json);
    EXPECT_EQ((*record.Response.Json)["access_token"], "\xE2\x80\xA6");
    EXPECT_EQ((*record.Response.Json)["refresh_token"], "\xE2\x80\xA6");
    EXPECT_EQ((*record.Response.Json)["access_expires_at"], 1);
    EXPECT_FALSE(record.Error);
    EXPECT_GE(record.ElapsedMs, 0);

    // A failing listener is logged; the caller is still answered.
    platform::Delegate<const DizivUdedaruveLbHttpLog&> broken(
        [](const DizivUdedaruveLbHttpLog&) { throw std::runtime_error("listener broke"); });
    DizivUdedaruveLbHttp::Exchanged.Remove(listener);
    DizivUdedaruveLbHttp::Exchanged.Add(broken);
    server.Reply("GET", "/v1/gone", 404, "");
    Response failed = SendAndWait("GET", "/v1/gone", nullptr, &headers);
    EXPECT_EQ(failed.Status, 404);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "listener broke"));

    // No token or key reached any log line.
    for (const auto& entry : log->Entries()) {
        for (const char* secret : {"abcdefghijklmnopqrstuvwxyz", "api-key-secret", "old-refresh", "new-access",
                                   "new-refresh"}) {
            EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
        }
    }
}

TEST_F(LbHttpTest, DelayRunsOnRealTimeOnTheRunner) {
    std::vector<std::string> ran;
    platform::Time::SetTimeScale(0.f);  // game time stands still; the delay does not care
    DizivUdedaruveLbHttp::Delay(0.5f, [&] { ran.push_back("half"); });
    DizivUdedaruveLbHttp::Delay(0.f, [&] { ran.push_back("zero"); });
    DizivUdedaruveLbHttp::Delay(1.5f, [&] {
        ran.push_back("late");
        throw std::runtime_error("action broke");
    });
    EXPECT_TRUE(ran.empty());
    engine->Tick(0.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"zero"}));
    engine->Tick(0.45);
    EXPECT_EQ(ran.size(), 1u);
    engine->Tick(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"zero", "half"}));
    engine->Tick(1.0);
    EXPECT_EQ(ran.back(), "late");
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "action broke"));
    platform::Time::SetTimeScale(1.f);
}

}  // namespace
