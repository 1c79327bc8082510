/*
 * Runs the remote config service against a loopback HTTP server, covering a good answer, answers
 * that fail, and one that arrives after its engine is gone. A fetch asks the endpoint and holds
 * the answer as pending; activation then makes it visible to GetValue, so tests finish the fetch
 * before they activate. Failures must show both in the task's fault and in FetchInfo, with the
 * active values untouched. The shutdown test builds its own engines because it has to destroy one
 * while a request is out.
 */
#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/net/Http.h"
#include "platform/services/remote_config/EmbeddedRemoteConfigService.h"
#include "support/LoopbackServer.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

class RemoteConfigHttpTest : public test::ServiceTest {
  protected:
    // Declared before remote, so the server outlives the service that calls it.
    LoopbackServer server;
    EmbeddedRemoteConfigService remote{dir.path()};

    void UseEndpoint(const std::string& path, int timeoutSeconds = 5) {
        remote.SetSettings({.endpointUrl = server.Url(path), .timeoutSeconds = timeoutSeconds});
    }
};

TEST_F(RemoteConfigHttpTest, TheEndpointsValuesAreFetched) {
    server.Reply("GET", "/values", 200, R"({"revive_cost": 70, "event_on": false, "calendar": "[1,2]"})");
    // The file's 1 and the endpoint's 70 differ, so reading 70 below shows which source answered.
    WriteFile(EmbeddedRemoteConfigService::kValuesFileName, R"({"revive_cost": 1})");  // not used
    UseEndpoint("/values");

    auto fetch = remote.FetchAsync(0s);
    ASSERT_TRUE(Finish(fetch));
    ASSERT_TRUE(fetch.IsCompletedSuccessfully()) << test::FaultMessage(fetch);
    EXPECT_EQ(server.RequestCount(), 1);
    auto activate = remote.ActivateAsync();
    ASSERT_TRUE(Finish(activate));
    EXPECT_EQ(remote.GetValue("revive_cost").AsLong(), 70);
    EXPECT_FALSE(remote.GetValue("event_on").AsBool());
    EXPECT_EQ(remote.GetValue("calendar").AsString(), "[1,2]");
}

TEST_F(RemoteConfigHttpTest, EndpointFailuresFailTheFetchAndKeepEarlierValues) {
    server.Reply("GET", "/good", 200, R"({"revive_cost": 70})");
    server.Reply("GET", "/error", 500, "boom");
    server.Reply("GET", "/broken", 200, R"({"revive_cost": )");
    server.On("GET", "/slow", [](const LoopbackRequest&, LoopbackReply& reply) {
        // Longer than the 1-second timeout used in the loop, so the client gives up first.
        reply.delay = 4s;
        reply.body = R"({"revive_cost": 1})";
    });
    // Activates 70 as the value that each failing fetch below must leave in place.
    UseEndpoint("/good");
    ASSERT_TRUE(Finish(remote.FetchAsync(0s)));
    ASSERT_TRUE(Finish(remote.ActivateAsync()));

    struct Case {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"/error", "the endpoint answered HTTP/1.1 500"},
        {"/broken", "the endpoint's answer is unreadable: not valid JSON"},
        {"/slow", "the endpoint could not be reached"},
    };
    for (const auto& c : cases) {
        UseEndpoint(c.path, 1);
        ScopedLogCapture log;
        auto fetch = remote.FetchAsync(0s);
        ASSERT_TRUE(Finish(fetch)) << c.path;
        EXPECT_NE(test::FaultMessage(fetch).find(c.reason), std::string::npos)
            << c.path << ": " << test::FaultMessage(fetch);
        EXPECT_EQ(remote.FetchInfo().lastFetchFailureReason, FetchFailureReason::Error) << c.path;
        EXPECT_NE(remote.FetchInfo().failureMessage.find(c.reason), std::string::npos) << c.path;
        auto activate = remote.ActivateAsync();
        ASSERT_TRUE(Finish(activate));
        // A failed fetch leaves nothing new to activate, so the result is false.
        EXPECT_FALSE(activate.Result()) << c.path;
        EXPECT_EQ(remote.GetValue("revive_cost").AsLong(), 70) << c.path;
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(RemoteConfigHttpShutdownTest, AnAnswerArrivingAfterTheEngineWentResumesNothing) {
    LoopbackServer server;
    server.On("GET", "/slow", [](const LoopbackRequest&, LoopbackReply& reply) {
        reply.delay = std::chrono::milliseconds(300);
        reply.body = R"({"revive_cost": 1})";
    });
    test::TempDir dir;
    EmbeddedRemoteConfigService remote(dir.path());
    remote.SetSettings({.endpointUrl = server.Url("/slow"), .timeoutSeconds = 5});
    {
        Engine engine(test::OptionsWithDataDir(dir.path()));
        auto fetch = remote.FetchAsync(std::chrono::seconds(0));
        engine.Tick();
        // Waiting until the server has the request puts it in flight before the engine goes; the
        // 300 ms delay gives this scope time to end ahead of the answer.
        ASSERT_TRUE(server.WaitForRequests(1));
    }  // the fetch's frames are destroyed with the engine while the request is out

    Engine next(test::OptionsWithDataDir(dir.path()));
    EXPECT_TRUE(PumpMainThreadUntil([] { return Http::InFlight() == 0; }));
    MainThread::Drain();  // the late completion runs here and must find nothing to resume
    next.Tick();
    // The fetch was marked Pending when it began and never got to record an outcome.
    EXPECT_EQ(remote.FetchInfo().lastFetchStatus, LastFetchStatus::Pending);
}

}  // namespace
}  // namespace platform
