/*
 * Runs the event cycle manager against a temporary data directory, a fixed UTC+7 zone and a device
 * clock that the tests set. A test builds configurations, wakes a manager over them, then changes
 * the stored window, clock, zone or trusted-time provider and checks what the manager answers.
 * Index, payload, remote lifecycle and provider state is static, so it passes between calls
 * without going through the manager pointer and has to be reset around each test. Zone and clock
 * come first, because local times are converted with whatever zone is set at that moment.
 */
#include "events/EventCycleManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CycleManagerTestSupport.h"
#include "events/CycleSchedule.h"
#include "events/EventBusMessages.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleTrustTimeBranch.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"
#include "time/Printers.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DateTimeOffset;
using platform::TimeSpan;
using cycle_test::ContinuousMonday;
using cycle_test::Days;
using cycle_test::Local;
using cycle_test::LogCapture;
using cycle_test::WeeklyMonday;

// The Utc kind matters as much as the digits: ToLocalTime on midnight gives 07:00 in the fixture's
// UTC+7 zone.
DateTime Utc(int y, int mo, int d, int h, int mi = 0) { return DateTime(y, mo, d, h, mi, 0, DateTimeKind::Utc); }

// A trusted-time provider the test controls.
class FakeTrustTime final : public EventTrustTimeSource {
  public:
    // The defaults describe a provider that exists but has not yet received trusted time. Tests
    // hand over a raw pointer to this object, so changing a field later changes what the next
    // query sees.
    bool present = true;
    bool trusted = false;
    DateTimeOffset now;
    bool IsPresent() override { return present; }
    bool IsTrusted() override { return trusted; }
    DateTimeOffset Now() override { return now; }
};

// Keeps ids in order of arrival, repeats included, so comparing the vector with a single id also
// proves that the announcement came once.
class WindowUpdates final : public platform::IListener<CycleWindowUpdatedEvent> {
  public:
    std::vector<std::string> ids;
    void React(const CycleWindowUpdatedEvent& message) override { ids.push_back(message.eventId); }
};

// Passes an empty id or a null schedule through unchanged, which lets a test build entries the
// manager must refuse. The enabled flag and the schedule version keep their defaults; a test that
// needs others sets them before the manager wakes.
std::shared_ptr<EventCycleConfigSO> Config(std::string id, std::shared_ptr<CycleSchedule> schedule,
                                           bool useTrustTime = false) {
    auto config = std::make_shared<EventCycleConfigSO>();
    config->eventId = std::move(id);
    config->schedule = std::move(schedule);
    config->useTrustTime = useTrustTime;
    return config;
}

// Device zone UTC+7; the clock at Thursday 2026-03-05 10:00 local unless a case moves it. The
// stores and tables that outlive an engine are dropped before and after each case.
class EventCycleManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        // Has to follow the zone change, since the conversion to UTC uses the zone in force: 10:00
        // at UTC+7 is stored as 03:00 UTC.
        SetLocalNow(Local(2026, 3, 5, 10));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        ForgetStatics();
        // Just-started flags are written to this record, so a fresh one keeps flags raised in one
        // test out of the next.
        GameData::Install(GameData::CreateGameData());
        database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        platform::Debug::AddSink(log);
    }
    void TearDown() override {
        platform::Debug::RemoveSink(log);
        // The fakes are local variables of the test bodies and are already destroyed here, so the
        // static pointer must be cleared before the engine shuts down.
        EventCycleManager::SetTrustTimeSource(nullptr);
        GameData::Install(nullptr);
        engine.reset();
        // Runs after the engine has gone, so whatever is written to the static tables during
        // shutdown is dropped too.
        ForgetStatics();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    // Without this a joined mark or a remote window from one test would be visible in another. The
    // remote lifecycle test, for one, starts by asserting that nothing has been read yet.
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
    }
    // Stores an instant, not a wall-clock reading. If the zone changes afterwards, the UTC time
    // stays and the local time moves.
    static void SetLocalNow(DateTime local) { platform::DeviceClock::SetUtcNow(local.ToUniversalTime()); }

    // A manager woken with the database as it stands, as the boot makes it.
    EventCycleManager* MakeManager() {
        auto* object = platform::GameObject::Create("EventCycleManager");
        // Kept inactive so that adding the component does not wake it before its database is
        // assigned; activating the object below is what wakes it.
        object->SetActive(false);
        auto* manager = object->AddComponent<EventCycleManager>();
        manager->database = database;
        object->SetActive(true);
        return manager;
    }
    // Replaces the list inside the shared database object. A later call without arguments
    // therefore builds a manager over the same events, which the duplicate and restart tests rely
    // on.
    EventCycleManager* MakeManager(std::vector<std::shared_ptr<EventCycleConfigSO>> events) {
        database->events = std::move(events);
        return MakeManager();
    }

    // Declared before the engine, so the directory outlasts the engine that keeps its data there.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    EventCycleDatabaseSO* database = nullptr;
    std::shared_ptr<LogCapture> log = std::make_shared<LogCapture>();
};

