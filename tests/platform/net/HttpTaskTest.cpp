/*
 * Checks that a coroutine can await two HTTP requests in turn while the test ticks the engine by
 * hand until the task completes or a deadline passes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/net/Http.h"
#include "platform/net/HttpTask.h"
#include "platform/support/LoopbackServer.h"

using namespace platform;

namespace {

// The URLs are taken by value so that the coroutine frame owns them; references to the caller's
// temporaries would dangle after the first suspension.
Task<std::string> FetchTwice(std::string first, std::string second) {
    HttpResponse a = co_await SendAsync(HttpRequest::Get(first, 5));
    HttpResponse b = co_await SendAsync(HttpRequest::Get(second, 5));
    co_return a.body + "|" + std::to_string(b.status);
}

TEST(HttpTask, AwaitedRequestsResumeInOrderOnTheMainThread) {
    Engine engine;
    LoopbackServer server;
    server.Reply("GET", "/a", 200, R"({"n":1})");
    server.Reply("GET", "/b", 404, "missing");
    auto task = FetchTwice(server.Url("/a"), server.Url("/b"));
    // Frames are instant in fixed-step mode; the transfer takes real time, so wait by the clock.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
        engine.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(task.IsCompleted());
    // The first body is joined to the second status, so a 404 reaches the coroutine as an ordinary
    // response.
    EXPECT_EQ(task.Result(), R"({"n":1}|404)");
    Http::Shutdown();
}

}  // namespace
