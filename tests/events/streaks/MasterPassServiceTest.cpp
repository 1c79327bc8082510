/*
 * Checks the season pass from skin choice to level-win award. The first tests call the service's
 * static functions on payloads built by hand; the later ones run on a fixture that writes a small
 * configuration, starts an engine and installs a player record and an analytics backend. On top of
 * that, the award fixture plays a win through GameManager and reads the result back from the
 * stored payload, TempData, the resource events and the analytics. The clock, time zone, TempData
 * and storage caches are shared by the whole process, so they are set before use and put back
 * afterwards, or one test's state would decide the next one's result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/SeasonPassLevelWinGrants.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/LevelWinGrants.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/BackendTestSupport.h"
#include "remote_config/Configs.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;

// Skins 2 and 3 have feature types of their own. A missing payload, skins 0 and 1 and the unknown
// ids 4 and -1 all give feature 2, so an unexpected stored id must end in that fallback.
TEST(MasterPassServiceTest, AnalyticsFeatureFollowsThePassSkin) {
    const std::pair<std::optional<int32_t>, int32_t> cases[] = {
        {std::nullopt, 2}, {0, 2}, {1, 2}, {2, 17}, {3, 19}, {4, 2}, {-1, 2}};
    for (const auto& [skin, feature] : cases) {
        std::optional<MasterPassPayload> payload;
        if (skin) {
            payload.emplace();
            payload->eventId = *skin;
        }
        // An empty optional is passed as a null pointer, the "no record" case. The failure message
        // prints it as -99 because -1 is itself one of the tested ids.
        EXPECT_EQ(static_cast<int32_t>(MasterPassService::GetMetricoveFeatureType(payload ? &*payload : nullptr)),
                  feature)
            << (skin ? *skin : -99);
        if (skin) {
            EXPECT_EQ(static_cast<int32_t>(MasterPassService::ConvertEventIdToFeatureType(*skin)), feature);
        }
    }
}

// Same fallback as for the feature types, with one difference: skin 1 has its own name, "Festive
// Pass", although its feature type is the main pass's. Names and feature types therefore can't be
// derived from one another.
TEST(MasterPassServiceTest, EnglishNamesGoByTheStoredSkin) {
    const std::pair<std::optional<int32_t>, const char*> cases[] = {
        {std::nullopt, "Ruvi Pass"}, {0, "Ruvi Pass"},      {1, "Festive Pass"}, {2, "Summer Pass"},
        {3, "Halloween Pass"},       {4, "Ruvi Pass"},      {-1, "Ruvi Pass"}};
    for (const auto& [skin, name] : cases) {
        std::optional<MasterPassPayload> payload;
        if (skin) {
            payload.emplace();
            payload->eventId = *skin;
        }
        EXPECT_EQ(MasterPassService::GetPassNameEnglish(payload ? &*payload : nullptr), name);
    }
}

// The counts are written straight into the store, behind the service's back. Skin 2 is read as 0
// first and as 4 after the write, so a count remembered from the first read would fail here. Skin
// 0, whose key is never written, reads as 0.
TEST(MasterPassServiceTest, PassCountIsReadFromItsKeyEachTime) {
    test::TempDir dir;
    platform::EngineOptions options;
    options.dataDir = dir.path();
    // Made after the temporary directory it works in, so it is destroyed first and the directory
    // is still there while it shuts down.
    auto engine = std::make_unique<platform::Engine>(options);
    EXPECT_EQ(MasterPassService::MasterPassCountKey(3), "master_pass_event_3_count");
    EXPECT_EQ(MasterPassService::GetMasterPassCount(2), 0);
    engine->Store()->SetInt("master_pass_event_2_count", 4);
    engine->Store()->SetInt("master_pass_event_3_count", 1);
    EXPECT_EQ(MasterPassService::GetMasterPassCount(2), 4);
    EXPECT_EQ(MasterPassService::GetMasterPassCount(3), 1);
    EXPECT_EQ(MasterPassService::GetMasterPassCount(0), 0);
}

// Two different ends of a cycle. EndSessionByTime compares only the stored login with the stored
// end and is true from three seconds before it; IsRealtimeEndSession compares the device clock
// with the end. With the end one second ahead of the clock, a login stamped two seconds ago lies
// three seconds before the end: ended by the login, still running by the clock.
TEST(MasterPassServiceTest, TheCycleEndsThreeSecondsEarlyByTheLoginAndAtItsEndByTheClock) {
    const DateTime now(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc);
    platform::DeviceClock::SetUtcNow(now);
    // The clock stands exactly on this second, so the rows with endTime equal to it check that the
    // last second itself counts as ended.
    const int64_t end = now.ToUnixTimeSeconds();
    struct Case {
        int64_t lastLogin;
        int64_t endTime;
        bool byTime;
        bool realtime;
    };
    const Case cases[] = {
        {end - 4, end, false, true},       {end - 3, end, true, true},       {end, end, true, true},
        {end - 4, end + 1, false, false},  {end - 2, end + 1, true, false},
    };
    for (const Case& c : cases) {
        MasterPassPayload payload;
        payload.lastLoginUnixTime = c.lastLogin;
        payload.endEventUnixTime = c.endTime;
        EXPECT_EQ(payload.EndSessionByTime(), c.byTime) << c.lastLogin - c.endTime;
        EXPECT_EQ(payload.IsRealtimeEndSession(), c.realtime) << c.endTime - end;
    }
    platform::DeviceClock::Reset();
}

// TriggerLoginGame takes the login stamp from the stored payload and compares calendar dates, not
// elapsed hours. An hour ago is 23:30 on 1 March locally and gives a new day, although both
// moments share one UTC date; ten minutes ago is 00:20 on 2 March and doesn't.
TEST(MasterPassServiceTest, LoginOnAnEarlierLocalDayFlagsANewLoginDay) {
    // 00:30 local in UTC+7 is still the day before in UTC: the local dates decide.
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
    const platform::DateTime now(2026, 3, 1, 17, 30, 0, platform::DateTimeKind::Utc);  // 00:30 on 2 March local
    platform::DeviceClock::SetUtcNow(now);
    struct Case {
        const char* name;
        int64_t lastLogin;
        bool newDay;
    };
    const int64_t nowUnix = now.ToUnixTimeSeconds();
    // A stamp of 0 would be a day in 1970 if it were read as a time, and so an earlier one. The
    // last row requires it to mean "never logged in" instead.
    const Case cases[] = {
        {"an hour ago, the day before locally", nowUnix - 3600, true},
        {"ten minutes ago, the same local day", nowUnix - 600, false},
        {"no login stamped", 0, false},
    };
    test::MasterPassPayloadStore pass;
    for (const Case& c : cases) {
        // The flag is static, so it is lowered before each case; otherwise a true from the case
        // before could pass for this one's answer.
        MasterPassService::_isNewLoginDay = false;
        MasterPassPayload payload;
        payload.lastLoginUnixTime = c.lastLogin;
        pass.Store(payload);
        MasterPassService::TriggerLoginGame();
        EXPECT_EQ(MasterPassService::IsNewLoginDay(), c.newDay) << c.name;
    }
    // With no stored payload there is no login to compare, and the call has to leave the flag
    // down.
    pass.Clear();
    MasterPassService::TriggerLoginGame();
    EXPECT_FALSE(MasterPassService::IsNewLoginDay()) << "no record";
    MasterPassService::_isNewLoginDay = false;
    platform::DeviceClock::Reset();
    platform::TimeZoneInfo::SetLocal(nullptr);
}

// ---------------------------------------------------------------- with a configuration

const char* kSwitches = R"(
    {"VariableName": "masterpass_event", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "summerpass_event", "Type": 1, "DefaultValue": "false"},
    {"VariableName": "halloweenpass_event", "Type": 1, "DefaultValue": "false"}
)";

// A skin whose stage 0 needs nothing and each further stage `step` tokens (stages listed last to
// first, so the table has to be sorted).
std::string Skin(int eventId, const std::string& remote, const std::string& months, const std::vector<int>& steps,
                 int maxCoinBank) {
    std::string stages;
    // steps[0] belongs to stage 1, hence the index stage - 1. Steps {5, 10} are written as stage 2
    // with 10, then stage 1 with 5; added up from stage 0 they give the thresholds 0, 5 and 15.
    for (int stage = static_cast<int>(steps.size()); stage >= 1; --stage)
        stages += R"({"stage": )" + std::to_string(stage) +
                  R"(, "tokenRequired": )" + std::to_string(steps[static_cast<size_t>(stage - 1)]) + "}, ";
    // Stage 0 comes last and without a trailing comma, which keeps the array valid JSON even when
    // steps is empty.
    stages += R"({"stage": 0, "tokenRequired": 0})";
    // The months argument goes in as raw JSON members, so a skin can use either the single
    // "monthlyBeginEvent" or the list "monthlyBeginEvents".
    return R"({"eventId": )" + std::to_string(eventId) + R"(, "remoteConfigName": ")" + remote + "\", " + months +
           R"(, "config": {"maxCoinBank": )" + std::to_string(maxCoinBank) + R"(, "stages": [)" + stages + "]}}";
}

// Three skins: the main pass for every month no other takes (5 stages of 5 tokens, thresholds
// 0..25, bank cap 1500 coins), the Summer Pass in July (thresholds 0, 5, 15) and the Halloween Pass
// in October (the main pass's table). The device is at UTC+7 on 5 October 2026, 10:00; a player
// record at level 20 and an analytics backend of the test's own.
class MasterPassFixture : public ::testing::Test {
  protected:
    // The order matters: time zone before clock, configuration files before the engine, and the
    // sent events cleared only after the backend is ready, so that whatever start-up reports
    // doesn't count in a test.
    void SetUp() override {
        // Has to come before SetLocalNow, which converts by the zone in force: 10:00 at UTC+7
        // becomes 03:00 UTC.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        SetLocalNow(DateTime(2026, 10, 5, 10, 0, 0, DateTimeKind::Local));
        test::WriteRemoteTable(resources.path(), kSwitches);
        // Five steps of 5 tokens, which add up to the thresholds 0, 5, 10, 15, 20 and 25.
        const std::vector<int> five(5, 5);
        WriteAsset("MasterPassConfigManagement",
                   "{\"allData\": [" + Skin(0, "masterpass_event", R"("monthlyBeginEvent": 0)", five, 1500) + ", " +
                       Skin(2, "summerpass_event", R"("monthlyBeginEvent": 7)", {5, 10}, 1500) + ", " +
                       Skin(3, "halloweenpass_event", R"("monthlyBeginEvents": [10])", five, 1500) + "]}");
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        // The storages keep static caches that outlive an engine. They are emptied here so that a
        // cycle or payload cached by an earlier test isn't taken for this one's.
        ForgetStatics();
        // The hearts' and the frames' questions to the pass, as the boot wires them.
        wiring::Foundation();
        // A failed ASSERT in SetUp makes the test framework skip the test body but still run
        // TearDown, so TearDown has to cope with a fixture that is only half built.
        ASSERT_NE(MasterPassConfigManagement::Instance(), nullptr);
        MasterPassConfigManagement::Instance()->Init();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 20;
        GameData::Install(std::move(record));
        // The service and the fixture share this backend; the fixture keeps its own pointer so
        // that FeatureEvents can read back what was recorded.
        analytics = std::make_shared<platform::EmbeddedAnalyticsService>(data.path());
        analytics->SetReady(true);
        platform::Services::SetAnalytics(analytics);
        backend_test::RunUntilReady(*engine);
        RuzIRE::ClearSentEvents();
        ResetTempData();
    }
    // Takes down what SetUp installed. The caches are forgotten after the engine is gone, so
    // nothing cached during its life reaches the next test, and the time zone goes last.
    void TearDown() override {
        passStore.Clear();
        ResetTempData();
        RuzIRE::ClearSentEvents();
        platform::Services::SetAnalytics(nullptr);
        analytics.reset();
        GameData::Install(nullptr);
        wiring::UnwireFoundation();
        engine.reset();
        ForgetStatics();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
    }
    // The neutral value of the multiplier is 1, that of the counters and popup flags 0 and false.
    // The award tests compare the counters with exact amounts, so they have to start from here
    // before each win.
    static void ResetTempData() {
        TempData::MultipleMasterPassToken = 1;
        TempData::PreMasterPassTokenCollected = 0;
        TempData::PreMasterPassTokenCollectedForPopup = 0;
        TempData::PreMasterPassBankTokenCollected = 0;
        TempData::PreMasterPassBankTokenCollectedForPopup = 0;
        TempData::UseUpdateMasterPassTokenCollectPopup = false;
        TempData::UseUpdateMasterPassBankTokenCollectPopup = false;
    }
    // Expects a DateTime of Local kind and converts it by the current local zone, so the zone has
    // to be set first.
    static void SetLocalNow(DateTime local) { platform::DeviceClock::SetUtcNow(local.ToUniversalTime()); }
    static int64_t NowUnix() { return DateTime::UtcNow().ToUnixTimeSeconds(); }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the caller goes on to create the engine.
    void WriteAsset(const std::string& name, const std::string& text) {
        auto file = resources.path() / "Configs" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Switches are stored as the integers 1 and 0 under the remote variable's name. The table
    // written in SetUp has them all "false", so a pass is on only where a test turns it on.
    void Switch(const char* key, bool on) { engine->Store()->SetInt(key, on ? 1 : 0); }

    // A started cycle of the main pass until the end of the month, stamped a minute ago.
    static MasterPassPayload Started(int32_t tokens = 0, int32_t bank = 0, bool premium = false) {
        MasterPassPayload pass;
        // An award needs a started cycle that hasn't ended. Tests take this payload and change one
        // field to get a refused one.
        pass.isInitialized = pass.joinedSession = pass.startedSession = true;
        pass.tokens = tokens;
        pass.bankTokens = bank;
        pass.purchasePremiumPass = premium;
        // A stamp later than the clock counts as a clock set back. One minute in the past avoids
        // that and still falls on the same local day.
        pass.lastLoginUnixTime = NowUnix() - 60;
        // Local midnight on 1 November, which is 17:00 UTC on 31 October at UTC+7.
        pass.endEventUnixTime = DateTime(2026, 11, 1, 0, 0, 0, DateTimeKind::Local).ToUniversalTime().ToUnixTimeSeconds();
        return pass;
    }

    // The cycle manager as the boot makes it, knowing "master_pass" on calendar months.
    EventCycleManager* MakeCycleManager() {
        auto config = std::make_shared<EventCycleConfigSO>();
        config->eventId = MasterPassService::EventId;
        config->schedule = std::make_shared<MonthlyFirstDayAtSchedule>();
        database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        database->events = {config};
        auto* object = platform::GameObject::Create("EventCycleManager");
        // The component is added while its object is inactive and gets its database before the
        // object is activated, so activation already finds "master_pass" and its schedule.
        object->SetActive(false);
        auto* manager = object->AddComponent<EventCycleManager>();
        manager->database = database;
        object->SetActive(true);
        return manager;
    }
    // Records the player as joined and stores the window of that cycle with version 1, the same
    // version the service reports for a calendar month. This persisted window is what the service
    // reads once the clock has left it.
    static void Join(DateTime startLocal, DateTime endLocal) {
        EventIndexStorage::EnsureJoined(MasterPassService::EventId);
        EventIndexStorage::SetCycleWindow(MasterPassService::EventId, startLocal, endLocal, 1);
    }

    // Flattens recorded events into short strings, in the order they were recorded, so a test can
    // compare a whole sequence at once. Stage 1 with step 4 becomes "1:4"; an event without a step
    // gives just "1". Events with no name or another feature's name are skipped.
    std::vector<std::string> FeatureEvents(const char* event, const std::string& feature) const {
        std::vector<std::string> out;
        for (const auto& e : analytics->Events(event)) {
            if (!e.Find("name") || e.Find("name")->Text() != feature) continue;
            std::string row = e.Find("stage")->Text();
            if (const auto* step = e.Find("step")) row += ":" + std::to_string(step->Long());
            out.push_back(row);
        }
        return out;
    }
    // Counts exact matches since RuzIRE's list was last cleared. ClearRecords on the analytics
    // backend doesn't touch this list, so within one test the counts add up over several wins.
    int Sent(const std::string& name) const {
        int n = 0;
        for (const auto& sent : RuzIRE::SentFirebaseEvents()) n += sent == name ? 1 : 0;
        return n;
    }

    // Both directories are declared before the engine, so they also outlive it when members are
    // destroyed in reverse order.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    test::MasterPassPayloadStore passStore;
    std::shared_ptr<platform::EmbeddedAnalyticsService> analytics;
    EventCycleDatabaseSO* database = nullptr;
    platform::ScopedLogCapture log;
};

// With thresholds 0, 5 and 15, 14 tokens are still stage 1 and 15 are stage 2. Anything above the
// last threshold stays at the last stage, negative tokens give 0, and a skin without a table gives
// 0 for any amount.
TEST_F(MasterPassFixture, StagesAreTheHighestThresholdReached) {
    // Every switch off: the stored skin applies.
    struct Case {
        int32_t skin;
        int32_t tokens;
        int32_t stage;
    };
    const Case cases[] = {{2, 0, 0}, {2, 4, 0}, {2, 5, 1}, {2, 14, 1}, {2, 15, 2}, {2, 900, 2}, {2, -3, 0},
                          {0, 24, 4}, {0, 25, 5}, {1, 50, 0}};
    for (const Case& c : cases) {
        MasterPassPayload pass;
        pass.eventId = c.skin;
        // The tokens are passed separately; the payload only picks the skin's table. That lets the
        // service work out the stage before and after an award without changing the record.
        EXPECT_EQ(MasterPassService::ConvertToStage(&pass, c.tokens), c.stage) << c.skin << " " << c.tokens;
    }
    MasterPassPayload summer;
    summer.eventId = 2;
    EXPECT_EQ(MasterPassService::ThresholdAt(&summer, 1), 5);
    EXPECT_EQ(MasterPassService::ThresholdAt(&summer, 7), 15) << "clamped to the last";
    MasterPassPayload festive;  // a skin without configuration: no thresholds
    festive.eventId = 1;
    EXPECT_EQ(MasterPassService::ThresholdAt(&festive, 1), 0);
    EXPECT_FALSE(MasterPassService::IsUltimatePassAvailable(&festive));
    // Available while the last threshold isn't reached: 5 tokens are stage 1 of 2, 15 are the last
    // stage. The Festive payload above is refused because it has no thresholds at all.
    summer.tokens = 5;
    EXPECT_TRUE(MasterPassService::IsUltimatePassAvailable(&summer));
    summer.tokens = 15;
    EXPECT_FALSE(MasterPassService::IsUltimatePassAvailable(&summer));
}

// Only whole tens pay: 45 tokens are four tens, 4 x 150 = 600, and 99 are nine, 1350. 110 would
// make 1650 but stops at the configured 1500, and a negative bank pays 0.
TEST_F(MasterPassFixture, BankCoinIsTenTokensToAHundredFiftyUpToTheCap) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {9, 0}, {10, 150}, {45, 600}, {99, 1350}, {100, 1500},
                                                 {110, 1500}, {-20, 0}};
    for (const auto& [bank, coins] : cases) {
        MasterPassPayload pass = Started(25, bank, true);
        EXPECT_EQ(pass.BankCoin(), coins) << bank;
    }
    // IsMasterPassFinished takes no payload and judges the stored record, so each variant has to
    // be stored first. With the premium pass the bank must be full as well: 99 tokens are 1350
    // coins, short of 1500.
    passStore.Store(Started(25, 100, true));
    EXPECT_TRUE(MasterPassService::IsMasterPassFinished()) << "the bank is full at 1500 coins";
    passStore.Store(Started(25, 99, true));
    EXPECT_FALSE(MasterPassService::IsMasterPassFinished());
    passStore.Store(Started(25, 0, false));
    EXPECT_TRUE(MasterPassService::IsMasterPassFinished()) << "without the premium pass the last stage ends it";
}

// The skin follows the window: a started cycle that really ended keeps its joined window's skin;
// any other the configured window of today; the stored id only when no rule resolves.
TEST_F(MasterPassFixture, TheEffectiveSkinFollowsTheWindowAndFallsBackToTheStoredOne) {
    // Both switches are on, so October has two candidates: the Halloween Pass, which names the
    // month, and the main pass, which takes any month. The one naming the month has to win.
    Switch("masterpass_event", true);
    Switch("halloweenpass_event", true);
    MakeCycleManager();
    const DateTime october(2026, 10, 1, 0, 0, 0, DateTimeKind::Local);
    const DateTime november(2026, 11, 1, 0, 0, 0, DateTimeKind::Local);
    Join(october, november);

    MasterPassPayload pass = Started();
    EXPECT_EQ(MasterPassService::GetEffectiveEventId(&pass), 3) << "October is the Halloween Pass's";
    EXPECT_TRUE(MasterPassService::IsHalloweenPassEvent(&pass));
    EXPECT_FALSE(MasterPassService::IsMasterPassEvent(&pass));
    EXPECT_EQ(MasterPassService::GetEffectiveEventId(nullptr), -1);
    EXPECT_FALSE(MasterPassService::IsHalloweenPassEvent(nullptr));

    // November: today's window is the main pass's, but the October cycle ran out unsettled.
    SetLocalNow(DateTime(2026, 11, 3, 9, 0, 0, DateTimeKind::Local));
    EXPECT_TRUE(MasterPassService::ShouldResolveFromPersistedCycle(&pass));
    // Starts at a value no skin uses, so the check below proves that the call wrote the result
    // itself.
    int32_t persisted = -9;
    EXPECT_TRUE(MasterPassService::TryGetPersistedCycleEventId(&pass, persisted));
    EXPECT_EQ(persisted, 3);
    EXPECT_EQ(MasterPassService::GetEffectiveEventId(&pass), 3);
    pass.startedSession = false;  // never started: today's window decides
    EXPECT_EQ(MasterPassService::GetEffectiveEventId(&pass), 0);

    // The three-argument form: the month rule, else the stored id.
    pass.eventId = 2;
    // The stored id is 2, yet October still gives 3: a skin found by the month rule goes before
    // the stored one.
    EXPECT_EQ(MasterPassService::GetEffectiveEventId(&pass, october, november), 3);
    Switch("masterpass_event", false);
    EXPECT_EQ(MasterPassService::GetEffectiveEventId(&pass, november, DateTime(2026, 12, 1, 0, 0, 0, DateTimeKind::Local)), 2)
        << "no skin takes November: the stored one";
    // A missing payload gives -1 even for a window that a skin does take.
    EXPECT_EQ(MasterPassService::GetEffectiveEventId(nullptr, october, november), -1);
    // Skin 3 is in the configuration, skin 1 isn't, so no cycle may be created for the latter.
    EXPECT_TRUE(MasterPassService::CanInitializeResolvedEventId(3));
    EXPECT_FALSE(MasterPassService::CanInitializeResolvedEventId(1));
}

// Without a cycle manager the service falls back to the local calendar month around the given
// time, from the first at midnight to the first of the next month. The Halloween Pass is still
// found through that window.
TEST_F(MasterPassFixture, WithoutTheCycleManagerTheWindowIsTheCalendarMonth) {
    DateTime start;
    DateTime end;
    int32_t version = 0;
    ASSERT_TRUE(MasterPassService::TryGetConfiguredCycleWindow(DateTime::Now(), start, end, version));
    EXPECT_EQ(start, DateTime(2026, 10, 1, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(end, DateTime(2026, 11, 1, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(version, 1);
    Switch("halloweenpass_event", true);
    MasterPassPayload pass;
    EXPECT_EQ(MasterPassService::GetEffectiveEventId(&pass), 3);
    // Starts at 0, a valid skin, to show that a failed call overwrites it with -1. It fails
    // because no cycle was ever joined here.
    int32_t persisted = 0;
    EXPECT_FALSE(MasterPassService::TryGetPersistedCycleEventId(&pass, persisted));
    EXPECT_EQ(persisted, -1);
}

TEST_F(MasterPassFixture, ANewCycleIsMadeInItsWindowsSkinAndCountedForThatSkin) {
    Switch("halloweenpass_event", true);
    MakeCycleManager();
    // The switch is on and the month fits, but without a joined cycle nothing may be stored; the
    // refusal is only logged.
    MasterPassService::InitPayload({"halloweenpass_event"});
    EXPECT_EQ(MasterPassService::FindPayload(), nullptr) << "not joined yet";
    EXPECT_EQ(log->CountContaining("master_pass: init payload data (false)"), 1);

    Join(DateTime(2026, 10, 1, 0, 0, 0, DateTimeKind::Local), DateTime(2026, 11, 1, 0, 0, 0, DateTimeKind::Local));
    FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::halloween_pass);
    ASSERT_NE(feature, nullptr);
    // Leftovers of a previous cycle. Creating a payload has to set both back to 0 while it raises
    // the participation index.
    feature->LastStage = 4;
    feature->Step = 3;
    MasterPassService::InitPayload({"halloweenpass_event"});
    const MasterPassPayload* pass = MasterPassService::FindPayload();
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->eventId, 3);
    EXPECT_TRUE(pass->isInitialized && pass->joinedSession);
    EXPECT_FALSE(pass->startedSession || pass->endedSession || pass->purchasePremiumPass);
    EXPECT_EQ(pass->lastLoginUnixTime, NowUnix());
    EXPECT_EQ(pass->endEventUnixTime,
              DateTime(2026, 11, 1, 0, 0, 0, DateTimeKind::Local).ToUniversalTime().ToUnixTimeSeconds());
    EXPECT_TRUE(engine->Store()->HasKey("event_master_pass")) << "saved through the payload store";
    EXPECT_EQ(MasterPassService::GetMasterPassCount(3), 1);
    EXPECT_EQ(feature->ParticipationIndex, 1);
    EXPECT_EQ(feature->LastStage, 0);
    EXPECT_EQ(feature->Step, 0);
    // True after the first cycle counted for this skin and false after the second, so it depends
    // on that count and not on the payload being new.
    EXPECT_TRUE(MasterPassService::IsFirstTimeEvent());
    MasterPassService::InitPayload({"halloweenpass_event"});  // the next Halloween cycle
    EXPECT_EQ(feature->ParticipationIndex, 2);
    EXPECT_FALSE(MasterPassService::IsFirstTimeEvent());

    // November with only the Halloween switch on: no skin takes the window.
    Join(DateTime(2026, 11, 1, 0, 0, 0, DateTimeKind::Local), DateTime(2026, 12, 1, 0, 0, 0, DateTimeKind::Local));
    SetLocalNow(DateTime(2026, 11, 2, 10, 0, 0, DateTimeKind::Local));
    // The Halloween switch passes the first check, but no skin resolves for November, so the id is
    // -1 and creation stops at a later point than for a switch that is off.
    MasterPassService::InitPayload({"halloweenpass_event"});
    EXPECT_TRUE(log->Contains("Init payload data (false): unsupported eventId -1"));
    MasterPassService::InitPayload({"masterpass_event"});
    // The two matches are the call before joining and this one. The unsupported id is logged with
    // a capital "Init", so it isn't counted here.
    EXPECT_EQ(log->CountContaining("master_pass: init payload data (false)"), 2) << "the main switch is off";
    EXPECT_EQ(MasterPassService::FindPayload()->eventId, 3) << "nothing replaced the record";
}

// ---------------------------------------------------------------- the level-win award

class MasterPassAwardTest : public MasterPassFixture {
  protected:
    // The base fixture goes first because the game objects and the store need its engine. The
    // pass's grants are registered before any win, which is how GrantLevelWinFeatures reaches the
    // pass.
    void SetUp() override {
        MasterPassFixture::SetUp();
        Switch("masterpass_event", true);
        // Level ids 1, 2, 3 in Normal, Hard and VeryHard.
        GeneralConfig* levels = GeneralConfig::Current();
        ASSERT_NE(levels, nullptr);
        levels->levels = {{1, 0}, {2, 1}, {3, 2}};
        levels->levelOrder = {{1, 1}, {2, 2}, {3, 3}};
        // Called only after both lists are replaced, so that it works from the new levels and
        // their order together.
        levels->OnMapValue();
        manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        RegisterSeasonPassLevelWinGrants();
        ResourceEvents::OnResource.Add(onResource);
    }
    // The listener goes first: it is a member of this fixture, while the event it is attached to
    // is static and would otherwise keep calling it after the fixture is gone. The base tears down
    // the engine last.
    void TearDown() override {
        ResourceEvents::OnResource.Remove(onResource);
        UnregisterSeasonPassLevelWinGrants();
        MasterPassFixture::TearDown();
    }
    // The two level numbers do different jobs: currentLevel is held against the minimum level for
    // earning, realCurrentLevel picks the level whose mode sets the amount. Win(25, 2) plays level
    // 25 in VeryHard, the mode of level id 3.
    void Win(int32_t level, int32_t mode) {
        manager->currentLevel = level;
        manager->realCurrentLevel = mode + 1;
        manager->GrantLevelWinFeatures();
    }
    GameManager* manager = nullptr;
    int tokenEarns = 0;
    // Counts award events, not tokens: a win worth 6 tokens raises this by 1.
    platform::Delegate<const ResourceEvent&> onResource{[this](const ResourceEvent& e) {
        if (e.name == "token_pass") ++tokenEarns;
    }};
};

// A win is worth 1, 2 or 3 tokens by mode, times the multiplier, where anything below 2 counts as
// 1: hard with 3 gives 6. Tokens stop at 25 and only premium players bank the rest: 23 + 3 gives
// 25 and 1 banked. The bank stops at 110, so 109 + 3 gives 110. The popup counter holds what was
// really added, 2 in the first of these examples and 0 once the last stage was already reached.
TEST_F(MasterPassAwardTest, TokensByLevelModeAndMultiplierClampedWithTheOverflowBankedOnlyWithPremium) {
    struct Case {
        const char* name;
        int32_t level;
        int32_t mode;
        int32_t multiplier;
        MasterPassPayload before;
        int32_t tokens;
        int32_t bank;
        int32_t popupTokens;  // TempData's token counter
        int32_t earnEvents;   // "token_pass" resource events
    };
    const Case cases[] = {
        {"level 19 earns nothing", 19, 0, 1, Started(), 0, 0, 0, 0},
        {"level 20 normal", 20, 0, 1, Started(), 1, 0, 1, 1},
        {"hard", 20, 1, 1, Started(), 2, 0, 2, 1},
        {"very hard", 25, 2, 1, Started(), 3, 0, 3, 1},
        {"multiplier 4", 20, 0, 4, Started(), 4, 0, 4, 1},
        {"multiplier 3 on hard", 20, 1, 3, Started(), 6, 0, 6, 1},
        {"a multiplier below 2 counts 1", 20, 1, 0, Started(), 2, 0, 2, 1},
        {"very hard 2 below the end, premium", 20, 2, 1, Started(23, 0, true), 25, 1, 2, 1},
        {"very hard 2 below the end, no premium", 20, 2, 1, Started(23, 0, false), 25, 0, 2, 1},
        {"at the last stage all goes to the bank", 20, 1, 1, Started(25, 4, true), 25, 6, 0, 0},
        {"at the last stage without premium nothing", 20, 1, 1, Started(25, 4, false), 25, 4, 0, 0},
        {"the bank stops at 110 tokens", 20, 2, 1, Started(25, 109, true), 25, 110, 0, 0},
        {"not started", 20, 0, 1, [] { auto p = Started(); p.startedSession = false; return p; }(), 0, 0, 0, 0},
        {"ended", 20, 0, 1, [] { auto p = Started(); p.endedSession = true; return p; }(), 0, 0, 0, 0},
        {"clock one second back", 20, 0, 1, [] { auto p = Started(); p.lastLoginUnixTime = NowUnix() + 1; return p; }(),
         0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTempData();
        // The time-cheat flag is static as well, and left raised it could refuse awards for
        // reasons that have nothing to do with the case at hand.
        MasterPassService::_isTimeSkipper = false;
        TempData::MultipleMasterPassToken = c.multiplier;
        passStore.Store(c.before);
        tokenEarns = 0;
        Win(c.level, c.mode);
        const MasterPassPayload* after = MasterPassService::FindPayload();
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->tokens, c.tokens);
        EXPECT_EQ(after->bankTokens, c.bank);
        EXPECT_EQ(TempData::PreMasterPassTokenCollected, c.popupTokens);
        EXPECT_EQ(TempData::PreMasterPassTokenCollectedForPopup, c.popupTokens);
        EXPECT_EQ(TempData::UseUpdateMasterPassTokenCollectPopup, c.earnEvents > 0);
        // The bank counter holds only what this win added, so it is compared with the difference
        // from the payload stored before.
        EXPECT_EQ(TempData::PreMasterPassBankTokenCollected, c.bank - c.before.bankTokens);
        EXPECT_EQ(TempData::UseUpdateMasterPassBankTokenCollectPopup, c.bank != c.before.bankTokens);
        EXPECT_EQ(tokenEarns, c.earnEvents);
        // What was awarded is what a fresh read of the store gives.
        EventPayloadStorage::ResetCache(MasterPassService::EventId);
        ASSERT_NE(MasterPassService::FindPayload(), nullptr);
        EXPECT_EQ(MasterPassService::FindPayload()->tokens, c.tokens);
    }
}

TEST_F(MasterPassAwardTest, EachTokenIsAFeatureStepAndStagesAndBankMilestonesAreReported) {
    // 3 tokens from 3: steps 4 and 5 of stage 1, step 1 of stage 2; stage 1 is reached.
    passStore.Store(Started(3));
    Win(20, 2);
    // Steps are counted within their stage: from 3 tokens, the 4th and 5th complete stage 1 at its
    // threshold of 5, and the 6th is step 1 of stage 2. They come under "master_pass" because only
    // the main switch is on.
    EXPECT_EQ(FeatureEvents("feature_step", "master_pass"), (std::vector<std::string>{"1:4", "1:5", "2:1"}));
    EXPECT_EQ(FeatureEvents("feature_stage", "master_pass"), std::vector<std::string>{"1"});
    EXPECT_EQ(Sent("master_pass_complete"), 0);

    // 22 → 25 reaches stage 5, the last: both events; the premium bank stays empty (no overflow).
    passStore.Store(Started(22, 0, true));
    Win(20, 2);
    EXPECT_EQ(Sent("master_pass_complete"), 1);
    EXPECT_EQ(Sent("master_pass_stage_5"), 1);
    EXPECT_EQ(Sent("master_pass_start_bank"), 0);

    // Bank 38 + 3 → 41: steps 9 and 10 of bank stage 34, step 1 of 35; stage 34 reported; 600 coins.
    analytics->ClearRecords();
    passStore.Store(Started(25, 38, true));
    Win(20, 2);
    // In the bank ten tokens make a stage, numbered on from 31: tokens 31 to 40 are stage 34, so
    // the 39th and 40th are its steps 9 and 10, and the 41st opens stage 35. Four full tens are
    // worth the 600 coins in the event name.
    EXPECT_EQ(FeatureEvents("feature_step", "master_pass"), (std::vector<std::string>{"34:9", "34:10", "35:1"}));
    EXPECT_EQ(FeatureEvents("feature_stage", "master_pass"), std::vector<std::string>{"34"});
    EXPECT_EQ(Sent("master_pass_complete_bank_600"), 1);
    EXPECT_EQ(Sent("master_pass_start_bank"), 0);
    // The start event belongs to the first token put into an empty bank, which is why going from
    // 38 to 41 didn't send it.
    passStore.Store(Started(25, 0, true));
    Win(20, 0);
    EXPECT_EQ(Sent("master_pass_start_bank"), 1);
}

// A skin the configuration lacks fills nothing: no tokens, and no bank behind a last stage of 0.
TEST_F(MasterPassAwardTest, ASkinWithoutAStageTableEarnsNothing) {
    Switch("masterpass_event", false);
    Switch("summerpass_event", true);  // no skin takes October: the stored Festive Pass applies
    MasterPassPayload festive = Started(0, 0, true);
    festive.eventId = 1;
    passStore.Store(festive);
    // Would be worth 3 tokens with a table. With 0 tokens and a last stage of 0 the pass could
    // look complete, and the premium overflow would then go to the bank; the checks below rule
    // that out.
    Win(20, 2);
    EXPECT_EQ(MasterPassService::FindPayload()->tokens, 0);
    EXPECT_EQ(MasterPassService::FindPayload()->bankTokens, 0);
    EXPECT_EQ(Sent("master_pass_start_bank"), 0);
    EXPECT_FALSE(TempData::UseUpdateMasterPassBankTokenCollectPopup);
}

// The clock set back one second: no tokens, five hearts at most, the golden frame locked, one
// "time_manipulation_attempted" in the life of the player record; the clock back on track lifts it.
TEST_F(MasterPassAwardTest, AClockSetBackBlocksThePassUntilALaterCheckSeesItOnTrack) {
    MasterPassPayload live = Started(0, 0, true);
    // One second ahead of the clock is already enough to be treated as a clock set back.
    const int64_t stamp = NowUnix() + 1;
    live.lastLoginUnixTime = stamp;
    passStore.Store(live);
    // Asking for hearts or frames doesn't check the clock; these read the flag left by the last
    // check. That is why the premium benefits still hold here and fall away only after the win
    // below has run the check.
    EXPECT_EQ(Configs::GetMaxHeart(), 8) << "the premium pass before any check";
    EXPECT_TRUE(GameData::Instance()->IsFrameUnlock("Golden"));

    Win(20, 0);
    EXPECT_EQ(MasterPassService::FindPayload()->tokens, 0);
    EXPECT_TRUE(MasterPassService::IsBlockedByTimeCheat());
    EXPECT_EQ(Configs::GetMaxHeart(), 5);
    EXPECT_FALSE(GameData::Instance()->IsFrameUnlock("Golden"));
    EXPECT_TRUE(log->Contains("Time manipulation detected. lastLoginUnixTime: " + std::to_string(stamp) +
                              ", currentUnixTime: " + std::to_string(stamp - 1)));
    Win(20, 0);  // blocked before any check
    EXPECT_TRUE(MasterPassService::RefreshTimeCheatState(MasterPassService::FindPayload()));
    EXPECT_EQ(Sent("time_manipulation_attempted"), 1) << "once per player record";
    EXPECT_TRUE(GameData::Instance()->IsDoneLogTimeSkipper());

    // The clock now equals the stamp, and equal counts as on track. Only a stamp later than the
    // clock blocks, and the block is lifted by the next check, not by the clock change itself.
    platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(stamp));
    EXPECT_FALSE(MasterPassService::RefreshTimeCheatState(MasterPassService::FindPayload()));
    EXPECT_FALSE(MasterPassService::IsBlockedByTimeCheat());
    EXPECT_EQ(Configs::GetMaxHeart(), 8);
    EXPECT_TRUE(GameData::Instance()->IsFrameUnlock("Golden"));
    Win(20, 0);
    EXPECT_EQ(MasterPassService::FindPayload()->tokens, 1);

    // Set back again: still blocked, but the record has already reported it.
    passStore.Store([&] { auto p = *MasterPassService::FindPayload(); p.lastLoginUnixTime = stamp + 5; return p; }());
    EXPECT_TRUE(MasterPassService::RefreshTimeCheatState(MasterPassService::FindPayload()));
    EXPECT_EQ(Sent("time_manipulation_attempted"), 1);
}

}  // namespace
