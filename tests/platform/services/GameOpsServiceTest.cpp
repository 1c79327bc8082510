// The embedded game-ops server, reached as the game reaches it: plain HTTP requests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ServiceTestSupport.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/net/InProcessHttp.h"
#include "platform/services/Services.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"

using namespace platform;

namespace {

// The two addresses below are built from kBase, so it has to stay first: strings in one file are
// initialised in the order of their definition.
const std::string kBase = EmbeddedGameOpsService::kDefaultBaseUrl;
const std::string kHealth = kBase + EmbeddedGameOpsService::kHealthPath;
const std::string kConnectivity = kBase + EmbeddedGameOpsService::kConnectivityCheckPath;

// The server under test sits in the process-wide Services slot and not in the fixture, so tests
// script it through server() and talk to it only by URL.
class GameOpsServiceTest : public test::ServiceTest {
  protected:
    // Both the services and the device clock outlive a test. Without these resets a scripted
    // answer or a fixed time would reach the next test.
    void TearDown() override {
        Services::Reset();
        DeviceClock::Reset();
    }

    // The first call also puts the embedded server in place; until then requests to its host do
    // not resolve. It throws when another implementation holds the slot.
    EmbeddedGameOpsService& server() { return Services::EmbeddedGameOps(); }

    static std::shared_ptr<HttpOperation> Send(const std::string& url, std::string method = "GET",
                                               int timeoutSeconds = 10) {
        // Built as a GET and then given its method, so the other methods go out with the same URL
        // and time-out handling.
        HttpRequest request = HttpRequest::Get(url, timeoutSeconds);
        request.method = std::move(method);
        return Http::Send(std::move(request));
    }

    // Frames until the request is done; answers how many it took (-1: not within the bound).
    int FramesUntilDone(const std::shared_ptr<HttpOperation>& op, int maxFrames = 1000) {
        // The check comes before the tick, so 0 means the request was done on entry. With
        // maxFrames 3 it is checked after 0, 1, 2 and 3 ticks.
        for (int frame = 0; frame <= maxFrames; ++frame) {
            if (op->isDone()) return frame;
            engine->Tick();
        }
        // Callers compare the result with "greater than 0", which turns down both an immediate
        // answer and this overdue one.
        return -1;
    }

    HttpResponse Fetch(const std::string& url, std::string method = "GET") {
        auto op = Send(url, std::move(method));
        // Each fetch thus checks the latency too, so a delayed answer has to go through Send
        // instead. This is an EXPECT because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_EQ(FramesUntilDone(op), 1) << url << ": answers come in the next frame";
        return op->response();
    }
};

TEST_F(GameOpsServiceTest, AnswersTheHealthCheckWithTheDeviceClockAndTheConnectivityCheckWith204) {
    const DateTime now(2026, 3, 1, 16, 59, 30, DateTimeKind::Utc);
    DeviceClock::SetUtcNow(now);
    // The offset moves the reported time and not its zone: 16:59:30 plus two hours gives 18:59:30,
    // still written with +00:00.
    server().SetTimeOffset(TimeSpan(0, 2, 0, 0));

    HttpResponse health = Fetch(kHealth);
    EXPECT_EQ(health.result, HttpResult::Success);
    EXPECT_EQ(health.status, 200);
    // Compared as text, so the order of the members and the seven decimals of the seconds are part
    // of what is checked.
    EXPECT_EQ(health.body,
              R"({"status":"ok","service":"game-ops","timestamp":"2026-03-01T18:59:30.0000000+00:00"})");
    auto body = TryParseJson(health.body);
    ASSERT_TRUE(body);
    EXPECT_EQ(DateTimeOffset::Parse(body->value("timestamp", "")).UtcDateTime(), now.AddHours(2));

    struct Case {
        const char* what;
        std::string url;
        const char* method;
        HttpResult result;
        int status;
        std::string body;
        std::string error;
    };
    // An error status still brings a response with its status and body, and the result becomes
    // ProtocolError with the status line as the error text.
    const Case cases[] = {
        {"connectivity check", kConnectivity, "GET", HttpResult::Success, 204, "", ""},
        {"a query is not part of the path", kConnectivity + "?probe=1", "GET", HttpResult::Success, 204, "",
         ""},
        {"HEAD has no body", kHealth, "HEAD", HttpResult::Success, 200, "", ""},
        {"other methods", kHealth, "POST", HttpResult::ProtocolError, 405,
         R"({"error":"method not allowed","error_code":"MethodNotAllowed"})",
         "HTTP/1.1 405 Method Not Allowed"},
        {"other paths", kBase + "/api/v1/nothing", "GET", HttpResult::ProtocolError, 404,
         R"({"error":"not found","error_code":"NotFound"})", "HTTP/1.1 404 Not Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpResponse response = Fetch(c.url, c.method);
        EXPECT_EQ(response.result, c.result);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.error, c.error);
    }
    // Refused requests count as well. The health path got the first GET, the HEAD and the POST,
    // which makes 3; two connectivity checks and the unknown path bring the total to 6.
    EXPECT_EQ(server().RequestCount(EmbeddedGameOpsService::kHealthPath), 3);
    EXPECT_EQ(server().RequestCount(), 6);
    EXPECT_EQ(Http::InFlight(), 0) << "nothing left the process";
}

TEST_F(GameOpsServiceTest, ScriptedFailuresBodiesAndTimestamps) {
    struct Case {
        const char* what;
        // Sets up the server for its row; it runs just before the request.
        std::function<void(EmbeddedGameOpsService&)> script;
        HttpResult result;
        int status;
        std::string body;
        std::string error;
    };
    // Two kinds of failure are told apart. Without an answer the result is ConnectionError with
    // status 0; a 503 is an answer and gives ProtocolError. The bad timestamp is set with plain
    // quotes and comes back with them escaped, so the body remains valid JSON.
    const Case cases[] = {
        {"a failure", [](auto& s) { s.Script().FailNext("connection reset", "Health"); },
         HttpResult::ConnectionError, 0, "", "connection reset"},
        {"an empty 200", [](auto& s) { s.SetAnswer(EmbeddedGameOpsService::kHealthPath, 200, ""); },
         HttpResult::Success, 200, "", ""},
        {"an HTML page",
         [](auto& s) { s.SetAnswer(EmbeddedGameOpsService::kHealthPath, 200, "<html></html>", "text/html"); },
         HttpResult::Success, 200, "<html></html>", ""},
        {"a server error", [](auto& s) { s.SetAnswer(EmbeddedGameOpsService::kHealthPath, 503, ""); },
         HttpResult::ProtocolError, 503, "", "HTTP/1.1 503 Service Unavailable"},
        {"a bad timestamp", [](auto& s) { s.SetTimestampText("yesterday \"noon\""); }, HttpResult::Success,
         200, R"({"status":"ok","service":"game-ops","timestamp":"yesterday \"noon\""})", ""},
        {"offline", [](auto& s) { s.SetOffline(true); }, HttpResult::ConnectionError, 0, "",
         "Could not resolve host: game-ops.tanglory.invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.script(server());
        HttpResponse response = Fetch(kHealth);
        EXPECT_EQ(response.result, c.result);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.error, c.error);
        // Each script lasts for its own case only.
        server().Script().Clear();
        server().ClearAnswer();
        server().SetTimestampText(std::nullopt);
        server().SetOffline(false);
        // An ordinary 200 proves that the four calls above undid the row's script, so the next row
        // starts from the default.
        EXPECT_EQ(Fetch(kHealth).status, 200);
    }
}