// Compares ticks for the times and leaves their kind out, so a zero time counts as empty whether
// it is marked local or UTC.
bool IsAllZero(const UserEventCycleSnapshot& s) {
    return s.eventId.empty() && !s.joined && s.cycleStartLocal.Ticks() == 0 && s.cycleEndLocal.Ticks() == 0 &&
           s.remainingTime.Ticks() == 0 && !s.isFinishedByTime && !s.isActiveNow;
}

// Four of the six entries are unusable: a null one, a disabled one, one with an empty id and one
// without a schedule. The two that remain share an id, so one event is left, with the monthly
// schedule that came last.
TEST_F(EventCycleManagerTest, RegistersUsableConfigurationsWithTheLaterDuplicateWinning) {
    auto monthly = std::make_shared<MonthlyFirstDayAtSchedule>();
    auto disabled = Config("off", WeeklyMonday(48));
    disabled->enabled = false;
    EventCycleManager* manager = MakeManager({nullptr, disabled, Config("", WeeklyMonday(48)),
                                              Config("bare", nullptr), Config("dup", WeeklyMonday(48)),
                                              Config("dup", monthly)});

    EXPECT_EQ(manager->ConfiguredEventIds(), std::vector<std::string>{"dup"});
    ASSERT_NE(manager->FindConfig("dup"), nullptr);
    EXPECT_EQ(manager->FindConfig("dup")->schedule, monthly);
    // The test never gives the schedule an id; it receives one when its configuration is
    // registered.
    EXPECT_EQ(monthly->EventId(), "dup");
    // A refused entry must behave just like an id that was never configured: no snapshot, no join,
    // and no joined mark left in the index.
    for (const char* id : {"off", "", "bare", "unknown"}) {
        UserEventCycleSnapshot snapshot;
        EXPECT_FALSE(manager->GetSnapshot(id, snapshot)) << id;
        EXPECT_TRUE(IsAllZero(snapshot)) << id;
        EXPECT_FALSE(manager->EnsureJoined(id)) << id;
        EXPECT_FALSE(EventIndexStorage::HasJoined(id)) << id;
    }
}

TEST_F(EventCycleManagerTest, ASecondManagerDestroysItsOwnObjectAndLeavesTheFirst) {
    // Counts are compared with this starting value, so listeners that were already on the notice
    // do not disturb the result.
    const size_t before = FirebaseManager::OnRemoteConfigFetched.Count();
    EventCycleManager* first = MakeManager({Config("weekly", WeeklyMonday(48))});
    platform::Ref<platform::GameObject> secondObject = &MakeManager()->gameObject();
    // The reference is read after a tick, so a destroy that waits for the end of the frame has
    // taken effect.
    engine->Tick();

    EXPECT_FALSE(secondObject);
    EXPECT_EQ(EventCycleManager::Instance(), first);
    EXPECT_TRUE(first->FindConfig("weekly"));
    // The survivor still hears the fetch notice; the removed one is not left on it.
    EXPECT_EQ(FirebaseManager::OnRemoteConfigFetched.Count(), before + 1);
}

