// Requests to an in-process server's origin: answered on the main thread, delivered through the
// main-thread queue like a transfer.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/net/Http.h"
#include "platform/net/InProcessHttp.h"

using namespace platform;

namespace {

// Already in the form OriginOf produces: lower case, no default port, no path. The tests send
// other spellings of it, and they still have to reach the handler registered here.
constexpr const char* kOrigin = "https://local.invalid";

HttpResponse Ok(std::string body) {
    HttpResponse response;
    response.result = HttpResult::Success;
    response.status = 200;
    response.body = std::move(body);
    return response;
}

// Stays suspended for the given real seconds before it yields a response, so the handler that
// returns it leaves its request pending across frames.
Task<HttpResponse> AnswerLater(double seconds) {
    co_await WaitForSecondsRealtime{static_cast<float>(seconds)};
    co_return Ok("late");
}

// Two URLs belong to the same origin exactly when these strings are equal. In the first row the
// host is put in lower case and the path and query are dropped. ":443" vanishes for https and
// ":80" for http, while ":8443" stays because it is not the scheme's default. A trailing dot on
// the host and any user part are dropped too. A scheme other than http or https, an empty host, a
// port that is not a number, or no scheme at all gives nullopt.
TEST(InProcessHttpOrigin, ComparesSchemeHostAndPortOnly) {
    struct Case {
        const char* url;
        std::optional<std::string> origin;
    };
    const Case cases[] = {
        {"https://Game-Ops.Tanglory.INVALID/api/v1/health?x=1", "https://game-ops.tanglory.invalid"},
        {"https://game-ops.tanglory.invalid:443/x", "https://game-ops.tanglory.invalid"},
        {"https://game-ops.tanglory.invalid./x", "https://game-ops.tanglory.invalid"},
        {"https://game-ops.tanglory.invalid:8443", "https://game-ops.tanglory.invalid:8443"},
        {"http://game-ops.tanglory.invalid:80/x", "http://game-ops.tanglory.invalid"},
        {"https://player@game-ops.tanglory.invalid/", "https://game-ops.tanglory.invalid"},
        // The host is what follows the last '@': this one goes to the loopback address.
        {"https://game-ops.tanglory.invalid@127.0.0.1:9/", "https://127.0.0.1:9"},
        {"https://[::1]:8080/x", "https://[::1]:8080"},
        {"ftp://game-ops.tanglory.invalid/", std::nullopt},
        {"https:///x", std::nullopt},
        {"https://host:port/", std::nullopt},
        {"game-ops.tanglory.invalid/api", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(InProcessHttp::OriginOf(c.url), c.origin) << c.url;
}

class InProcessHttpTest : public ::testing::Test {
  protected:
    // Registered handlers capture locals of the test body by reference, and those are gone by the
    // time this runs, so the handler is taken out before the engine is torn down. A test may
    // already have reset the engine; resetting an empty pointer does nothing.
    void TearDown() override {
        InProcessHttp::Unregister(kOrigin);
        engine.reset();
    }

    std::shared_ptr<HttpOperation> Send(const std::string& url) {
        return Http::Send(HttpRequest::Get(url, 5));
    }

    // The test framework builds a new fixture for each test, so each one starts with its own
    // engine and no frames run.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

TEST_F(InProcessHttpTest, AnswersArriveThroughTheMainThreadQueueNeverInsideSend) {
    std::string seenUrl;
    InProcessHttp::Register(kOrigin, [&](const HttpRequest& request) {
        seenUrl = request.url;
        return Task<HttpResponse>::FromResult(Ok("hello"));
    });
    // Upper case and the explicit default port still match kOrigin, yet the handler is given the
    // URL as it was written, not the normalized form.
    auto op = Send("https://LOCAL.invalid:443/path?q=1");
    int calls = 0;
    op->OnCompleted([&](const HttpResponse&) { ++calls; });
    // The server has answered, but the caller hears of it only in the next frame.
    EXPECT_EQ(seenUrl, "https://LOCAL.invalid:443/path?q=1");
    // Send has already run the handler, but completion waits for a Tick. Code that attaches
    // OnCompleted right after Send therefore cannot miss the answer.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(calls, 0);
    engine->Tick();
    // Fatal on purpose: the checks below read response(), which only means something once the
    // operation is done.
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(op->response().result, HttpResult::Success);
    EXPECT_EQ(op->response().body, "hello");
    EXPECT_EQ(Http::InFlight(), 0) << "nothing went to the transfer worker";
}

TEST_F(InProcessHttpTest, FailuresAndUnservedInvalidHostsAreConnectionErrors) {
    // The explicit return type is needed: a lambda whose body only throws would be deduced to
    // return void. The exception does not leave Send; its message becomes the error text of the
    // response.
    InProcessHttp::Register(
        kOrigin, [](const HttpRequest&) -> Task<HttpResponse> { throw std::runtime_error("server broke"); });
    struct Case {
        const char* url;
        const char* error;
    };
    for (const Case& c : {Case{"https://local.invalid/x", "server broke"},
                          // No server for it and a name that never resolves: no resolver is asked.
                          Case{"https://nobody.invalid/x", "Could not resolve host: nobody.invalid"},
                          // Another port is another origin.
                          Case{"https://local.invalid:8443/x", "Could not resolve host: local.invalid"}}) {
        SCOPED_TRACE(c.url);
        auto op = Send(c.url);
        // Even a request that fails at once is reported like an answer, through the next Tick, so
        // callers have a single completion path.
        EXPECT_FALSE(op->isDone());
        engine->Tick();
        ASSERT_TRUE(op->isDone());
        EXPECT_EQ(op->response().result, HttpResult::ConnectionError);
        EXPECT_EQ(op->response().error, c.error);
    }
    EXPECT_EQ(Http::InFlight(), 0);
}

TEST_F(InProcessHttpTest, ARequestFromAnotherThreadIsServedOnTheMainThread) {
    bool onMainThread = false;
    InProcessHttp::Register(kOrigin, [&](const HttpRequest&) {
        onMainThread = MainThread::IsMainThread();
        return Task<HttpResponse>::FromResult(Ok("main"));
    });
    std::shared_ptr<HttpOperation> op;
    // The join ends the sending thread before any frame runs, so from here on op is touched by
    // this thread alone.
    std::thread([&] { op = Send("https://local.invalid/x"); }).join();
    ASSERT_TRUE(op);
    // The request first has to reach the main thread and its answer then has to be delivered. The
    // loop allows up to three frames for that and does not pin down which one completes it.
    for (int i = 0; i < 3 && !op->isDone(); ++i) engine->Tick();
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(op->response().body, "main");
}

TEST_F(InProcessHttpTest, AnAnswerStillPendingWhenTheEngineGoesAwayEndsAsAborted) {
    // A wait of 100 s is far longer than the three frames run below, so the answer cannot arrive
    // before the engine is destroyed.
    InProcessHttp::Register(kOrigin, [](const HttpRequest&) { return AnswerLater(100); });
    auto op = Send("https://local.invalid/slow");
    bool called = false;
    op->OnCompleted([&](const HttpResponse&) { called = true; });
    engine->RunFrames(3);
    EXPECT_FALSE(op->isDone());
    // The shared pointer keeps the operation alive past the engine, so its final state can still
    // be read.
    engine.reset();
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->response().aborted);
    EXPECT_FALSE(called) << "an abort releases the callbacks unrun";
}

}  // namespace
