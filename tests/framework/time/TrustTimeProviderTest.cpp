/*
 * Runs the trusted-time provider inside a real engine, with a settable device clock, a store in a
 * temporary folder and loopback servers, and compares the time it returns with the mark it stores.
 * The fixture holds process-wide settings that a provider reads when it is created, so a test sets
 * the store, build kind and clock first and makes the provider after. Time then passes through
 * engine ticks, and reads of Now are what start HTTP attempts. Some tests hand a server time
 * straight to HandleSuccess and so need no network. The last part checks the SNTP path, from
 * decoding a packet to a full exchange over UDP.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/net/HttpHelper.h"
#include "framework/net/NetSettings.h"
#include "framework/time/AutoPopulateOffsetTime.h"
#include "framework/util/DevToolsPresence.h"
#include "framework/time/TrustTimeDebugSettingsStore.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/net/Network.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeOffset;
using platform::LogType;
using platform::NetworkReachability;
using platform::TimeSpan;

constexpr int64_t kMark = 1'772'384'370;  // 2026-03-01 16:59:30 UTC
constexpr const char* kHealthPath = "/api/v1/health";
// The offset matters: 23:59:30 at +07:00 is 16:59:30 UTC, the same instant as kMark. A reader that
// dropped the offset would land 25,200 seconds late.
constexpr const char* kHealthyBody =
    R"({"status":"ok","service":"game-ops","timestamp":"2026-03-01T23:59:30+07:00"})";  // kMark

// Comparing whole seconds lets a test run a few frames after an answer and still expect the exact
// number: kMark plus 0.4 s reads as kMark.
int64_t Unix(const DateTimeOffset& time) {
    return time.ToUnixTimeSeconds();
}

class TrustTimeProviderTest : public ::testing::Test {
  protected:
    // Zone, device clock and data folder are in place before the engine starts, so nothing created
    // with it sees the machine's own values. The build kind is saved here because several tests
    // switch it.
    void SetUp() override {
        wasDevelopment = platform::Application::isDevelopmentBuild();
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        SetDevice(kMark);
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    // The engine goes first, while the settings its objects ran under still hold. What follows is
    // process-wide state that would otherwise leak into the next test.
    void TearDown() override {
        engine.reset();
        TrustTimeProvider::SetNtpServer("");
        NetSettings::Reset();
        platform::Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::Application::SetDevelopmentBuild(wasDevelopment);
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    static void SetDevice(int64_t unixSeconds) {
        platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(unixSeconds));
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    // Writes the payload as raw JSON instead of through the provider, as if an earlier run had
    // left it. Call it before the provider is created.
    void StoreMark(int64_t unixSeconds) {
        Store().SetString(TrustTimeProvider::PAYLOAD_KEY,
                          "{\"lastUpdateTimeUnix\":" + std::to_string(unixSeconds) + "}");
    }
    // Reads back through the store, so a check sees what was written there and not a value the
    // provider merely holds in memory.
    int64_t StoredMark() {
        return platform::JsonUtility::FromJson<TrustTimePayload>(
                   Store().GetString(TrustTimeProvider::PAYLOAD_KEY))
            .lastUpdateTimeUnix;
    }
    // A provider as the game makes it: one component on an object of its own, created after the
    // settings it reads at creation.
    TrustTimeProvider& NewProvider() {
        // A second call replaces the pointer but does not destroy the earlier component, so tests
        // that loop over cases either go on with the newest one or destroy the old object
        // themselves.
        provider = platform::GameObject::Create("TrustTimeProvider")->AddComponent<TrustTimeProvider>();
        return *provider;
    }
    // Creation waits for the first call, which leaves a test free to set the endpoint, the mark
    // and the device clock beforehand.
    TrustTimeProvider& Provider() { return provider ? *provider : NewProvider(); }

    // Frames as the game runs them, each with a read of Now (a countdown does that). While a
    // request is on the wire the frames are paced by the wall clock so the answer can arrive.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        // The condition is checked ahead of the read of Now. When it turns true the loop stops
        // before another read could start a new attempt, so callers can check flags and the
        // cool-down as the last answer left them. A call that runs out of frames gets one final
        // check.
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            Provider().Now();
            engine->Tick();
            // Ticks advance engine time without waiting for the wall clock, so an unpaced loop
            // could use up its frames before a socket had answered.
            if (Provider().IsRequestingTrustedTime())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Declared before the engine, so it is destroyed after it and the folder outlives the store
    // that uses it.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    TrustTimeProvider* provider = nullptr;
    bool wasDevelopment = true;
};

// ---------------------------------------------------------------- untrusted local time

TEST_F(TrustTimeProviderTest, UntrustedNowStartsAtTheMarkAndMovesOnlyWithRealTime) {
    // With no network no request can succeed, so the provider stays untrusted for the whole test.
    platform::Network::SetReachability(NetworkReachability::NotReachable);
    struct Case {
        const char* name;
        int64_t deviceAhead;  // of the stored mark, at launch
        int64_t startsAt;     // Now at the first read, from the mark
        int64_t markAfterFirstRead;
        int64_t markAfterTwoMinutes;  // the device clock ran on with real time
    };
    // Now and the mark can part ways. With the device 30 s ahead, Now starts at the mark and reads
    // mark + 120 after two minutes, while the stored mark takes the device's time, 30 + 120 = 150.
    // With the device two hours ahead both start from the device. With it a day behind, both go by
    // the old mark plus the real time passed.
    const std::vector<Case> cases = {
        {"device set back a day", -86'400, 0, 0, 120},
        {"device 30 s ahead", 30, 0, 0, 150},
        {"device 2 h ahead", 7'200, 7'200, 7'200, 7'320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreMark(kMark);
        SetDevice(kMark + c.deviceAhead);
        auto& clock = NewProvider();

        EXPECT_EQ(Unix(clock.Now()), kMark + c.startsAt);
        EXPECT_EQ(StoredMark(), kMark + c.markAfterFirstRead);

        // Engine time and the device clock are separate sources, so the test moves both by 120 s,
        // as two real minutes would.
        engine->Tick(120.0);
        SetDevice(kMark + c.deviceAhead + 120);
        EXPECT_EQ(Unix(clock.Now()), kMark + c.startsAt + 120);
        EXPECT_EQ(StoredMark(), kMark + c.markAfterTwoMinutes);
        EXPECT_FALSE(clock.IsTrusted());
    }
}

TEST_F(TrustTimeProviderTest, AnUnreadableStoredMarkCountsAsAbsentAndIsKeptAside) {
    platform::Network::SetReachability(NetworkReachability::NotReachable);
    // An hour behind kMark, so a result taken from the device cannot be confused with the constant
    // used elsewhere.
    const int64_t device = kMark - 3'600;
    SetDevice(device);
    // The first two texts fail as JSON or as an object. The last two parse, but their numbers are
    // out of range: one is negative, the other lies some 285,000 years after 1970.
    for (const char* text : {"{\"lastUpdateTimeUnix\":", "[1,2]", "{\"lastUpdateTimeUnix\":-5}",
                             "{\"lastUpdateTimeUnix\":9000000000000}"}) {
        SCOPED_TRACE(text);
        platform::ScopedLogCapture log;
        Store().SetString(TrustTimeProvider::PAYLOAD_KEY, text);
        // Counted after the bad text is stored, so the payload key is already included and the one
        // extra key found later must be the copy set aside.
        const auto keysBefore = Store().Keys().size();

        EXPECT_EQ(Unix(NewProvider().Now()), device);
        EXPECT_EQ(StoredMark(), device);
        EXPECT_TRUE(log->Contains(LogType::Warning,
                                  "[TrustTime] The stored mark \"trust_time_payload\" cannot be read"));
        ASSERT_EQ(Store().Keys().size(), keysBefore + 1);
        bool kept = false;
        // The bad text is kept unchanged under a key that starts with the prefix. Copies from
        // earlier rounds stay in the store, so the search compares the text as well as the prefix.
        for (const auto& key : Store().Keys())
            if (key.rfind(TrustTimeProvider::CorruptPayloadKeyPrefix, 0) == 0 &&
                Store().GetString(key) == text)
                kept = true;
        EXPECT_TRUE(kept);
    }
}

// ---------------------------------------------------------------- requests and trust

TEST_F(TrustTimeProviderTest, OneRequestInFlightThenTrustedOnceStepsBackToServerTimeAndOnlyAdvances) {
    platform::LoopbackServer server;
    server.On("GET", kHealthPath, [](const platform::LoopbackRequest&, platform::LoopbackReply& reply) {
        reply.body = kHealthyBody;
        reply.contentType = "application/json";
        // The delay keeps the request open over many frames, each with a read of Now, which gives
        // a second request every chance to start if the in-flight flag did not hold it back.
        reply.delay = std::chrono::milliseconds(150);
    });
    NetSettings::SetTrustTimeUrl(server.Url(kHealthPath));
    StoreMark(kMark);
    SetDevice(kMark + 7'200);  // the device clock is two hours ahead of the server
    int heard = 0;
    platform::Delegate<> onTrusted{[&] { ++heard; }};
    Provider().OnTrustedTime.Add(onTrusted);

    engine->Tick(0.2);  // past the first cool-down
    // Still untrusted, so this read follows the device, two hours past the mark. The same read
    // starts the request, as the next line shows.
    EXPECT_EQ(Unix(Provider().Now()), kMark + 7'200);
    EXPECT_TRUE(Provider().IsRequestingTrustedTime());
    ASSERT_TRUE(RunUntil([&] { return Provider().IsTrusted(); }));
    EXPECT_EQ(server.RequestCount(), 1);  // Now was read every frame while the answer was on its way
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(Provider().IsRequestingTrustedTime());
    EXPECT_EQ(Unix(Provider().Now()), kMark);  // back to server time, once
    // Untrusted reads had pushed the mark to kMark + 7200. The server's answer may pull it back,
    // unlike a device clock that is set back.
    EXPECT_EQ(StoredMark(), kMark);

    // 61 s is just past the one-minute refresh, so the stored mark must follow. The device is
    // moved a day back at the same time to show that Now counts from the answer.
    engine->Tick(61.0);
    SetDevice(kMark - 86'400);  // the device clock no longer matters
    EXPECT_EQ(Unix(Provider().Now()), kMark + 61);
    EXPECT_EQ(StoredMark(), kMark + 61);  // the mark is refreshed once a minute
    // An explicit request after trust is gained sends nothing and does not raise the event again.
    Provider().RequestTrustedTime();
    EXPECT_EQ(server.RequestCount(), 1);
    EXPECT_EQ(heard, 1);
    // The delegate captures a local counter by reference, so it is removed before that counter
    // goes out of scope.
    Provider().OnTrustedTime.Remove(onTrusted);
}

// The real time ("realtime=...") of every log line that contains the text, in order.
std::vector<float> RealtimesOf(platform::CaptureLogSink& log, std::string_view text) {
    // Takes the last "realtime=" in a message, and 9 is the length of that label. std::stof stops
    // at the first character that is not part of a number, so "realtime=1.250;" gives 1.25. A
    // matching line without the label is skipped and shows up as a wrong count in the caller.
    std::vector<float> times;
    for (const auto& entry : log.Entries()) {
        if (entry.message.find(text) == std::string::npos) continue;
        const auto at = entry.message.rfind("realtime=");
        if (at != std::string::npos) times.push_back(std::stof(entry.message.substr(at + 9)));
    }
    return times;
}

TEST_F(TrustTimeProviderTest, FailuresDoubleTheWaitUpToTheNextAttemptAndSuccessResetsIt) {
    platform::LoopbackServer server;
    std::atomic<int> answered{0};
    server.On("GET", kHealthPath, [&](const platform::LoopbackRequest&, platform::LoopbackReply& reply) {
        // The old value is compared, so requests 0 to 4 get a 503 and the sixth succeeds. The
        // counter is atomic because the handler does not run on the test's thread.
        const bool healthy = answered++ >= 5;
        reply.status = healthy ? 200 : 503;
        reply.body = healthy ? kHealthyBody : "";
        reply.contentType = "application/json";
    });
    NetSettings::SetTrustTimeUrl(server.Url(kHealthPath));
    platform::ScopedLogCapture log;
    engine->Tick(0.2);
    ASSERT_TRUE(RunUntil([&] { return Provider().IsTrusted(); }));

    const auto starts = RealtimesOf(*log, "Starting HTTP trusted-time request");
    const auto failures = RealtimesOf(*log, "Trusted-time request failed");
    // Five failures and one success make six starts. Checking the sizes first with ASSERT keeps
    // the indexing below in range.
    ASSERT_EQ(starts.size(), 6u);
    ASSERT_EQ(failures.size(), 5u);
    EXPECT_EQ(server.RequestCount(), 6);
    // The waits add up to 6.2 s of engine time, about 372 frames at 60 a second, well inside the
    // 3000 that RunUntil allows.
    const std::vector<float> waits = {0.2f, 0.4f, 0.8f, 1.6f, 3.2f};
    for (size_t i = 0; i < waits.size(); ++i) {
        SCOPED_TRACE("after failure " + std::to_string(i + 1));
        // Three decimals and the closing semicolon pin the whole value: the third wait must appear
        // as "nextRetryDelay=0.800;" exactly once.
        const std::string delay = "nextRetryDelay=" + platform::ToString(waits[i], "F3") + ";";
        EXPECT_EQ(log->CountContaining(delay), 1);
        // No timer: the next attempt comes with the first read of Now once the wait has passed.
        EXPECT_GE(starts[i + 1] - failures[i], waits[i] - 2e-3f);
        // An attempt can be late by one frame of 1/60 s, because it waits for a read of Now. With
        // 2 ms of slack for rounding, the fourth start comes between 0.798 s and about 0.819 s
        // after the third failure.
        EXPECT_LE(starts[i + 1] - failures[i], waits[i] + 1.0f / 60 + 2e-3f);
    }
    EXPECT_FLOAT_EQ(Provider().CoolDownTryGetTrustTime(),
                    TrustTimeProvider::MIN_COOL_DOWN_TRY_GET_TRUST_TIME);
}

TEST_F(TrustTimeProviderTest, WithoutReachabilityNothingIsAskedAndNothingLogged) {
    platform::LoopbackServer server;
    // The server would answer correctly, so the missing reachability is the one thing that keeps
    // the count at zero.
    server.Reply("GET", kHealthPath, 200, kHealthyBody);
    NetSettings::SetTrustTimeUrl(server.Url(kHealthPath));
    platform::Network::SetReachability(NetworkReachability::NotReachable);
    platform::ScopedLogCapture log;
    for (int frame = 0; frame < 30; ++frame) {
        Provider().Now();
        // Asks directly as well as through Now, so both ways in are held to the same rule.
        Provider().RequestTrustedTime();
        engine->Tick();
    }
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_FALSE(log->Contains("TrustTime"));
}

// A 2xx answer without a usable time goes the failure way (flag cleared, wait doubled), so a later
// attempt can still succeed in the same run.
struct UnusableAnswer {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, so it has no spaces, unlike the case names passed to SCOPED_TRACE.
    const char* name;
    const char* body;
};

// Adds the parameter to the same fixture, so the store, the clock and RunUntil work here as in the
// other tests.
class TrustTimeUnusableAnswerTest : public TrustTimeProviderTest,
                                    public ::testing::WithParamInterface<UnusableAnswer> {};

TEST_P(TrustTimeUnusableAnswerTest, FailsThenALaterAttemptSucceeds) {
    platform::LoopbackServer server;
    std::mutex mutex;
    int answered = 0;
    const std::string unusable = GetParam().body;
    server.On("GET", kHealthPath, [&](const platform::LoopbackRequest&, platform::LoopbackReply& reply) {
        // The handler and the test run on different threads, and the lock keeps the choice of the
        // first answer and the count together.
        std::lock_guard lock(mutex);
        reply.body = answered++ == 0 ? unusable : kHealthyBody;
        reply.contentType = "application/json";
    });
    NetSettings::SetTrustTimeUrl(server.Url(kHealthPath));
    platform::ScopedLogCapture log;
    engine->Tick(0.2);

    // Waits for the failure marker in the log. RunUntil returns before the next read of Now, so no
    // second attempt can have cleared the state checked below.
    ASSERT_TRUE(RunUntil([&] { return log->Contains("[THẤT BẠI]"); }));
    EXPECT_FALSE(Provider().IsTrusted());
    EXPECT_FALSE(Provider().IsRequestingTrustedTime());
    EXPECT_FLOAT_EQ(Provider().CoolDownTryGetTrustTime(), 0.2f);
    EXPECT_TRUE(log->Contains(LogType::Log, "<color=red><b>[THẤT BẠI]</b></color> "));
    EXPECT_TRUE(log->Contains(LogType::Warning,
                              "[WinStreakRollbackDiag][TrustTime] Trusted-time request failed. error="));

    ASSERT_TRUE(RunUntil([&] { return Provider().IsTrusted(); }));
    // One unusable answer and one good one: nothing was sent during the wait between them.
    EXPECT_EQ(server.RequestCount(), 2);
    EXPECT_EQ(Unix(Provider().Now()), kMark);
}

// NumberTimestamp carries the right moment, since 1772384370 is kMark, but as a number and not as
// text, so it must fail too. The other cases range from no body at all to a page that is not JSON.
INSTANTIATE_TEST_SUITE_P(TrustTime, TrustTimeUnusableAnswerTest,
                         ::testing::Values(UnusableAnswer{"EmptyBody", ""},
                                           UnusableAnswer{"NullBody", "null"},
                                           UnusableAnswer{"NoTimestamp", R"({"status":"ok"})"},
                                           UnusableAnswer{"EmptyTimestamp", R"({"timestamp":""})"},
                                           UnusableAnswer{"TextThatIsNoTime", R"({"timestamp":"soon"})"},
                                           UnusableAnswer{"NumberTimestamp", R"({"timestamp":1772384370})"},
                                           UnusableAnswer{"Html", "<html><body>maintenance</body></html>"}),
                         [](const ::testing::TestParamInfo<UnusableAnswer>& info) {
                             return info.param.name;
                         });

// ---------------------------------------------------------------- build kinds and the shift

TEST_F(TrustTimeProviderTest, OnlyDevelopmentBuildsLoadTheStoredShift) {
    // Stored before either provider exists, because the shift is loaded at creation. The build
    // kind is set ahead of NewProvider below for the same reason.
    TrustTimeDebugSettingsStore::UpdateCurrentTimeOffset(3'600);
    struct Case {
        const char* name;
        bool development;
        int64_t shift;
    };
    for (const Case& c : {Case{"development", true, 3'600}, Case{"release", false, 0}}) {
        SCOPED_TRACE(c.name);
        platform::Application::SetDevelopmentBuild(c.development);
        auto& clock = NewProvider();
        // Gives the provider a trusted time directly, without a server.
        clock.HandleSuccess(DateTimeOffset::FromUnixTimeSeconds(kMark));
        EXPECT_EQ(Unix(clock.Now()), kMark + c.shift);
        // The mark includes the shift. The release round also shows it moving back, from kMark +
        // 3600 left by the first round to kMark.
        EXPECT_EQ(StoredMark(), kMark + c.shift);
        EXPECT_EQ(clock.OffsetTrustedTime(), c.shift);
    }
}

TEST_F(TrustTimeProviderTest, AutoPopulateAppliesTheStoredShiftOnlyWithActiveToolsInADevelopmentBuild) {
    platform::Network::SetReachability(NetworkReachability::NotReachable);
    TrustTimeDebugSettingsStore::UpdateCurrentTimeOffset(600);
    TrustTimeProvider* clock = TrustTimeProvider::Instance();
    ASSERT_NE(clock, nullptr);
    // No tools registered and tools present but inactive are separate cases, and neither may apply
    // the shift.
    enum class Tools { None, Inactive, Active };
    struct Case {
        const char* name;
        bool development;
        Tools tools;
        bool applies;
    };
    const std::vector<Case> cases = {
        {"development, no tools", true, Tools::None, false},
        {"development, inactive tools", true, Tools::Inactive, false},
        {"development, active tools", true, Tools::Active, true},
        {"release, active tools", false, Tools::Active, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Application::SetDevelopmentBuild(c.development);
        // All cases share one provider, so the shift is cleared each round. Otherwise the 600 from
        // the active case would still be there when the release case expects 0.
        clock->SetDirectOffsetTime(0);
        platform::GameObject* tools = nullptr;
        if (c.tools != Tools::None) {
            tools = platform::GameObject::Create("Tools");
            tools->SetActive(c.tools == Tools::Active);
            DevToolsPresence::Set([tools] { return tools->activeInHierarchy(); });
        }
        auto* populate = platform::GameObject::Create("AutoPopulate")->AddComponent<AutoPopulateOffsetTime>();
        engine->Tick();
        EXPECT_EQ(clock->OffsetTrustedTime(), c.applies ? 600 : 0);
        // The component stays enabled just where it applied the shift, so its own state tells the
        // two outcomes apart.
        EXPECT_EQ(populate->enabled(), c.applies);
        platform::Object::Destroy(&populate->gameObject());
        // The registered function holds a raw pointer to the tools object, so it is removed before
        // that object is destroyed.
        DevToolsPresence::Set(nullptr);
        if (tools) platform::Object::Destroy(tools);
        engine->Tick();
    }
}

TEST_F(TrustTimeProviderTest, ReleaseBuildsAskOnlyHttpsEndpoints) {
    platform::LoopbackServer server;  // plain http
    // A 503 leaves the development build untrusted as well, so one check on IsTrusted serves both
    // cases.
    server.Reply("GET", kHealthPath, 503, "");
    NetSettings::SetTrustTimeUrl(server.Url(kHealthPath));
    struct Case {
        const char* name;
        bool development;
        int requests;
    };
    // Release has to come first: the server's count runs on over both rounds, and zero could not
    // be expected after the development round had sent its request.
    for (const Case& c : {Case{"release", false, 0}, Case{"development", true, 1}}) {
        SCOPED_TRACE(c.name);
        platform::Application::SetDevelopmentBuild(c.development);
        platform::ScopedLogCapture log;
        auto& clock = NewProvider();
        engine->Tick(0.2);
        for (int frame = 0; frame < 20; ++frame) {
            clock.Now();
            engine->Tick();
        }
        // Twenty unpaced frames can end before the request reaches the server, so the count is
        // read after a wait.
        EXPECT_TRUE(server.WaitForRequests(c.requests));
        // The endpoint's answer comes back on its own thread: a frame loop slowed by a busy machine
        // meets it and its retry delay, and asks again.
        if (c.requests == 0)
            EXPECT_EQ(server.RequestCount(), 0);
        else
            EXPECT_GE(server.RequestCount(), c.requests);
        // Now is read twenty times, yet the refusal is logged once, so it does not flood the log.
        EXPECT_EQ(log->CountContaining("[TrustTime] Refused the trusted-time endpoint"),
                  c.requests == 0 ? 1 : 0);
        EXPECT_FALSE(clock.IsTrusted());
        platform::Object::Destroy(&clock.gameObject());
        engine->Tick();
    }
}

TEST_F(TrustTimeProviderTest, DeveloperShiftsMoveTrustedTimeAndTheMarkBothWays) {
    platform::Network::SetReachability(NetworkReachability::NotReachable);
    auto& clock = Provider();
    // A shift is measured against trusted time. Without it the call returns 0 and leaves the
    // offset alone.
    EXPECT_EQ(clock.SetOffsetTime(kMark + 86'400), 0);  // untrusted: nothing changes
    EXPECT_EQ(clock.OffsetTrustedTime(), 0);

    // Puts the answer at a real time other than zero. Now must still start from kMark, so elapsed
    // time has to be counted from the answer and not from the engine's start.
    engine->Tick(0.5);
    clock.HandleSuccess(DateTimeOffset::FromUnixTimeSeconds(kMark));
    // Takes a target time and returns the shift that reaches it: kMark + 86400 minus kMark is
    // 86,400 seconds.
    EXPECT_EQ(clock.SetDebugTargetTime(kMark + 86'400), 86'400);
    EXPECT_EQ(Unix(clock.Now()), kMark + 86'400);
    EXPECT_EQ(StoredMark(), kMark + 86'400);

    // Back to unshifted time: the developer's own change, so the mark comes back with it.
    clock.ClearDebugTargetTime();
    EXPECT_EQ(Unix(clock.Now()), kMark);
    EXPECT_EQ(StoredMark(), kMark);
    // Two hours and thirty minutes: 2 × 3600 + 30 × 60 = 9000 seconds.
    clock.SetOffsetTime(0, 2, 30);
    EXPECT_EQ(Unix(clock.Now()), kMark + 9'000);
    EXPECT_EQ(StoredMark(), kMark + 9'000);
}

// ---------------------------------------------------------------- the SNTP source

std::array<uint8_t, 48> SntpAnswer(uint32_t seconds, uint32_t fraction) {
    // Fills in just the header byte and the transmit timestamp, whose seconds sit at bytes 40 to
    // 43 and fraction at 44 to 47, both with the highest byte first. For 0xED4EEEF2 the shifts of
    // 24, 16, 8 and 0 give ED, 4E, EE, F2. All other bytes stay zero.
    std::array<uint8_t, 48> packet{};
    packet[0] = 0x1C;  // version 3, mode 4 (server)
    for (int i = 0; i < 4; ++i) {
        packet[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
        packet[44 + i] = static_cast<uint8_t>(fraction >> (24 - 8 * i));
    }
    return packet;
}

TEST(TrustTimeSntpTest, TheTransmitTimestampReadsAsAUtcDateTime) {
    struct Case {
        uint32_t seconds;
        uint32_t fraction;
        const char* expected;
    };
    // The fraction counts in units of 1/2^32 s, so 0x80000000 is half a second, and 0xFFFFFFFF is
    // cut to 999 ms, not rounded up to the next second. Seconds with the top bit set count from
    // 1900. Those without it belong to the next era, which starts when the 32-bit counter wraps,
    // so 1 means one second after the wrap.
    const std::vector<Case> cases = {
        {0xED4EEEF2u, 0, "2026-03-01T16:59:30.0000000Z"},
        {0xED4EEEF2u, 0x80000000u, "2026-03-01T16:59:30.5000000Z"},
        {0xED4EEEF2u, 0xFFFFFFFFu, "2026-03-01T16:59:30.9990000Z"},
        {0x80000000u, 0, "1968-01-20T03:14:08.0000000Z"},
        {0x00000001u, 0, "2036-02-07T06:28:17.0000000Z"},  // past the 32-bit wrap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto packet = SntpAnswer(c.seconds, c.fraction);
        EXPECT_EQ(TrustTimeProvider::ReadTransmitTimestamp(packet).ToString("o"), c.expected);
    }
}

// A UDP time server on 127.0.0.1 that answers one request with a fixed datagram.
class LoopbackSntpPeer {
  public:
    // The address is left with port 0, so the system picks a free one and getsockname reads it
    // back. The thread starts last, in the constructor's body, when the socket is bound and all
    // members exist, including the mutex declared after it.
    explicit LoopbackSntpPeer(std::vector<uint8_t> answer) : answer_(std::move(answer)) {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Limits the wait to 5 s, so a peer that no client contacts cannot keep its thread alive
        // for good.
        timeval wait{5, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        thread_ = std::thread([this] { Serve(); });
    }
    // Joins before closing, so Serve cannot be using the descriptor when it is released.
    ~LoopbackSntpPeer() {
        shutdown(fd_, SHUT_RDWR);
        thread_.join();
        close(fd_);
    }
    int port() const { return port_; }
    // Returns a copy made under the lock, because the request is written on the peer's thread.
    std::vector<uint8_t> Received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

  private:
    void Serve() {
        // Larger than the 48 bytes expected, so a request that is too long shows up as a wrong
        // size and is not cut down to the right one.
        std::array<uint8_t, 128> buffer{};
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        const ssize_t n =
            recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n <= 0) return;
        {
            // Stored before the answer is sent: a client that has its answer can rely on Received
            // being filled.
            std::lock_guard lock(mutex_);
            received_.assign(buffer.begin(), buffer.begin() + n);
        }
        sendto(fd_, answer_.data(), answer_.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
    }

    std::vector<uint8_t> answer_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<uint8_t> received_;
};

// A loopback port nothing listens on: a datagram sent there is refused.
int ClosedUdpPort() {
    // Binding finds a port that is free. The number is read before the probe's destructor closes
    // the socket, and it stays valid as a plain number afterwards.
    LoopbackSntpPeer probe({});
    return probe.port();
}

TEST_F(TrustTimeProviderTest, OneSntpExchangeWithALoopbackPeer) {
    platform::Network::SetReachability(NetworkReachability::NotReachable);  // no HTTP in between
    const auto good = SntpAnswer(0xED4EEEF2u, 0x80000000u);
    struct Case {
        const char* name;
        std::vector<uint8_t> answer;  // empty: no peer at all
        bool trusted;
        // Null means that no failure message is checked. A packet that is too short and an
        // unreachable peer have to give different messages, the general one and the network one.
        const char* failure;
    };
    const std::vector<Case> cases = {
        {"a full answer", {good.begin(), good.end()}, true, nullptr},
        {"a short answer",
         {0x1C, 0, 0, 0},
         false,
         "<color=red><b>[THẤT BẠI]</b></color> Lỗi không xác định: "},
        {"nobody there",
         {},
         false,
         "<color=red><b>[THẤT BẠI]</b></color> Lỗi mạng (Timeout hoặc mất mạng): "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LoopbackSntpPeer> peer;
        if (!c.answer.empty()) peer = std::make_unique<LoopbackSntpPeer>(c.answer);
        // Set before the exchange starts. The peer's port differs from run to run, so it is passed
        // along with the address.
        TrustTimeProvider::SetNtpServer("127.0.0.1", peer ? peer->port() : ClosedUdpPort());
        platform::ScopedLogCapture log;
        auto& clock = NewProvider();

        auto exchange = clock.RequestNTPTimeAsync();
        EXPECT_TRUE(clock.IsRequestingTrustedTime());
        EXPECT_TRUE(log->Contains("<color=yellow>Try to get real time</color>"));
        // Made while the first exchange is still open, so it must not log a second start or
        // disturb the flag.
        clock.RequestNTPTimeAsync();  // one request at a time: this one finishes at once
        EXPECT_EQ(log->CountContaining("Try to get real time"), 1);
        ASSERT_TRUE(RunUntil([&] { return exchange.IsCompleted(); }, 600));

        EXPECT_FALSE(clock.IsRequestingTrustedTime());
        EXPECT_EQ(clock.IsTrusted(), c.trusted);
        if (c.trusted) {
            // Exact down to the fraction, which works because RunUntil stops before it runs
            // another frame after the answer.
            EXPECT_EQ(clock.Now().ToString("o"), "2026-03-01T16:59:30.5000000+00:00");
        }
        if (c.failure) {
            EXPECT_TRUE(log->Contains(c.failure));
        }
        if (peer) {
            const auto sent = peer->Received();
            ASSERT_EQ(sent.size(), 48u);
            // 0x1B is 00 011 011 in bits: no leap warning, version 3, mode 3 for a client. The
            // server's 0x1C differs just in the mode. The short-answer case checks the request
            // too, since it was sent correctly there.
            EXPECT_EQ(sent[0], 0x1B);
        }
        platform::Object::Destroy(&clock.gameObject());
        engine->Tick();
    }
}

}  // namespace
