/*
 * Runs the game against the embedded backend to check what FirebaseManager does before, at and
 * after readiness. Until the dependency check succeeds, events and user properties are held in the
 * manager; readiness then lets the trackers speak, sends the properties, flushes the events,
 * raises the init notification and starts the first fetch. A case scripts the backend first, then
 * runs frames, and compares the backend's records, which keep the order of sending. Listeners and
 * hooks are static, so TearDown has to detach them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "remote_config/FirebaseManager.h"
#include "remote_config/SDKManager.h"
#include "BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::AnalyticsParameter;
using platform::AnalyticsRecord;
using platform::LogType;

const char* kTable = R"(
    {"VariableName": "revive_cost", "Type": 0, "DefaultValue": "5"},
    {"VariableName": "new_sdk_v4_configs", "Type": 2, "DefaultValue": ""}
)";

// A run of the game with the embedded backend; the dependency status is chosen before the
// manager's first frame.
class BackendBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = test::EngineWithTable(data.path(), resources.path(), kTable);
        Remote().SetSourceValues(std::map<std::string, std::string>{{"revive_cost", "8"}});
        FirebaseManager::onFirebaseInitSuccess.Add(onInit);
        FirebaseManager::OnRemoteConfigFetched.Add(onFetched);
        FirebaseManager::OnUserLapsePropertySent.Add(onLapse);
    }
    void TearDown() override {
        // These delegates capture the fixture, and the notifications they hang on are static: one
        // left attached would be called with a destroyed fixture.
        FirebaseManager::onFirebaseInitSuccess.Remove(onInit);
        FirebaseManager::OnRemoteConfigFetched.Remove(onFetched);
        FirebaseManager::OnUserLapsePropertySent.Remove(onLapse);
        // Removed here for the cases that added it; the others do without it.
        SDKManager::OnBackendReadyForTrackers.Remove(tracker);
        FirebaseManager::RefreshUserLapseProperty = nullptr;
        SDKManager::RefreshUserProperties = nullptr;
        // The session case speeds time up tenfold, which would otherwise carry over to the cases
        // after it.
        platform::Time::SetTimeScale(1);
        engine.reset();
        // Clears the embedded services, so that a dependency status, script or record list set by
        // one case is not met by the next.
        platform::Services::Reset();
    }

    platform::EmbeddedAnalyticsService& Backend() { return platform::Services::EmbeddedAnalytics(); }
    platform::EmbeddedRemoteConfigService& Remote() { return platform::Services::EmbeddedRemoteConfig(); }
    FirebaseManager& Manager() { return *FirebaseManager::Instance(); }
    void RunUntilReady() { backend_test::RunUntilReady(*engine); }
    std::vector<std::string> Sent() const { return backend_test::Sent(); }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    int initCount = 0;
    // How many records the backend held at the moment of the init notification. Equal to the final
    // count, it proves the flush came first.
    size_t sentAtInit = 0;
    std::vector<bool> fetched;
    std::vector<std::string> lapses;
    platform::Delegate<> onInit{[this] {
        ++initCount;
        sentAtInit = platform::Services::EmbeddedAnalytics().Records().size();
    }};
    platform::Delegate<bool> onFetched{[this](bool ok) { fetched.push_back(ok); }};
    platform::Delegate<const std::string&> onLapse{[this](const std::string& v) { lapses.push_back(v); }};
    // Logs an event from inside the readiness hook, which makes the hook's place in the order of
    // sending visible.
    platform::Delegate<> tracker{[] { FirebaseManager::LogEvent("tracker_session_start"); }};
};

// Without the dependencies nothing leaves the device: events and properties stay held, no fetch
// starts and no notification is raised.
TEST_F(BackendBridgeTest, UnavailableDependenciesLeaveTheBridgeUnreadyForTheWholeRun) {
    Backend().SetDependencyStatus(platform::DependencyStatus::UnavailableMissing);
    SDKManager::OnBackendReadyForTrackers.Add(tracker);
    platform::ScopedLogCapture log;
    // Five more than the queue takes: 200 are held and 5 are counted as dropped.
    for (int i = 0; i < 205; ++i) FirebaseManager::LogEvent("early_" + std::to_string(i));
    FirebaseManager::SetUserProperty("user_tier", "A");
    // Runs past the two-minute mark, so a session event would appear if its timer ran without
    // readiness.
    engine->RunSeconds(150);

    EXPECT_FALSE(FirebaseManager::IsReady());
    EXPECT_TRUE(log->Contains(LogType::Warning, "UnavailableMissing"));
    EXPECT_TRUE(Backend().Records().empty());  // no session_2m, no tracker event, nothing flushed
    EXPECT_EQ(initCount, 0);
    EXPECT_EQ(Remote().SourceFetchCount(), 0);
    EXPECT_FALSE(FirebaseManager::IsRemoteConfigReady());
    EXPECT_TRUE(fetched.empty());
    EXPECT_EQ(Manager().PendingEvents().size(), 200u);
    EXPECT_EQ(Manager().DroppedPendingEventCount(), 5);
    EXPECT_EQ(Manager().PendingUserProperties().size(), 1u);
}

TEST_F(BackendBridgeTest, ReadinessSendsInitialisationFirstThenPropertiesThenTheFirst200Events) {
    SDKManager::OnBackendReadyForTrackers.Add(tracker);
    // This hook is called during readiness, and the property it sets goes out ahead of those held
    // since before.
    FirebaseManager::RefreshUserLapseProperty = [] { FirebaseManager::SetUserProperty("user_lapse", "3_1_0"); };
    FirebaseManager::SetUserProperty("user_tier", "A");
    FirebaseManager::SetUserProperty("user_segment", "IAA");
    FirebaseManager::SetUserProperty("user_tier", "B");  // last value wins, first place kept
    FirebaseManager::SetUserProperty("", "x");           // ignored
    FirebaseManager::SetUserProperty("user_empty", "");  // ignored
    std::vector<AnalyticsParameter> params{{"level", 1}};
    for (int i = 0; i < 250; ++i) {
        params[0] = AnalyticsParameter("level", i);
        FirebaseManager::LogEvent("queued", params);  // the held copy must not follow `params`
    }
    ASSERT_EQ(Manager().PendingEvents().size(), 200u);
    platform::ScopedLogCapture log;
    RunUntilReady();

    const std::vector<std::string> sent = Sent();
    // One tracker event, one lapse property, two held properties and 200 events. The second
    // user_tier replaced the first, and the two calls with an empty name or value left nothing
    // behind.
    ASSERT_EQ(sent.size(), 1u + 1u + 2u + 200u);
    // The event logged by the hook is sent at once and overtakes the 200 that were waiting.
    EXPECT_EQ(sent[0], "e:tracker_session_start");
    EXPECT_EQ(sent[1], "p:user_lapse=3_1_0");
    EXPECT_EQ(sent[2], "p:user_tier=B");
    EXPECT_EQ(sent[3], "p:user_segment=IAA");
    const auto events = Backend().Events("queued");
    ASSERT_EQ(events.size(), 200u);
    // Event i carries level i, so the ones kept are 0 to 199: a full queue turns away newcomers
    // and does not push out the oldest.
    for (int i = 0; i < 200; ++i) {
        const AnalyticsParameter* level = events[i].Find("level");
        ASSERT_NE(level, nullptr) << i;
        ASSERT_EQ(level->Long(), i);
    }
    EXPECT_EQ(lapses, std::vector<std::string>{"3_1_0"});

    // Dropped events make this line a warning. It counts two properties, not three, because the
    // lapse property was sent directly and had not been held.
    EXPECT_TRUE(log->Contains(LogType::Warning,
                              "====> Corvanta SDK: Flush 200 pending event, 2 user property, bỏ 50 do vượt cap 200"));
    // The flush also resets the drop count, so the 50 are reported once.
    EXPECT_EQ(Manager().DroppedPendingEventCount(), 0);
    EXPECT_TRUE(Manager().PendingEvents().empty());
    EXPECT_TRUE(Manager().PendingUserProperties().empty());
    EXPECT_EQ(initCount, 1);
    EXPECT_EQ(sentAtInit, sent.size());  // raised after the flush
    EXPECT_EQ(Backend().SessionTimeout(), std::chrono::minutes(30));

    // Ready: sends go straight out, and the first fetch cycle was started by readiness itself.
    FirebaseManager::LogEvent("direct");
    EXPECT_EQ(Sent().back(), "e:direct");
    ASSERT_TRUE(engine->RunUntil([] { return FirebaseManager::IsRemoteConfigReady(); }, 600));
    EXPECT_EQ(fetched, std::vector<bool>{true});
    EXPECT_EQ(Remote().SourceFetchCount(), 1);
    // Further frames must not run the initialisation a second time.
    engine->RunFrames(5);
    EXPECT_EQ(initCount, 1);
}

// The same flush line is written at the ordinary log level when the drop count is 0, and it
// appears once.
TEST_F(BackendBridgeTest, AFlushWithoutDropsIsAnInformationLine) {
    FirebaseManager::LogEvent("one");
    platform::ScopedLogCapture log;
    RunUntilReady();
    EXPECT_TRUE(log->Contains(LogType::Log, "Flush 1 pending event, 0 user property, bỏ 0 do vượt cap 200"));
    EXPECT_EQ(log->CountContaining("Flush "), 1);
}

// An exception from a tracker is caught and logged, and the later steps still happen: the session
// timeout, the init notification and the first fetch.
TEST_F(BackendBridgeTest, AThrowingTrackerIsLoggedAndInitialisationGoesOn) {
    platform::Delegate<> broken{[] { throw std::runtime_error("bucket file torn"); }};
    SDKManager::OnBackendReadyForTrackers.Add(broken);
    platform::ScopedLogCapture log;
    RunUntilReady();
    // The delegate is local to this case, so it is detached before it goes out of scope.
    SDKManager::OnBackendReadyForTrackers.Remove(broken);
    EXPECT_TRUE(log->Contains(LogType::Warning, "Vazu/Duzazo session start tracking lỗi: bucket file torn"));
    EXPECT_EQ(initCount, 1);
    EXPECT_EQ(Backend().SessionTimeout(), std::chrono::minutes(30));
    EXPECT_TRUE(engine->RunUntil([] { return FirebaseManager::IsRemoteConfigReady(); }, 600));
}

TEST_F(BackendBridgeTest, SessionEventsFollowScaledGameTimeFromReadinessOnceEach) {
    // Readiness 20 s after start: counted from the start, 115 s after readiness would be past 2 min.
    Backend().Script().DelaySeconds(20, "CheckDependencies");
    Manager();
    // Half of the scripted 20 seconds: the manager must still be waiting.
    engine->RunSeconds(10);
    ASSERT_FALSE(FirebaseManager::IsReady());
    ASSERT_TRUE(engine->RunUntil([] { return FirebaseManager::IsReady(); }, 1200));
    // From here one second of running counts as ten of game time. Setting the scale after
    // readiness keeps the arithmetic below free of the waiting time.
    platform::Time::SetTimeScale(10);
    auto sessionEvents = [&] {
        std::vector<std::string> out;
        // Keeps records that begin with the session prefix and cuts off the two characters "e:"
        // that mark an event.
        for (const std::string& s : Sent())
            if (s.rfind("e:session_", 0) == 0) out.push_back(s.substr(2));
        return out;
    };
    engine->RunSeconds(11.5);  // 115 s of game time
    EXPECT_TRUE(sessionEvents().empty());
    engine->RunSeconds(1);  // 125 s
    EXPECT_EQ(sessionEvents(), std::vector<std::string>{"session_2m"});
    // Adds 1900 s to the 125 s so far: 2025 s, beyond the last mark at 1800 s. The marks passed on
    // the way must come out in order.
    engine->RunSeconds(190);  // past 30 minutes of game time
    EXPECT_EQ(sessionEvents(), (std::vector<std::string>{"session_2m", "session_5m", "session_10m", "session_15m",
                                                         "session_20m", "session_30m"}));
    // Another 600 s of game time brings nothing new, so the marks do not start over.
    engine->RunSeconds(60);
    EXPECT_EQ(sessionEvents().size(), 6u);
}

TEST_F(BackendBridgeTest, RefusedSendsAreOneWarningEach) {
    RunUntilReady();
    // Drops what readiness itself sent, so that an empty list means both sends below were refused.
    Backend().ClearRecords();
    platform::ScopedLogCapture log;
    // A blank and an exclamation mark make this event name invalid; the property name below is
    // refused for its length of 28 characters.
    FirebaseManager::LogEvent("bad name!");
    FirebaseManager::SetUserProperty("a_property_name_far_too_long", "x");
    EXPECT_TRUE(Backend().Records().empty());
    EXPECT_EQ(log->Count(LogType::Warning), 2);
    EXPECT_TRUE(log->Contains(LogType::Warning, "====> Corvanta SDK: LogEvent bad name! failed: "));
    EXPECT_TRUE(log->Contains(LogType::Warning, "====> Corvanta SDK: SetUserProperty a_property_name_far_too_long failed: "));
}

TEST_F(BackendBridgeTest, MessagingIsAttachedOnceAndTheTokenNeverReachesTheLog) {
    RunUntilReady();
    Manager().SubscribeMessaging();  // again: no second handler
    // Capturing starts after the second subscription, so the counts below cover the deliveries
    // alone.
    platform::ScopedLogCapture log;
    platform::Services::EmbeddedMessaging().DeliverToken("tok-SECRET-123");
    platform::RemoteMessage message;
    message.from = "sender-7";
    message.notification = platform::MessageNotification{"Chào", "Có quà"};
    platform::Services::EmbeddedMessaging().DeliverMessage(message);

    EXPECT_FALSE(log->Contains("tok-SECRET-123"));
    // The arrival of a token is noted without its text. A count of one here and for the message
    // also shows that subscribing twice left one handler: two would have written each line twice.
    EXPECT_EQ(log->CountContaining("registration token"), 1);
    EXPECT_EQ(log->CountContaining("Received a new message from: sender-7"), 1);
    EXPECT_TRUE(log->Contains("title: Chào"));
    EXPECT_TRUE(log->Contains("body: Có quà"));
}

}  // namespace