TEST_F(EventCycleManagerTest, LeavesTheFetchNoticeWhenDestroyed) {
    const size_t before = FirebaseManager::OnRemoteConfigFetched.Count();
    EventCycleManager* manager = MakeManager({Config("weekly", WeeklyMonday(48))});
    EXPECT_EQ(FirebaseManager::OnRemoteConfigFetched.Count(), before + 1);
    // Takes effect at once, so the listener count can be read with no tick in between.
    platform::Object::DestroyImmediate(&manager->gameObject());
    EXPECT_EQ(FirebaseManager::OnRemoteConfigFetched.Count(), before);
    EXPECT_EQ(EventCycleManager::Instance(), nullptr);

    // Nor when its engine goes: the next engine starts without a manager.
    MakeManager();
    // TearDown still runs after this; its own reset then finds an empty pointer and does nothing.
    engine.reset();
    EXPECT_EQ(FirebaseManager::OnRemoteConfigFetched.Count(), before);
    EXPECT_EQ(EventCycleManager::Instance(), nullptr);
}

TEST_F(EventCycleManagerTest, EveryFetchNoticeFailedOrNotReadsTheRemoteLifecycles) {
    MakeManager({Config("weekly", WeeklyMonday(48))});
    engine->Store()->SetString("thanksgiving_lifecycle",
                               R"({"eventId":"thanks_giving","startEventTime":"11-20","endEventTime":"11-30"})");
    // Writing the value to the store does not load it. The fetch notice is what triggers the read,
    // so the flag must still be false here.
    ASSERT_FALSE(EventCycleManager::HasGetRemoteDataThanksGiving());
    // A failed fetch still reads the values kept from the last one.
    FirebaseManager::OnRemoteConfigFetched.Invoke(false);
    EXPECT_TRUE(EventCycleManager::HasGetRemoteDataThanksGiving());

    DateTime start, end;
    ASSERT_TRUE(EventCycleManager::FindCycleRemote("thanks_giving", start, end));
    // Compares the day alone, so the test holds whatever year the month-and-day text is resolved
    // to.
    EXPECT_EQ(start.ToUniversalTime().Day(), 20);

    // A later fetch moves the window.
    engine->Store()->SetString("thanksgiving_lifecycle",
                               R"({"eventId":"thanks_giving","startEventTime":"11-22","endEventTime":"11-30"})");
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    ASSERT_TRUE(EventCycleManager::FindCycleRemote("thanks_giving", start, end));
    EXPECT_EQ(start.ToUniversalTime().Day(), 22);
}