TEST_F(GameOpsServiceTest, TheIpEchoAnswersTheClientAddressAsPlainText) {
    const std::string ipEcho = kBase + EmbeddedGameOpsService::kIpEchoPath;
    // Matches the name exactly, case included. A missing header gives an empty string, which then
    // fails the comparison.
    auto contentType = [](const HttpResponse& response) {
        for (const auto& [name, value] : response.headers)
            if (name == "Content-Type") return value;
        return std::string();
    };

    EXPECT_EQ(server().ClientAddress(), "127.0.0.1");  // puts the server in place
    HttpResponse answer = Fetch(ipEcho);
    EXPECT_EQ(answer.result, HttpResult::Success);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "127.0.0.1");
    EXPECT_EQ(contentType(answer), "text/plain; charset=utf-8");

    server().SetClientAddress("2001:db8::7");
    // The new address shows in the very next answer, and the query is left out when the path is
    // matched.
    EXPECT_EQ(Fetch(ipEcho + "?format=text").body, "2001:db8::7");
    HttpResponse head = Fetch(ipEcho, "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
    EXPECT_EQ(Fetch(ipEcho, "POST").status, 405);

    // Only an address text is taken: nothing the host passes can shape the answer.
    for (const char* bad : {"", "10.0.0.1\r\nX-Injected: 1", "<b>1.2.3.4</b>", "localhost"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(server().SetClientAddress(bad), ArgumentException);
    }
    // A refused address changes nothing: the last valid one stays in use.
    EXPECT_EQ(server().ClientAddress(), "2001:db8::7");

    // Scriptable by its own operation name, leaving the other paths alone.
    server().Script().FailNext("echo down", EmbeddedGameOpsService::kIpEchoOperation);
    // The health request runs while the failure is waiting and does not use it up, so the echo
    // request after it still fails.
    EXPECT_EQ(Fetch(kHealth).status, 200);
    HttpResponse failed = Fetch(ipEcho);
    EXPECT_EQ(failed.result, HttpResult::ConnectionError);
    EXPECT_EQ(failed.error, "echo down");
    // FailNext holds for one request, so this one gets the ordinary answer again.
    EXPECT_EQ(Fetch(ipEcho).body, "2001:db8::7");
    // Plain, with a query, HEAD, POST, the scripted failure and the last one make 6; the health
    // request is not among them.
    EXPECT_EQ(server().RequestCount(EmbeddedGameOpsService::kIpEchoPath), 6);
}

TEST_F(GameOpsServiceTest, OfflineRequestsReachNothingAndLeaveTheScriptAlone) {
    // The failure is queued before the network goes. The offline request answers with the host
    // error and leaves the failure waiting, so it meets the first request after the network is
    // back.
    server().Script().FailNext("scripted", "ConnectivityCheck");
    server().SetOffline(true);
    EXPECT_EQ(Fetch(kConnectivity).error, "Could not resolve host: game-ops.tanglory.invalid");
    server().SetOffline(false);
    EXPECT_EQ(Fetch(kConnectivity).error, "scripted");
    EXPECT_EQ(Fetch(kConnectivity).status, 204);
    // The offline request is counted too, next to the scripted failure and the 204.
    EXPECT_EQ(server().RequestCount(EmbeddedGameOpsService::kConnectivityCheckPath), 3);

    // A delayed answer finds the network gone.
    server().Script().DelaySeconds(1, "ConnectivityCheck");
    auto op = Send(kConnectivity);
    engine->RunSeconds(0.5);
    server().SetOffline(true);
    // The request went out while the network was up, yet it ends as a connection error because the
    // network is gone before the answer is due. Going offline does not end it on the spot, hence
    // more than 0 frames.
    ASSERT_GT(FramesUntilDone(op), 0);
    EXPECT_EQ(op->response().result, HttpResult::ConnectionError);
}

TEST_F(GameOpsServiceTest, DelaysRunOnGameTimeAndEndAsATimeOutPastTheRequests) {
    struct Case {
        const char* what;
        double delay;
        int timeout;
        double doneAfter;  // seconds
        HttpResult result;
        std::string error;
    };
    // A request ends at the smaller of delay and time-out: 3 of 3 and 10 seconds, 5 of 30 and 5.
    // The second message gives that time-out in milliseconds.
    const Case cases[] = {
        {"within the time-out", 3, 10, 3, HttpResult::Success, ""},
        {"past the time-out", 30, 5, 5, HttpResult::ConnectionError,
         "Operation timed out after 5000 milliseconds with 0 bytes received"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server().Script().DelaySeconds(c.delay, "ConnectivityCheck");
        auto op = Send(kConnectivity, "GET", c.timeout);
        // The end is pinned from both sides: for the 3-second row the request is still open at 2.9
        // s and has to be done by 3.1 s.
        engine->RunSeconds(c.doneAfter - 0.1);
        EXPECT_FALSE(op->isDone());
        engine->RunSeconds(0.2);
        ASSERT_TRUE(op->isDone());
        EXPECT_EQ(op->response().result, c.result);
        EXPECT_EQ(op->response().error, c.error);
    }

    server().Script().DelayFrames(5, "Health");
    auto op = Send(kHealth);
    engine->RunFrames(4);
    EXPECT_FALSE(op->isDone());
    // Four of the five delay frames are over, so the answer has to come within the next three
    // checks after a tick.
    EXPECT_GT(FramesUntilDone(op, 3), 0);
    EXPECT_EQ(op->response().status, 200);
}

// A fixed answer, to tell a replacement from the default.
class FakeGameOps : public IGameOpsService {
  public:
    // The same origin as the embedded server's, so the unchanged kHealth URL reaches whichever of
    // the two is in place.
    std::string BaseUrl() const override { return EmbeddedGameOpsService::kDefaultBaseUrl; }
    // Ignores the request and returns a finished task, so Fetch still sees the answer in the next
    // frame.
    Task<HttpResponse> AnswerAsync(HttpRequest) override {
        HttpResponse response;
        response.result = HttpResult::Success;
        response.status = 200;
        response.body = "fake";
        return Task<HttpResponse>::FromResult(response);
    }
};

TEST_F(GameOpsServiceTest, TheServiceInPlaceAnswersItsOriginUntilItIsDropped) {
    // Nothing in place: the ".invalid" host does not resolve.
    EXPECT_EQ(Fetch(kHealth).error, "Could not resolve host: game-ops.tanglory.invalid");
    // Asking for the service is enough to create the default one and register its route; the
    // result is not needed.
    Services::GameOps();
    EXPECT_EQ(Fetch(kHealth).status, 200);
    Services::SetGameOps(std::make_shared<FakeGameOps>());
    EXPECT_EQ(Fetch(kHealth).body, "fake");
    // The slot holds the fake now, and the accessor for the embedded type throws instead of
    // replacing it.
    EXPECT_THROW(Services::EmbeddedGameOps(), InvalidOperationException);
    // Null empties the slot and takes the route away with it.
    Services::SetGameOps(nullptr);
    EXPECT_FALSE(InProcessHttp::IsRegistered(kBase));
    Services::GameOps();  // the default again
    EXPECT_EQ(Fetch(kHealth).status, 200);
    // The engine going away drops the services and their route.
    engine.reset();
    // Only the route is looked at here, since Fetch ticks through the engine pointer, which is now
    // empty.
    EXPECT_FALSE(InProcessHttp::IsRegistered(kBase));
}

}  // namespace
