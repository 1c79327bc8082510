/*
 * Exercises the candy event in two layers: time, window and analytics rules fed with plain values,
 * then the whole event inside an engine running on temporary directories. In the second layer a
 * home entry joins the player and makes the record, candies raise it through the stage thresholds,
 * and claims turn reached stages into grants that are observed as resource events. Much of the
 * state is static (device clock, local time zone, event storages, temporary token counters), so it
 * is put back after use. The record has to exist and its session be started before the gated ways
 * of earning accept candies.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "events/CycleSchedule.h"
#include "events/cards/CardConfig.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/HalloweenPayload.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/HalloweenFeatureStepSO.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "events/streaks/season_pass/SeasonPassLevelWinGrants.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;

// ---------------------------------------------------------------- rules on plain values

TEST(HalloweenRulesTest, ARollbackIsMoreThanSixtySecondsBackAndOnlyWithoutTrustedTime) {
    // The limit is strict: with the last login at 1,000,000, a clock at 999,940 passes and one at
    // 999,939 counts as rolled back.
    const int64_t last = 1'000'000;
    struct Case {
        const char* name;
        int64_t trusted;
        int64_t device;
        bool isTrusted;
        bool rolledBack;
    };
    // Without trusted time either clock being too far back is enough, so the two mixed rows each
    // move only one of them. With trusted time the same 61 seconds are accepted.
    const Case cases[] = {
        {"60 s back", last - 60, last - 60, false, false},
        {"61 s back", last - 61, last - 61, false, true},
        {"61 s back with trusted time", last - 61, last - 61, true, false},
        {"device 61 s back, trusted fine", last, last - 61, false, true},
        {"trusted 61 s back, device fine", last - 61, last, false, true},
        {"ahead", last + 500, last + 500, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HalloweenService::IsLoginTimeRolledBack(last, c.trusted, c.device, c.isTrusted), c.rolledBack)
            << c.name;
    // The three-argument overload takes a single clock and keeps the same 60-second tolerance.
    EXPECT_TRUE(HalloweenService::IsLoginTimeRolledBack(last, last - 61, false));
    EXPECT_FALSE(HalloweenService::IsLoginTimeRolledBack(last, last - 60, false));
}

// The window includes its start and excludes its end. The start is compared with the trusted value
// even when it is flagged untrusted, which is why a device clock at 1500 can't make up for a
// trusted value of 999.
TEST(HalloweenRulesTest, EarningNeedsTrustedTimeFromTheStartAndTheLaterClockBeforeTheEnd) {
    const int64_t start = 1000;
    const int64_t end = 2000;
    struct Case {
        const char* name;
        int64_t start;
        int64_t end;
        int64_t trusted;
        int64_t device;
        bool isTrusted;
        bool inside;
    };
    // Untrusted rows compare the later clock with the end: 1500 and 2000 give 2000, which is
    // already outside. Trusted rows ignore the device, so 2100 there does no harm. A start of 0
    // means no window, even though 1500 lies between 0 and 2000.
    const Case cases[] = {
        {"inside", start, end, 1500, 1500, false, true},
        {"at the start", start, end, start, start, false, true},
        {"trusted before the start, device inside", start, end, start - 1, 1500, false, false},
        {"one second before the end", start, end, end - 1, end - 1, false, true},
        {"at the end", start, end, end, end, false, false},
        {"untrusted: the device clock past the end counts", start, end, 1500, end, false, false},
        {"trusted: only the trusted clock counts", start, end, 1500, end + 100, true, true},
        {"trusted at the end", start, end, end, 1500, true, false},
        {"no start", 0, end, 1500, 1500, false, false},
        {"empty window", end, end, end, end, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HalloweenService::IsWithinEventTime(c.start, c.end, c.trusted, c.device, c.isTrusted), c.inside)
            << c.name;
}

TEST(HalloweenRulesTest, AnalyticsStepsMergePerStageAndHoursRoundHalvesAwayFromZero) {
    using Step = HalloweenService::CandyStep;
    // The table is cumulative, so stage 1 spans 10 candies and stage 2 spans 25 - 10 = 15. Steps
    // are counted inside a stage, not from the first candy.
    const std::vector<int32_t> thresholds{0, 10, 25};
    // 8 -> 12 crosses from stage 1 into stage 2: one step per stage, the highest.
    EXPECT_EQ(HalloweenService::BuildCandyEarnSteps(thresholds, 8, 12), (std::vector<Step>{{1, 10}, {2, 2}}));
    EXPECT_EQ(HalloweenService::BuildCandyEarnSteps(thresholds, 0, 3), (std::vector<Step>{{1, 3}}));
    EXPECT_TRUE(HalloweenService::BuildCandyEarnSteps(thresholds, 25, 30).empty()) << "past the last threshold";
    // A stage is complete when the step reaches its span, so step 10 completes stage 1 while stage
    // 2 needs step 15, not 25. A stage beyond the table is not complete at any step count tried
    // here.
    EXPECT_TRUE(HalloweenService::IsStageCompletedByStep(thresholds, 1, 10));
    EXPECT_FALSE(HalloweenService::IsStageCompletedByStep(thresholds, 2, 14));
    EXPECT_TRUE(HalloweenService::IsStageCompletedByStep(thresholds, 2, 15));
    EXPECT_FALSE(HalloweenService::IsStageCompletedByStep(thresholds, 3, 99)) << "no such stage";

    // The values 0.5, 2.5 and -0.5 tell this rounding from round-half-to-even, which would give 0,
    // 2 and 0.
    const std::pair<double, int32_t> hours[] = {{0.49, 0}, {0.5, 1}, {1.5, 2}, {2.5, 3}, {-0.5, -1}, {-1.5, -2}};
    for (const auto& [value, rounded] : hours) EXPECT_EQ(HalloweenService::RoundHours(value), rounded) << value;
    const DateTime t(2026, 10, 16, 10, 0, 0, DateTimeKind::Utc);
    // 90 minutes are 1.5 hours and round up to 2. The minimum date stands for no earlier step and
    // gives 0 rather than a span of some two thousand years.
    EXPECT_EQ(HalloweenService::StepTimeTakenHours(t, t + platform::TimeSpan::FromMinutes(90)), 2);
    EXPECT_EQ(HalloweenService::StepTimeTakenHours(DateTime::MinValue(), t), 0) << "never stepped";
    EXPECT_EQ(HalloweenService::StepTimeTakenHours(t, t), 0);
    // These arguments are Unix seconds: 5400 seconds are 1.5 hours, hence 2. A first argument of 0
    // means no start was recorded; plain subtraction would have turned 9000 seconds into 3 hours.
    EXPECT_EQ(HalloweenService::FeatureShowTimeHours(3600, 3600 + 5400), 2);
    EXPECT_EQ(HalloweenService::FeatureShowTimeHours(0, 9000), 0);
}

TEST(HalloweenRulesTest, APersistedWindowIsResyncedOnlyWhenItDiffersFromASoundRemoteOneInUtc) {
    // A zone away from UTC is needed for the conversion check below; at UTC+0 local and universal
    // ticks would be equal and the test would prove nothing.
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
    const DateTime start(2026, 10, 1, 0, 0, 0, DateTimeKind::Local);
    const DateTime end(2026, 11, 1, 0, 0, 0, DateTimeKind::Local);
    EXPECT_FALSE(HalloweenService::ShouldResyncPendingWindow(start, end, start, end));
    // Midnight local on 1 October is 17:00 UTC on 30 September. Comparing the raw values without
    // converting would see a seven-hour change and resync for no reason.
    EXPECT_FALSE(HalloweenService::ShouldResyncPendingWindow(start.ToUniversalTime(), end.ToUniversalTime(), start, end))
        << "the same instants in another zone";
    EXPECT_TRUE(HalloweenService::ShouldResyncPendingWindow(start, end, start.AddDays(19), end));
    EXPECT_TRUE(HalloweenService::ShouldResyncPendingWindow(start, end, start, end.AddDays(-1)));
    // The swapped remote window does differ from the persisted one, but an invalid remote window
    // must not replace a valid stored one.
    EXPECT_FALSE(HalloweenService::ShouldResyncPendingWindow(start, end, end, start)) << "remote end before start";
    // The zone is process-wide. The checks above are non-fatal, so this reset still runs after a
    // failed one and later tests don't inherit UTC+7.
    platform::TimeZoneInfo::SetLocal(nullptr);
}

TEST(HalloweenRulesTest, ADailyPopupDayIsTheLocalCalendarDate) {
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
    // 23:30 local on 15 October, then 00:30 local on 16 October (still the 15th in UTC).
    const int64_t shown = DateTime(2026, 10, 15, 23, 30, 0, DateTimeKind::Local).ToUniversalTime().ToUnixTimeSeconds();
    const DateTime sameDay(2026, 10, 15, 23, 59, 0, DateTimeKind::Local);
    const DateTime nextDay(2026, 10, 16, 0, 30, 0, DateTimeKind::Local);
    EXPECT_FALSE(HalloweenService::IsNewDayForDailyPopup(shown, sameDay));
    EXPECT_TRUE(HalloweenService::IsNewDayForDailyPopup(shown, nextDay));
    EXPECT_TRUE(HalloweenService::IsNewDayForDailyPopup(0, sameDay)) << "never shown";
    // The cast picks the overload that takes a record; a bare nullptr would not name the pointer
    // type. With no record there is no popup day to report.
    EXPECT_FALSE(HalloweenService::IsNewDayForDailyPopup(static_cast<const HalloweenPayload*>(nullptr)));
    platform::TimeZoneInfo::SetLocal(nullptr);
}

// ---------------------------------------------------------------- the event in an engine

const char* kRemote = R"(
    {"VariableName": "halloween_event", "Type": 1, "DefaultValue": "true"},
    {"VariableName": "halloween_lifecycle", "Type": 2,
     "DefaultValue": "{\"eventId\":\"hallo_ween\",\"startEventTime\":\"10-01\",\"endEventTime\":\"10-31\"}"},
    {"VariableName": "turn_on_card_album", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "card_collection_feature", "Type": 1, "DefaultValue": "false"}
)";

// Thresholds 0, 10, 25. Stage 1 pays coins, the 2026 Halloween avatar and a frame id no catalogue
// has; stage 2 pays coins. The remote window runs from 1 October 00:00 to 31 October 23:59:59 UTC. The card-album table (thresholds 0, 4) serves while a card season runs
// for the player, which the card switches (off here) and level 30 allow. The device is at UTC+7 on 16 October 2026, 10:00, inside the remote
// window 1..31 October; the player is at level 20; the cycle manager knows "hallo_ween".
class HalloweenFixture : public ::testing::Test {
  protected:
    // The order matters. The zone is set before the clock because SetLocalNow converts through it,
    // and the remote table and assets are on disk before the engine is given their directory.
    // Storages are then forgotten so that nothing cached by an earlier test is served in place of
    // this engine's store.
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        SetLocalNow(DateTime(2026, 10, 16, 10, 0, 0, DateTimeKind::Local));
        test::WriteRemoteTable(resources.path(), kRemote);
        WriteAsset("CardConfigSO", R"({"isCardEventEnabled": true})");
        // Both stage lists are deliberately out of order, since the config has to sort them by
        // stage. Each tokenRequired is the cost of that stage alone, and thresholds are running
        // sums: 0, then 10, then 10 + 15 = 25. Stage 1 lists its coins last so that the claim test
        // can tell grant order from list order.
        WriteAsset("HalloweenConfig", R"({"cardConfig": "Configs/CardConfigSO",
            "stageWhenStartCardAlbum": [{"stage": 1, "tokenRequired": 4}, {"stage": 0, "tokenRequired": 0}],
            "stages": [
            {"stage": 2, "tokenRequired": 15, "rewardPreview": {"rewards": [{"type": 0, "amount": 50}]}},
            {"stage": 0, "tokenRequired": 0},
            {"stage": 1, "tokenRequired": 10, "rewardPreview": {"rewards": [
                {"type": 21, "amount": 9999}, {"type": 8, "amount": 13}, {"type": 0, "amount": 100}]}}]})");
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        Forget();
        CardConfig::ForgetConfig();
        EventCycleRemoteLifecycles::UpdateEventCycleFromServer();
        // A fatal failure here ends SetUp and skips the test body, so a config that didn't load is
        // reported instead of dereferenced.
        ASSERT_NE(HalloweenConfig::Instance(), nullptr);
        HalloweenConfig::Instance()->Init();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        // Level 20 is past the joining level of 13 and short of the 30 a card season needs, so the
        // ordinary stage table is in force by default.
        record->level = 20;
        GameData::Install(std::move(record));
        MakeCycleManager();
        RuzIRE::ClearSentEvents();
        // Subscribing last keeps anything granted during set-up out of the recorded list.
        ResourceEvents::OnResource.Add(onResource);
    }
    // The delegate captures this fixture, so it has to be removed before the fixture is destroyed.
    // The static caches are forgotten after the engine is gone, which also drops whatever its
    // shutdown put there.
    void TearDown() override {
        ResourceEvents::OnResource.Remove(onResource);
        RuzIRE::ClearSentEvents();
        GameData::Install(nullptr);
        engine.reset();
        Forget();
        CardConfig::ForgetConfig();
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    // These statics outlive an engine, so they are cleared on both sides of a test. The multiplier
    // goes back to 1, not 0, because a won level's candies are multiplied by it.
    static void Forget() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        HalloweenService::_isTimeSkipper = false;
        TempData::MultipleHalloweenToken = 1;
        TempData::PreHalloweenToken = TempData::PreHalloweenTokenCollected = 0;
        TempData::PreHalloweenTokenCollectedForPopup = 0;
        TempData::UseUpdateHalloweenTokenCollectHomeScene = TempData::UseUpdateHalloweenTokenCollectPopup = false;
    }
    // The device clock holds UTC, so the result depends on the local zone at the time of the call:
    // 10:00 at UTC+7 is stored as 03:00.
    static void SetLocalNow(DateTime local) { platform::DeviceClock::SetUtcNow(local.ToUniversalTime()); }
    static int64_t NowUnix() { return DateTime::UtcNow().ToUnixTimeSeconds(); }
    void WriteAsset(const std::string& name, const std::string& text) {
        auto file = resources.path() / "Configs" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(file) << text;
    }
    void MakeCycleManager() {
        auto config = std::make_shared<EventCycleConfigSO>();
        config->eventId = HalloweenService::EventId;
        config->schedule = std::make_shared<SeasonalSchedule>();
        database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        database->events = {config};
        auto* object = platform::GameObject::Create("EventCycleManager");
        // The object stays inactive while the component is added, so the manager has its database
        // by the time it is activated.
        object->SetActive(false);
        object->AddComponent<EventCycleManager>()->database = database;
        object->SetActive(true);
    }
    // The home entry's way in: joined, its window persisted, the payload made and started.
    HalloweenPayload* Started(int32_t candies = 0) {
        // May be called repeatedly in one test: it then restarts from the given candy count on the
        // same cycle and does not wipe the rest of the record. It returns null if the home entry
        // made no record, and otherwise looks the record up again after saving, so callers work on
        // what the storage now serves.
        HalloweenService::TryInitCycleOnHomeEnter();
        HalloweenPayload* payload = HalloweenService::FindPayload();
        if (!payload) return nullptr;
        payload->startedSession = true;
        payload->candies = candies;
        HalloweenService::SavePayload(payload);
        return HalloweenService::FindPayload();
    }
    // Reads the raw saved text, so a test can see what was persisted without going through the
    // payload storage.
    std::string StoredRecord() const { return engine->Store()->GetString("event_hallo_ween"); }

    // Members are destroyed in reverse order, so the engine declared below the two directories
    // can't outlive them.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    EventCycleDatabaseSO* database = nullptr;
    std::vector<std::string> resources_;  // the resource events, "name+amount" / "name-amount"
    // Kept as a member because TearDown has to remove the same delegate that SetUp added.
    platform::Delegate<const ResourceEvent&> onResource{[this](const ResourceEvent& e) {
        resources_.push_back(e.name + (e.earn ? "+" : "-") + std::to_string(e.amount));
    }};
    platform::ScopedLogCapture log;
};

// The one credit every candy source goes through (event rewards, a treats pack, a won level):
// ungated, its callers holding their own gates, and capped. The pack's credit once overflowed.
TEST_F(HalloweenFixture, CreditCandiesAddsUngatedAndCapsAtTheLargestCount) {
    HalloweenPayload record;
    record.isInitialized = true;  // never started: no gate is asked
    // Adding 50 would pass the 32-bit limit by 40, so an unchecked sum would overflow.
    record.candies = INT32_MAX - 10;
    HalloweenService::SavePayload(&record);
    HalloweenService::CreditCandies(HalloweenService::FindPayload(), 50, "treats");
    // Dropping the cached payloads makes the next lookup come from the store, which is what shows
    // that the credit was saved.
    EventPayloadStorage::ForgetAll();
    ASSERT_NE(HalloweenService::FindPayload(), nullptr);
    EXPECT_EQ(HalloweenService::FindPayload()->candies, INT32_MAX) << "capped, and saved";
    // The resource event reports the 50 credited, not the 10 that fitted under the cap.
    EXPECT_EQ(resources_, std::vector<std::string>{"halloween_candy+50"});

    HalloweenService::CreditCandies(nullptr, 5, "treats");
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "hallo_ween: no record to credit 5 candies (treats)"));
}

TEST_F(HalloweenFixture, AHomeEntryJoinsFromLevel13AndMakesARecordWithStageZeroClaimed) {
    // One level below the limit the entry must leave no trace at all: neither a join in the index
    // nor a record.
    GameData::Instance()->level = 12;
    HalloweenService::TryInitCycleOnHomeEnter();
    EXPECT_FALSE(EventIndexStorage::HasJoined(HalloweenService::EventId));
    EXPECT_EQ(HalloweenService::FindPayload(), nullptr);

    GameData::Instance()->level = 13;
    HalloweenService::TryInitCycleOnHomeEnter();
    const HalloweenPayload* payload = HalloweenService::FindPayload();
    ASSERT_NE(payload, nullptr);
    EXPECT_TRUE(payload->isInitialized);
    EXPECT_TRUE(payload->joinedSession);
    EXPECT_FALSE(payload->startedSession);
    // Stage 0 costs nothing and is reached with no candies, so marking it claimed from the start
    // keeps it off the list of stages waiting for a claim.
    EXPECT_EQ(payload->claimed, (std::vector<int32_t>{0}));
    // The end is fixed in UTC although the device is at UTC+7; read as local time it would come
    // seven hours earlier.
    EXPECT_EQ(payload->endEventUnixTime, DateTime(2026, 10, 31, 23, 59, 59, DateTimeKind::Utc).ToUnixTimeSeconds())
        << "the remote window's last second";
    EXPECT_NE(StoredRecord().find("\"claimed\":[0]"), std::string::npos) << StoredRecord();
    EXPECT_FALSE(HalloweenService::IsUnlockFeature()) << "joined but not started";
    EXPECT_FALSE(HalloweenService::CanTakeCandies()) << "joined but not started";
}

TEST_F(HalloweenFixture, AWindowPersistedBeforeTheEventOpenedIsResyncedAndGetsItsRecordLate) {
    // Joined on 20 September with the window of an earlier schedule (20..31 October): the
    // player joined before the event opened, so no record was made.
    EventIndexStorage::EnsureJoined(HalloweenService::EventId);
    // With the clock at 16 October this stored window has not opened yet. Only replacing it with
    // the remote one, open since 1 October, lets the event run now.
    EventIndexStorage::SetCycleWindow(HalloweenService::EventId, DateTime(2026, 10, 20, 0, 0, 0, DateTimeKind::Local),
                                      DateTime(2026, 11, 1, 0, 0, 0, DateTimeKind::Local), 3);
    // One home entry has to do both jobs: correct the window first, then make the record that
    // depends on that window being open.
    HalloweenService::TryInitCycleOnHomeEnter();
    DateTime start, end;
    int32_t version = 0;
    ASSERT_TRUE(EventIndexStorage::TryGetCycleWindow(HalloweenService::EventId, start, end, version));
    EXPECT_EQ(start.ToUniversalTime().Ticks(), DateTime(2026, 10, 1, 0, 0, 0, DateTimeKind::Utc).Ticks());
    EXPECT_EQ(version, 3) << "the persisted schedule version is kept";
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "hallo_ween: remote doi lich"));
    const HalloweenPayload* payload = HalloweenService::FindPayload();
    ASSERT_NE(payload, nullptr) << "made late, inside the window now running";
    EXPECT_TRUE(payload->joinedSession);
}

// An empty component, needed only because a coroutine has to be started on one.
class StepHost : public platform::Behaviour {};

// The pumpkin popup is not installed: the daily step still starts a joined session (so won levels
// earn and the end step pays), and has nothing to do for a started one.
TEST_F(HalloweenFixture, WithoutItsPopupTheDailyStepStartsTheSessionOnly) {
    ASSERT_EQ(HalloweenFeatureStepSO::popup, nullptr);
    HalloweenService::TryInitCycleOnHomeEnter();
    ASSERT_NE(HalloweenService::FindPayload(), nullptr);
    auto* step = platform::ScriptableObject::CreateInstance<HalloweenFeatureStepSO>();
    ASSERT_TRUE(step->CanExecute());
    auto* host = platform::GameObject::Create("Host")->AddComponent<StepHost>();
    host->StartCoroutine(step->Execute());
    // The step runs as a coroutine, so the engine gets frames to finish it before the record is
    // checked.
    engine->RunFrames(2);
    const HalloweenPayload* payload = HalloweenService::FindPayload();
    EXPECT_TRUE(payload->startedSession);
    // The daily stamp is set even though nothing was shown; a stamp left at 0 would make every day
    // look new.
    EXPECT_GT(payload->lastDailyPopupUnixTime, 0);
    EXPECT_TRUE(HalloweenService::CanTakeCandies());

    // A new day with a pumpkin left: the daily showing would need the popup.
    SetLocalNow(DateTime(2026, 10, 17, 10, 0, 0, DateTimeKind::Local));
    // The day is new, so the refusal that follows comes from the session already being started
    // with no popup to show, not from the date.
    EXPECT_TRUE(HalloweenService::IsNewDayForDailyPopup(payload));
    EXPECT_FALSE(step->CanExecute());
}

TEST_F(HalloweenFixture, CandyThresholdsAndWonLevelsByMode) {
    struct Stage {
        int32_t candies;
        int32_t stage;
    };
    // The pairs sit on both sides of each threshold: 9 and 10, then 24 and 25. A count past the
    // last threshold, such as 30, stays at stage 2.
    for (const Stage& c : {Stage{0, 0}, Stage{9, 0}, Stage{10, 1}, Stage{24, 1}, Stage{25, 2}, Stage{30, 2}})
        EXPECT_EQ(HalloweenService::ConvertToStage(c.candies), c.stage) << c.candies;

    GeneralConfig* levels = GeneralConfig::Current();
    ASSERT_NE(levels, nullptr);
    // Level n is given mode n - 1 and the order maps each level to itself, so setting the current
    // level to mode + 1 below selects the mode. OnMapValue comes after the lists are filled.
    levels->levels = {{1, 0}, {2, 1}, {3, 2}};
    levels->levelOrder = {{1, 1}, {2, 2}, {3, 3}};
    levels->OnMapValue();
    auto* manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
    RegisterSeasonPassLevelWinGrants();
    struct Win {
        int32_t before;
        int32_t mode;
        int32_t multiplier;
        int32_t after;
    };
    // A win is worth (mode + 1) times the multiplier: mode 1 at multiplier 3 gives 2 * 3 = 6,
    // taking 5 to 11. From 24 a mode 1 win lands on 26, so a gain that crosses the last threshold
    // is not trimmed to 25.
    const Win wins[] = {
        {0, 0, 1, 1}, {24, 1, 1, 26}, {5, 2, 1, 8}, {5, 1, 3, 11},
        {25, 2, 1, 25},  // at the last stage a won level adds nothing
    };
    for (const Win& w : wins) {
        HalloweenPayload* payload = Started(w.before);
        ASSERT_NE(payload, nullptr);
        TempData::MultipleHalloweenToken = w.multiplier;
        manager->realCurrentLevel = w.mode + 1;
        manager->GrantLevelWinFeatures();
        EXPECT_EQ(HalloweenService::FindPayload()->candies, w.after) << w.before << " mode " << w.mode;
        if (w.after != w.before) {
            // The counter holds this win's gain and not a running total: the second row expects 2
            // although the first already earned 1.
            EXPECT_EQ(TempData::PreHalloweenTokenCollected, w.after - w.before);
        }
    }
    // Only the first row starts from 0 candies; the rows after it must not send the start event
    // again.
    EXPECT_EQ(RuzIRE::SentFirebaseEvents(), (std::vector<std::string>{"pumpkin_smash_start"}))
        << "only the first candy of the cycle";
    // An event reward still adds at the last stage.
    HalloweenService::AddCandies(4, "reward_test");
    EXPECT_EQ(HalloweenService::FindPayload()->candies, 29);
    // The registration is global, so it is undone here to keep later tests' wins from granting
    // candies.
    UnregisterSeasonPassLevelWinGrants();
}

TEST_F(HalloweenFixture, TheCardAlbumTableTakesOverOnTheNextReadOnceACardSeasonRuns) {
    HalloweenConfig* config = HalloweenConfig::Instance();
    EXPECT_EQ(config->Thresholds(), (std::vector<int32_t>{0, 10, 25}));
    // The stored values override the remote defaults, which are both false.
    engine->Store()->SetInt("turn_on_card_album", 1);
    engine->Store()->SetInt("card_collection_feature", 1);
    EXPECT_EQ(config->Thresholds(), (std::vector<int32_t>{0, 10, 25})) << "level 20: no card season yet";
    GameData::Instance()->level = 30;
    // Nothing is initialised again after the level changes: the config picks its table on each
    // read, so the switch shows at once.
    EXPECT_TRUE(config->IsUsingCardAlbumStages());
    EXPECT_EQ(config->Thresholds(), (std::vector<int32_t>{0, 4})) << "sorted by stage";
    EXPECT_EQ(config->GetMaxStage(), 1);
    // Under the ordinary table 5 candies would still be stage 0; here they pass the threshold of
    // 4.
    EXPECT_EQ(HalloweenService::ConvertToStage(5), 1);
}

TEST_F(HalloweenFixture, ARollbackWithoutTrustedTimeBlocksEarningAndLeavesTheRecord) {
    HalloweenPayload* payload = Started(3);
    ASSERT_NE(payload, nullptr);
    const int64_t now = NowUnix();
    payload->lastLoginUnixTime = now + 60;
    EXPECT_FALSE(HalloweenService::RefreshTimeCheatState(payload)) << "60 s is tolerated";
    // An accepted login is written back even when it moves the stored time 60 seconds into the
    // past.
    EXPECT_EQ(HalloweenService::FindPayload()->lastLoginUnixTime, now) << "moved to the clock";

    payload = HalloweenService::FindPayload();
    payload->lastLoginUnixTime = now + 61;
    HalloweenService::SavePayload(payload);
    EXPECT_TRUE(HalloweenService::RefreshTimeCheatState(HalloweenService::FindPayload()));
    // Keeping the later login time is what holds the block. Were it moved to the clock, the next
    // check would see no rollback and earning would resume.
    EXPECT_EQ(HalloweenService::FindPayload()->lastLoginUnixTime, now + 61) << "record unchanged";
    // The mark sits on the player's record, and it keeps the second detection below from sending
    // the analytics event again.
    EXPECT_TRUE(GameData::Instance()->IsDoneLogTimeSkipper());
    // AddCandies asks the gates, unlike CreditCandies, so the count stays at 3.
    HalloweenService::AddCandies(5, "reward_test");
    EXPECT_EQ(HalloweenService::FindPayload()->candies, 3);
    EXPECT_FALSE(HalloweenService::CanTakeCandies());
    EXPECT_TRUE(HalloweenService::RefreshTimeCheatState(HalloweenService::FindPayload()));
    EXPECT_EQ(RuzIRE::SentFirebaseEvents(), (std::vector<std::string>{"time_manipulation_attempted"}))
        << "once per player";

    // The clock catches up: the block lifts.
    SetLocalNow(DateTime(2026, 10, 16, 10, 2, 0, DateTimeKind::Local));
    EXPECT_FALSE(HalloweenService::RefreshTimeCheatState(HalloweenService::FindPayload()));
    EXPECT_TRUE(HalloweenService::CanTakeCandies());
    HalloweenService::AddCandies(5, "reward_test");
    EXPECT_EQ(HalloweenService::FindPayload()->candies, 8);
}

TEST_F(HalloweenFixture, OutsideItsWindowTheEventTakesNoCandies) {
    ASSERT_NE(Started(3), nullptr);
    EXPECT_TRUE(HalloweenService::CanTakeCandies());
    // This is six seconds past the window's last second. The clock moves forward, so the rollback
    // rule can't be what blocks the candies.
    platform::DeviceClock::SetUtcNow(DateTime(2026, 11, 1, 0, 0, 5, DateTimeKind::Utc));
    EXPECT_FALSE(HalloweenService::CanTakeCandies());
    HalloweenService::AddCandies(5, "reward_test");
    EXPECT_EQ(HalloweenService::FindPayload()->candies, 3);
}

TEST_F(HalloweenFixture, AClaimIsSavedBeforeItsGrantsWhichGoPlainProfileThenWorn) {
    ASSERT_NE(Started(12), nullptr);
    EXPECT_EQ(HalloweenService::GetUnclaimedStages(), (std::vector<int32_t>{1}));
    EXPECT_TRUE(HalloweenService::ClaimStageReward(2).empty()) << "not reached";

    std::string storedAtFirstGrant;
    // Takes a copy of the saved text at the moment of the first grant. If the claim were saved
    // only afterwards, a stop in between could pay the stage twice, and this copy would lack stage
    // 1.
    platform::Delegate<const ResourceEvent&> firstGrant{[&](const ResourceEvent&) {
        if (storedAtFirstGrant.empty()) storedAtFirstGrant = StoredRecord();
    }};
    ResourceEvents::OnResource.Add(firstGrant);
    const std::vector<Reward> rewards = HalloweenService::ClaimStageReward(1);
    // The delegate refers to local variables, so it is removed before they go out of scope.
    ResourceEvents::OnResource.Remove(firstGrant);

    // The returned list holds all three configured rewards, including the frame that is not
    // granted, so its size doesn't tell how many grants took place.
    EXPECT_EQ(rewards.size(), 3u);
    EXPECT_NE(storedAtFirstGrant.find("\"claimed\":[0,1]"), std::string::npos) << storedAtFirstGrant;
    // Coins first, then the avatar's unlock; the undefined frame is ignored; the avatar is worn.
    EXPECT_EQ(resources_, (std::vector<std::string>{"coin+100", "avatar_hlw+1", "halloween2026_avatar-1"}));
    EXPECT_EQ(GameData::Instance()->CurrentAvatar(), "Halloween2026");
    EXPECT_EQ(RuzIRE::SentFirebaseEvents().size(), 1u);
    // rfind with position 0 matches only at the very start, which makes this a prefix check.
    EXPECT_EQ(RuzIRE::SentFirebaseEvents().front().rfind("profile_change_avatar_", 0), 0u);

    // Emptied so that the check after the second claim sees only what that claim might have
    // granted.
    resources_.clear();
    EXPECT_TRUE(HalloweenService::ClaimStageReward(1).empty()) << "claimed once";
    EXPECT_TRUE(resources_.empty());
    EXPECT_TRUE(HalloweenService::GetUnclaimedStages().empty());
    EXPECT_FALSE(HalloweenService::HasCompletedProgress()) << "stage 2 is left";
}

TEST_F(HalloweenFixture, TheSessionEndLeavesReachedStagesToTheEndStepAndClosesAnEmptyOne) {
    HalloweenPayload* payload = Started(12);
    ASSERT_NE(payload, nullptr);
    platform::DeviceClock::SetUtcNow(DateTime(2026, 11, 1, 0, 0, 5, DateTimeKind::Utc));
    // Trusted time is fed from the device clock, so the clock has to be moved past the end first;
    // the other way round the trusted time would still lie inside the window.
    TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset(DateTime::UtcNow()));
    ASSERT_TRUE(HalloweenService::IsTrustedTime());

    // With 12 candies stage 1 is reached but unclaimed. Closing the session now would lose that
    // reward, so the check leaves it open.
    HalloweenService::CheckEndSession();
    EXPECT_FALSE(HalloweenService::FindPayload()->endedSession) << "stage 1 waits for the end step";
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "cho end step tra thuong bu"));

    HalloweenService::ClaimAllAvailableRewards();
    // With the reward claimed nothing is owed any more, so the same call that held back before now
    // closes the session.
    HalloweenService::CheckEndSession();
    payload = HalloweenService::FindPayload();
    ASSERT_NE(payload, nullptr);
    EXPECT_TRUE(payload->endedSession);
    EXPECT_FALSE(payload->joinedSession);
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "hallo_ween: the event ended"));
}

}  // namespace