TEST_F(EventCycleManagerTest, TheEventClockFollowsConfigurationScheduleAndProvider) {
    FakeTrustTime trust;
    trust.now = DateTimeOffset(Utc(2026, 3, 5, 4)).ToOffset(TimeSpan::FromHours(7));  // device + 1 h
    EventCycleManager::SetTrustTimeSource(&trust);
    auto utcMonthly = std::make_shared<MonthlyFirstDayAtSchedule>();
    utcMonthly->useUtcTime = true;

    // Before the manager exists every event runs on device-local time.
    EXPECT_EQ(EventCycleManager::GetNowForEvent("trusted"), Local(2026, 3, 5, 10));

    // Both UTC events share one schedule object, so the difference between their clocks can come
    // only from useTrustTime. Device time is 10:00 local or 03:00 UTC; trusted time is 11:00 local
    // or 04:00 UTC.
    MakeManager({Config("plain", WeeklyMonday(48)), Config("utc", utcMonthly),
                 Config("trusted", WeeklyMonday(48), true), Config("trusted_utc", utcMonthly, true)});
    struct Case {
        const char* id;
        bool providerPresent;
        DateTime expected;
        DateTimeKind kind;
    };
    const Case cases[] = {
        {"unknown", true, Local(2026, 3, 5, 10), DateTimeKind::Local},
        {"plain", true, Local(2026, 3, 5, 10), DateTimeKind::Local},
        {"utc", true, Utc(2026, 3, 5, 3), DateTimeKind::Utc},
        // Trusted time is used whether or not it has been received yet.
        {"trusted", true, Local(2026, 3, 5, 11), DateTimeKind::Local},
        {"trusted_utc", true, Utc(2026, 3, 5, 4), DateTimeKind::Utc},
        // Without a provider the event falls back to the device clock of its schedule.
        {"trusted", false, Local(2026, 3, 5, 10), DateTimeKind::Local},
        {"trusted_utc", false, Utc(2026, 3, 5, 3), DateTimeKind::Utc},
    };
    for (const Case& c : cases) {
        // The manager is not told of this change. The last two cases pass only if presence is
        // asked again on each query and not remembered from an earlier one.
        trust.present = c.providerPresent;
        const DateTime now = EventCycleManager::GetNowForEvent(c.id);
        EXPECT_EQ(now, c.expected) << c.id << " provider " << c.providerPresent;
        // Checked apart from the reading, because 10:00 local and 10:00 UTC are different moments.
        EXPECT_EQ(now.Kind(), c.kind) << c.id << " provider " << c.providerPresent;
    }
}

TEST_F(EventCycleManagerTest, TrustTimeBranchAnswersOnlyWithTrustTimeAndAReading) {
    const DateTimeOffset reading(Utc(2026, 3, 5, 4));
    // Starts from a non-zero time so that the zero checked below proves a failed call clears its
    // output. It is filled again before the second call for the same reason.
    DateTime now = Utc(2000, 1, 1, 0);
    EXPECT_FALSE(EventCycleTrustTimeBranch::TryResolve(false, reading, true, now));
    EXPECT_EQ(now.Ticks(), 0);
    now = Utc(2000, 1, 1, 0);
    EXPECT_FALSE(EventCycleTrustTimeBranch::TryResolve(true, std::nullopt, true, now));
    EXPECT_EQ(now.Ticks(), 0);
    // With the third argument false the answer is local: a reading of 04:00 UTC becomes 11:00 at
    // UTC+7.
    ASSERT_TRUE(EventCycleTrustTimeBranch::TryResolve(true, reading, false, now));
    EXPECT_EQ(now, Local(2026, 3, 5, 11));
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
}

TEST_F(EventCycleManagerTest, WinStreakTrustedClockWritesTheDiagnosticLine) {
    FakeTrustTime trust;
    trust.trusted = true;
    trust.now = DateTimeOffset(Utc(2026, 3, 5, 4));
    EventCycleManager::SetTrustTimeSource(&trust);
    MakeManager({Config("win_streak", ContinuousMonday(), true)});

    // The return value is ignored; the call is made for the line it logs. That line keeps the
    // provider's own +00:00 offset for the observed time, while the resolved and device times are
    // written at +07:00, one hour apart.
    EventCycleManager::GetNowForEvent("win_streak");
    EXPECT_TRUE(log->Contains("[WinStreakRollbackDiag][EventCycle] GetNow resolved through TrustTimeProvider. "
                              "providerPresent=True; providerTrusted=True; "
                              "observedNow=2026-03-05T04:00:00.0000000+00:00; "
                              "resolvedNow=2026-03-05T11:00:00.0000000+07:00; "
                              "localNow=2026-03-05T10:00:00.0000000+07:00"));
}

TEST_F(EventCycleManagerTest, EnsureJoinedJoinsConfiguredEventsOnceWithTheLogLine) {
    EventCycleManager* manager = MakeManager({Config("weekly", WeeklyMonday(48))});

    EXPECT_TRUE(manager->EnsureJoined("weekly"));
    EXPECT_TRUE(EventIndexStorage::HasJoined("weekly"));
    EXPECT_TRUE(log->Contains("[Event] weekly joined (unlock 03/05/2026 10:00:00)"));
    // Cleared so that the search below covers the second call alone. Joining again still returns
    // true but must log nothing.
    log->lines.clear();
    EXPECT_TRUE(manager->EnsureJoined("weekly"));
    EXPECT_FALSE(log->Contains("joined"));
}

