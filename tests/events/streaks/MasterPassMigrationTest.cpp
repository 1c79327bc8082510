// The two pass migrations: a running main-pass cycle whose window the month rule now gives the
// Summer or Halloween skin takes that skin, and nothing else is ever re-skinned.
#include <gtest/gtest.h>

#include <string>

#include "events/CycleManagerTestSupport.h"
#include "events/EventPayloadStorage.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassHalloweenPassMigrationBranch.h"
#include "events/streaks/season_pass/MasterPassHalloweenPassMigrationStep.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/MasterPassSummerPassMigrationBranch.h"
#include "events/streaks/season_pass/MasterPassSummerPassMigrationStep.h"
#include "framework/events/GameConst.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "player_data/cloud/DataMigrationRunner.h"
#include "remote_config/FirebaseManager.h"

namespace pass_migration_test {

using cycle_test::Local;

// Decide is true on three conditions together: the record holds the main pass (id 0), the remote
// switch is on, and the id resolved for the window equals the branch's own target. For example
// 0/1/3 is refused by Summer and accepted by Halloween. Both branches run over the same rows, so a
// row that suits one also proves that the other declines it.
TEST(MasterPassMigrationBranchTest, OnlyTheMainPassTakesTheTargetSkinWithItsSwitchOn) {
    struct Case {
        // The skin id the record holds now.
        int32_t payloadId;
        bool remote;
        // The skin id the month rule gives for the window, compared with the branch's target.
        int32_t resolved;
        bool summer;     // the Summer branch (target 2) decides to override
        bool halloween;  // the Halloween branch (target 3)
    };
    // The first two rows are the ones that override. The next four fail on the switch or on a
    // resolved id that is no target (0, -1). The last four resolve to a real target but hold a
    // stored id other than 0, so they must be left alone.
    const Case cases[] = {
        {0, true, 2, true, false}, {0, true, 3, false, true}, {0, false, 2, false, false},
        {0, false, 3, false, false}, {0, true, 0, false, false}, {0, true, -1, false, false},
        {1, true, 2, false, false}, {2, true, 3, false, false}, {3, true, 2, false, false},
        {-1, true, 3, false, false},
    };
    for (const Case& c : cases) {
        // A failing row prints as stored id, switch and resolved id, for example "0/1/2", since
        // to_string turns the bool into 1 or 0.
        const std::string name = std::to_string(c.payloadId) + "/" + std::to_string(c.remote) + "/" +
                                 std::to_string(c.resolved);
        EXPECT_EQ(MasterPassSummerPassMigrationBranch::Decide(c.payloadId, c.remote, c.resolved), c.summer) << name;
        // Resolve has to agree with Decide in both directions: where summer is false it must
        // answer some action other than OverrideEventId.
        EXPECT_EQ(MasterPassSummerPassMigrationBranch::Resolve(c.payloadId, c.remote, c.resolved) ==
                      MasterPassSummerPassMigrationAction::OverrideEventId,
                  c.summer)
            << name;
        EXPECT_EQ(MasterPassHalloweenPassMigrationBranch::Decide(c.payloadId, c.remote, c.resolved), c.halloween)
            << name;
    }
    MasterPassPayload payload;
    MasterPassHalloweenPassMigrationBranch::Apply(&payload, 3);
    EXPECT_EQ(payload.eventId, 3);
    // There is nothing to assert here. The call passes by returning without touching the null
    // pointer.
    MasterPassSummerPassMigrationBranch::Apply(nullptr, 2);  // nothing to write into
}

// The shipped pass asset (Halloween October, Summer July and August, Festive December, the main
// pass otherwise) over a monthly "master_pass" cycle in device time, UTC+7.
class MasterPassMigrationTest : public cycle_test::CycleManagerTest {
  protected:
    // The pass configuration is initialised before the manager is made, so the skin rules are in
    // place before a test joins a cycle. If the ASSERT fails, gtest skips the test body.
    void SetUp() override {
        CycleManagerTest::SetUp();
        platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
        ASSERT_NE(MasterPassConfigManagement::Instance(), nullptr);
        MasterPassConfigManagement::Instance()->Init();
        MakeManager({cycle_test::Config(MasterPassService::EventId, std::make_shared<MonthlyFirstDayAtSchedule>())});
        GameConst::OnChangeProfile.Add(onProfile);
    }
    // The handler captures this fixture, so it must leave the static event before the fixture
    // goes. The record is cleared ahead of the base teardown because Clear() deletes it through
    // the engine's device store.
    void TearDown() override {
        GameConst::OnChangeProfile.Remove(onProfile);
        store.Clear();
        CycleManagerTest::TearDown();
    }
    void Switch(const char* key, bool on) { engine->Store()->SetInt(key, on ? 1 : 0); }
    // The record as saved, read back from the store.
    int32_t SavedEventId() {
        // Without dropping the cache, the read could answer the object in memory and hide a step
        // that changed the id but never saved it.
        EventPayloadStorage::ResetCache(MasterPassService::EventId);
        MasterPassPayload* saved = MasterPassService::FindPayload();
        // -99 is no id used in the tests, so a missing record cannot pass for an expected skin.
        return saved ? saved->eventId : -99;
    }

