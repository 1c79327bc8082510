/*
 * Calls the analytics senders for levels, resources and purchases and inspects what the embedded
 * backend stored, first the names, order and kinds of the parameters, then their values. The
 * values come from the calls' arguments and from shared state the senders read for themselves: the
 * Metricove::Data() record, the counters in SessionPlayData::Current() and the booster balances of
 * the installed GameData. The fixture sets up the backend, session and player record anew and
 * clears the stored events last. The last test needs no engine; it checks the parameter builder
 * and its JSON form directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "analytics/Metricove.h"
#include "analytics/MetricoveParam.h"
#include "analytics/SessionPlayData.h"
#include "boot/wiring/Wiring.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/text/Decimal.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/BackendTestSupport.h"
#include "remote_config/SDKManager.h"
#include "support/TempDir.h"
#include "EventSignature.h"

namespace {

using platform::AnalyticsRecord;

using analytics_test::Join;
using analytics_test::kBalances;
using analytics_test::Signature;
using analytics_test::SignatureOf;
// The letter after a name is the kind of value expected: 'i' is read below with Long(), 't' with
// Text() and 'd' with Double(). Order counts, since whole lists are compared.
const Signature kLevelBase{
    {"level", 'i'}, {"loop_by", 'i'}, {"play_type", 't'}, {"play_index", 'i'}, {"lose_index", 'i'}};
// Unlike the other level events, a progress event starts at loop_by and carries no level;
// play_type comes only in the Nightmare variant, at the end.
const Signature kProgress{{"loop_by", 'i'},        {"play_index", 'i'},    {"lose_index", 'i'},
                          {"play_duration", 'd'},  {"level_progress", 'i'}, {"booster_count", 'i'},
                          {"revive_used", 'i'}};
const Signature kBoosterUses{
    {"booster_add_box", 'i'}, {"booster_clean", 'i'}, {"booster_magic_box", 'i'}, {"booster_add_hole", 'i'}};
const Signature kResource{{"resource_type", 't'}, {"resource_name", 't'}, {"resource_amount", 'i'},
                          {"reason", 't'},        {"placement", 't'}};

// The level and economy events on an engine of the test's own, the bridge ready, with a player
// record holding 3 / 5 / 7 of the three reported boosters.
class MetricoveEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        backend_test::RunUntilReady(*engine);
        // The level catalogue and the running level reach analytics through the boot's wiring.
        wiring::Foundation();
        std::unique_ptr<GameData> record = GameData::CreateGameData();
        // The counts all differ, so a balance reported under another booster's name would be
        // noticed. AddSlot is the one sent as balance_add_hole.
        record->boosters = {{BoosterType::AddSlot, 3}, {BoosterType::MagicBox, 5}, {BoosterType::Clean, 7}};
        GameData::Install(std::move(record));
        // The session counters are shared across tests, so what an earlier test counted must go
        // before this one sends.
        SessionPlayData::Current().Reset();
        Backend().ClearRecords();
    }
    void TearDown() override {
        // The player record, the wiring and the engine go in the reverse of the order in which
        // SetUp brought them in.
        GameData::Install(nullptr);
        wiring::UnwireFoundation();
        engine.reset();
        platform::Services::Reset();
    }
    static platform::EmbeddedAnalyticsService& Backend() { return platform::Services::EmbeddedAnalytics(); }
    static AnalyticsRecord Only(const char* name) {
        const auto events = Backend().Events(name);
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // cannot be used in a function that returns one.
        EXPECT_EQ(events.size(), 1u) << name;
        return events.empty() ? AnalyticsRecord{} : events.front();
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(MetricoveEventsTest, EveryEventSendsItsParametersInOrderWithTheirKinds) {
    const NightmareLevelInfo nightmare{7, 12};
    struct Case {
        const char* event;
        std::function<void()> send;
        Signature expected;
    };
    // Clearing 1 of 10 pieces is 10 percent and reaches just the first milestone, so the progress
    // rows produce the single event that Only() asks for. The two level_end shapes differ: the
    // normal one ends its counters with hold_piece_count and similar_color_count, the Nightmare
    // one has first_booster_piece and revive_used_piece instead.
    const std::vector<Case> cases = {
        {"level_start", [] { Metricove::PushEventLevelStart(); }, Join(kLevelBase, kBalances)},
        {"level_progress", [] { Metricove::PushEventLevelProgress(10, 9); }, kProgress},
        {"level_end", [] { Metricove::PushEventLevelEnd(10, 4, ResultType::win, LoseType::other); },
         Join(Join(Join(kLevelBase, {{"play_duration", 'd'},
                                     {"total_piece", 'i'},
                                     {"cleared_piece", 'i'},
                                     {"result", 't'},
                                     {"lose_by", 't'}}),
                    Join(kBoosterUses,
                         {{"revive_used", 'i'}, {"hold_piece_count", 'i'}, {"similar_color_count", 't'}})),
              kBalances)},
        {"level_start", [&] { Metricove::PushEventNightmareLevelStart(nightmare); }, Join(kLevelBase, kBalances)},
        {"level_progress", [&] { Metricove::PushEventNightmareLevelProgress(nightmare, 10, 9); },
         Join(kProgress, {{"play_type", 't'}})},
        {"level_exit", [&] { Metricove::PushEventNightmareLevelExit(nightmare, 10, 6); },
         Join(Join(kLevelBase, {{"exit_index", 'i'},
                                {"play_duration", 'd'},
                                {"total_piece", 'i'},
                                {"cleared_piece", 'i'}}),
              Join(kBoosterUses, {{"first_booster_piece", 'i'}, {"revive_used", 'i'}, {"revive_used_piece", 'i'}}))},
        {"level_end",
         [&] { Metricove::PushEventNightmareLevelEnd(nightmare, 10, 0, ResultType::lose, LoseType::out_of_hole); },
         Join(Join(Join(kLevelBase, {{"play_duration", 'd'},
                                     {"total_piece", 'i'},
                                     {"cleared_piece", 'i'},
                                     {"result", 't'},
                                     {"lose_by", 't'}}),
                    Join(kBoosterUses,
                         {{"first_booster_piece", 'i'}, {"revive_used", 'i'}, {"revive_used_piece", 'i'}})),
              kBalances)},
        {"resource_earn", [] { Metricove::PushEventResourceEarn(ResourceType::currency, "coin", 50, "reward", "win"); },
         kResource},
        {"resource_spend", [] { Metricove::PushEventResourceSpend(ResourceType::item, "heart", 1, "use", "play"); },
         Join(kResource, {{"level_progress", 'i'}})},
        {"show_out_of_coin", [] { Metricove::PushEventOutOfCoinShow("pack", 2, 3, 4); },
         {{"placement", 't'}, {"show_type", 't'}, {"cycle_index", 'i'}, {"show_index", 'i'}, {"time_pop_up", 'i'}}},
        {"iap_purchase",
         [] { Metricove::PushEventIAPPurchase("starter_pack", platform::Decimal::Parse("1.99"), "USD"); },
         Join({{"placement", 't'}, {"show_type", 't'}, {"pack_name", 't'}, {"price", 'd'}, {"currency", 't'}},
              kBalances)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Three event names occur in two rows, so counters and records start over each time;
        // otherwise Only() would find the earlier event as well.
        SessionPlayData::Current().Reset();
        Backend().ClearRecords();
        c.send();
        EXPECT_EQ(SignatureOf(Only(c.event)), c.expected);
    }
}

TEST_F(MetricoveEventsTest, LevelEventsReportTheRecordTheCountersAndTheBalances) {
    MetricoveData& record = Metricove::Data();
    // Read at run time instead of written as a number, so the test stays at the boundary whatever
    // the catalogue's size.
    const int32_t catalogue = GameData::InstanceGC()->TotalLevel();
    record.CurrentLevel = catalogue + 5;
    record.RealLevel = 42;
    record.PlayType = PlayType::lose_restart;
    // Two plays and one loss become play_index 2 and lose_index 1; a level_start reports the
    // stored loss count as it is, whereas progress events leave out the pre-counted one.
    record.AddLevelData(record.CurrentLevel, PlayResult::play);
    record.AddLevelData(record.CurrentLevel, PlayResult::play);
    record.AddLevelData(record.CurrentLevel, PlayResult::lose);
    Metricove::PushEventLevelStart();
    const AnalyticsRecord start = Only("level_start");
    EXPECT_EQ(start.Find("loop_by")->Long(), 42) << "a level past the catalogue names the level it loops to";
    EXPECT_EQ(start.Find("play_type")->Text(), "lose_restart");
    EXPECT_EQ(start.Find("play_index")->Long(), 2);
    EXPECT_EQ(start.Find("lose_index")->Long(), 1);
    EXPECT_EQ(start.Find("balance_add_hole")->Long(), 3);
    EXPECT_EQ(start.Find("balance_magic_box")->Long(), 5);
    EXPECT_EQ(start.Find("balance_clean")->Long(), 7);

    SessionPlayData& session = SessionPlayData::Current();
    // The session counts seconds, the event milliseconds: 1.5 becomes 1500.
    session.RecordPlayDuration(1.5f);
    session.RecordReviveUsed();
    session.BoosterClean = 2;
    Metricove::PushEventLevelEnd(30, 8, ResultType::lose, LoseType::restart);
    const AnalyticsRecord end = Only("level_end");
    EXPECT_EQ(end.Find("play_duration")->Double(), 1500.0) << "milliseconds";
    // 30 pieces with 8 remaining give 22 cleared; the sender takes the remaining count, not the
    // cleared one.
    EXPECT_EQ(end.Find("cleared_piece")->Long(), 22);
    EXPECT_EQ(end.Find("result")->Text(), "lose");
    EXPECT_EQ(end.Find("lose_by")->Text(), "restart");
    EXPECT_EQ(end.Find("booster_clean")->Long(), 2);
    EXPECT_EQ(end.Find("revive_used")->Long(), 1);
    EXPECT_EQ(end.Find("similar_color_count")->Text(), "0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0");

    Backend().ClearRecords();
    // The boundary itself: a level equal to the catalogue's size is still inside it and reports 0,
    // while catalogue + 5 above reported RealLevel.
    record.CurrentLevel = catalogue;
    Metricove::PushEventLevelStart();
    EXPECT_EQ(Only("level_start").Find("loop_by")->Long(), 0) << "the catalogue's last level is no loop";
}

// Three pieces: the first sends 10 to 60, the second 70 to 90, the third 100, each batch with the
// interval counters as they stood, which then start again. The Nightmare variant adds its play type.
TEST_F(MetricoveEventsTest, LevelProgressSendsOneEventPerMilestoneWithTheIntervalCounters) {
    MetricoveData& record = Metricove::Data();
    record.CurrentLevel = 4;
    record.AddLevelData(4, PlayResult::play);
    record.AddLevelData(4, PlayResult::lose);  // the first tap's pre-counted loss
    SessionPlayData& session = SessionPlayData::Current();
    // One booster and a quarter of a second before the first batch: its six events all carry 1 and
    // 250, and the next batch reads 0 for both.
    session.RecordLevelProgressBoosterUsed();
    session.RecordPlayDuration(0.25f);
    Metricove::PushEventLevelProgress(3, 2);
    // Falls between the first and second batch, so it is reported from 70 to 90 and is gone again
    // at 100.
    session.RecordReviveUsed();
    Metricove::PushEventLevelProgress(3, 1);
    Metricove::PushEventLevelProgress(3, 1);  // the same count reaches nothing new
    Metricove::PushEventLevelProgress(3, 0);

    struct Expected {
        int64_t milestone, boosters, revives;
        double duration;
    };
    // The batches fit thresholds cut to whole pieces. For three pieces 60 percent is 1.8, cut to
    // 1, so one cleared piece reaches it; 70 percent is 2.1 and 90 percent 2.7, both cut to 2; 100
    // percent takes all three.
    const std::vector<Expected> expected = {{10, 1, 0, 250}, {20, 1, 0, 250}, {30, 1, 0, 250}, {40, 1, 0, 250},
                                            {50, 1, 0, 250}, {60, 1, 0, 250}, {70, 0, 1, 0},   {80, 0, 1, 0},
                                            {90, 0, 1, 0},   {100, 0, 0, 0}};
    const auto events = Backend().Events("level_progress");
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].Find("level_progress")->Long(), expected[i].milestone);
        EXPECT_EQ(events[i].Find("booster_count")->Long(), expected[i].boosters);
        EXPECT_EQ(events[i].Find("revive_used")->Long(), expected[i].revives);
        EXPECT_EQ(events[i].Find("play_duration")->Double(), expected[i].duration);
        EXPECT_EQ(events[i].Find("play_index")->Long(), 1);
        EXPECT_EQ(events[i].Find("lose_index")->Long(), 0) << "the attempt's own pre-counted loss is not reported";
    }

    // The Nightmare check runs apart from the batches above: with fresh counters, 1 of 10 pieces
    // again reaches 10 percent alone.
    session.Reset();
    Backend().ClearRecords();
    Metricove::PushEventNightmareLevelProgress({7, 12}, 10, 9);
    const AnalyticsRecord nightmare = Only("level_progress");
    EXPECT_EQ(nightmare.Find("loop_by")->Long(), 12);
    EXPECT_EQ(nightmare.Find("play_type")->Text(), "level_nightmare");
}

TEST_F(MetricoveEventsTest, NightmareLevelsReportTheEventLevelAsAFirstAttempt) {
    Metricove::Data().CurrentLevel = 30;  // the normal level in the record is not what is reported
    // The first number is sent as level, the second as loop_by.
    const NightmareLevelInfo info{7, 12};
    Metricove::PushEventNightmareLevelStart(info);
    const AnalyticsRecord start = Only("level_start");
    EXPECT_EQ(start.Find("level")->Long(), 7);
    EXPECT_EQ(start.Find("loop_by")->Long(), 12);
    EXPECT_EQ(start.Find("play_type")->Text(), "level_nightmare");
    EXPECT_EQ(start.Find("play_index")->Long(), 1);
    EXPECT_EQ(start.Find("lose_index")->Long(), 0);

    SessionPlayData& session = SessionPlayData::Current();
    session.ExitIndex = 2;
    Metricove::PushEventNightmareLevelExit(info, 20, 15);
    const AnalyticsRecord exit = Only("level_exit");
    EXPECT_EQ(exit.Find("exit_index")->Long(), 2);
    EXPECT_EQ(exit.Find("cleared_piece")->Long(), 5);
    EXPECT_EQ(exit.Find("first_booster_piece")->Long(), 0) << "no booster yet reads 0, not -1";

    // Set between the two events: the exit above had to report the missing booster, the end below
    // reports the pieces 6 and 9 as recorded.
    session.RecordFirstBoosterPiece(6);
    session.RecordFirstRevivePiece(9);
    Metricove::PushEventNightmareLevelEnd(info, 20, 0, ResultType::win, LoseType::other);
    const AnalyticsRecord end = Only("level_end");
    EXPECT_EQ(end.Find("result")->Text(), "win");
    EXPECT_EQ(end.Find("lose_by")->Text(), "other");
    EXPECT_EQ(end.Find("first_booster_piece")->Long(), 6);
    EXPECT_EQ(end.Find("revive_used_piece")->Long(), 9);

    // A normal level sends nothing when the app loses or regains focus.
    Backend().ClearRecords();
    Metricove::PushEventLevelExit(20, 15);
    Metricove::PushEventLevelReopen();
    // Events() without a name returns the records of all names, so nothing under any name may have
    // been sent.
    EXPECT_TRUE(Backend().Events().empty());
}

TEST_F(MetricoveEventsTest, ResourceSpendReportsTheRunningLevelsWholePercent) {
    struct Case {
        const char* name;
        bool level;
        int32_t initial, remaining;
        int64_t expected;
    };
    // The percentage is cut, not rounded: 3 of 7 cleared is 300 / 7 = 42.86, reported as 42. A
    // level with 0 pieces reports 0 and must not divide by that count.
    const std::vector<Case> cases = {
        {"no level running", false, 0, 0, 0},
        {"a level without pieces", true, 0, 0, 0},
        {"nothing cleared", true, 10, 10, 0},
        {"integer division", true, 7, 4, 42},
        {"all cleared", true, 7, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GameObject* object = nullptr;
        if (c.level) {
            // A GameManager in the scene is what makes a level running; the sender learns of it
            // through the wiring done in SetUp.
            object = platform::GameObject::Create("GameManager");
            auto* manager = object->AddComponent<GameManager>();
            manager->initialRuviCount = c.initial;
            manager->countRuviRemain = c.remaining;
        }
        Backend().ClearRecords();
        ResourceEvents::PushEventResourceSpend(ResourceType::currency, "coin", 20, "revive", "revive_level");
        const AnalyticsRecord spend = Only("resource_spend");
        EXPECT_EQ(spend.Find("level_progress")->Long(), c.expected);
        // Destroyed immediately, so the manager of one row cannot be taken for the running level
        // of the next.
        if (object) platform::Object::DestroyImmediate(object);
    }
}

// Every grant path reports through ResourceEvents: the event goes out once and the listeners hear
// it once, whichever of the two a caller reached.
TEST_F(MetricoveEventsTest, ResourceReportsReachTheBackendAndTheListenersOnceEach) {
    std::vector<ResourceEvent> heard;
    const platform::Delegate<const ResourceEvent&> listener{[&](const ResourceEvent& e) { heard.push_back(e); }};
    ResourceEvents::OnResource.Add(listener);
    ResourceEvents::PushEventResourceEarn(ResourceType::booster, "hammer", 2, "reward", "level_win");
    ResourceEvents::PushEventResourceSpend(ResourceType::item, "heart", 1, "use", "play_level");
    // Goes to the analytics sender directly, past ResourceEvents: the backend gets a second earn
    // event, while the listener has still heard two reports in all.
    Metricove::PushEventResourceEarn(ResourceType::item, "frame", 1, "reward", "pass");
    // OnResource is static and the listener holds a reference to the local vector, so it has to
    // come off before the test ends.
    ResourceEvents::OnResource.Remove(listener);

    ASSERT_EQ(heard.size(), 2u) << "the analytics sender alone raises nothing";
    EXPECT_TRUE(heard[0].earn);
    EXPECT_FALSE(heard[1].earn);
    const auto earns = Backend().Events("resource_earn");
    ASSERT_EQ(earns.size(), 2u);
    EXPECT_EQ(earns[0].Find("resource_type")->Text(), "booster");
    EXPECT_EQ(earns[0].Find("resource_name")->Text(), "hammer");
    EXPECT_EQ(earns[0].Find("resource_amount")->Long(), 2);
    EXPECT_EQ(earns[0].Find("placement")->Text(), "level_win");
    EXPECT_EQ(Only("resource_spend").Find("resource_type")->Text(), "item");
}

TEST_F(MetricoveEventsTest, PurchaseAndOutOfCoinEventsTakeThePlacementAndShowTypeFromTheRecord) {
    MetricoveData& record = Metricove::Data();
    record.IAPPlacement = IAPPlacement::out_of_coin_ingame;
    record.IAPShowType = IAPShowType::multiple_pack;
    Metricove::PushEventIAPPurchase("coin_pack_2", platform::Decimal::Parse("4.99"), "EUR");
    const AnalyticsRecord purchase = Only("iap_purchase");
    EXPECT_EQ(purchase.Find("placement")->Text(), "out_of_coin_ingame");
    EXPECT_EQ(purchase.Find("show_type")->Text(), "multiple_pack");
    EXPECT_EQ(purchase.Find("pack_name")->Text(), "coin_pack_2");
    EXPECT_DOUBLE_EQ(purchase.Find("price")->Double(), 4.99);
    EXPECT_EQ(purchase.Find("currency")->Text(), "EUR");
    EXPECT_EQ(purchase.Find("balance_clean")->Long(), 7);

    // The placement again comes from the record, but the show type is the caller's: pack is
    // reported although the record says multiple_pack.
    Metricove::PushEventOutOfCoinShow("pack", 2, 3, 45);
    const AnalyticsRecord show = Only("show_out_of_coin");
    EXPECT_EQ(show.Find("placement")->Text(), "out_of_coin_ingame");
    EXPECT_EQ(show.Find("show_type")->Text(), "pack");
    EXPECT_EQ(show.Find("cycle_index")->Long(), 2);
    EXPECT_EQ(show.Find("show_index")->Long(), 3);
    EXPECT_EQ(show.Find("time_pop_up")->Long(), 45);
}

TEST_F(MetricoveEventsTest, WithoutAPlayerRecordTheBalancesAreZero) {
    // Replaces the record that SetUp installed with none; the three parameters are still sent,
    // each with 0.
    GameData::Install(nullptr);
    Metricove::PushEventLevelStart();
    const AnalyticsRecord start = Only("level_start");
    for (const char* name : {"balance_add_hole", "balance_magic_box", "balance_clean"})
        EXPECT_EQ(start.Find(name)->Long(), 0) << name;
}

// The builder keeps the order given and refuses a repeated name instead of overwriting it; a JSON
// text comes back in its own order with the kinds the sends use.
TEST(MetricoveParamTest, OrderIsKeptARepeatIsRefusedAndJsonRoundTrips) {
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("b", 1).AddParam("a", 2.5f).AddParam("price", platform::Decimal::Parse("1.25")).AddParam("t", "x");
    EXPECT_THROW(param.AddParam("a", 3), std::invalid_argument);
    // The refused add changed nothing: there are still four parameters, and a is still 2.5 in the
    // text.
    ASSERT_EQ(param.Parameters().size(), 4u);
    EXPECT_EQ(param.Parameters()[0].first, "b");
    EXPECT_EQ(param.ToJson(), R"({"b":1,"a":2.5,"price":1.25,"t":"x"})");

    const MetricoveParam parsed =
        MetricoveParam::Create(R"({"z":7,"big":5000000000,"ok":true,"none":null,"list":[1,2],"s":"v","f":0.5})");
    const TrackingParameters& p = parsed.Parameters();
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[0], (std::pair<std::string, TrackingValue>{"z", int32_t{7}}));
    // 5000000000 does not fit a 32-bit integer, whose largest value is 2147483647, so it becomes a
    // double, while 7 stays an int32_t.
    EXPECT_EQ(p[1], (std::pair<std::string, TrackingValue>{"big", 5000000000.0}));
    EXPECT_EQ(p[2], (std::pair<std::string, TrackingValue>{"ok", true}));
    EXPECT_EQ(p[3], (std::pair<std::string, TrackingValue>{"none", std::monostate{}}));
    // Nested values have no kind of their own and travel as their JSON text.
    EXPECT_EQ(p[4], (std::pair<std::string, TrackingValue>{"list", std::string("[1,2]")}));
    EXPECT_EQ(p[5], (std::pair<std::string, TrackingValue>{"s", std::string("v")}));
    EXPECT_EQ(p[6], (std::pair<std::string, TrackingValue>{"f", 0.5}));

    // An array is valid JSON but has no parameter names, so it is refused like broken or empty
    // text: a log entry and an empty list, with no exception.
    for (const char* bad : {"[1,2]", "not json", ""}) {
        SCOPED_TRACE(bad);
        // Made anew for each text, so every one of them has to log its own entry.
        platform::ScopedLogCapture log;
        EXPECT_TRUE(MetricoveParam::Create(bad).Parameters().empty());
        EXPECT_TRUE(log->Contains("[MetricoveParam]"));
    }
}

}  // namespace