TEST_F(EventCycleManagerTest, UnjoinedEventHasASnapshotButNoJoinedSnapshot) {
    EventCycleManager* manager = MakeManager({Config("weekly", WeeklyMonday(48)), Config("other", WeeklyMonday(48))});

    UserEventCycleSnapshot joined;
    EXPECT_FALSE(manager->TryGetJoinedSnapshot("weekly", joined));
    EXPECT_TRUE(IsAllZero(joined));
    EXPECT_TRUE(EventIndexStorage::Snapshot().eventCycles.empty()) << "the join test comes before any index entry";

    UserEventCycleSnapshot snapshot;
    // Unlike the joined query, this one answers for an event the player has not joined, and it
    // creates an index entry for the id it was asked about. The other configured event gets none.
    ASSERT_TRUE(manager->GetSnapshot("weekly", snapshot));
    EXPECT_EQ(snapshot.eventId, "weekly");
    // The snapshot says joined although the index entry checked below stays unjoined, so this
    // field alone does not tell whether the player has joined. TryGetJoinedSnapshot makes that
    // distinction.
    EXPECT_TRUE(snapshot.joined);
    EXPECT_EQ(snapshot.cycleStartLocal, Local(2026, 3, 2, 8));
    EXPECT_EQ(snapshot.cycleEndLocal, Local(2026, 3, 4, 8));
    EXPECT_TRUE(snapshot.isFinishedByTime);
    EXPECT_FALSE(snapshot.isActiveNow);
    // The window closed 26 hours before the clock's 10:00 on Thursday; remaining time stops at
    // zero and does not go negative.
    EXPECT_EQ(snapshot.remainingTime, TimeSpan::Zero());
    const EventIndexData index = EventIndexStorage::Snapshot();
    ASSERT_EQ(index.eventCycles.size(), 1u);
    EXPECT_EQ(index.eventCycles[0].eventId, "weekly");
    EXPECT_FALSE(index.eventCycles[0].joined);
}

TEST_F(EventCycleManagerTest, TrustedClockOneHourAheadStartsTheWindowAnHourEarlier) {
    FakeTrustTime trust;  // present, not yet trusted: its time is used all the same
    EventCycleManager::SetTrustTimeSource(&trust);
    // Puts the device half an hour before Monday's 08:00 start and the provider half an hour after
    // it. The device event still shows the week of 23 February, while the trusted one is 30
    // minutes into its 48 hours, leaving 47:30.
    SetLocalNow(Local(2026, 3, 2, 7, 30));
    trust.now = DateTimeOffset(Local(2026, 3, 2, 8, 30));
    EventCycleManager* manager =
        MakeManager({Config("device", WeeklyMonday(48)), Config("trusted", WeeklyMonday(48), true)});

    UserEventCycleSnapshot device;
    UserEventCycleSnapshot trusted;
    ASSERT_TRUE(manager->GetSnapshot("device", device));
    ASSERT_TRUE(manager->GetSnapshot("trusted", trusted));
    EXPECT_FALSE(device.isActiveNow);
    EXPECT_EQ(device.cycleStartLocal, Local(2026, 2, 23, 8));
    EXPECT_TRUE(trusted.isActiveNow);
    EXPECT_EQ(trusted.cycleStartLocal, Local(2026, 3, 2, 8));
    EXPECT_EQ(trusted.remainingTime, Hours(47) + Minutes(30));
}

