/*
 * Checks how NetworkStatusWatcher turns reachability readings into a status. A test sets the
 * reading, ticks the engine by one poll interval and lets a real request to a loopback server
 * decide whether an offline reading is believed. Connected readings are taken directly, without a
 * request. The onChanged delegate collects the announced changes in events, and the tests take it
 * off the watcher before they destroy it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "framework/net/NetSettings.h"
#include "framework/net/NetworkStatusWatcher.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/net/Http.h"
#include "platform/net/Network.h"
#include "platform/support/LoopbackServer.h"

namespace {

using platform::NetworkReachability;

class NetworkStatusWatcherTest : public ::testing::Test {
  protected:
    // Points the check at the loopback server before a watcher exists, since the first check may
    // start as soon as one is added.
    void SetUp() override { NetSettings::SetConnectivityCheckUrl(server.Url("/generate_204")); }
    void TearDown() override {
        // watcher is null when a test has already destroyed its own, and then there is nothing to
        // detach.
        if (watcher) watcher->OnStatusChanged.Remove(onChanged);
        // The engine goes first, then HTTP, while the server is still alive as a member.
        // Reachability and NetSettings are process-wide, so they are put back for the next test.
        engine.reset();
        platform::Http::Shutdown();
        platform::Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        NetSettings::Reset();
    }

    // The connectivity check answers with this status (and body) after the delay.
    void CheckAnswers(int status, std::string body = "", std::chrono::milliseconds delay = {}) {
        // The values are captured by copy because the handler answers requests long after this
        // function has returned.
        server.On("GET", "/generate_204",
                  [status, body, delay](const platform::LoopbackRequest&, platform::LoopbackReply& reply) {
                      reply.status = status;
                      reply.body = body;
                      reply.delay = delay;
                  });
    }
    void Reading(NetworkReachability reachability) { platform::Network::SetReachability(reachability); }

    NetworkStatusWatcher& Start(NetworkReachability reachability) {
        // The reading has to be in place before the component is added: the tests read a status or
        // a running check right after Start, with no tick in between.
        Reading(reachability);
        watcher = platform::GameObject::Create("NetworkStatusWatcher")->AddComponent<NetworkStatusWatcher>();
        // Listening begins only after AddComponent has returned, so an announcement made while it
        // runs is not recorded.
        watcher->OnStatusChanged.Add(onChanged);
        return *watcher;
    }
    // The check takes wall-clock time while frames are instant: tick until it has ended, bounded by
    // the wall clock, with frames so short that no poll falls in between.
    void FinishCheck() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (watcher->IsVerifying() && std::chrono::steady_clock::now() < deadline) {
            // With at least 1 ms of sleep per tick, ten seconds allow at most about 10,000 ticks.
            // At 0.0001 s each that is 1 s of game time, still short of the two-second poll
            // interval.
            engine->Tick(0.0001);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(watcher->IsVerifying());
    }
    // The next poll: two seconds of real time.
    void NextPoll() { engine->Tick(watcher->pollInterval); }

    // Kept in a unique_ptr so that TearDown can destroy the engine at a chosen point, ahead of the
    // HTTP shutdown.
    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    platform::LoopbackServer server;
    NetworkStatusWatcher* watcher = nullptr;
    std::vector<NetworkStatus> events;
    // One delegate object is kept for the whole fixture because Remove is given the same one that
    // was passed to Add.
    platform::Delegate<NetworkStatus> onChanged{[this](NetworkStatus s) { events.push_back(s); }};
};

TEST_F(NetworkStatusWatcherTest, StartingOfflineIsUnknownUntilTheCheckFails) {
    // The delay of 300 ms keeps the check open while the two instant polls below go by.
    CheckAnswers(503, "", std::chrono::milliseconds(300));
    auto& w = Start(NetworkReachability::NotReachable);
    EXPECT_EQ(w.CurrentStatus(), NetworkStatus::Unknown);
    EXPECT_TRUE(w.IsVerifying());  // the first poll runs at once

    // Two more polls while the check is still out send nothing more.
    NextPoll();
    NextPoll();
    FinishCheck();
    EXPECT_EQ(w.CurrentStatus(), NetworkStatus::Offline);
    EXPECT_EQ(events, std::vector<NetworkStatus>{NetworkStatus::Offline});
    // Three polls have seen an offline reading by now, but only the first sent a request; a
    // running check is not doubled.
    EXPECT_EQ(server.RequestCount(), 1);

    // Once offline, further offline readings neither check nor announce.
    NextPoll();
    NextPoll();
    EXPECT_FALSE(w.IsVerifying());
    EXPECT_EQ(events.size(), 1u);

    // A connected reading is taken at once, here on regaining focus.
    Reading(NetworkReachability::ReachableViaCarrierDataNetwork);
    // Losing and regaining focus takes a new reading without waiting for the next poll; no tick is
    // run here.
    engine->SetFocused(false);
    engine->SetFocused(true);
    EXPECT_EQ(w.CurrentStatus(), NetworkStatus::MobileData);
    EXPECT_TRUE(w.IsConnected());
    EXPECT_EQ(events.back(), NetworkStatus::MobileData);
    // Still the one request from the start: going online needs no confirmation.
    EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(NetworkStatusWatcherTest, AnOfflineReadingCountsOnlyWhenTheCheckFails) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        // WiFi here means that the check overruled the offline reading, so the status stays and no
        // event is due.
        NetworkStatus after;
        const char* log;
    };
    // The status code alone does not decide: a 200 with a JSON body counts as online, while a 200
    // with an HTML page, as a login portal would send, counts as offline.
    const std::vector<Case> cases = {
        {"204 empty", 204, "", NetworkStatus::WiFi, "is online: True"},
        {"200 JSON", 200, "{}", NetworkStatus::WiFi, "is online: True"},
        {"200 login page", 200, "<html>sign in</html>", NetworkStatus::Offline, "is online: False"},
        {"503", 503, "", NetworkStatus::Offline, "is online: False"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CheckAnswers(c.status, c.body);
        auto& w = Start(NetworkReachability::ReachableViaLocalAreaNetwork);
        EXPECT_EQ(w.CurrentStatus(), NetworkStatus::WiFi);
        platform::ScopedLogCapture logs;
        // Clears what starting the watcher may have announced, so only changes caused by the
        // offline reading are counted.
        events.clear();

        Reading(NetworkReachability::NotReachable);
        NextPoll();
        EXPECT_EQ(w.CurrentStatus(), NetworkStatus::WiFi);  // not before the check has answered
        FinishCheck();

        EXPECT_EQ(w.CurrentStatus(), c.after);
        // Events mark a change of status and not a finished check: WiFi to WiFi gives none, WiFi
        // to Offline gives one.
        EXPECT_EQ(events.size(), c.after == NetworkStatus::WiFi ? 0u : 1u);
        EXPECT_TRUE(logs->Contains(std::string("Call api to verify network status, ") + c.log));
        if (c.after == NetworkStatus::WiFi) {
            // The endpoint answered but the flag still says offline: the next poll checks again.
            const int before = server.RequestCount();
            NextPoll();
            EXPECT_TRUE(w.IsVerifying());
            FinishCheck();
            EXPECT_EQ(server.RequestCount(), before + 1);
        }
        w.OnStatusChanged.Remove(onChanged);
        // Only one watcher can live at a time, so the old one has to be gone at once, before the
        // next case starts its own. Clearing the pointer below keeps TearDown away from the
        // destroyed object.
        platform::Object::DestroyImmediate(&w.gameObject());
        watcher = nullptr;
    }
}

TEST_F(NetworkStatusWatcherTest, AReadingThatComesBackDuringTheCheckDecides) {
    struct Case {
        const char* name;
        NetworkReachability comesBack;
        NetworkStatus after;
        std::vector<NetworkStatus> events;
        // Tells the two cases apart. Back on WiFi the status has not changed, so the check runs
        // on, and its failure must not turn the status to Offline. On carrier data the status
        // changes at once and the check is stopped.
        bool checkStopped;
    };
    const std::vector<Case> cases = {
        {"back to the local network",
         NetworkReachability::ReachableViaLocalAreaNetwork,
         NetworkStatus::WiFi,
         {},
         false},
        {"to carrier data",
         NetworkReachability::ReachableViaCarrierDataNetwork,
         NetworkStatus::MobileData,
         {NetworkStatus::MobileData},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failing check, slow enough for a poll to fall inside it.
        CheckAnswers(503, "", std::chrono::milliseconds(500));
        auto& w = Start(NetworkReachability::ReachableViaLocalAreaNetwork);
        events.clear();
        Reading(NetworkReachability::NotReachable);
        NextPoll();
        // The rest only makes sense while the check is out; the delay of 500 ms leaves room for
        // the next poll to fall inside it.
        ASSERT_TRUE(w.IsVerifying());

        Reading(c.comesBack);
        NextPoll();
        EXPECT_EQ(w.IsVerifying(), !c.checkStopped);
        EXPECT_EQ(w.CurrentStatus(), c.after);
        // Returns at once if the check was stopped. Otherwise it waits for the 503, so the checks
        // after it see the effect of a failed answer.
        FinishCheck();

        EXPECT_EQ(w.CurrentStatus(), c.after);
        EXPECT_EQ(events, c.events);
        w.OnStatusChanged.Remove(onChanged);
        platform::Object::DestroyImmediate(&w.gameObject());
        watcher = nullptr;
    }
}

TEST_F(NetworkStatusWatcherTest, OneWatcherForTheRun) {
    auto& first = Start(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(NetworkStatusWatcher::Instance(), &first);
    auto* second = platform::GameObject::Create("Second")->AddComponent<NetworkStatusWatcher>();
    // Gives the engine a frame to finish removing the second watcher before the live ones are
    // counted.
    engine->Tick();
    EXPECT_EQ(NetworkStatusWatcher::Instance(), &first);
    EXPECT_TRUE(platform::FindObjectsOfType<NetworkStatusWatcher>().size() == 1u);
    (void)second;

    first.OnStatusChanged.Remove(onChanged);
    platform::Object::DestroyImmediate(&first.gameObject());
    watcher = nullptr;
    // With the first one gone there is no instance left; the rejected second watcher does not step
    // in.
    EXPECT_EQ(NetworkStatusWatcher::Instance(), nullptr);
}

}  // namespace
