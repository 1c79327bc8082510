// The Nightmare event's clocks: the service's clock that ignores the device's calendar, the event clock's order of sources, and the developer switches behind it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "events/nightmare/DizivUdedaruveDebug.h"
#include "events/nightmare/DizivUdedaruveSchedule.h"
#include "events/nightmare/DizivUdedaruveServerClock.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTimeProvider.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Network.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// Each time in these tests is an offset from this UTC instant, so an expected value can be worked
// out by hand.
const DateTime kStart(2026, 11, 6, 0, 0, 0, DateTimeKind::Utc);

// The clocks read the device store, the tick clock and the trusted-time provider of an engine.
class DizivUdedaruveClockTest : public ::testing::Test {
  protected:
    // The development flag must be on before a test uses the developer switches, as a release
    // build reads them as off.
    void SetUp() override {
        // Saved before the next line overwrites it, so that TearDown can put back what the process
        // had.
        wasDevelopment = platform::Application::isDevelopmentBuild();
        platform::Application::SetDevelopmentBuild(true);
        // No trusted-time request leaves the machine.
        platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
        // One day after kStart matches none of the server or trusted times used below, so a result
        // shows which clock it came from.
        platform::DeviceClock::SetUtcNow(kStart + TimeSpan::FromDays(1));
        // Far enough above zero that a test can later set a lower count and so imitate a reboot.
        platform::DeviceClock::SetTickCount64(5'000'000);
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        // The server clock is static and outlives the fixture, so a state left by an earlier test
        // would otherwise be seen here.
        DizivUdedaruveServerClock::Clear();
    }
    void TearDown() override {
        DizivUdedaruveServerClock::Clear();
        engine.reset();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::Application::SetDevelopmentBuild(wasDevelopment);
        platform::DeviceClock::Reset();
    }
    // Valid only between SetUp and TearDown, because it dereferences the engine.
    platform::DeviceStore& Store() { return *engine->Store(); }
    // Creates the provider on first use, so a test that has not called this yet runs with no
    // provider at all. Later calls return the same one until the pointer is nulled.
    TrustTimeProvider& Provider() {
        if (!provider)
            provider = platform::GameObject::Create("TrustTimeProvider")->AddComponent<TrustTimeProvider>();
        return *provider;
    }
    // Builds a well-formed state in Unix milliseconds; tests pass odd windows or overwrite a field
    // to get a bad one.
    static DizivUdedaruveLbState State(DateTime now, DateTime start, DateTime end) {
        DizivUdedaruveLbState state;
        state.ServerNowMs = now.ToUnixTimeMilliseconds();
        state.StartAtMs = start.ToUnixTimeMilliseconds();
        state.EndAtMs = end.ToUnixTimeMilliseconds();
        return state;
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // Not owned here: code that destroys the game object must also null this, or Provider() would
    // return a dangling pointer.
    TrustTimeProvider* provider = nullptr;
    bool wasDevelopment = true;
};

TEST_F(DizivUdedaruveClockTest, ServerClockMovesWithRealTimeOnlyAndIgnoresBadStatesWhole) {
    DateTime now;
    EXPECT_FALSE(DizivUdedaruveServerClock::TryGetNowUtc(now));
    const DateTime server = kStart + TimeSpan::FromDays(2);
    const DizivUdedaruveLbState good = State(server, kStart, kStart + TimeSpan::FromDays(7));
    DizivUdedaruveServerClock::Apply(&good);
    // Only the 90,000 ms of ticks below may count: the expected time is server plus 90 seconds,
    // with no trace of the 40 days.
    platform::DeviceClock::Advance(TimeSpan::FromDays(-40));  // the player moves the calendar
    platform::DeviceClock::AdvanceTickCount(90'000);
    ASSERT_TRUE(DizivUdedaruveServerClock::TryGetNowUtc(now));
    EXPECT_EQ(now, server + TimeSpan::FromSeconds(90));

    // Each bad state is ignored whole: the good one's clock and window stay.
    DizivUdedaruveLbState noTime = State(server, kStart, kStart + TimeSpan::FromDays(1));
    // The window is valid but ends after one day instead of seven, so taking the window while
    // refusing the time would show up in the end check.
    noTime.ServerNowMs = 0;
    const DizivUdedaruveLbState emptyWindow = State(server, DateTime::FromUnixTimeMilliseconds(1000),
                                                    DateTime::FromUnixTimeMilliseconds(1000));
    // This state and the empty window carry the same server time as the good one. Were either
    // accepted, the clock would restart at the current tick and read server, without the 90
    // seconds.
    const DizivUdedaruveLbState backwards = State(server, kStart + TimeSpan::FromDays(1), kStart);
    const DizivUdedaruveLbState* bads[] = {nullptr, &noTime, &emptyWindow, &backwards};
    for (const DizivUdedaruveLbState* bad : bads) {
        DizivUdedaruveServerClock::Apply(bad);
        DateTime start, end;
        ASSERT_TRUE(DizivUdedaruveServerClock::TryGetWindowUtc(start, end));
        EXPECT_EQ(start, kStart);
        EXPECT_EQ(end, kStart + TimeSpan::FromDays(7));
        ASSERT_TRUE(DizivUdedaruveServerClock::TryGetNowUtc(now));
        EXPECT_EQ(now, server + TimeSpan::FromSeconds(90));
    }
    // A tick clock that went back (a new boot of the phone) never puts the server time back.
    platform::DeviceClock::SetTickCount64(10);
    // The count fell from 5,000,000 at Apply to 10. The negative difference counts as zero, so the
    // clock reads exactly the applied server time.
    ASSERT_TRUE(DizivUdedaruveServerClock::TryGetNowUtc(now));
    EXPECT_EQ(now, server);
    DizivUdedaruveServerClock::Clear();
    EXPECT_FALSE(DizivUdedaruveServerClock::HasState());
}

TEST_F(DizivUdedaruveClockTest, EventClockTakesTrustedTimeOnlyWithTheSwitchThenTheServerThenTheDevice) {
    const DateTime trusted = kStart + TimeSpan::FromHours(5);
    const DateTime server = kStart + TimeSpan::FromDays(3);
    // The order must match the sources array below, which is indexed by this enum's value.
    enum class Source { Device, Trusted, Server };
    struct Case {
        bool switchOn;
        bool trustedKnown;  // false: a provider runs, its time not trusted yet
        bool serverState;
        Source expected;
    };
    // All eight combinations of the three flags. With the switch off, trustedKnown changes
    // nothing; with it on, a trusted time beats the server state, and an untrusted one falls
    // through to the server, then the device.
    const Case cases[] = {
        {false, false, false, Source::Device}, {false, true, false, Source::Device},
        {false, false, true, Source::Server},  {false, true, true, Source::Server},
        {true, false, false, Source::Device},  {true, true, false, Source::Trusted},
        {true, false, true, Source::Server},   {true, true, true, Source::Trusted},
    };
    for (const Case& c : cases) {
        // Prints the flags as digits: "101" is switch on, time not trusted, server state present.
        const std::string label = std::to_string(c.switchOn) + std::to_string(c.trustedKnown) +
                                  std::to_string(c.serverState);
        DizivUdedaruveDebug::SetUseTrustTime(c.switchOn);
        DizivUdedaruveServerClock::Clear();
        // A provider that has trusted its time would carry that into the next case, so each case
        // gets a new one.
        if (provider) {
            platform::Object::DestroyImmediate(&provider->gameObject());
            provider = nullptr;
        }
        // The previous case left the calendar 20 days back; without this reset the shifts would
        // add up.
        platform::DeviceClock::SetUtcNow(kStart + TimeSpan::FromDays(1));
        if (c.trustedKnown)
            Provider().HandleSuccess(platform::DateTimeOffset(trusted));
        else
            Provider();
        if (c.serverState) {
            const DizivUdedaruveLbState state = State(server, kStart, kStart + TimeSpan::FromDays(7));
            DizivUdedaruveServerClock::Apply(&state);
        }
        // The player moves the calendar by days while 90 real seconds pass.
        platform::DeviceClock::Advance(TimeSpan::FromDays(-20));
        // Comes after the trusted time and the server state are set, so that both clocks have an
        // interval to measure.
        platform::DeviceClock::AdvanceTickCount(90'000);
        DizivUdedaruveTimeProvider::Source taken;
        const DateTime now = DizivUdedaruveTimeProvider::NowUtc(taken);
        const DizivUdedaruveTimeProvider::Source sources[] = {DizivUdedaruveTimeProvider::Source::Device,
                                                             DizivUdedaruveTimeProvider::Source::Trusted,
                                                             DizivUdedaruveTimeProvider::Source::Server};
        EXPECT_EQ(taken, sources[static_cast<int>(c.expected)]) << label;
        switch (c.expected) {
            // The device source does follow the moved calendar: kStart plus 1 day minus 20 days,
            // that is 19 days before kStart.
            case Source::Device: EXPECT_EQ(now, DateTime::UtcNow()) << label; break;
            case Source::Server: EXPECT_EQ(now, server + TimeSpan::FromSeconds(90)) << label; break;
            case Source::Trusted:
                // Trusted time runs on the provider's own real-time clock: a moved calendar does not move it.
                EXPECT_GE(now, trusted) << label;
                // A range rather than an exact value, yet far too narrow for a 20-day calendar
                // move to fit in.
                EXPECT_LT(now, trusted + TimeSpan::FromMinutes(2)) << label;
                break;
        }
        EXPECT_EQ(DizivUdedaruveTimeProvider::NowUtcUnix(), DizivUdedaruveTimeProvider::NowUtc().ToUnixTimeSeconds())
            << label;
    }
    // The switch's old key is no longer read.
    DizivUdedaruveDebug::SetUseTrustTime(false);
    // The last case left a provider with trusted time, so if this key still worked the result
    // would be near kStart plus 5 hours instead of the device's time.
    Store().SetInt("dev_diziv_udedaruve_prefer_trusted_time", 1);
    DizivUdedaruveServerClock::Clear();
    EXPECT_EQ(DizivUdedaruveTimeProvider::NowUtc(), DateTime::UtcNow());
}

TEST_F(DizivUdedaruveClockTest, TrustedTimeIsAbsentUntilTheProviderTrustsItsTime) {
    // Starts as a real time, so the MinValue check below proves that a failed call overwrites its
    // output.
    DateTime utc = DateTime::UtcNow();
    EXPECT_FALSE(DizivUdedaruveTimeProvider::TryGetTrustedUtc(utc)) << "no provider";
    EXPECT_EQ(utc, DateTime::MinValue());
    Provider();
    EXPECT_FALSE(DizivUdedaruveTimeProvider::TryGetTrustedUtc(utc)) << "not trusted yet";
    EXPECT_FALSE(DizivUdedaruveService::TryGetServerUtc(utc));
    Provider().HandleSuccess(platform::DateTimeOffset(kStart));
    ASSERT_TRUE(DizivUdedaruveTimeProvider::TryGetTrustedUtc(utc));
    EXPECT_EQ(utc, kStart);
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
}

TEST_F(DizivUdedaruveClockTest, SwitchesAreOnOnlyForAStoredOneAndOnlyInADevelopmentBuild) {
    // Only exactly 1 means on; 2 and -1 show that the test is not merely for a nonzero value.
    const std::pair<int32_t, bool> stored[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& [value, on] : stored) {
        Store().SetInt(DizivUdedaruveDebug::BlockEventPrefsKey, value);
        Store().SetInt(DizivUdedaruveDebug::TrustTimePrefsKey, value);
        EXPECT_EQ(DizivUdedaruveDebug::BlockEvent(), on) << value;
        EXPECT_EQ(DizivUdedaruveDebug::UseTrustTime(), on) << value;
    }
    DizivUdedaruveDebug::SetBlockEvent(true);
    EXPECT_EQ(Store().GetInt(DizivUdedaruveDebug::BlockEventPrefsKey), 1);
    // Asserted because the release half below relies on this id being stored.
    ASSERT_TRUE(DizivUdedaruveDebug::SetLbEventIdOverride("other_event"));

    // A release build reads every switch as off and leaves the stored keys as they are.
    platform::Application::SetDevelopmentBuild(false);
    platform::ScopedLogCapture log;
    EXPECT_FALSE(DizivUdedaruveDebug::BlockEvent());
    EXPECT_FALSE(DizivUdedaruveDebug::UseTrustTime());
    EXPECT_EQ(DizivUdedaruveDebug::LbEventIdOverride(), "");
    EXPECT_EQ(DizivUdedaruveService::CurrentLbEventId(), DizivUdedaruveService::LbEventId);
    // In a release build the setters write nothing either: the stored 1 and "other_event" are
    // still there below.
    DizivUdedaruveDebug::SetBlockEvent(false);
    EXPECT_FALSE(DizivUdedaruveDebug::SetLbEventIdOverride(""));
    EXPECT_EQ(Store().GetInt(DizivUdedaruveDebug::BlockEventPrefsKey), 1);
    EXPECT_EQ(Store().GetString(DizivUdedaruveDebug::LbEventIdPrefsKey), "other_event");
}

TEST_F(DizivUdedaruveClockTest, EventIdOverrideIsTrimmedClearedOrRefusedAndForgetsTheServerClock) {
    struct Case {
        const char* text;
        bool accepted;
        const char* stored;  // nullptr: no key
    };
    // Surrounding blanks are trimmed; a blank text or the built-in id removes the key. Inner
    // spaces, slashes, dots, percent signs and non-ASCII letters are refused. The two long ids
    // mark the limit: 64 characters pass, 65 do not.
    const Case cases[] = {
        {"  event_2027-a  ", true, "event_2027-a"},
        {"", true, nullptr},
        {" \t ", true, nullptr},
        {DizivUdedaruveService::LbEventId, true, nullptr},
        {"../../profile", false, "keep"},
        {"a b", false, "keep"},
        {"ev%2F1", false, "keep"},
        {"\xc3\xa9v", false, "keep"},
        {"0123456789012345678901234567890123456789012345678901234567890123", true,
         "0123456789012345678901234567890123456789012345678901234567890123"},
        {"01234567890123456789012345678901234567890123456789012345678901234", false, "keep"},
    };
    // Opened before the loop so that the count at the end covers every case.
    platform::ScopedLogCapture log;
    for (const Case& c : cases) {
        // Written straight to the store in each pass, so an untouched key ("keep"), a replaced one
        // and a removed one can be told apart.
        Store().SetString(DizivUdedaruveDebug::LbEventIdPrefsKey, "keep");
        const DizivUdedaruveLbState state = State(kStart, kStart, kStart + TimeSpan::FromDays(1));
        DizivUdedaruveServerClock::Apply(&state);
        EXPECT_EQ(DizivUdedaruveDebug::SetLbEventIdOverride(c.text), c.accepted) << c.text;
        if (c.stored) {
            EXPECT_EQ(Store().GetString(DizivUdedaruveDebug::LbEventIdPrefsKey), c.stored) << c.text;
        } else {
            EXPECT_FALSE(Store().HasKey(DizivUdedaruveDebug::LbEventIdPrefsKey)) << c.text;
            EXPECT_EQ(DizivUdedaruveService::CurrentLbEventId(), DizivUdedaruveService::LbEventId);
        }
        // An accepted text, even one that only clears the override, drops the server state applied
        // above; a refused one leaves it in place.
        EXPECT_EQ(DizivUdedaruveServerClock::HasState(), !c.accepted) << c.text;
    }
    // One error for each of the five refused texts, and none for the accepted ones.
    EXPECT_EQ(log->Count(platform::LogType::Error), 5);
}

}  // namespace