// A UTC schedule's stored window, written in local time, is answered in UTC against a UTC clock:
// the same answer in every zone.
TEST_F(EventCycleManagerTest, UtcScheduleStoredWindowIsAnsweredInUtcInEveryZone) {
    struct Case {
        int zoneHours;
        DateTime nowUtc;
        bool active;
    };
    // The instants sit an hour before the start, an hour before the end, and exactly on the end.
    // The last is inactive, so the end does not belong to the window.
    const Case cases[] = {
        {7, Utc(2026, 3, 5, 23), true},   {-5, Utc(2026, 3, 5, 23), true},
        {7, Utc(2026, 3, 6, 0), false},   {-5, Utc(2026, 3, 6, 0), false},
        {7, Utc(2026, 3, 3, 23), false},  {-5, Utc(2026, 3, 3, 23), false},
    };
    EventCycleManager* manager = MakeManager({Config("ca2_cardtreasures", std::make_shared<CardTreasureLocalSchedule>())});
    EventIndexStorage::EnsureJoined("ca2_cardtreasures");
    for (const Case& c : cases) {
        // Must come before the ToLocalTime calls below, which is also why the window is stored
        // again on each pass: the same UTC start is written as 4 March 07:00 at UTC+7 and as 3
        // March 19:00 at UTC-5.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(c.zoneHours)));
        platform::DeviceClock::SetUtcNow(c.nowUtc);
        EventIndexStorage::SetCycleWindow("ca2_cardtreasures", Utc(2026, 3, 4, 0).ToLocalTime(),
                                          Utc(2026, 3, 6, 0).ToLocalTime(), 1);

        UserEventCycleSnapshot snapshot;
        ASSERT_TRUE(manager->TryGetJoinedSnapshot("ca2_cardtreasures", snapshot));
        EXPECT_EQ(snapshot.cycleStartLocal, Utc(2026, 3, 4, 0)) << c.zoneHours;
        EXPECT_EQ(snapshot.cycleStartLocal.Kind(), DateTimeKind::Utc) << c.zoneHours;
        EXPECT_EQ(snapshot.cycleEndLocal, Utc(2026, 3, 6, 0)) << c.zoneHours;
        EXPECT_EQ(snapshot.isActiveNow, c.active) << c.zoneHours << " " << c.nowUtc.ToString("o");
    }
}

TEST_F(EventCycleManagerTest, EndedWeeklyWindowPointsToNextMondayStart) {
    EventCycleManager* manager = MakeManager({Config("weekly", WeeklyMonday(48))});
    EventIndexStorage::EnsureJoined("weekly");
    EventIndexStorage::SetCycleWindow("weekly", Local(2026, 3, 2, 8), Local(2026, 3, 4, 8), 1);

    // An ended window is still reported as it was stored. The next start is a separate question: 2
    // March 08:00 plus seven days gives 9 March 08:00.
    UserEventCycleSnapshot snapshot;
    ASSERT_TRUE(manager->TryGetJoinedSnapshot("weekly", snapshot));
    EXPECT_TRUE(snapshot.isFinishedByTime);
    EXPECT_FALSE(snapshot.isActiveNow);
    DateTime upcoming;
    ASSERT_TRUE(manager->TryGetUpcomingCycleStart("weekly", upcoming));
    EXPECT_EQ(upcoming, Local(2026, 3, 9, 8));
}

TEST_F(EventCycleManagerTest, UpcomingStartSkipsWholePeriodsPastNow) {
    EventCycleManager* manager = MakeManager({Config("win_streak", ContinuousMonday()), Config("never", ContinuousMonday())});
    EventIndexStorage::EnsureJoined("win_streak");
    // Ended five weeks before next Monday.
    EventIndexStorage::SetCycleWindow("win_streak", Local(2026, 1, 26, 8), Local(2026, 2, 2, 8), 1);

    DateTime upcoming = Local(2000, 1, 1, 0);
    ASSERT_TRUE(manager->TryGetUpcomingCycleStart("win_streak", upcoming));
    EXPECT_EQ(upcoming, Local(2026, 3, 9, 8));

    // A start still ahead is the answer itself; an unjoined event has none.
    EventIndexStorage::SetCycleWindow("win_streak", Local(2026, 3, 9, 8), Local(2026, 3, 16, 8), 1);
    ASSERT_TRUE(manager->TryGetUpcomingCycleStart("win_streak", upcoming));
    EXPECT_EQ(upcoming, Local(2026, 3, 9, 8));
    // This id is configured but was never joined. The call clears the date left by the previous
    // success, so a caller cannot mistake it for an answer.
    EXPECT_FALSE(manager->TryGetUpcomingCycleStart("never", upcoming));
    EXPECT_EQ(upcoming.Ticks(), 0);
}

