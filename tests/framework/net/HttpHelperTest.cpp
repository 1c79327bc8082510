/*
 * Drives the GET and POST coroutines of HttpHelper against a loopback server and checks how each
 * request ends. A Host behaviour runs the coroutine, its callbacks fill an Outcome, and
 * RunUntilCalled ticks the engine until one of them has run. The test then reads the Outcome, the
 * requests the server recorded and the captured log. A request that runs to its end gives one
 * callback, success or error, while a stopped one gives none. The callbacks write to the Outcome
 * by reference, so it must stay alive as long as the coroutine can still call them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/net/HttpHelper.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/support/LoopbackServer.h"

namespace {

// Serves as both the answer and the request body. The order in PLATFORM_RECORD is the order of the
// keys in the JSON that the POST test expects.
struct Greeting {
    std::string message;
    int32_t count = 0;
};
PLATFORM_RECORD(Greeting, message, count)

class Host : public platform::Behaviour {};

// What one request ended in: the success answer or the error, and how many callbacks ran.
struct Outcome {
    // Shared by both callbacks, so a success followed by an error would read 2 and not pass as one
    // clean end.
    int calls = 0;
    // Optional, so that "not called" differs from "called with an empty answer".
    std::optional<ApiResponse<Greeting>> success;
    std::optional<ErrorResponse> error;
};

class HttpHelperTest : public ::testing::Test {
  protected:
    void SetUp() override { host = platform::GameObject::Create("Host")->AddComponent<Host>(); }
    // TearDown runs before the fixture's members are destroyed, so HTTP is shut down while the
    // engine still exists.
    void TearDown() override { platform::Http::Shutdown(); }

    std::function<void(ApiResponse<Greeting>)> OnSuccess(Outcome& outcome) {
        // Holds a reference and not a copy: the Outcome has to stay in place until the routine has
        // ended or been stopped.
        return [&outcome](ApiResponse<Greeting> r) {
            ++outcome.calls;
            outcome.success = std::move(r);
        };
    }
    std::function<void(ErrorResponse)> OnError(Outcome& outcome) {
        return [&outcome](ErrorResponse e) {
            ++outcome.calls;
            outcome.error = std::move(e);
        };
    }

    // Frames are instant in fixed-step mode while the transfer takes real time: wait by the clock
    // (bounded), then a few more frames so a second callback would show.
    void RunUntilCalled(const Outcome& outcome, std::chrono::seconds bound = std::chrono::seconds(10)) {
        // The steady clock is used because a change of the system time must not shorten or stretch
        // the wait.
        auto deadline = std::chrono::steady_clock::now() + bound;
        while (outcome.calls == 0 && std::chrono::steady_clock::now() < deadline) {
            engine.Tick();
            // Gives the transfer real time to proceed; without the pause the loop would only burn
            // through instant frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Also runs when the deadline has passed. calls is then still 0, and the caller's check on
        // the Outcome reports it.
        engine.RunFrames(5);
    }

    // Runs one GET from start to end. The timeout is in seconds: a value of 1 ends a request whose
    // answer would take five.
    Outcome Get(const std::string& url, const std::string& token = "", int timeout = 10) {
        Outcome outcome;
        host->StartCoroutine(HttpHelper::Get<Greeting, ErrorResponse>(url, token, OnSuccess(outcome),
                                                                      OnError(outcome), timeout));
        RunUntilCalled(outcome);
        return outcome;
    }

    platform::Engine engine;
    Host* host = nullptr;
};

TEST_F(HttpHelperTest, AnswersEndInExactlyOneCallback) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string contentType;
        // Expected: success status (0: an error is expected instead), its data, or the error pair.
        int successStatus;
        // Left empty on a success, it means that the answer must carry no data, as with 204.
        std::optional<std::string> message;
        std::string error;
        std::string errorCode;
    };
    // The cases cover three sources for an error. A 200 whose body does not parse gives the fixed
    // parse message with "UnknownError". A failure status with a JSON error body passes on that
    // body's own text and code, here "not found" and "E1". A failure status with an empty or HTML
    // body falls back to the HTTP status line and "ProtocolError". The first case also shows that
    // an unknown key such as "extra" does not spoil parsing.
    const std::vector<Case> cases = {
        {"200 JSON", 200, R"({"message":"hi","count":3,"extra":true})", "application/json", 200, "hi", "",
         ""},
        {"204 empty", 204, "", "text/plain", 204, std::nullopt, "", ""},
        {"200 HTML", 200, "<html><body>Sign in to the Wi-Fi</body></html>", "text/html", 0, std::nullopt,
         "Parse json loi", "UnknownError"},
        {"200 truncated JSON", 200, R"({"message":"hi)", "application/json", 0, std::nullopt,
         "Parse json loi", "UnknownError"},
        {"404 with JSON body", 404, R"({"error":"not found","error_code":"E1"})", "application/json", 0,
         std::nullopt, "not found", "E1"},
        {"404 empty", 404, "", "application/json", 0, std::nullopt, "HTTP/1.1 404 Not Found",
         "ProtocolError"},
        {"500 HTML body", 500, "<html>oops</html>", "text/html", 0, std::nullopt,
         "HTTP/1.1 500 Internal Server Error", "ProtocolError"},
    };
    platform::LoopbackServer server;
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        // Gives each case a path of its own, so that the reply set for one cannot answer another.
        const std::string path = "/case" + std::to_string(i);
        server.Reply("GET", path, c.status, c.body, c.contentType);

        Outcome outcome = Get(server.Url(path));

        EXPECT_EQ(outcome.calls, 1);
        if (c.successStatus != 0) {
            ASSERT_TRUE(outcome.success);
            EXPECT_EQ(outcome.success->status, c.successStatus);
            // Compares presence first: the message is read from data only once both sides are
            // known to hold a value.
            ASSERT_EQ(outcome.success->data.has_value(), c.message.has_value());
            if (c.message) {
                EXPECT_EQ(outcome.success->data->message, *c.message);
            }
        } else {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->error, c.error);
            EXPECT_EQ(outcome.error->error_code, c.errorCode);
        }
    }
    // One request per case: neither a 500 nor a body that fails to parse is sent again.
    EXPECT_EQ(server.RequestCount(), static_cast<int>(cases.size()));  // no retries
}

TEST_F(HttpHelperTest, TransportFailuresAreConnectionOrSslErrors) {
    platform::ScopedLogCapture logs;
    {
        // Nothing listens on a port the server has just given back.
        std::string url;
        {
            // The inner scope ends before the request is made, which closes the server and frees
            // its port, while url keeps the address.
            platform::LoopbackServer closed;
            url = closed.Url("/gone");
        }
        Outcome outcome = Get(url);
        EXPECT_EQ(outcome.calls, 1);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->error_code, "ConnectionError");
        EXPECT_TRUE(logs->Contains(platform::LogType::Error, "[HttpHelper] Lỗi mạng/Giao thức: "));
    }
    {
        // https spoken to a plain-http port, and a self-signed certificate: both are TLS failures.
        platform::LoopbackServer plain;
        // A valid reply is set up on both servers, so a client that skipped TLS or its certificate
        // check would end in success and fail the test.
        plain.Reply("GET", "/x", 200, "{}");
        const std::string httpsToPlain = "https://127.0.0.1:" + std::to_string(plain.port()) + "/x";
        platform::LoopbackServer selfSigned(platform::LoopbackServer::Tls::SelfSigned);
        selfSigned.Reply("GET", "/x", 200, "{}");
        // The two failures happen at different points, one because the server speaks no TLS and
        // the other over the certificate, yet both must give the same code.
        for (const std::string& url : {httpsToPlain, selfSigned.Url("/x")}) {
            SCOPED_TRACE(url);
            Outcome outcome = Get(url);
            EXPECT_EQ(outcome.calls, 1);
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->error_code, "SSLException") << outcome.error->error;
        }
    }
}

TEST_F(HttpHelperTest, TimeOutIsAConnectionError) {
    platform::LoopbackServer server;
    server.On("GET", "/slow", [](const platform::LoopbackRequest&, platform::LoopbackReply& reply) {
        reply.body = "{}";
        // Three times work together here: the reply takes 5 s, the timeout is 1 s and the test
        // allows 4 s. Ending below 4 s shows that the timeout ended the request and not the reply.
        reply.delay = std::chrono::seconds(5);
    });
    auto started = std::chrono::steady_clock::now();
    Outcome outcome = Get(server.Url("/slow"), "", 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    EXPECT_EQ(outcome.calls, 1);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->error_code, "ConnectionError");
}

TEST_F(HttpHelperTest, BearerHeaderOnlyWithAToken) {
    platform::LoopbackServer server;
    // A 204 has no body to parse, so both requests succeed and only their headers matter.
    server.Reply("GET", "/me", 204, "");
    Get(server.Url("/me"), "");
    Get(server.Url("/me"), "abc.def");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The header must be absent, not sent as "Bearer " with nothing after it.
    EXPECT_FALSE(requests[0].GetHeader("Authorization"));
    EXPECT_EQ(requests[1].GetHeader("Authorization").value_or(""), "Bearer abc.def");
    // The content type is sent on a GET as well, although it has no body.
    EXPECT_EQ(requests[0].GetHeader("Content-Type").value_or(""), "application/json");
}

TEST_F(HttpHelperTest, PostSendsTheRecordAsCompactJson) {
    platform::LoopbackServer server;
    server.Reply("POST", "/claim", 200, R"({"message":"ok","count":1})");
    Outcome outcome;
    host->StartCoroutine(HttpHelper::Post<Greeting, Greeting, ErrorResponse>(
        server.Url("/claim"), Greeting{"code ✓", 7}, "tok", OnSuccess(outcome), OnError(outcome)));
    RunUntilCalled(outcome);
    ASSERT_TRUE(outcome.success);
    EXPECT_EQ(outcome.success->data->message, "ok");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, R"({"message":"code ✓","count":7})");
    EXPECT_EQ(requests[0].GetHeader("Authorization").value_or(""), "Bearer tok");
}

TEST_F(HttpHelperTest, NothingIsSentBeforeTheRoutineStartsAndStoppingEarlyCallsNothing) {
    platform::LoopbackServer server;
    server.On("GET", "/slow", [](const platform::LoopbackRequest&, platform::LoopbackReply& reply) {
        reply.body = "{}";
        reply.delay = std::chrono::seconds(5);
    });
    Outcome outcome;
    // Only builds the coroutine. The three frames that follow show that creating it sends nothing,
    // however long it is left lying.
    auto routine = HttpHelper::Get<Greeting, ErrorResponse>(server.Url("/slow"), "", OnSuccess(outcome),
                                                            OnError(outcome));
    engine.RunFrames(3);
    EXPECT_EQ(server.RequestCount(), 0);

    auto handle = host->StartCoroutine(std::move(routine));
    // Waits until the request has reached the server, so that the stop hits a transfer in flight.
    // No tick runs between the start and this wait, so the request has to go out as soon as the
    // coroutine starts.
    ASSERT_TRUE(server.WaitForRequests(1));
    host->StopCoroutine(handle);
    // The transfer is aborted, not merely forgotten: nothing stays in flight, long before the
    // server would have answered.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    // The bound of 1.5 s is well below the reply's 5 s, so reaching zero in time cannot be due to
    // the answer coming in.
    while (platform::Http::InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        engine.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(platform::Http::InFlight(), 0);
    // Gives a late callback a few frames in which it could still run before calls is checked.
    engine.RunFrames(5);
    EXPECT_EQ(outcome.calls, 0);
}

TEST_F(HttpHelperTest, ParseFailureLogIsShortAndWithholdsAuthenticatedBodies) {
    platform::LoopbackServer server;
    // The marker sits behind 1000 filler characters, so an excerpt cut from the front never
    // reaches it. The whole page has 6 + 1000 + 11 + 7 = 1024 characters, and that full length is
    // what the log has to state.
    const std::string page = "<html>" + std::string(1000, 'x') + "secret-tail</html>";
    server.Reply("GET", "/page", 200, page, "text/html");
    server.Reply("GET", "/profile", 200, "<html>player@example.com</html>", "text/html");
    platform::ScopedLogCapture logs;

    Get(server.Url("/page"));
    // The token is the difference that counts: this body is short enough to fit in an excerpt, but
    // it belongs to an authenticated request and must stay out of the log.
    Get(server.Url("/profile"), "token");

    std::vector<std::string> lines;
    for (const auto& entry : logs->Entries()) {
        // rfind with position 0 can only match at the very start, so this is a prefix test. It
        // leaves out other log lines that merely contain the text.
        if (entry.message.rfind("[HttpHelper] Lỗi Parse JSON: ", 0) == 0) lines.push_back(entry.message);
    }
    // One line per request, in the order sent: lines[0] is the open page and lines[1] the one with
    // a token. The assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Status: 200, length: " + std::to_string(page.size())), std::string::npos);
    EXPECT_NE(lines[0].find("<html>xxxx"), std::string::npos);
    EXPECT_EQ(lines[0].find("secret-tail"), std::string::npos);
    // Bounds the whole line, prefix and excerpt together, where the page alone is 1024 characters
    // long.
    EXPECT_LT(lines[0].size(), 400u);
    EXPECT_NE(lines[1].find("Status: 200"), std::string::npos);
    EXPECT_EQ(lines[1].find("player@example.com"), std::string::npos);
}

// The constructor itself rewrites the code, so an ErrorResponse built anywhere gets the same
// treatment. It goes by words in the error text, but only for transport codes: "ssl handshake"
// with the code "E1" keeps "E1", since that code is not one of the transport's own.
TEST(ErrorResponseTest, TransportCodesMentioningSslOrCertificatesBecomeSslException) {
    struct Case {
        const char* error;
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"SSL connect error", "ConnectionError", "SSLException"},
        {"Peer's Certificate issuer is not recognized", "ProtocolError", "SSLException"},
        {"Couldn't connect to server", "ConnectionError", "ConnectionError"},
        {"ssl handshake", "E1", "E1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(ErrorResponse(c.error, c.code).error_code, c.expected);
    }
}

}  // namespace