    test::MasterPassPayloadStore store;
    int profileChanges = 0;
    platform::Delegate<ChangeProfileArgs> onProfile{[this](ChangeProfileArgs) { ++profileChanges; }};
};

// Each row builds its own cycle and record, then runs Summer before Halloween, as the expected id
// assumes. The rows vary one obstacle at a time: the month, the skin already stored, the switches,
// the join and the end time.
TEST_F(MasterPassMigrationTest, ARunningMainPassTakesTheSkinOfItsMonthAndNothingElseChanges) {
    struct Case {
        const char* name;
        cycle_test::DateTime now;
        int32_t storedId;
        bool summerOn, halloweenOn;
        bool joined;
        // True gives the record an end time already in the past while the cycle is still joined.
        bool pendingSettlement;
        int32_t expected;  // the saved id after Summer, then Halloween
        bool summerChanged, halloweenChanged;
    };
    const auto october = Local(2026, 10, 5, 10);
    const auto july = Local(2026, 7, 20, 10);
    const Case cases[] = {
        {"main pass in October", october, 0, true, true, true, false, 3, false, true},
        {"main pass in July", july, 0, true, true, true, false, 2, true, false},
        {"main pass in August", Local(2026, 8, 2, 10), 0, true, false, true, false, 2, true, false},
        {"main pass in March", Local(2026, 3, 5, 10), 0, true, true, true, false, 0, false, false},
        {"Festive in October", october, 1, true, true, true, false, 1, false, false},
        {"Summer in October", october, 2, true, true, true, false, 2, false, false},
        {"Halloween in July", july, 3, true, true, true, false, 3, false, false},
        {"the Halloween switch off", october, 0, true, false, true, false, 0, false, false},
        {"the Summer switch off", july, 0, false, true, true, false, 0, false, false},
        {"not joined", october, 0, true, true, false, false, 0, false, false},
        {"pending its end settlement", october, 0, true, true, true, true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture. Dropping the event's index entry stops a join from an
        // earlier row from leaking into "not joined". The clock is set next, so that EnsureJoined
        // joins at the row's own time.
        EventIndexStorage::Remove(MasterPassService::EventId);
        SetLocalNow(c.now);
        Switch("masterpass_event", true);
        Switch("summerpass_event", c.summerOn);
        Switch("halloweenpass_event", c.halloweenOn);
        if (c.joined) manager->EnsureJoined(MasterPassService::EventId);
        MasterPassPayload payload;
        payload.eventId = c.storedId;
        payload.isInitialized = true;
        payload.joinedSession = true;
        payload.startedSession = true;
        const int64_t nowUnix = c.now.ToUniversalTime().ToUnixTimeSeconds();
        // A pending row ended one minute ago, while the others have a day (86400 seconds) left.
        // For October, 10:00 in UTC+7 is 03:00 UTC, so the end is 02:59 UTC that day or 03:00 UTC
        // the next.
        payload.endEventUnixTime = c.pendingSettlement ? nowUnix - 60 : nowUnix + 86400;
        store.Store(payload);
        // Reset after the setup, so that the count covers the two steps and nothing that joining
        // or storing may raise.
        profileChanges = 0;

        EXPECT_EQ(MasterPassSummerPassMigrationStep::ReconcileCurrentCycle(), c.summerChanged);
        EXPECT_EQ(MasterPassHalloweenPassMigrationStep::ReconcileCurrentCycle(), c.halloweenChanged);
        EXPECT_EQ(SavedEventId(), c.expected);
        // Each step that converts raises one profile change, and a step that declines raises none.
        EXPECT_EQ(profileChanges, (c.summerChanged ? 1 : 0) + (c.halloweenChanged ? 1 : 0));
        // A second run finds nothing more to do.
        EXPECT_FALSE(MasterPassSummerPassMigrationStep::ReconcileCurrentCycle());
        // A converted record now holds 2 or 3 instead of 0, so neither branch accepts it again.
        // The other rows still fail the condition that stopped them the first time.
        EXPECT_FALSE(MasterPassHalloweenPassMigrationStep::ReconcileCurrentCycle());
    }
}

TEST_F(MasterPassMigrationTest, NoRecordOrNoCycleManagerChangesNothing) {
    SetLocalNow(Local(2026, 10, 5, 10));
    Switch("halloweenpass_event", true);
    manager->EnsureJoined(MasterPassService::EventId);
    // The cycle is joined and the month is right, so the absent record is what makes the step
    // decline.
    EXPECT_FALSE(MasterPassHalloweenPassMigrationStep::ReconcileCurrentCycle()) << "no record";

    MasterPassPayload payload;
    payload.isInitialized = true;
    store.Store(payload);
    // The manager is destroyed at once rather than at a later frame, so Instance() is already null
    // on the next line.
    platform::Object::DestroyImmediate(&manager->gameObject());
    ASSERT_EQ(EventCycleManager::Instance(), nullptr);
    EXPECT_FALSE(MasterPassHalloweenPassMigrationStep::ReconcileCurrentCycle());
    // The payload was stored with its default id 0, which would be eligible in October, and it is
    // still 0.
    EXPECT_EQ(SavedEventId(), 0);
    EXPECT_EQ(profileChanges, 0);
}

// Both steps convert the record, so the entry hands them to the runner, which records each once.
TEST_F(MasterPassMigrationTest, TheRunnerRunsEachStepOnceAtItsVersion) {
    // Checked at compile time, so a step that loses this flag stops the test from building.
    static_assert(MasterPassSummerPassMigrationStep::ConvertsStoredState);
    static_assert(MasterPassHalloweenPassMigrationStep::ConvertsStoredState);
    SetLocalNow(Local(2026, 7, 20, 10));
    Switch("summerpass_event", true);
    manager->EnsureJoined(MasterPassService::EventId);
    MasterPassPayload payload;
    payload.isInitialized = true;
    store.Store(payload);

    MasterPassSummerPassMigrationStep summer;
    EXPECT_EQ(summer.Id(), "master_pass_summer_pass_override");
    EXPECT_EQ(summer.Version(), 2);
    EXPECT_TRUE(DataMigrationRunner::Run(&summer));
    EXPECT_EQ(SavedEventId(), 2);
    // The record already holds Summer, so the id alone could not show a second run. The false
    // answer from Run does.
    EXPECT_FALSE(DataMigrationRunner::Run(&summer)) << "recorded as applied";

    MasterPassHalloweenPassMigrationStep halloween;
    EXPECT_EQ(halloween.Id(), "master_pass_halloween_pass_override");
    EXPECT_EQ(halloween.Version(), 1);
    // Run's answer says that the step ran, not that it changed the record: the stored id stays 2
    // below.
    EXPECT_TRUE(DataMigrationRunner::Run(&halloween)) << "runs (and converts nothing in July)";
    EXPECT_EQ(SavedEventId(), 2);
}

}  // namespace pass_migration_test