TEST_F(EventCycleManagerTest, ConfiguredWindowAtIgnoresStoredWindowsAndConvertsForUtcSchedules) {
    auto utcMonthly = std::make_shared<MonthlyFirstDayAtSchedule>();
    utcMonthly->useUtcTime = true;
    auto weekly = Config("weekly", WeeklyMonday(48));
    weekly->scheduleVersion = 3;
    EventCycleManager* manager = MakeManager({weekly, Config("monthly_utc", utcMonthly)});
    // Differs from the configured answer in both dates and version, 1 against 3, so a result taken
    // from storage would fail the checks below.
    EventIndexStorage::SetCycleWindow("weekly", Local(2026, 1, 5, 8), Local(2026, 1, 7, 8), 1);

    DateTime start, end;
    int32_t version = 0;
    ASSERT_TRUE(manager->TryGetConfiguredCycleWindowAt("weekly", Local(2026, 3, 5, 10), start, end, version));
    EXPECT_EQ(start, Local(2026, 3, 2, 8));
    EXPECT_EQ(end, Local(2026, 3, 4, 8));
    EXPECT_EQ(version, 3);
    // 2026-04-01 03:00 at UTC+7 is still March in UTC.
    ASSERT_TRUE(manager->TryGetConfiguredCycleWindowAt("monthly_utc", Local(2026, 4, 1, 3), start, end, version));
    EXPECT_EQ(start, Utc(2026, 3, 1, 0));
    EXPECT_EQ(end, Utc(2026, 4, 1, 0));
    EXPECT_FALSE(manager->TryGetConfiguredCycleWindowAt("unknown", Local(2026, 3, 5, 10), start, end, version));
    EXPECT_EQ(start.Ticks(), 0);
    EXPECT_EQ(version, 0);
}

// Token collection may open before its stored window starts, and an ended window is shown as the
// following cycle while the player may still use it.
TEST_F(EventCycleManagerTest, TokenCollectionPreStartAccessAndGrace) {
    struct Case {
        const char* name;
        bool hasPayload;
        bool allowPreStart;
        DateTime storedStart;
        DateTime storedEnd;
        bool active;
        DateTime start;
        DateTime end;
    };
    const DateTime tomorrow = Local(2026, 3, 6, 8);
    // An active snapshot may have a start that is still ahead, as in the first case, so activity
    // cannot be worked out from the window alone. In the fourth case, the ended window moves on by
    // its seven-day length to 2 to 9 March, which contains the clock's 5 March.
    const Case cases[] = {
        {"pre-start allowed", true, true, tomorrow, tomorrow + Days(7), true, tomorrow, tomorrow + Days(7)},
        {"pre-start without the flag", true, false, tomorrow, tomorrow + Days(7), false, tomorrow, tomorrow + Days(7)},
        {"pre-start without a payload", false, false, tomorrow, tomorrow + Days(7), false, tomorrow,
         tomorrow + Days(7)},
        {"ended, access allowed: next cycle", true, true, Local(2026, 2, 23, 8), Local(2026, 3, 2, 8), true,
         Local(2026, 3, 2, 8), Local(2026, 3, 9, 8)},
        {"ended, stored, no flag: stays ended", true, false, Local(2026, 2, 23, 8), Local(2026, 3, 2, 8), false,
         Local(2026, 2, 23, 8), Local(2026, 3, 2, 8)},
    };
    EventCycleManager* manager = MakeManager({Config("token_collection", ContinuousMonday())});
    EventIndexStorage::EnsureJoined("token_collection");
    for (const Case& c : cases) {
        // All cases use one event id, so a payload left by the previous case would otherwise grant
        // access in the case that is meant to have none.
        EventService::ResetPayload("token_collection");
        if (c.hasPayload) {
            auto payload = std::make_shared<TokenPayload>();
            payload->allowPreStartAccess = c.allowPreStart;
            payload->firstOpenPopup = true;
            EventService::SavePayload("token_collection", payload);
        }
        EventIndexStorage::SetCycleWindow("token_collection", c.storedStart, c.storedEnd, 1);

        UserEventCycleSnapshot snapshot;
        ASSERT_TRUE(manager->TryGetJoinedSnapshot("token_collection", snapshot)) << c.name;
        EXPECT_EQ(snapshot.isActiveNow, c.active) << c.name;
        EXPECT_EQ(snapshot.cycleStartLocal, c.start) << c.name;
        EXPECT_EQ(snapshot.cycleEndLocal, c.end) << c.name;
    }
}

