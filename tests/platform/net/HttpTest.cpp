/*
 * Sends real HTTP requests to a loopback server and checks how each kind of outcome is reported,
 * from plain answers to broken connections, time-outs, aborts, shutdown and malformed requests.
 * Transfers run on a worker, but their completions wait in the main-thread queue, so a test pumps
 * that queue until the operation is done. The HTTP worker and the queue are shared by the whole
 * process, which is why the fixture marks the main thread before a test, then shuts HTTP down and
 * clears the queue after it.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <thread>

#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/net/Http.h"
#include "platform/net/Network.h"
#include "platform/support/LoopbackServer.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

std::string Lower(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 0x7F.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override { MainThread::MarkMainThread(); }
    void TearDown() override {
        // Shutdown comes before Clear, so completions left over from ended transfers do not stay
        // queued for the next test.
        Http::Shutdown();
        MainThread::Clear();
    }

    // Sends a request and pumps the queue until it is done or the budget runs out. The budget is
    // the test's own limit, separate from the request's time-out; if it runs out, the expectation
    // fails and the unfinished response is returned.
    static HttpResponse SendAndWait(HttpRequest request, std::chrono::milliseconds budget = 5s) {
        auto op = Http::Send(std::move(request));
        EXPECT_TRUE(PumpMainThreadUntil([&] { return op->isDone(); }, budget)) << op->request().url;
        return op->response();
    }

    LoopbackServer server;
};

TEST_F(HttpTest, AnswersMapToOutcomeStatusBodyAndErrorText) {
    server.On("GET", "/json", [](const LoopbackRequest&, LoopbackReply& reply) {
        reply.body = R"({"status":"ok","timestamp":"2024-05-01T10:00:00+00:00"})";
        reply.contentType = "application/json";
        reply.headers = {{"X-Request-Id", "req-7"}};
    });
    server.Reply("GET", "/empty", 204, "");
    server.Reply("GET", "/missing", 404, R"({"error":"not found","error_code":"E1"})");
    server.Reply("GET", "/broken", 500, "");
    server.On("GET", "/moved", [this](const LoopbackRequest&, LoopbackReply& reply) {
        reply.status = 302;
        reply.headers = {{"Location", server.Url("/json")}};
    });

    struct Case {
        const char* path;
        HttpResult result;
        int status;
        std::string body;
        std::string error;
    };
    const std::string json = R"({"status":"ok","timestamp":"2024-05-01T10:00:00+00:00"})";
    // A ProtocolError is still a complete answer: the body is kept and the error text is the
    // status line. A 204 with no body is a Success.
    const Case cases[] = {
        {"/json", HttpResult::Success, 200, json, ""},
        {"/empty", HttpResult::Success, 204, "", ""},
        {"/missing", HttpResult::ProtocolError, 404, R"({"error":"not found","error_code":"E1"})",
         "HTTP/1.1 404 Not Found"},
        {"/broken", HttpResult::ProtocolError, 500, "", "HTTP/1.1 500 Internal Server Error"},
        {"/moved", HttpResult::Success, 200, json, ""},  // redirects are followed
        {"/nowhere", HttpResult::ProtocolError, 404, "no handler", "HTTP/1.1 404 Not Found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResponse response = SendAndWait(HttpRequest::Get(server.Url(c.path), 5));
        EXPECT_EQ(response.result, c.result);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.error, c.error);
        EXPECT_FALSE(response.aborted);
    }
    // Headers of the final answer, looked up regardless of case.
    HttpResponse moved = SendAndWait(HttpRequest::Get(server.Url("/moved")));
    EXPECT_EQ(moved.GetHeader("x-request-id"), "req-7");
    // Location belonged to the 302 on the way, so its absence shows that headers of intermediate
    // answers are not kept.
    EXPECT_FALSE(moved.GetHeader("Location"));
}

TEST_F(HttpTest, MethodHeadersAndRawBodyReachTheServer) {
    server.Reply("POST", "/gift", 200, "{}");
    server.Reply("PATCH", "/profile", 200, "{}");
    server.Reply("GET", "/state", 200, "{}");
    // The accented letters take more than one byte each, so a length counted in characters would
    // cut the body short.
    const std::string body = R"({"code":"QUÀ-2024","note":"Thời gian chuẩn"})";

    HttpRequest post = HttpRequest::Post(server.Url("/gift"), body, "application/json", 5);
    // The two trace names differ only in case, so the second call must find and replace the first
    // header.
    post.SetHeader("Authorization", "Bearer tok").SetHeader("X-Trace", "a").SetHeader("x-trace", "b");
    ASSERT_EQ(SendAndWait(post).result, HttpResult::Success);

    HttpRequest patch;
    patch.method = "patch";  // verbs are not case-sensitive for callers
    patch.url = server.Url("/profile");
    patch.body = R"({"name":"x"})";
    ASSERT_EQ(SendAndWait(patch).result, HttpResult::Success);
    ASSERT_EQ(SendAndWait(HttpRequest::Get(server.Url("/state"))).result, HttpResult::Success);

    // Each request finished before the next was sent, so the recorded order matches the sending
    // order and the indexes below are fixed.
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    const auto& p = requests[0];
    EXPECT_EQ(p.method, "POST");
    EXPECT_EQ(p.body, body);  // bytes exactly as given, UTF-8 included
    EXPECT_EQ(p.GetHeader("Content-Type"), "application/json");
    EXPECT_EQ(p.GetHeader("Authorization"), "Bearer tok");
    EXPECT_EQ(p.GetHeader("X-Trace"), "b");  // SetHeader replaced, not added
    // An Expect header would have the client wait for the server's go-ahead before sending the
    // body.
    EXPECT_FALSE(p.GetHeader("Expect"));

    EXPECT_EQ(requests[1].method, "PATCH");
    EXPECT_EQ(requests[1].body, R"({"name":"x"})");
    // Raw bytes without a type are not labelled as a submitted form.
    EXPECT_EQ(requests[1].GetHeader("Content-Type"), "application/octet-stream");

    EXPECT_EQ(requests[2].method, "GET");
    EXPECT_TRUE(requests[2].body.empty());
    // The POST before it carried both headers, so this also shows that nothing carries over from
    // one request to the next.
    EXPECT_FALSE(requests[2].GetHeader("Authorization"));
    EXPECT_FALSE(requests[2].GetHeader("Content-Type"));
}

TEST_F(HttpTest, CompletionWaitsForTheMainThreadQueue) {
    server.Reply("GET", "/ping", 200, "pong");
    const auto testThread = std::this_thread::get_id();
    std::vector<std::string> calls;
    std::thread::id callbackThread;

    auto op = Http::Send(HttpRequest::Get(server.Url("/ping")));
    op->OnCompleted([&](const HttpResponse& r) {
        callbackThread = std::this_thread::get_id();
        calls.push_back("first:" + r.body);
        // The operation already counts as done while its callbacks run, so a callback may read the
        // response from it.
        EXPECT_TRUE(op->isDone());
    });
    op->OnCompleted([&](const HttpResponse&) { calls.push_back("second"); });

    // The transfer finishes on the worker, but nothing is done until the queue runs.
    ASSERT_TRUE(server.WaitForRequests(1));
    auto deadline = std::chrono::steady_clock::now() + 5s;
    // This loop only sleeps and does not pump, so the transfer can end on the worker while its
    // completion stays queued.
    while (Http::InFlight() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(Http::InFlight(), 0);
    EXPECT_FALSE(op->isDone());
    // Until the queue runs, the operation shows InProgress even though the transfer is over.
    EXPECT_EQ(op->response().result, HttpResult::InProgress);
    EXPECT_TRUE(calls.empty());

    ASSERT_TRUE(PumpMainThreadUntil([&] { return op->isDone(); }));
    EXPECT_EQ(callbackThread, testThread);
    // Callbacks run in the order they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:pong", "second"}));

    // Added after completion: runs at once, with the same response.
    std::string late;
    op->OnCompleted([&](const HttpResponse& r) { late = r.body; });
    EXPECT_EQ(late, "pong");
}

TEST_F(HttpTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    server.Reply("GET", "/ping", 200, "pong");
    ScopedLogCapture log;
    bool secondRan = false;
    auto op = Http::Send(HttpRequest::Get(server.Url("/ping")));
    // The exception must be caught around this one callback; if it escaped, the next callback
    // would be skipped and the pump would throw into the test.
    op->OnCompleted([](const HttpResponse&) { throw std::runtime_error("handler broke"); });
    op->OnCompleted([&](const HttpResponse&) { secondRan = true; });
    ASSERT_TRUE(PumpMainThreadUntil([&] { return op->isDone(); }));
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(log->Contains(LogType::Exception, "handler broke"));
}

TEST_F(HttpTest, ConcurrentRequestsKeepTheirOwnAnswers) {
    server.On("GET", "/echo", [](const LoopbackRequest& request, LoopbackReply& reply) {
        // The target is echoed whole, so an answer given to the wrong operation would show. Its
        // last character is the index digit: i=0 waits 50 ms and i=9 waits 5 ms.
        reply.body = request.target;
        // Later requests answer sooner, so completions arrive out of order.
        reply.delay = std::chrono::milliseconds(5 * (10 - static_cast<int>(request.target.back() - '0')));
    });
    std::vector<std::shared_ptr<HttpOperation>> ops;
    // All ten are sent before the queue is pumped, so they overlap. The index must stay a single
    // digit for the delay sum to work.
    for (int i = 0; i < 10; ++i)
        ops.push_back(Http::Send(HttpRequest::Get(server.Url("/echo?i=" + std::to_string(i)))));
    ASSERT_TRUE(PumpMainThreadUntil(
        [&] { return std::all_of(ops.begin(), ops.end(), [](const auto& op) { return op->isDone(); }); }));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ops[i]->response().result, HttpResult::Success);
        EXPECT_EQ(ops[i]->response().body, "/echo?i=" + std::to_string(i));
    }
}

TEST_F(HttpTest, SlowServerHitsTheRequestTimeOut) {
    server.On("GET", "/slow", [](const LoopbackRequest&, LoopbackReply& reply) {
        reply.delay = 4s;
        reply.body = "late";
    });
    auto started = std::chrono::steady_clock::now();
    // The budget ends before the handler would answer: only the time-out can finish it.
    HttpResponse response = SendAndWait(HttpRequest::Get(server.Url("/slow"), 1), 3s);
    // The lower bound sits a little under the 1 s time-out to leave room for timer rounding, while
    // still ruling out an immediate failure.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 900ms);
    EXPECT_EQ(response.result, HttpResult::ConnectionError);
    // No status line arrived, so the status stays 0.
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.body.empty());
    EXPECT_NE(Lower(response.error).find("timed out"), std::string::npos) << response.error;
}

// A port that is bound but not listening refuses connections at once.
class ClosedPort {
  public:
    ClosedPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The address is zeroed, so the port stays 0 and bind picks a free one; getsockname then
        // reads back which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    // The socket stays open for the object's whole life, so no other program can take the port and
    // start answering on it.
    ~ClosedPort() { ::close(fd_); }
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_F(HttpTest, BrokenConnectionsAreConnectionErrors) {
    // This connection breaks after the headers, while the closed port refuses it outright. Both
    // must give a ConnectionError with an empty body.
    server.On("GET", "/drop",
              [](const LoopbackRequest&, LoopbackReply& reply) { reply.dropAfterHeaders = true; });
    ClosedPort closed;
    const std::string urls[] = {server.Url("/drop"),
                                "http://127.0.0.1:" + std::to_string(closed.port()) + "/"};
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        HttpResponse response = SendAndWait(HttpRequest::Get(url, 5));
        EXPECT_EQ(response.result, HttpResult::ConnectionError);
        EXPECT_TRUE(response.body.empty());
        EXPECT_FALSE(response.error.empty());
        // The aborted flag separates a cancelled request from a network failure, since both report
        // ConnectionError.
        EXPECT_FALSE(response.aborted);
    }
}

// Does not use the fixture, so it marks the main thread and shuts HTTP down itself.
TEST(HttpTls, UntrustedCertificateFailsWithATlsErrorText) {
    MainThread::MarkMainThread();
    LoopbackServer tls(LoopbackServer::Tls::SelfSigned);
    tls.Reply("GET", "/api/v1/health", 200, "{}");
    auto op = Http::Send(HttpRequest::Get(tls.Url("/api/v1/health"), 5));
    ASSERT_TRUE(PumpMainThreadUntil([&] { return op->isDone(); }));
    HttpResponse response = op->response();
    EXPECT_EQ(response.result, HttpResult::ConnectionError);
    std::string error = Lower(response.error);
    // The wording depends on the TLS library, so either word is accepted, in upper or lower case.
    EXPECT_TRUE(error.find("ssl") != std::string::npos || error.find("certificate") != std::string::npos)
        << response.error;
    EXPECT_EQ(tls.RequestCount(), 0);  // verification stopped it before any request was sent
    Http::Shutdown();
}

TEST_F(HttpTest, AbortCancelsAtOnceAndReleasesCallbacks) {
    server.On("GET", "/slow", [](const LoopbackRequest&, LoopbackReply& reply) { reply.delay = 4s; });
    auto op = Http::Send(HttpRequest::Get(server.Url("/slow"), 10));
    // Serves as a probe: the stored callback holds a second reference, so the use count drops from
    // 2 to 1 once the callback is destroyed.
    auto capture = std::make_shared<int>(0);
    bool ran = false;
    op->OnCompleted([&ran, capture](const HttpResponse&) { ran = true; });
    // Waiting for the server to receive the request makes sure the abort hits a transfer already
    // under way.
    ASSERT_TRUE(server.WaitForRequests(1));

    op->Abort();
    // Abort finishes the operation inside the call, with no pumping of the queue.
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(capture.use_count(), 1);  // the callback and what it held are gone
    HttpResponse response = op->response();
    EXPECT_EQ(response.result, HttpResult::ConnectionError);
    EXPECT_EQ(response.error, "Request aborted");
    EXPECT_TRUE(response.aborted);

    // The transfer leaves the worker long before the server would have answered.
    EXPECT_TRUE(PumpMainThreadUntil([] { return Http::InFlight() == 0; }, 2s));
    // Runs anything the ended transfer may still have queued, to show that a late completion does
    // not bring the callback back.
    MainThread::Drain();
    EXPECT_FALSE(ran);
    op->Abort();  // a second abort changes nothing

    HttpResult late = HttpResult::InProgress;
    // A callback added after the abort runs at once and gets the aborted result, just as one added
    // after a normal completion does.
    op->OnCompleted([&](const HttpResponse& r) { late = r.result; });
    EXPECT_EQ(late, HttpResult::ConnectionError);
}

TEST_F(HttpTest, CompletionDroppedByTheQueueEndsTheOperation) {
    server.Reply("GET", "/ping", 200, "pong");
    auto op = Http::Send(HttpRequest::Get(server.Url("/ping")));
    bool ran = false;
    // A callback holding its own operation: only ending the operation breaks the cycle.
    op->OnCompleted([&ran, self = op](const HttpResponse&) { ran = true; });
    ASSERT_TRUE(server.WaitForRequests(1));
    auto deadline = std::chrono::steady_clock::now() + 5s;
    // Waits for the completion to be queued without pumping, so that it is still unrun when the
    // queue is cleared.
    while (MainThread::Pending() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(MainThread::Pending(), 1);

    MainThread::Clear();  // the engine shutting down
    // Dropping the queued completion must end the operation as aborted even though the server
    // answered 200; otherwise anyone polling isDone would wait forever.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->response().aborted);
    EXPECT_FALSE(ran);
    // The callback held a second reference to the operation, so a count of 1 shows that it was
    // released without being run.
    EXPECT_EQ(op.use_count(), 1);
}

TEST_F(HttpTest, ShutdownEndsOpenRequestsAndTheNextSendStartsAfresh) {
    server.On("GET", "/slow", [](const LoopbackRequest&, LoopbackReply& reply) { reply.delay = 4s; });
    server.Reply("GET", "/ping", 200, "pong");
    auto slow = Http::Send(HttpRequest::Get(server.Url("/slow"), 10));
    ASSERT_TRUE(server.WaitForRequests(1));

    // Shutdown ends the open request before it returns: the operation is done and nothing is in
    // flight, though the queue was not pumped.
    Http::Shutdown();
    EXPECT_TRUE(slow->isDone());
    EXPECT_TRUE(slow->response().aborted);
    EXPECT_EQ(Http::InFlight(), 0);

    // No restart call is needed, as the next Send brings the worker back by itself.
    HttpResponse again = SendAndWait(HttpRequest::Get(server.Url("/ping")));
    EXPECT_EQ(again.result, HttpResult::Success);
    EXPECT_EQ(again.body, "pong");
}

TEST_F(HttpTest, MalformedRequestsAreLoggedAndFailThroughTheQueue) {
    struct Case {
        const char* what;
        HttpRequest request;
    };
    HttpRequest injected = HttpRequest::Get(server.Url("/x"));
    // Sent as it is, the line break would end X-Note and turn the rest of the value into a header
    // line of its own.
    injected.SetHeader("X-Note", "a\r\nX-Admin: 1");
    HttpRequest badVerb = HttpRequest::Get(server.Url("/x"));
    // A space ends the method in an HTTP request line, so a verb containing one cannot be sent.
    badVerb.method = "GE T";
    const Case cases[] = {
        {"no scheme", HttpRequest::Get("127.0.0.1/x")},
        {"other scheme", HttpRequest::Get("ftp://127.0.0.1/x")},
        {"empty", HttpRequest::Get("")},
        {"space in URL", HttpRequest::Get(server.Url("/a b"))},
        {"header line break", injected},
        {"verb", badVerb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLogCapture log;
        auto op = Http::Send(c.request);
        // Even a request refused at once completes later through the queue, so a caller can add
        // callbacks after Send returns and see the same order of events as for a real transfer.
        EXPECT_FALSE(op->isDone());  // never completes inside Send()
        ASSERT_TRUE(PumpMainThreadUntil([&] { return op->isDone(); }));
        EXPECT_EQ(op->response().result, HttpResult::ConnectionError);
        // The capture is made anew for each case, so the count of 1 means one error per bad
        // request.
        EXPECT_EQ(log->Count(LogType::Error), 1);
        EXPECT_TRUE(log->Contains(LogType::Error, "[Http] Invalid"));
    }
    // Three of the cases do point at this server, so a count of 0 shows they were stopped before
    // being sent.
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST(NetworkReachability, DefaultsToLocalNetworkAndIsSettable) {
    EXPECT_EQ(Network::Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Network::SetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Network::Reachability(), NetworkReachability::NotReachable);
    // The names are C strings, so they are compared by content and not by pointer.
    EXPECT_STREQ(NetworkReachabilityName(NetworkReachability::NotReachable), "NotReachable");
    EXPECT_STREQ(NetworkReachabilityName(NetworkReachability::ReachableViaCarrierDataNetwork),
                 "ReachableViaCarrierDataNetwork");
    EXPECT_STREQ(HttpResultName(HttpResult::ProtocolError), "ProtocolError");
    // A process-wide setting: the tests after this one run on a connected phone.
    Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
