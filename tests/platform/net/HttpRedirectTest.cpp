// A request can refuse to follow redirects: the 3xx is its answer, and the host the Location
// names never sees the request nor its credentials.
#include <gtest/gtest.h>

#include "platform/engine/MainThread.h"
#include "platform/net/Http.h"
#include "platform/support/LoopbackServer.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Runs two loopback servers: origin answers /start with a redirect, 302 for GET and 307 for POST,
// and elsewhere holds the landing page. The request count of elsewhere tells whether a redirect
// was followed.
class HttpRedirectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Completions are delivered through the main-thread queue, which the test thread pumps, so
        // it takes that role before anything is sent.
        MainThread::MarkMainThread();
        // The redirect points at another server, as a hijacked answer would.
        origin.On("GET", "/start", [this](const LoopbackRequest&, LoopbackReply& reply) {
            reply.status = 302;
            reply.body = "moved";
            reply.headers = {{"Location", elsewhere.Url("/landing")}};
        });
        origin.On("POST", "/start", [this](const LoopbackRequest&, LoopbackReply& reply) {
            reply.status = 307;
            reply.headers = {{"Location", elsewhere.Url("/landing")}};
        });
        elsewhere.Reply("GET", "/landing", 200, "landed", "text/plain");
        elsewhere.Reply("POST", "/landing", 200, "landed", "text/plain");
    }
    void TearDown() override {
        // Open requests are ended first, then whatever is left in the queue is dropped.
        Http::Shutdown();
        MainThread::Clear();
    }

    static HttpResponse SendAndWait(HttpRequest request) {
        auto op = Http::Send(std::move(request));
        // ASSERT_TRUE cannot be used in a function that returns a value, so after a time-out the
        // test goes on with an unfinished response.
        EXPECT_TRUE(PumpMainThreadUntil([&] { return op->isDone(); }, 5s)) << op->request().url;
        return op->response();
    }

    LoopbackServer origin;
    LoopbackServer elsewhere;
};

TEST_F(HttpRedirectTest, FollowingIsTheDefault) {
    HttpRequest request = HttpRequest::Get(origin.Url("/start"));
    EXPECT_TRUE(request.followRedirects);
    HttpResponse response = SendAndWait(request);
    EXPECT_EQ(response.result, HttpResult::Success);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "landed");
    EXPECT_EQ(elsewhere.RequestCount(), 1);
}

TEST_F(HttpRedirectTest, OffTheRedirectIsTheAnswerAndTheOtherHostSeesNothing) {
    struct Case {
        const char* method;
        int status;
        const char* body;
    };
    // A 307 keeps the method and body, so following it would repeat the POST in full at the other
    // server. Its handler sets no body, hence the empty expected text.
    for (const Case& c : {Case{"GET", 302, "moved"}, Case{"POST", 307, ""}}) {
        SCOPED_TRACE(c.method);
        HttpRequest request;
        request.method = c.method;
        request.url = origin.Url("/start");
        if (request.method == "POST") request.body = R"({"a":1})";
        request.SetHeader("Authorization", "Bearer secret-token");
        request.followRedirects = false;
        HttpResponse response = SendAndWait(request);
        // With following off, a 3xx counts as Success and not as a ProtocolError.
        EXPECT_EQ(response.result, HttpResult::Success);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.GetHeader("Location"), elsewhere.Url("/landing"));
    }
    // The counts cover both cases together: one request each at origin and none elsewhere.
    EXPECT_EQ(origin.RequestCount(), 2);
    EXPECT_EQ(elsewhere.RequestCount(), 0);
}

}  // namespace