TEST_F(EventCycleManagerTest, JustStartedFlagsAreConsumedOnceAndOnlyWinStreakSurvivesARestart) {
    EventCycleManager* manager = MakeManager({Config("win_streak", ContinuousMonday()), Config("weekly", WeeklyMonday(48))});
    manager->RiserJustStartedFlag("win_streak");
    manager->RiserJustStartedFlag("weekly");
    // Raised a second time on purpose: the saved list must still hold the id once. The weekly flag
    // does not reach that list, so it is lost with the manager.
    manager->RiserJustStartedFlag("win_streak");
    EXPECT_EQ(GameData::Instance()->cachedJustStartFlag, std::vector<std::string>{"win_streak"});

    // A new run: a new manager over the same saved record.
    platform::Object::DestroyImmediate(&manager->gameObject());
    // The old manager has to be destroyed first, because a new one that finds another alive
    // removes itself. The database and the installed game data are the same objects as before.
    manager = MakeManager();
    EXPECT_TRUE(manager->HasJustStartedFlag("win_streak"));
    EXPECT_FALSE(manager->HasJustStartedFlag("weekly"));

    EXPECT_TRUE(manager->ConsumeJustStartedFlag("win_streak"));
    EXPECT_FALSE(manager->ConsumeJustStartedFlag("win_streak"));
    EXPECT_FALSE(manager->HasJustStartedFlag("win_streak"));
    // Consuming also takes the id out of the saved record; otherwise the flag would return with
    // the next manager.
    EXPECT_TRUE(GameData::Instance()->cachedJustStartFlag.empty());

    manager->RiserJustStartedFlag("weekly");
    EXPECT_TRUE(manager->ConsumeJustStartedFlag("weekly"));
    EXPECT_FALSE(manager->ConsumeJustStartedFlag("weekly"));
}

TEST_F(EventCycleManagerTest, RollbackStartMarksTheFlagAndAnnouncesTheWindow) {
    EventCycleManager* manager = MakeManager({Config("weekly", WeeklyMonday(48))});
    WindowUpdates updates;
    platform::Bus::Subscribe<CycleWindowUpdatedEvent>(&updates);

    manager->MarkCycleJustStartedFromRollback("");
    // An empty id is ignored and announces nothing, so the single id expected below comes from the
    // second call alone.
    EXPECT_TRUE(updates.ids.empty());
    manager->MarkCycleJustStartedFromRollback("weekly");
    EXPECT_EQ(updates.ids, std::vector<std::string>{"weekly"});
    EXPECT_TRUE(manager->HasJustStartedFlag("weekly"));

    // The bus was given a pointer to a local listener, so it must be removed before the test
    // returns. The checks above use EXPECT, which lets a failing test reach this line; a failed
    // ASSERT would return early and skip it.
    platform::Bus::Unsubscribe<CycleWindowUpdatedEvent>(&updates);
}

}  // namespace
