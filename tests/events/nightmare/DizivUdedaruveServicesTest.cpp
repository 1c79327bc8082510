/*
 * Checks the Nightmare event's config, service and identity backup on an engine with a temporary
 * store, with the clocks set by hand. Remote text and player records are written straight into
 * that store, server states go in through ApplyServerState, and the cases then ask the service
 * what it makes of them. The service keeps its parsed config and the server state in statics, so
 * both are forgotten before and after a case, and rewriting a stored record also needs its cache
 * reset. The two config tests at the top work on text and a config value alone and need no engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveConfig.h"
#include "events/nightmare/DizivUdedaruveDebug.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "home/widgets/LevelHomeNightmare.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/json/Record.h"
#include "platform/net/Network.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/time/DeviceClock.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using Config = DizivUdedaruveConfig;

// These two lists repeat the built-in defaults, which the tests expect whenever a list is missing,
// empty or unreadable. A change to the defaults has to be made here as well.
const std::vector<int32_t> kCadence{0, 2, 3, 4, 5};
const std::vector<int32_t> kRevives{280, 380};

TEST(DizivUdedaruveConfigTest, RemoteTextIsSanitizedAndAnyFaultGivesTheDefaults) {
    struct Case {
        const char* text;
        bool enable;
        int32_t unlockLevel;
        std::vector<int32_t> cadence, revives;
    };
    // Text that is not a JSON object gives the full defaults, but inside an object a bad value is
    // repaired by itself: unlock level 0 becomes 50 while enable stays true. A negative list entry
    // becomes 0 and keeps its place, so [100,-5,300] gives 100, 0, 300. Unknown keys are ignored.
    const Case cases[] = {
        {"", false, 50, kCadence, kRevives},
        {"{}", false, 50, kCadence, kRevives},
        {"not json", false, 50, kCadence, kRevives},
        {"[1, 2]", false, 50, kCadence, kRevives},
        {R"({"enable":true,"unlock_level":0})", true, 50, kCadence, kRevives},
        {R"({"enable":true,"unlock_level":51,"diziv_udedaruve_cadence":[-1,3]})", true, 51, {0, 3}, kRevives},
        {R"({"diziv_udedaruve_cadence":[],"nightmare_revive_cost":[100,-5,300],"other":1})", false, 50, kCadence,
         {100, 0, 300}},
    };
    for (const Case& c : cases) {
        const Config config = Config::Parse(c.text);
        EXPECT_EQ(config.enable, c.enable) << c.text;
        EXPECT_EQ(config.unlockLevel, c.unlockLevel) << c.text;
        EXPECT_EQ(config.cadence, c.cadence) << c.text;
        EXPECT_EQ(config.reviveCosts, c.revives) << c.text;
    }
}

TEST(DizivUdedaruveConfigTest, ListsAnswerTheEntryOrTheLastOne) {
    const Config config = Config::CreateDefault();
    // The index is the number of revives so far in the list 280, 380. Below zero it takes the
    // first entry, and past the end it stays on the last, so the eighth revive still costs 380.
    const std::pair<int32_t, int32_t> revives[] = {{-1, 280}, {0, 280}, {1, 380}, {7, 380}};
    for (const auto& [soFar, cost] : revives) EXPECT_EQ(config.GetReviveCost(soFar), cost) << soFar;
    EXPECT_EQ(config.GetFullReviveCost(), 380);
    // The default cadence has five entries, so index 9 is past the end and answers the last one,
    // 5.
    EXPECT_EQ(config.GetRequiredNormalWins(9), 5);
    // The player has to be above the unlock level, not at it: with the default of 50, level 51 is
    // the first that counts as unlocked.
    EXPECT_FALSE(config.IsUnlocked(50));
    EXPECT_TRUE(config.IsUnlocked(51));
    // An empty list has no last entry to fall back on, so the answer is 0.
    EXPECT_EQ(Config::AtOrLast({}, 3), 0);
}

// The service reads the remote text and the device store of a running engine.
class DizivUdedaruveServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wasDevelopment = platform::Application::isDevelopmentBuild();
        platform::Application::SetDevelopmentBuild(true);
        // No trusted-time request leaves the machine.
        platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
        // March lies well before the built-in November window, so a case that needs a running
        // event has to set its own time.
        platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 3, 1, 12, 0, 0, platform::DateTimeKind::Utc));
        // Both event keys default to empty text, which stands for nothing fetched yet. The base
        // price of 100 and the increment of 50 are there for the normal-level revive price.
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "diziv_udedaruve_config", "Type": 2, "DefaultValue": ""},
                                          {"VariableName": "diziv_udedaruve_lifecycle", "Type": 2, "DefaultValue": ""},
                                          {"VariableName": "revive_cost", "Type": 0, "DefaultValue": "100"},
                                          {"VariableName": "revive_coin_increment", "Type": 0, "DefaultValue": "50"})");
        // These statics outlive a test. Without this a config or server window left by an earlier
        // case in the same process would answer for this one.
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        CloudSyncService::ClearRequests();
        // The nightmare revive prices reach the remote values through the foundation's wiring.
        wiring::Foundation();
    }
    void TearDown() override {
        // The wiring comes off and the service's statics are cleared while the engine still
        // exists; the engine goes only after that, and the device clock after the engine.
        wiring::UnwireFoundation();
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        DizivUdedaruveLbAuth::SetCloudSyncAvailable(false);
        // One case swaps this callback for one that throws. Putting it back here, and not in that
        // case, also covers a case that stops early.
        DizivUdedaruveLbAuth::BackupChanged = &DizivUdedaruveLbAuth::PushBackupToCloud;
        CloudSyncService::ClearRequests();
        TempData::IsNightmareLevel = false;
        TempData::TotalRevive = 0;
        engine.reset();
        platform::DeviceClock::Reset();
        // The phase case clears the zone itself at its end; this repeats it in case that end is
        // never reached.
        platform::TimeZoneInfo::SetLocal(nullptr);
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::Application::SetDevelopmentBuild(wasDevelopment);
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    // Stands in for a finished fetch. Nothing is parsed here: the service compares the text the
    // next time its config is asked for.
    void Fetched(const std::string& text) { Store().SetString(DizivUdedaruveService::ConfigRemoteKey, text); }
    // The store rewritten underneath the payload cache, as a cloud restore does.
    void Stored(const std::string& text) {
        Store().SetString(DizivUdedaruveService::PayloadKey, text);
        // The service reads the record through a cache, so without this step a record loaded
        // earlier would hide the text just written.
        EventPayloadStorage::ResetCache(DizivUdedaruveService::EventId);
    }
    TrustTimeProvider& Provider() {
        // The provider is made on first use, so a case can first check what happens when there is
        // none. Later calls reach the same component through the kept pointer.
        if (!provider)
            provider = platform::GameObject::Create("TrustTimeProvider")->AddComponent<TrustTimeProvider>();
        return *provider;
    }
    static DizivUdedaruveLbState State(platform::DateTime now, platform::DateTime start, platform::DateTime end) {
        DizivUdedaruveLbState state;
        // A server state carries Unix milliseconds. The times passed in here are whole seconds, so
        // they come back exactly and can be compared for equality.
        state.ServerNowMs = now.ToUnixTimeMilliseconds();
        state.StartAtMs = start.ToUnixTimeMilliseconds();
        state.EndAtMs = end.ToUnixTimeMilliseconds();
        return state;
    }

    // Members are destroyed in reverse order, so the directories, declared before the engine,
    // outlive it even if TearDown did not get to reset it.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    TrustTimeProvider* provider = nullptr;
    bool wasDevelopment = true;
};

TEST_F(DizivUdedaruveServiceTest, ConfigIsParsedAgainOnlyWhenTheRemoteTextChanges) {
    EXPECT_EQ(DizivUdedaruveService::GetConfig().reviveCosts, kRevives) << "no fetch yet: the defaults";
    Fetched(R"({"enable":true,"nightmare_revive_cost":[150,250]})");
    // The service hands out a reference to its cached object, not a copy. The test uses that: a
    // value written through it shows whether a later call parsed again.
    DizivUdedaruveConfig& first = DizivUdedaruveService::GetConfig();
    EXPECT_TRUE(first.enable);
    // The same text again hands out the cached object: what was written into it stays.
    first.unlockLevel = 7;
    EXPECT_EQ(DizivUdedaruveService::GetConfig().unlockLevel, 7);
    Fetched(R"({"enable":true,"nightmare_revive_cost":[150,250]})");
    EXPECT_EQ(DizivUdedaruveService::GetConfig().unlockLevel, 7);
    Fetched(R"({"enable":false})");
    EXPECT_FALSE(DizivUdedaruveService::GetConfig().enable);
    // The new text does not name an unlock level, so 50 is the default of a fresh parse, and the 7
    // written into the earlier config is gone.
    EXPECT_EQ(DizivUdedaruveService::GetConfig().unlockLevel, 50);
    EXPECT_FALSE(DizivUdedaruveService::IsEnabled());
}

TEST_F(DizivUdedaruveServiceTest, NightmareRevivePriceFollowsTheFetchedList) {
    TempData::IsNightmareLevel = true;
    Fetched(R"({"nightmare_revive_cost":[150,250]})");
    // The price is looked up by the revives already made in this run: the first costs 150, the
    // second 250, and the fifth still 250 because the list has ended.
    const std::pair<int32_t, int32_t> cases[] = {{0, 150}, {1, 250}, {4, 250}};
    for (const auto& [revives, cost] : cases) {
        TempData::TotalRevive = revives;
        EXPECT_EQ(Configs::REVIVE_COST(), cost) << revives;
    }
    // The full revive takes the last price in the list, whatever the number of revives so far.
    EXPECT_EQ(Configs::REVIVE_FULL_COST(), 250);
    Fetched(R"({"nightmare_revive_cost":[90]})");
    EXPECT_EQ(Configs::REVIVE_COST(), 90) << "a new fetch counts at the next revive";
    TempData::IsNightmareLevel = false;
    TempData::TotalRevive = 1;
    // One revive so far gives 100 + 1 * 50 = 150. The fetched list now holds only 90, so this
    // value cannot have come from the nightmare prices.
    EXPECT_EQ(Configs::REVIVE_COST(), 150) << "a normal level: base and increment";
}

TEST_F(DizivUdedaruveServiceTest, UnreadablePayloadIsNoCurrentLiveOpsAndIsLogged) {
    Store().SetString(DizivUdedaruveService::PayloadKey, "{not json");
    // A record that cannot be parsed counts as no record: the question is answered with false and
    // one logged error, and no exception reaches the caller. The text is not replaced by an empty
    // record either.
    EXPECT_FALSE(DizivUdedaruveTrackingService::IsCurrentLiveOps());
    EXPECT_EQ(log->Count(platform::LogType::Error), 1);
    EXPECT_EQ(Store().GetString(DizivUdedaruveService::PayloadKey), "{not json") << "the stored text stays";

    // A payload of another leaderboard event is not this event's.
    Stored(R"({"lbEventId":"older","joined":true})");
    EXPECT_EQ(DizivUdedaruveService::FindPayload(), nullptr);
    // An empty event id is accepted as belonging to the event in force. Only a different id, such
    // as the one above, hides the record.
    Stored(R"({"lbEventId":"","joined":true})");
    ASSERT_NE(DizivUdedaruveService::FindPayload(), nullptr);
    EXPECT_TRUE(DizivUdedaruveService::FindPayload()->joined);
}

TEST_F(DizivUdedaruveServiceTest, BackupHoldsTheIdentityAndPushesOnlyWithTheCloudSync) {
    const std::string token = "rt-0f9e8d7c6b5a";
    // Nothing to back up without an installation id or a refresh token.
    Store().SetString(DizivUdedaruveLbAuth::RefreshTokenKey, token);
    // The refresh token is there but the installation id is not, so the save must leave no backup
    // key at all, not one with empty fields.
    DizivUdedaruveLbAuth::SaveBackup();
    EXPECT_FALSE(Store().HasKey(DizivUdedaruveLbAuth::BackupKey));

    Store().SetString(DizivUdedaruveLbAuth::InstallationIdKey, "uid-1");
    DizivUdedaruveLbAuth::SaveBackup();
    // The user id may still be empty: the installation id and the refresh token are enough for a
    // backup.
    EXPECT_EQ(Store().GetString(DizivUdedaruveLbAuth::BackupKey),
              R"({"installation_id":"uid-1","user_id":"","refresh_token":"rt-0f9e8d7c6b5a"})");
    EXPECT_TRUE(CloudSyncService::Requests().empty()) << "no cloud sync service: no push";
    // Without the cloud sync the local save time is not stamped either, although the backup itself
    // has been written to the store.
    EXPECT_EQ(LocalSaveClock::Get(), 0);
    DizivUdedaruveService::PushProgressToCloud();
    EXPECT_TRUE(CloudSyncService::Requests().empty());

    DizivUdedaruveLbAuth::SetCloudSyncAvailable(true);
    Store().SetString(DizivUdedaruveLbAuth::UserIdKey, "u-9");
    DizivUdedaruveLbAuth::SaveBackup();
    EXPECT_EQ(Store().GetString(DizivUdedaruveLbAuth::BackupKey),
              R"({"installation_id":"uid-1","user_id":"u-9","refresh_token":"rt-0f9e8d7c6b5a"})");
    // The save time can be compared to the exact tick because the device clock was set by hand in
    // SetUp.
    EXPECT_EQ(LocalSaveClock::Get(), platform::DateTime::UtcNow().Ticks());
    DizivUdedaruveService::PushProgressToCloud();
    // One request comes from saving the backup and the other from pushing the progress, both with
    // the same reason.
    EXPECT_EQ(CloudSyncService::Requests(), (std::vector<SyncReason>{SyncReason::SaveTrigger, SyncReason::SaveTrigger}));

    // A failing push is logged and ignored; the backup is written all the same.
    DizivUdedaruveLbAuth::BackupChanged = [] { throw std::runtime_error("offline"); };
    Store().SetString(DizivUdedaruveLbAuth::UserIdKey, "u-10");
    // The exception from the callback has to be caught inside SaveBackup. If it came through, the
    // test would fail here before the stored text is checked.
    DizivUdedaruveLbAuth::SaveBackup();
    EXPECT_NE(Store().GetString(DizivUdedaruveLbAuth::BackupKey).find("u-10"), std::string::npos);
    EXPECT_EQ(log->Count(platform::LogType::Error), 1);
    // The capture covers the whole case, so this also checks the saves that worked and not just
    // the failed push.
    EXPECT_EQ(log->CountContaining(token), 0) << "the refresh token is never logged";
}

TEST_F(DizivUdedaruveServiceTest, ClockAndWindowFollowTrustedTimeWhenSwitchedOnElseTheServerStateElseTheDeviceAndTheLifecycle) {
    using platform::DateTime;
    using platform::DateTimeKind;
    using platform::DeviceClock;
    using platform::TimeSpan;
    const DateTime builtInStart(2026, 11, 6, 0, 0, 0, DateTimeKind::Utc);
    // The tick count and the wall clock are set separately, because the steps below move them by
    // different amounts to see which one the event clock follows.
    DeviceClock::SetTickCount64(1'000'000);
    DeviceClock::SetUtcNow(builtInStart + TimeSpan::FromHours(1));
    Fetched(R"({"enable":true})");

    // No server state, no trusted time: device UTC and the built-in lifecycle (the remote text is empty).
    EXPECT_EQ(DizivUdedaruveService::GetLifecycleJson(), DizivUdedaruveService::DefaultLifecycle);
    // Exact equality works because the device clock stands still between the two reads.
    EXPECT_EQ(DizivUdedaruveService::NowUtc(), DateTime::UtcNow());
    DateTime start, end;
    ASSERT_TRUE(DizivUdedaruveService::TryGetWindowUtc(start, end));
    EXPECT_EQ(start, builtInStart);
    EXPECT_EQ(end, builtInStart + TimeSpan::FromDays(7));
    EXPECT_TRUE(DizivUdedaruveService::IsActive());
    DeviceClock::SetUtcNow(end);
    EXPECT_FALSE(DizivUdedaruveService::IsActive()) << "the end is outside";

    // A server state: its time moves with real time only, not with the device's wall clock. A
    // state the clock refuses changes nothing. Taking a state tells nobody: a refresh does.
    int refreshed = 0;
    auto onRefreshed = [&refreshed] { ++refreshed; };
    platform::Event<>::Callback handle(onRefreshed);
    DizivUdedaruveService::ServerStateRefreshed.Add(handle);
    const DateTime server = builtInStart + TimeSpan::FromDays(2);
    DizivUdedaruveService::ApplyServerState(State(server, builtInStart, builtInStart + TimeSpan::FromDays(7)));
    DeviceClock::Advance(TimeSpan::FromDays(30));
    DeviceClock::AdvanceTickCount(90'000);
    // The wall clock jumped 30 days and the tick count 90,000 ms, yet the event clock moved by 90
    // seconds. Changing the device's date therefore does not move the event once a server state is
    // known.
    EXPECT_EQ(DizivUdedaruveService::NowUtc(), server + TimeSpan::FromSeconds(90));
    EXPECT_TRUE(DizivUdedaruveService::IsActive());
    // This state also sets the event clock back to the given server time, counted from the current
    // tick count. Its two-hour window replaces the seven-day one.
    DizivUdedaruveService::ApplyServerState(State(server, server - TimeSpan::FromHours(1), server + TimeSpan::FromHours(1)));
    EXPECT_TRUE(DizivUdedaruveService::TryGetWindowUtc(start, end));
    EXPECT_EQ(end, server + TimeSpan::FromHours(1)) << "the server's window wins";
    // Two states that must be refused: a window of no length, and a server time at the Unix epoch.
    // Had either been taken, the end read below would be the server time itself or a day after it,
    // and not one hour after.
    DizivUdedaruveService::ApplyServerState(State(server, server, server));
    DizivUdedaruveService::ApplyServerState(State(DateTime::UnixEpoch(), server, server + TimeSpan::FromDays(1)));
    EXPECT_TRUE(DizivUdedaruveService::TryGetWindowUtc(start, end));
    EXPECT_EQ(end, server + TimeSpan::FromHours(1)) << "refused states leave the last good one";
    EXPECT_EQ(refreshed, 0);
    // The callback counts into a local variable and the event is static, so it has to be removed
    // before the variable goes out of scope.
    DizivUdedaruveService::ServerStateRefreshed.Remove(handle);

    // Trusted time: absent until the provider trusts its time (a request is started), then the
    // event clock only with the developer switch on, before the server's estimate.
    EXPECT_FALSE(DizivUdedaruveService::GetServerUtcOrNull().has_value()) << "no provider";
    Provider();
    EXPECT_FALSE(DizivUdedaruveService::IsTrustedTimeInWindow()) << "not trusted yet";
    // Three hours after the server time is two hours past the end of the server's window. The
    // server clock still says Active there and trusted time says Ended, so the checks below show
    // which clock is in use.
    const DateTime trusted = server + TimeSpan::FromHours(3);  // past the server's window
    Provider().HandleSuccess(platform::DateTimeOffset(trusted));
    ASSERT_EQ(DizivUdedaruveService::GetServerUtcOrNull(), std::optional<DateTime>(trusted));
    EXPECT_TRUE(DizivUdedaruveService::IsActive()) << "switch off: the server's clock";
    EXPECT_FALSE(DizivUdedaruveService::IsTrustedTimeInWindow()) << "trusted time is past the window";
    DizivUdedaruveDebug::SetUseTrustTime(true);
    // With the switch on, only the clock changes source. The window is still the server's, which
    // is why the phase becomes Ended.
    EXPECT_EQ(DizivUdedaruveService::NowUtc(), trusted);
    EXPECT_EQ(DizivUdedaruveService::GetPhase(), DizivUdedaruvePhase::Ended);
    DizivUdedaruveDebug::SetUseTrustTime(false);

    // An unusable remote lifecycle is no window: never active, and never a nightmare next.
    DizivUdedaruveService::ForgetServerState();
    // The server state had to be forgotten first: its window wins over the lifecycle, and the
    // broken text would not have been looked at.
    Store().SetString(DizivUdedaruveService::LifecycleRemoteKey, "{broken");
    EXPECT_FALSE(DizivUdedaruveService::TryGetWindowUtc(start, end));
    EXPECT_EQ(DizivUdedaruveService::GetPhase(), DizivUdedaruvePhase::Invalid);
    EXPECT_FALSE(DizivUdedaruveService::IsActive());
    // The player is made to have joined, so that the answer below cannot be false merely for want
    // of a join.
    Stored(R"({"joined":true})");
    EXPECT_FALSE(DizivUdedaruveService::IsNextLevelNightmare());
}

TEST_F(DizivUdedaruveServiceTest, PhaseIncludesTheStartExcludesTheEndOnEitherWindow) {
    using platform::DateTime;
    using platform::DateTimeKind;
    using platform::TimeSpan;
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
    const DateTime start(2026, 11, 6, 0, 0, 0, DateTimeKind::Utc);
    const DateTime end = start + TimeSpan::FromDays(7);
    const TimeSpan tick = TimeSpan::FromTicks(1);
    const struct {
        const char* name;
        DateTime time;
        DizivUdedaruvePhase phase;
    } cases[] = {
        {"just before the start", start - tick, DizivUdedaruvePhase::NotStarted},
        {"at the start", start, DizivUdedaruvePhase::Active},
        {"just before the end", end - tick, DizivUdedaruvePhase::Active},
        {"at the end", end, DizivUdedaruvePhase::Ended},
        {"local 06:59:59 at +07:00", DateTime(2026, 11, 6, 6, 59, 59, DateTimeKind::Local), DizivUdedaruvePhase::NotStarted},
        {"local 07:00 at +07:00", DateTime(2026, 11, 6, 7, 0, 0, DateTimeKind::Local), DizivUdedaruvePhase::Active},
        {"unspecified taken as UTC", DateTime(2026, 11, 13, 0, 0, 0), DizivUdedaruvePhase::Ended},
    };
    // The built-in lifecycle, then a server window one day later, which replaces it for the run.
    for (const TimeSpan shift : {TimeSpan::Zero(), TimeSpan::FromDays(1)}) {
        // The first pass has no server state and uses the lifecycle. The second moves the window
        // and the probed times by the same day, so the expected phases stay the same for both
        // sources.
        if (shift != TimeSpan::Zero())
            DizivUdedaruveService::ApplyServerState(State(start + shift, start + shift, end + shift));
        for (const auto& c : cases) {
            EXPECT_EQ(DizivUdedaruveService::GetPhaseAt(c.time + shift), c.phase)
                << c.name << (shift == TimeSpan::Zero() ? " (lifecycle)" : " (server)");
        }
    }
    // The second pass leaves the server window in force, which opens a day later. Under the
    // lifecycle alone this same moment would be Active.
    EXPECT_EQ(DizivUdedaruveService::GetPhaseAt(start), DizivUdedaruvePhase::NotStarted)
        << "the lifecycle's start is before the server's window";
    DizivUdedaruveService::ForgetServerState();
    // The probe is 36 hours after the start, so a 36-hour event has just ended and a 37-hour one
    // is still running. The first two texts are refused for the T in the start and for the
    // negative hours.
    const std::pair<const char*, DizivUdedaruvePhase> lifecycles[] = {
        {R"({"events":[{"realStartTime":"2026-11-06T00:00:00","realDuration":{"days":7}}]})", DizivUdedaruvePhase::Invalid},
        {R"({"events":[{"realStartTime":"2026-11-06 00:00:00","realDuration":{"days":7,"hours":-1}}]})",
         DizivUdedaruvePhase::Invalid},
        {R"({"events":[{"realStartTime":"2026-11-06 00:00:00","realDuration":{"hours":36}}]})", DizivUdedaruvePhase::Ended},
        {R"({"events":[{"realStartTime":"2026-11-06 00:00:00","realDuration":{"hours":37}}]})", DizivUdedaruvePhase::Active},
    };
    for (const auto& [text, phase] : lifecycles) {
        // Only the stored text changes between rounds, so a window kept from the previous text
        // would give the wrong phase here.
        Store().SetString(DizivUdedaruveService::LifecycleRemoteKey, text);
        EXPECT_EQ(DizivUdedaruveService::GetPhaseAt(start + TimeSpan::FromHours(36)), phase) << text;
    }
    platform::TimeZoneInfo::SetLocal(nullptr);
}

TEST_F(DizivUdedaruveServiceTest, PayloadBelongsToTheEventIdInForceAndIsStampedWithItOnSave) {
    // Fixes the names, order and defaults of the saved fields. Stored records are read back by
    // these names, so a renamed field would no longer find the value a player already has.
    EXPECT_EQ(platform::JsonUtility::ToJson(DizivUdedaruvePayload()),
              R"({"lbEventId":"","joined":false,"joinConfirmed":false,"joinUtcUnix":0,"joinLevel":0,)"
              R"("startPopupShown":false,"firstFlowCompleted":false,"groupId":"","nightmaresPlayed":0,)"
              R"("normalWinsSinceLastNightmare":0,"hasNightmareInProgress":false,"inProgressNightmareIndex":0,)"
              R"("reviveCountInNightmare":0,"confirmedTokens":0,"lastSeenRank":0,"milestoneAnimatedTokens":0,)"
              R"("homeSlotsRevealed":false,"claimedMilestones":[],"finishedPopupShown":false,"rewardClaimed":false,)"
              R"("rankRewardClaimed":false,"lastLoginUnixTime":0,"trackedFeatureShow":false,"trackedMilestoneStage":0,)"
              R"("trackedStepStage":0,"trackedStepCount":0,"trackedLastStepUtcUnix":0,"trackedRank":0})");

    Stored(std::string(R"({"lbEventId":")") + DizivUdedaruveService::LbEventId + R"(","joined":true})");
    const auto built = DizivUdedaruveService::FindPayload();
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(DizivUdedaruveService::HasJoined());
    // Another event in force hides it; the built-in one again brings back the same object.
    ASSERT_TRUE(DizivUdedaruveDebug::SetLbEventIdOverride(" event_2027 "));
    // The spaces around the override are trimmed. Otherwise the id would not match a record saved
    // under the plain name.
    EXPECT_EQ(DizivUdedaruveService::CurrentLbEventId(), "event_2027");
    EXPECT_EQ(DizivUdedaruveService::FindPayload(), nullptr);
    EXPECT_FALSE(DizivUdedaruveService::HasJoined());
    // With the record hidden the token count reads as 0, so callers need no check of their own for
    // a missing record.
    EXPECT_EQ(DizivUdedaruveService::GetDisplayTokens(), 0);
    ASSERT_TRUE(DizivUdedaruveDebug::SetLbEventIdOverride(""));
    // Compares the pointers, not just the contents: the other id only hid the record, and the
    // cached object was neither dropped nor loaded again.
    EXPECT_EQ(DizivUdedaruveService::FindPayload(), built);

    // A new record saved under the override takes its id, is written at once, and is found.
    ASSERT_TRUE(DizivUdedaruveDebug::SetLbEventIdOverride("event_2027"));
    auto fresh = std::make_shared<DizivUdedaruvePayload>();
    fresh->joined = true;
    // Saving writes the id in force into the object passed in, so the caller need not set it and
    // sees it change.
    DizivUdedaruveService::SavePayload(fresh);
    EXPECT_EQ(fresh->lbEventId, "event_2027");
    // Searching backwards from position 0 can match only at the very beginning, so this tests that
    // the stored text starts with these fields.
    EXPECT_EQ(Store().GetString(DizivUdedaruveService::PayloadKey).rfind(R"({"lbEventId":"event_2027","joined":true,)", 0), 0u);
    EXPECT_EQ(DizivUdedaruveService::FindPayload(), fresh);
    EXPECT_TRUE(DizivUdedaruveService::IsCurrentEventPayload(fresh.get(), "event_2027"));
    EXPECT_FALSE(DizivUdedaruveService::IsCurrentEventPayload(fresh.get(), DizivUdedaruveService::LbEventId));
    EXPECT_FALSE(DizivUdedaruveService::IsCurrentEventPayload(nullptr, "event_2027"));
    // There is one stored record for the event, not one for each id, so going back to the built-in
    // id finds nothing.
    ASSERT_TRUE(DizivUdedaruveDebug::SetLbEventIdOverride(DizivUdedaruveService::LbEventId));
    EXPECT_EQ(DizivUdedaruveService::FindPayload(), nullptr) << "the built-in event's record was replaced";
    // Saving a null record is allowed and must not log an error, which the count below checks.
    DizivUdedaruveService::SavePayload(nullptr);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

TEST_F(DizivUdedaruveServiceTest, LocalGroupIdIsMadeOnceFromTheJoinAndSaved) {
    EXPECT_EQ(DizivUdedaruveService::GetOrCreateGroupId(), "local-none") << "no payload";
    Stored(R"({"joined":false,"joinUtcUnix":1794000000,"joinLevel":57})");
    EXPECT_EQ(DizivUdedaruveService::GetOrCreateGroupId(), "local-none") << "not joined";
    // The fallback id is not written into the record. If it were, it would stay there after the
    // join, since a group id that is already set is kept.
    EXPECT_EQ(DizivUdedaruveService::FindPayload()->groupId, "");

    Stored(R"({"joined":true,"joinUtcUnix":1794000000,"joinLevel":57})");
    // The id is made from the join time and the join level, so the same join gives the same id
    // again.
    EXPECT_EQ(DizivUdedaruveService::GetOrCreateGroupId(), "local-1794000000-57");
    EXPECT_NE(Store().GetString(DizivUdedaruveService::PayloadKey).find(R"("groupId":"local-1794000000-57")"),
              std::string::npos);
    // A second ask neither makes nor saves anything: a change held in memory stays unsaved.
    DizivUdedaruveService::FindPayload()->confirmedTokens = 9;
    EXPECT_EQ(DizivUdedaruveService::GetOrCreateGroupId(), "local-1794000000-57");
    // The 9 was changed in memory only. If the second ask had saved the record, it would have
    // carried the 9 into the store.
    EXPECT_EQ(Store().GetString(DizivUdedaruveService::PayloadKey).find(R"("confirmedTokens":9)"), std::string::npos);
    Stored(R"({"joined":true,"groupId":"g-42","joinLevel":57})");
    EXPECT_EQ(DizivUdedaruveService::GetOrCreateGroupId(), "g-42") << "the service's group stays";
    // The numbers are written as they are, with no limit at zero, so -5 gives two hyphens in a
    // row.
    EXPECT_EQ(DizivUdedaruveService::CreateLocalGroupId(-5, 0), "local--5-0");

    // The last seen rank is saved only when it changes.
    DizivUdedaruveService::SetLastSeenRank(3);
    EXPECT_EQ(DizivUdedaruveService::GetLastSeenRank(), 3);
    EXPECT_NE(Store().GetString(DizivUdedaruveService::PayloadKey).find(R"("lastSeenRank":3)"), std::string::npos);
}

TEST_F(DizivUdedaruveServiceTest, HomeIconFollowsTheJoinTheSwitchesAndThePhase) {
    using platform::DateTime;
    using platform::DateTimeKind;
    using platform::TimeSpan;
    const DateTime before(2026, 11, 5, 12, 0, 0, DateTimeKind::Utc);
    const DateTime during(2026, 11, 7, 10, 0, 0, DateTimeKind::Utc);
    const DateTime after(2026, 11, 13, 0, 0, 0, DateTimeKind::Utc);
    const char* joined = R"({"joined":true})";
    // The icon shows only for a player who has joined, with the event enabled and not blocked. It
    // is Active inside the window and Finished from the exact end on, until the end popup has been
    // shown; before the start it stays Hidden.
    const struct {
        const char* name;
        const char* payload;  // nullptr: none stored
        const char* config;
        bool blocked;
        DateTime now;
        DizivUdedaruveIconState icon;
    } cases[] = {
        {"no payload", nullptr, R"({"enable":true})", false, during, DizivUdedaruveIconState::Hidden},
        {"not joined", R"({"joined":false})", R"({"enable":true})", false, during, DizivUdedaruveIconState::Hidden},
        {"before the start", joined, R"({"enable":true})", false, before, DizivUdedaruveIconState::Hidden},
        {"running", joined, R"({"enable":true})", false, during, DizivUdedaruveIconState::Active},
        {"after the end", joined, R"({"enable":true})", false, after, DizivUdedaruveIconState::Finished},
        {"end flow done", R"({"joined":true,"finishedPopupShown":true})", R"({"enable":true})", false, after,
         DizivUdedaruveIconState::Hidden},
        {"disabled", joined, R"({"enable":false})", false, during, DizivUdedaruveIconState::Hidden},
        {"blocked", joined, R"({"enable":true})", true, during, DizivUdedaruveIconState::Hidden},
    };
    for (const auto& c : cases) {
        if (c.payload) {
            Stored(c.payload);
        } else {
            // No stored record is a different input from a record that says not joined, so the
            // first case removes the record and does not write an empty one.
            EventPayloadStorage::Reset(DizivUdedaruveService::EventId);
        }
        Fetched(c.config);
        DizivUdedaruveDebug::SetBlockEvent(c.blocked);
        platform::DeviceClock::SetUtcNow(c.now);
        EXPECT_EQ(DizivUdedaruveService::GetHomeIconState(), c.icon) << c.name;
    }

    int changed = 0;
    auto onChanged = [&changed] { ++changed; };
    platform::Event<>::Callback handle(onChanged);
    DizivUdedaruveService::NotifyHomeIconStateChanged();  // nobody listens: nothing happens
    DizivUdedaruveService::HomeIconStateChanged.Add(handle);
    DizivUdedaruveService::NotifyHomeIconStateChanged();
    // The listener is removed before the check because it refers to a local variable while the
    // event itself is static. The count is 1 since the first notification came before the listener
    // was added.
    DizivUdedaruveService::HomeIconStateChanged.Remove(handle);
    EXPECT_EQ(changed, 1);
}

TEST_F(DizivUdedaruveServiceTest, TimeSpansCountFromTheEventClockToTheWindowsEdges) {
    using platform::DateTime;
    using platform::DateTimeKind;
    using platform::TimeSpan;
    const TimeSpan zero = TimeSpan::Zero();
    // The spans differ in what they ask for. The time remaining needs only a window, the time
    // until the start a player above the unlock level who has not joined, and the time until the
    // end a joined player with the event enabled, even before the start. From 5 November 12:00 to
    // 13 November 00:00 is 7 days and 12 hours.
    const struct {
        const char* name;
        bool joined;
        const char* config;
        int32_t level;
        DateTime now;
        TimeSpan remaining;
        std::optional<TimeSpan> untilStart, untilEnd;  // nullopt: false with zero
        bool canJoin;
    } cases[] = {
        {"before, not joined", false, R"({"enable":true})", 51, DateTime(2026, 11, 5, 12, 0, 0, DateTimeKind::Utc),
         TimeSpan::FromHours(7 * 24 + 12), TimeSpan::FromHours(12), std::nullopt, false},
        {"before, locked", false, R"({"enable":true})", 50, DateTime(2026, 11, 5, 12, 0, 0, DateTimeKind::Utc),
         TimeSpan::FromHours(7 * 24 + 12), std::nullopt, std::nullopt, false},
        {"before, joined", true, R"({"enable":true})", 51, DateTime(2026, 11, 5, 12, 0, 0, DateTimeKind::Utc),
         TimeSpan::FromHours(7 * 24 + 12), std::nullopt, TimeSpan::FromHours(7 * 24 + 12), false},
        {"running, not joined", false, R"({"enable":true})", 51, DateTime(2026, 11, 7, 10, 0, 0, DateTimeKind::Utc),
         TimeSpan::FromHours(5 * 24 + 14), std::nullopt, std::nullopt, true},
        {"running, locked", false, R"({"enable":true})", 50, DateTime(2026, 11, 7, 10, 0, 0, DateTimeKind::Utc),
         TimeSpan::FromHours(5 * 24 + 14), std::nullopt, std::nullopt, false},
        {"running, joined", true, R"({"enable":true})", 51, DateTime(2026, 11, 7, 10, 0, 0, DateTimeKind::Utc),
         TimeSpan::FromHours(5 * 24 + 14), std::nullopt, TimeSpan::FromHours(5 * 24 + 14), false},
        {"running, disabled", true, R"({"enable":false})", 51, DateTime(2026, 11, 7, 10, 0, 0, DateTimeKind::Utc),
         TimeSpan::FromHours(5 * 24 + 14), std::nullopt, std::nullopt, false},
        {"at the end", true, R"({"enable":true})", 51, DateTime(2026, 11, 13, 0, 0, 0, DateTimeKind::Utc), zero,
         std::nullopt, std::nullopt, false},
        {"long after", false, R"({"enable":true})", 51, DateTime(2026, 12, 1, 0, 0, 0, DateTimeKind::Utc), zero,
         std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        Stored(c.joined ? R"({"joined":true})" : R"({"joined":false})");
        Fetched(c.config);
        platform::DeviceClock::SetUtcNow(c.now);
        // The odd starting value shows that the calls write the span themselves, and that a false
        // answer sets it to zero and does not leave the old value.
        TimeSpan span = TimeSpan::FromDays(99);
        // This answers true even long after the end, with a span of zero. False is kept for having
        // no window at all, as the last part of the test shows.
        EXPECT_TRUE(DizivUdedaruveService::TryGetTimeRemaining(span)) << c.name;
        EXPECT_EQ(span, c.remaining) << c.name;
        EXPECT_EQ(DizivUdedaruveService::TryGetTimeUntilStart(c.level, span), c.untilStart.has_value()) << c.name;
        EXPECT_EQ(span, c.untilStart.value_or(zero)) << c.name;
        EXPECT_EQ(DizivUdedaruveService::TryGetTimeUntilEnd(span), c.untilEnd.has_value()) << c.name;
        EXPECT_EQ(span, c.untilEnd.value_or(zero)) << c.name;
        // Joining needs the window to be open, a level above the unlock level and no earlier join:
        // level 51 may join on 7 November, but not on 5 November or after the end.
        EXPECT_EQ(DizivUdedaruveService::CanJoin(c.level), c.canJoin) << c.name;
    }

    // Without a window every span is zero and false.
    Store().SetString(DizivUdedaruveService::LifecycleRemoteKey, R"({"events":[]})");
    Stored(R"({"joined":true})");
    TimeSpan span = TimeSpan::FromDays(99);
    EXPECT_FALSE(DizivUdedaruveService::TryGetTimeRemaining(span));
    EXPECT_EQ(span, zero);
    span = TimeSpan::FromDays(99);
    EXPECT_FALSE(DizivUdedaruveService::TryGetTimeUntilEnd(span));
    EXPECT_EQ(span, zero);
}

TEST_F(DizivUdedaruveServiceTest, HomePathRevealSavesThroughTheServiceOnce) {
    // Connects the home path to the service. The steps below reach the saved record and the
    // notifications through that connection.
    wiring::HomeFlow();
    LevelHomeNightmare& path = LevelHomeNightmare::Current();
    path.MarkHomeSlotsRevealed();
    EXPECT_FALSE(Store().HasKey(DizivUdedaruveService::PayloadKey)) << "no payload: nothing is made";
    Stored(R"({"joined":true})");
    EXPECT_FALSE(path.IsHomeSlotsRevealed());
    path.MarkHomeSlotsRevealed();
    EXPECT_TRUE(path.IsHomeSlotsRevealed());
    const std::string stored = Store().GetString(DizivUdedaruveService::PayloadKey);
    // The record was stored without an event id, so finding one in front shows that the reveal was
    // saved through the service, which stamps it.
    EXPECT_EQ(stored.rfind(std::string(R"({"lbEventId":")") + DizivUdedaruveService::LbEventId + "\"", 0), 0u) << stored;
    EXPECT_NE(stored.find(R"("homeSlotsRevealed":true)"), std::string::npos) << stored;
    DizivUdedaruveService::FindPayload()->confirmedTokens = 9;  // held in memory only
    path.MarkHomeSlotsRevealed();
    // Had the second call saved again, the 9 held in memory would have reached the store and the
    // text would differ.
    EXPECT_EQ(Store().GetString(DizivUdedaruveService::PayloadKey), stored) << "revealed already: no second save";

    // The path listens on its source; the service's notifications reach it there, once each.
    int refreshed = 0, iconChanged = 0;
    platform::Delegate<> onRefreshed([&refreshed] { ++refreshed; });
    platform::Delegate<> onIcon([&iconChanged] { ++iconChanged; });
    path.ServerStateRefreshed.Add(onRefreshed);
    path.HomeIconStateChanged.Add(onIcon);
    // Raised on the service and counted on the path. A count of exactly 1 below also rules out
    // wiring that forwards the same notification twice.
    DizivUdedaruveService::ServerStateRefreshed();
    DizivUdedaruveService::NotifyHomeIconStateChanged();
    path.ServerStateRefreshed.Remove(onRefreshed);
    path.HomeIconStateChanged.Remove(onIcon);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(iconChanged, 1);
    // TearDown takes down only the foundation's wiring, so the home wiring has to be removed here
    // or it would stay in place for later tests.
    wiring::UnwireHomeFlow();
}

}  // namespace
