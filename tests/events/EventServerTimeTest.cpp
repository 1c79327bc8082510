// The server-time fetch against a loopback timestamp service: good, failing, unreadable and
// out-of-bounds answers, one request after a success, and no plain-http address off this machine.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "CycleManagerTestSupport.h"
#include "platform/support/LoopbackServer.h"

namespace {

using namespace cycle_test;

class EventServerTimeTest : public CycleManagerTest {
  protected:
    void SetUp() override {
        CycleManagerTest::SetUp();
        MakeManager({});
        // The base address is static on the manager class, so it is set for each test and points
        // at this fixture's own server. The manager appends /services/v1/timestamp, the path the
        // replies are registered under.
        EventCycleManager::SetServerTimeBaseUrl(server.Url(""));
    }
    // Runs frames until the fetch routine has ended (bounded by wall time: the answer comes from
    // the server's own thread).
    void Fetch() {
        manager->SyncServerTime();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline && manager->IsFetchingServerTime()) {
            engine->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One frame runs even when the loop never did, as for a fetch that ended at once. Running
        // past the deadline raises no failure here; the expectations that follow have to catch it.
        engine->Tick();
    }

    platform::LoopbackServer server;
};

TEST_F(EventServerTimeTest, AGoodAnswerIsStoredOnceAndNotAskedAgain) {
    server.Reply("GET", "/services/v1/timestamp", 200, R"({"timestamp": 1772679600})");
    Fetch();
    EXPECT_EQ(EventCycleManager::utcDateTimeServer, DateTime::FromUnixTimeSeconds(1772679600));
    EXPECT_TRUE(log->Contains("UTC Time: 2026-03-05 03:00:00")) << log->All();

    // With a time already stored, both calls must return without a request. The frames let a
    // routine started by them run before the count is read.
    manager->SyncServerTime();
    manager->SyncServerTime();
    engine->RunFrames(3);
    EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(EventServerTimeTest, FailedUnreadableAndImplausibleAnswersStoreNothing) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        const char* logged;
    };
    // The upper case is the largest int64, far beyond the year 9999. The last body holds a
    // plausible number in quotes, which is refused for its type and not its value.
    const Case cases[] = {
        {"server error", 500, "oops", "Request error: "},
        {"not json", 200, "<html>", "parse"},
        {"no timestamp", 200, R"({"time": 1772679600})", "timestamp"},
        {"zero", 200, R"({"timestamp": 0})", "out of bounds"},
        {"negative", 200, R"({"timestamp": -5})", "out of bounds"},
        {"before this build", 200, R"({"timestamp": 1000000000})", "out of bounds"},
        {"past the last date", 200, R"({"timestamp": 9223372036854775807})", "out of bounds"},
        {"a text", 200, R"({"timestamp": "1772679600"})", "timestamp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four neighbouring cases expect the same "out of bounds" text, so a line left from the
        // case before would satisfy the check below.
        log->lines.clear();
        server.Reply("GET", "/services/v1/timestamp", c.status, c.body);
        Fetch();
        EXPECT_EQ(EventCycleManager::utcDateTimeServer, DateTime()) << log->All();
        EXPECT_TRUE(log->Contains(c.logged)) << log->All();
        EXPECT_FALSE(log->Contains("UTC Time: "));
    }
    // A failed fetch may be tried again.
    EXPECT_EQ(server.RequestCount(), static_cast<int>(std::size(cases)));
}

TEST_F(EventServerTimeTest, PlainHttpOffThisMachineIsNotAsked) {
    // Plain http to the loopback server is accepted in the other tests, so the host decides here.
    // The address is still taken over, as the last line shows; the refusal comes when fetching.
    EventCycleManager::SetServerTimeBaseUrl("http://time.example.invalid");
    Fetch();
    EXPECT_TRUE(log->Contains("Request error: the timestamp service must be reached over https"));
    EXPECT_EQ(EventCycleManager::utcDateTimeServer, DateTime());
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_EQ(EventCycleManager::ServerTimeUrl(), "http://time.example.invalid/services/v1/timestamp");
}

}  // namespace
