// The token collection's three migration steps: their pure decisions, the legacy tables, each
// step against the real records and runner, and the device whose records the empty forms of the
// steps left behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/CycleManagerTestSupport.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/TokenCollectionEventCycleMigrationStep.h"
#include "events/seasonal/TokenCollectionLegacyMigrationStep.h"
#include "events/seasonal/TokenCollectionMigrationBranches.h"
#include "events/seasonal/TokenCollectionMigrationRecordResetStep.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/seasonal/TokenCollectionThresholdMigrationStep.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "player_data/cloud/DataMigrationRunner.h"
#include "player_data/cloud/EventIds.h"

namespace token_migration_test {

using cycle_test::DateTime;
using cycle_test::Local;
using Branch = TokenCollectionThresholdMigrationBranch;

// These are cumulative thresholds, not amounts per stage: stage 0 covers 0 to 5, stage 1 covers 5
// to 12 and stage 2 covers 12 to 20. A player at stage 3 has completed the table.
const std::vector<int32_t> kSmall = {5, 12, 20};

// ---------------------------------------------------------------- pure decisions

TEST(TokenCollectionMigrationTablesTest, LegacyTablesByVersion) {
    const auto& v1 = TokenCollectionService::GetLegacyCumulativeThresholds(1);
    const auto& v2 = TokenCollectionService::GetLegacyCumulativeThresholds(2);
    ASSERT_EQ(v1.size(), 25u);
    ASSERT_EQ(v2.size(), 25u);
    // Where the two tables part, and their ends.
    EXPECT_EQ((std::vector<int32_t>(v1.begin(), v1.begin() + 6)), (std::vector<int32_t>{3, 8, 15, 25, 40, 52}));
    EXPECT_EQ((std::vector<int32_t>(v2.begin(), v2.begin() + 6)), (std::vector<int32_t>{3, 8, 15, 25, 33, 40}));
    EXPECT_EQ(v1[13], 300);
    EXPECT_EQ(v2[13], 138);
    EXPECT_EQ(v1.back(), 950);
    EXPECT_EQ(v2.back(), 304);
    // One index walks both tables, which relies on the equal sizes asserted above. Strictly rising
    // thresholds mean that no legacy stage has a span of 0, so a share of a stage can be computed
    // for each.
    for (size_t i = 1; i < v1.size(); ++i) {
        EXPECT_LT(v1[i - 1], v1[i]) << i;
        EXPECT_LT(v2[i - 1], v2[i]) << i;
    }
    // Addresses are compared, so version 0 and negative versions must return the version 1 table
    // itself and not an equal copy. Versions from 3 on have no legacy table, and the empty result
    // tells the caller that there is nothing to map from.
    EXPECT_EQ(&TokenCollectionService::GetLegacyCumulativeThresholds(0), &v1);
    EXPECT_EQ(&TokenCollectionService::GetLegacyCumulativeThresholds(-3), &v1);
    EXPECT_TRUE(TokenCollectionService::GetLegacyCumulativeThresholds(3).empty());
    EXPECT_TRUE(TokenCollectionService::GetLegacyCumulativeThresholds(7).empty());
}

TEST(TokenCollectionMigrationTablesTest, MapTotalKeepsTheShareOfTheStage) {
    const auto& v1 = TokenCollectionService::GetLegacyCumulativeThresholds(1);
    std::vector<int32_t> thirty;
    std::vector<int32_t> twenty;
    // The helper tables rise evenly to 300 and 140. One is longer than the 25 legacy stages and
    // the other shorter, which exercises completion on both sides.
    for (int i = 1; i <= 30; ++i) thirty.push_back(10 * i);
    for (int i = 1; i <= 20; ++i) twenty.push_back(7 * i);
    const std::vector<int32_t> none;
    struct Case {
        const char* name;
        // The table members are references, and some cases bind them to temporaries such as {2}.
        // Brace initialization of an aggregate extends the life of those temporaries to that of
        // the array; giving Case a constructor would leave the references dangling.
        const std::vector<int32_t>& source;
        const std::vector<int32_t>& target;
        int32_t stage;
        int32_t total;
        int32_t expected;
    };
    // The first row in numbers: stage 2 of the old table runs from 8 to 15, so a total of 10 is 2
    // of 7. On the target's 12 to 20 that is 2 * 8 / 7 = 2.29, rounded to 2, giving 14. Completion
    // is decided before shares: a finished 25-stage player gets 300 on the longer table, although
    // its stage 25 only starts at 250.
    const Case cases[] = {
        {"2 of a span of 7 onto a span of 8", v1, kSmall, 2, 10, 14},
        {"the stage's start", v1, kSmall, 2, 8, 12},
        {"first stage, no previous threshold", v1, kSmall, 0, 2, 3},  // 2/3 of 5 = 3.33
        {"exactly half rounds away from zero", {2}, {3}, 0, 1, 2},
        {"a half rounds away, not to even", {2}, {5}, 0, 1, 3},
        // 7/10 of 165 is 115.5: dividing first lands just below the half.
        {"a half that division first would lose", {10}, {165}, 0, 7, 116},
        {"progress past the stage is kept inside it", v1, kSmall, 1, 14, 12},
        {"a total below the stage start maps to its start", v1, kSmall, 2, 3, 12},
        {"V1 complete onto a longer table is complete", v1, thirty, 25, 950, 300},
        {"a stage past the shorter table is complete", v1, twenty, 22, 660, 140},
        {"exactly the shorter length is complete", v1, twenty, 20, 555, 140},
        {"a negative stage counts as the first", v1, kSmall, -4, 2, 3},
        {"a stage of span 0 maps to the target stage's start", {3, 3, 8}, kSmall, 1, 3, 5},
        {"a target stage of span 0", v1, {5, 5, 9}, 1, 6, 5},
        {"no source table keeps the total", none, kSmall, 1, 7, 7},
        {"no target table keeps the total", v1, none, 1, 7, 7},
        {"no table never gives a negative total", none, none, 0, -4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Branch::MapTotal(c.source, c.target, c.stage, c.total), c.expected) << c.name;
}

TEST(TokenCollectionMigrationTablesTest, MapPayloadRecountsStagesAndKeepsTheBarBehindTheTotal) {
    const auto& v1 = TokenCollectionService::GetLegacyCumulativeThresholds(1);
    // Saved total 10 at stage 2, the bar at 5 of stage 1.
    auto mapped = Branch::MapPayload(v1, kSmall, 10, 2, 5, 1);
    // The stage is not carried over but counted again from the mapped total: 14 lies between 12
    // and 20, which makes it stage 2.
    EXPECT_EQ(mapped.totalTokens, 14);
    EXPECT_EQ(mapped.currentStage, 2);
    EXPECT_EQ(mapped.uiLastAnimatedTotal, 8);  // 2 of 5 onto 7: 5 + 2.8
    EXPECT_EQ(mapped.uiLastAnimatedStage, 1);
    // A bar recorded ahead of the saved progress is brought back to it.
    mapped = Branch::MapPayload(v1, kSmall, 10, 2, 20, 3);
    // By itself the recorded bar would map to the full 20, because stage 3 is already past the end
    // of the three-stage target. It is limited to the saved total of 14, and its stage follows
    // from that.
    EXPECT_EQ(mapped.uiLastAnimatedTotal, 14);
    EXPECT_EQ(mapped.uiLastAnimatedStage, 2);
    // Complete in V1 is complete here, bar and all.
    mapped = Branch::MapPayload(v1, kSmall, 950, 25, 950, 25);
    EXPECT_EQ(mapped.totalTokens, 20);
    EXPECT_EQ(mapped.currentStage, 3);
    EXPECT_EQ(mapped.uiLastAnimatedStage, 3);

    // A threshold counts as reached when the total equals it, so 12 gives stage 2. The result
    // never exceeds the table's length, as 99 shows, and an empty table gives 0.
    EXPECT_EQ(Branch::ComputeStageFromTotal(kSmall, 12), 2);
    EXPECT_EQ(Branch::ComputeStageFromTotal(kSmall, 4), 0);
    EXPECT_EQ(Branch::ComputeStageFromTotal(kSmall, 99), 3);
    EXPECT_EQ(Branch::ComputeStageFromTotal({}, 99), 0);
}

TEST(TokenCollectionMigrationTablesTest, EventCycleDecision) {
    using Action = TokenCollectionEventCycleMigrationAction;
    const DateTime start = Local(2026, 3, 2, 8);
    const DateTime end = Local(2026, 3, 7, 8);
    const DateTime inside = Local(2026, 3, 5, 10);
    // The defaults describe a player who is moved to the configured cycle, and a row names only
    // what it changes, so a None result can be traced to that change. Designated initializers must
    // follow the order of the members, so reordering the fields breaks the rows.
    struct Case {
        const char* name;
        bool on = true;
        int32_t level = 20;
        bool joined = true;
        bool payload = true;
        bool window = true;
        int32_t storedVersion = 1;
        int32_t configuredVersion = 2;
        DateTime now;
        DateTime end;
        Action expected = Action::ForceToConfiguredCycle;
    };
    // A move needs the switch, the minimum level, a joined player, a positive configured version
    // and either a payload or a window. A stored window must also be older than the schedule, so 2
    // against 2 is left alone. The configured cycle includes its start and excludes its end, which
    // makes a cycle with equal start and end match no time.
    std::vector<Case> cases = {
        {.name = "older window, now inside", .now = inside, .end = end},
        {.name = "only a payload", .window = false, .now = inside, .end = end},
        {.name = "only a window", .payload = false, .now = inside, .end = end},
        {.name = "level 15", .level = 15, .now = inside, .end = end},
        {.name = "now at the start", .now = start, .end = end},
        {.name = "window of the current version", .storedVersion = 2, .now = inside, .end = end,
         .expected = Action::None},
        {.name = "window of a newer version", .storedVersion = 3, .now = inside, .end = end, .expected = Action::None},
        {.name = "nothing to move", .payload = false, .window = false, .now = inside, .end = end,
         .expected = Action::None},
        {.name = "switch off", .on = false, .now = inside, .end = end, .expected = Action::None},
        {.name = "level 14", .level = 14, .now = inside, .end = end, .expected = Action::None},
        {.name = "not joined", .joined = false, .now = inside, .end = end, .expected = Action::None},
        {.name = "schedule version 0", .configuredVersion = 0, .now = inside, .end = end, .expected = Action::None},
        {.name = "now at the end", .now = end, .end = end, .expected = Action::None},
        {.name = "now before the start", .now = Local(2026, 3, 2, 7), .end = end, .expected = Action::None},
        {.name = "empty configured window", .now = start, .end = start, .expected = Action::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TokenCollectionEventCycleMigrationBranch::Decide(c.on, c.level, 15, c.joined, c.payload, c.window,
                                                                   c.storedVersion, c.configuredVersion, c.now, start,
                                                                   c.end),
                  c.expected)
            << c.name;
    }
}

TEST(TokenCollectionMigrationTablesTest, LegacyDecision) {
    using Action = TokenCollectionLegacyMigrationAction;
    // Here the defaults lead to no action, the reverse of the table above, so a row has to switch
    // on what triggers a step.
    struct Case {
        const char* name;
        bool on = true;
        int32_t level = 16;
        bool joined = true;
        bool payload = true;
        bool endShown = false;
        bool active = false;
        bool finished = false;
        bool preStart = false;
        Action expected = Action::None;
    };
    // The two actions have different level limits against the same minimum of 15: creating a
    // payload for a running cycle works from 15, while silencing the popup needs 16. Pre-start
    // counts as active but does not get a payload, as the level 15 row shows. An end popup that
    // was already shown leaves nothing to suppress.
    const Case cases[] = {
        {.name = "over by time at 16", .finished = true, .expected = Action::SuppressLegacyPopup},
        {.name = "over by time without payload", .payload = false, .finished = true,
         .expected = Action::SuppressLegacyPopup},
        {.name = "pre-start at 16", .active = true, .preStart = true, .expected = Action::SuppressLegacyPopup},
        {.name = "over by time at 15 (suppression needs 16)", .level = 15, .finished = true},
        {.name = "over, end popup already shown", .endShown = true, .finished = true},
        {.name = "running without payload", .payload = false, .active = true, .expected = Action::InitActivePayload},
        {.name = "running without payload at 15", .level = 15, .payload = false, .active = true,
         .expected = Action::InitActivePayload},
        {.name = "running with payload", .active = true},
        {.name = "pre-start at 15 without payload", .level = 15, .payload = false, .active = true, .preStart = true},
        {.name = "level 14", .level = 14, .payload = false, .active = true},
        {.name = "switch off", .on = false, .finished = true},
        {.name = "not joined", .joined = false, .finished = true},
        {.name = "between cycles", .payload = false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TokenCollectionLegacyMigrationBranch::Decide(c.on, c.level, 15, c.joined, c.payload, c.endShown,
                                                               c.active, c.finished, c.preStart),
                  c.expected)
            << c.name;
    }
}

// ---------------------------------------------------------------- the steps on real records

// A joined player at level 20 with "key_collection" on, a weekly token cycle (Monday 08:00 for
// 120 hours, schedule version 2) in device time UTC+7, now Thursday 2026-03-05 10:00, and a
// configuration of six stages (thresholds 5, 12, 20, 30, 40, 50) for the threshold step.
class TokenCollectionMigrationTest : public cycle_test::CycleManagerTest {
  protected:
    void SetUp() override {
        CycleManagerTest::SetUp();
        // The migration store is a shared instance with a cache. Dropping the cache here and again
        // in TearDown keeps the versions recorded on one test's device from being read on the next
        // one.
        DeviceStoreDataMigrationStore::Instance()->InvalidateCache();
        auto token = cycle_test::Config(EventIds::TokenCollection, cycle_test::WeeklyMonday(120));
        // Version 2 is what makes stored windows of version 1 old, and it must be on the
        // configuration before the manager is built from it.
        token->scheduleVersion = 2;
        MakeManager({token});
        engine->Store()->SetInt("key_collection", 1);
        ASSERT_TRUE(EventService::IsTokenCollectionEnabled());
        GameData::Instance()->level = 20;
        EventIndexStorage::EnsureJoined(EventIds::TokenCollection);
        config = platform::ScriptableObject::CreateInstance<TokenCollectionConfig>();
        // The stages are listed as 3, 1, 2 on purpose of the check below: Init has to order them
        // by stage number before summing. Adding in the listed order would begin with 8 instead of
        // 5.
        platform::JsonUtility::FromJsonOverwrite(
            R"({"stages":[{"stage":3,"tokenRequired":8},{"stage":1,"tokenRequired":5},{"stage":2,"tokenRequired":7},)"
            R"({"stage":4,"tokenRequired":10},{"stage":5,"tokenRequired":10},{"stage":6,"tokenRequired":10}]})",
            *config);
        config->Init();
        ASSERT_EQ(config->Thresholds(), (std::vector<int32_t>{5, 12, 20, 30, 40, 50}));
    }
    void TearDown() override {
        DeviceStoreDataMigrationStore::Instance()->InvalidateCache();
        CycleManagerTest::TearDown();
    }

    // The step receives a function and not the pointer, so the configuration is looked up when the
    // step asks for it. The function captures the fixture, so the step must not outlive the test.
    TokenCollectionThresholdMigrationStep ThresholdStep() {
        return TokenCollectionThresholdMigrationStep([this] { return config; });
    }
    static void StorePayload(const TokenPayload& value) {
        TokenCollectionService::SavePayload(std::make_shared<TokenPayload>(value));
    }
    // The payload as the device store holds it; none when nothing is stored.
    static std::shared_ptr<TokenPayload> Saved() {
        // Without dropping the cached payload this would return the object the test or the step
        // just handled, and a missing save would go unnoticed.
        EventPayloadStorage::ResetCache(EventIds::TokenCollection);
        return TokenCollectionService::FindPayload();
    }
    // The tests read 0 as "not applied": a step that failed shows 0, and writing 0 lets the runner
    // take a step again.
    static int32_t Recorded(const char* id) { return DeviceStoreDataMigrationStore::Instance()->GetAppliedVersion(id); }
    // Version 3 may be passed as well, which describes a payload that is already current. The
    // opened-popup flag is set so that a mapping that drops unrelated fields would show.
    static TokenPayload Legacy(int32_t version, int32_t total, int32_t stage, int32_t animatedTotal,
                               int32_t animatedStage) {
        TokenPayload p;
        p.thresholdVersion = version;
        p.totalTokens = total;
        p.currentStage = stage;
        p.uiLastAnimatedTotal = animatedTotal;
        p.uiLastAnimatedStage = animatedStage;
        p.firstOpenPopup = true;
        return p;
    }

    TokenCollectionConfig* config = nullptr;
};

TEST_F(TokenCollectionMigrationTest, ThresholdStepMapsALegacyPayloadOnceAndLeavesACurrentOne) {
    // The first three thresholds of this configuration equal the small table's, so the outcome
    // matches the pure mapping: a total of 10 becomes 14 and the bar goes from 5 to 8.
    StorePayload(Legacy(1, 10, 2, 5, 1));
    auto step = ThresholdStep();
    ASSERT_TRUE(DataMigrationRunner::Run(&step));
    auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->thresholdVersion, 3);
    EXPECT_EQ(saved->totalTokens, 14);
    EXPECT_EQ(saved->currentStage, 2);
    EXPECT_EQ(saved->uiLastAnimatedTotal, 8);
    EXPECT_EQ(saved->uiLastAnimatedStage, 1);
    EXPECT_TRUE(saved->firstOpenPopup);
    EXPECT_EQ(Recorded(TokenCollectionThresholdMigrationStep::StepId), 2);

    // Version 2 counts against the second table: 29 is 4 of the 8 of its fifth stage (25 .. 33),
    // half of the target's 30 .. 40; read against the first table (25 .. 40) it would give 33.
    StorePayload(Legacy(2, 29, 4, 0, 0));
    // The first run recorded version 2, so the runner would skip the step. Clearing the record
    // lets the same step object handle the second payload.
    DeviceStoreDataMigrationStore::Instance()->SetAppliedVersion(TokenCollectionThresholdMigrationStep::StepId, 0);
    ASSERT_TRUE(DataMigrationRunner::Run(&step));
    EXPECT_EQ(Saved()->totalTokens, 35);
    EXPECT_EQ(Saved()->currentStage, 4);

    // Current payloads are left as they are, and the step still counts as applied.
    DeviceStoreDataMigrationStore::Instance()->SetAppliedVersion(TokenCollectionThresholdMigrationStep::StepId, 0);
    TokenPayload current = Legacy(3, 10, 1, 4, 0);
    StorePayload(current);
    // The stored text is compared as a whole, which covers fields the test does not list. The
    // total of 10 would have become 14 if the payload had been read against the first legacy
    // table.
    const std::string before = engine->Store()->GetString("event_token_collection");
    EXPECT_TRUE(DataMigrationRunner::Run(&step));
    EXPECT_EQ(engine->Store()->GetString("event_token_collection"), before);
    EXPECT_EQ(Saved()->totalTokens, 10);
    EXPECT_EQ(Recorded(TokenCollectionThresholdMigrationStep::StepId), 2);
}

TEST_F(TokenCollectionMigrationTest, AThrowingStepStaysUnrecordedAndLeavesTheRecordsAsTheyWere) {
    StorePayload(Legacy(1, 10, 2, 5, 1));
    const std::string payloadBefore = engine->Store()->GetString("event_token_collection");
    // This configuration has no stages and Init is never called on it, so it exists but has no
    // thresholds. That is a different failure from a null configuration and carries its own
    // message.
    auto empty = platform::ScriptableObject::CreateInstance<TokenCollectionConfig>();
    struct Case {
        const char* name;
        TokenCollectionThresholdMigrationStep::ConfigSource source;
        const char* message;
    };
    const Case cases[] = {
        {"no configuration", [] { return static_cast<TokenCollectionConfig*>(nullptr); },
         "TokenCollectionConfig is missing during threshold migration."},
        {"no thresholds", [empty] { return empty; },
         "TokenCollectionConfig thresholds are empty during threshold migration."},
    };
    for (const Case& c : cases) {
        // The log is emptied for each case so that the expected message must come from this run
        // and not from the one before.
        log->lines.clear();
        TokenCollectionThresholdMigrationStep step(c.source);
        EXPECT_FALSE(DataMigrationRunner::Run(&step)) << c.name;
        EXPECT_TRUE(log->Contains(c.message)) << c.name << "\n" << log->All();
        // A failed step leaves no record, so a later start can try it again once the configuration
        // is there. The unchanged payload shows that the failure comes before anything is saved.
        EXPECT_EQ(Recorded(TokenCollectionThresholdMigrationStep::StepId), 0) << c.name;
        EXPECT_EQ(engine->Store()->GetString("event_token_collection"), payloadBefore) << c.name;
    }

    // The event-cycle step without a configured schedule for the event.
    platform::Object::DestroyImmediate(&manager->gameObject());
    MakeManager({});
    // The lookup must reach the new manager without schedules. If the former one were still the
    // current instance, the step would find the token schedule and would not fail.
    ASSERT_EQ(EventCycleManager::Instance(), manager);
    log->lines.clear();
    TokenCollectionEventCycleMigrationStep cycle;
    EXPECT_FALSE(DataMigrationRunner::Run(&cycle));
    EXPECT_TRUE(log->Contains("Token Collection cycle config is missing during event cycle migration."));
    EXPECT_EQ(Recorded(TokenCollectionEventCycleMigrationStep::StepId), 0);
}

TEST_F(TokenCollectionMigrationTest, EventCycleStepMovesAnOlderWindowOntoTheConfiguredCycle) {
    struct Case {
        const char* name;
        bool window;
        int32_t storedVersion;
        bool payload;
        bool moves;
    };
    // The old window runs from Sunday midnight to Sunday midnight, so it differs from the
    // configured cycle, Monday 08:00 to Saturday 08:00, at both ends. The present Thursday lies
    // inside both, and only the version can make the window outdated.
    const DateTime oldStart = Local(2026, 3, 1, 0);
    const DateTime oldEnd = Local(2026, 3, 8, 0);
    const Case cases[] = {
        {"older window", true, 1, true, true},
        {"older window, no payload", true, 1, false, true},
        {"no window, a payload", false, 0, true, true},
        {"window of the current version", true, 2, true, false},
        {"neither window nor payload", false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a cleared device: the step's record, the index entry with its
        // window, and the payload. Joining comes after the removal, because the step does nothing
        // for a player who is not joined.
        DeviceStoreDataMigrationStore::Instance()->SetAppliedVersion(TokenCollectionEventCycleMigrationStep::StepId, 0);
        EventIndexStorage::Remove(EventIds::TokenCollection);
        EventService::ResetPayload(EventIds::TokenCollection);
        EventIndexStorage::EnsureJoined(EventIds::TokenCollection);
        if (c.window) EventService::SetCycleWindow(EventIds::TokenCollection, oldStart, oldEnd, c.storedVersion);
        if (c.payload) {
            TokenPayload p = Legacy(3, 7, 1, 7, 1);
            // Pre-start access is switched on so that its removal can be seen. A move must clear
            // it, and a case without a move must keep it.
            p.allowPreStartAccess = true;
            StorePayload(p);
        }
        TokenCollectionEventCycleMigrationStep step;
        EXPECT_TRUE(DataMigrationRunner::Run(&step));  // applied (and recorded) whatever it decided
        EXPECT_EQ(Recorded(TokenCollectionEventCycleMigrationStep::StepId), 1);

        DateTime start;
        DateTime end;
        int32_t version = 0;
        const bool stored = EventService::TryGetCycleWindow(EventIds::TokenCollection, start, end, version);
        if (c.moves) {
            ASSERT_TRUE(stored);
            EXPECT_EQ(start, Local(2026, 3, 2, 8));
            EXPECT_EQ(end, Local(2026, 3, 7, 8));
            EXPECT_EQ(version, 2);
        } else {
            EXPECT_EQ(stored, c.window);
            if (stored) {
                EXPECT_EQ(start, oldStart);
            }
        }
        auto saved = Saved();
        // Moving a window must not create a payload: the case with a window alone still has none
        // afterwards.
        EXPECT_EQ(static_cast<bool>(saved), c.payload);
        if (saved) {
            EXPECT_EQ(saved->totalTokens, 7);  // tokens and stages stay
            EXPECT_EQ(saved->currentStage, 1);
            EXPECT_EQ(saved->allowPreStartAccess, !c.moves);
        }
    }
}

TEST_F(TokenCollectionMigrationTest, LegacyStepQuietsAnOverOrPreStartCycleFromLevelSixteen) {
    struct Case {
        const char* name;
        int32_t level;
        bool preStart;  // else last week's cycle, over by time
        bool quieted;
    };
    // The level limit is tried on both sides for both situations. Against Thursday 5 March the
    // finished window is 23 to 28 February and the coming one 9 to 14 March.
    const Case cases[] = {
        {"over by time at 15", 15, false, false},
        {"over by time at 16", 16, false, true},
        {"pre-start at 15", 15, true, false},
        {"pre-start at 16", 16, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::Instance()->level = c.level;
        EventService::ResetPayload(EventIds::TokenCollection);
        if (c.preStart)
            EventService::SetCycleWindow(EventIds::TokenCollection, Local(2026, 3, 9, 8), Local(2026, 3, 14, 8), 2);
        else
            EventService::SetCycleWindow(EventIds::TokenCollection, Local(2026, 2, 23, 8), Local(2026, 2, 28, 8), 2);
        TokenPayload p = Legacy(3, 7, 1, 7, 1);
        // Both popup flags start as false, so a quieted cycle is recognised by the step turning
        // them on.
        p.firstOpenPopup = false;
        p.allowPreStartAccess = c.preStart;
        StorePayload(p);
        UserEventCycleSnapshot snapshot;
        ASSERT_TRUE(manager->TryGetJoinedSnapshot(EventIds::TokenCollection, snapshot));
        // These checks guard the setup: the coming cycle is reported as active before its start
        // because the payload allows pre-start access. Without that flag the pre-start cases would
        // not test what they name.
        ASSERT_EQ(snapshot.isFinishedByTime, !c.preStart);
        ASSERT_EQ(snapshot.isActiveNow, c.preStart);

        TokenCollectionLegacyMigrationStep step;
        // The step is called directly and not through the runner, which would record it after the
        // first case and skip the others.
        step.Migrate();
        auto saved = Saved();
        ASSERT_TRUE(saved);
        // Quieting marks both the opening and the end popup as seen and withdraws pre-start
        // access. The tokens stay, so it changes what is shown and not what was earned.
        EXPECT_EQ(saved->endPopupShown, c.quieted);
        EXPECT_EQ(saved->firstOpenPopup, c.quieted);
        EXPECT_EQ(saved->allowPreStartAccess, c.preStart && !c.quieted);
        EXPECT_EQ(saved->totalTokens, 7);
    }
}

// A device on which earlier builds ran the steps while they were empty: the runner recorded them
// (1, 1 and 2), so without the reset the real steps would never run there.
TEST_F(TokenCollectionMigrationTest, ADeviceThatRecordedTheEmptyStepsIsMigratedOnce) {
    auto* store = DeviceStoreDataMigrationStore::Instance();
    // These numbers equal the versions the steps themselves carry, and the runner passes over a
    // step whose version is already recorded. The false result below shows that with the threshold
    // step.
    store->SetAppliedVersion(TokenCollectionEventCycleMigrationStep::StepId, 1);
    store->SetAppliedVersion(TokenCollectionLegacyMigrationStep::StepId, 1);
    store->SetAppliedVersion(TokenCollectionThresholdMigrationStep::StepId, 2);
    store->SetAppliedVersion("win_streak_u87_progress", 1);  // another feature's record
    StorePayload(Legacy(1, 10, 2, 5, 1));
    EventService::SetCycleWindow(EventIds::TokenCollection, Local(2026, 3, 1, 0), Local(2026, 3, 8, 0), 1);

    auto threshold = ThresholdStep();
    EXPECT_FALSE(DataMigrationRunner::Run(&threshold));  // the fault: taken as already applied
    EXPECT_EQ(Saved()->thresholdVersion, 1);

    // The entry's order: the reset, then the three steps.
    auto entry = [&] {
        // The reset has to run first, because the following steps are only taken once their
        // records are gone. Elements of a braced list are evaluated from left to right, so the
        // runs keep the written order; as ordinary function arguments they would have no fixed
        // order.
        TokenCollectionMigrationRecordResetStep reset;
        TokenCollectionEventCycleMigrationStep cycle;
        TokenCollectionLegacyMigrationStep legacy;
        auto mapping = ThresholdStep();
        return std::vector<bool>{DataMigrationRunner::Run(&reset), DataMigrationRunner::Run(&cycle),
                                 DataMigrationRunner::Run(&legacy), DataMigrationRunner::Run(&mapping)};
    };
    EXPECT_EQ(entry(), (std::vector<bool>{true, true, true, true}));
    auto saved = Saved();
    EXPECT_EQ(saved->thresholdVersion, 3);
    // The cycle step leaves the tokens alone, so the threshold step still finds the old total of
    // 10 and maps it to 14. The window version 2 below shows that both changes reached the same
    // device.
    EXPECT_EQ(saved->totalTokens, 14);
    EXPECT_EQ(saved->currentStage, 2);
    DateTime start;
    DateTime end;
    int32_t version = 0;
    ASSERT_TRUE(EventService::TryGetCycleWindow(EventIds::TokenCollection, start, end, version));
    EXPECT_EQ(version, 2);
    // The reset records itself like any other step. That record is what keeps it from clearing the
    // others at every start, and the unrelated feature's record shows that it clears only those of
    // the token collection.
    EXPECT_EQ(Recorded(TokenCollectionMigrationRecordResetStep::StepId), 1);
    EXPECT_EQ(Recorded(TokenCollectionEventCycleMigrationStep::StepId), 1);
    EXPECT_EQ(Recorded(TokenCollectionLegacyMigrationStep::StepId), 1);
    EXPECT_EQ(Recorded(TokenCollectionThresholdMigrationStep::StepId), 2);
    EXPECT_EQ(Recorded("win_streak_u87_progress"), 1);

    // The next start: the real records stand and nothing runs again.
    store->InvalidateCache();
    const std::string before = engine->Store()->GetString("event_token_collection");
    // All four report false because their versions are now read from the device store and not from
    // the cache. The unchanged payload text confirms that no second mapping took place.
    EXPECT_EQ(entry(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(engine->Store()->GetString("event_token_collection"), before);
}

}  // namespace token_migration_test
