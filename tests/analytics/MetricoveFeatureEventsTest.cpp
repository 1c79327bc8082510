/*
 * Checks how the feature senders turn the stored state of a feature, and the arguments of the
 * call, into event parameters. Each test sets up a feature's entry in the live record, calls a
 * push method, then reads back what the embedded analytics service recorded. The clock stands
 * still unless a test advances it, so durations and time stamps can be compared exactly. Recorded
 * events pile up until they are cleared, which is why the tests clear them between sends before
 * asking for the single event of a name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/Metricove.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/time/DeviceClock.h"
#include "remote_config/BackendTestSupport.h"
#include "support/TempDir.h"
#include "EventSignature.h"

namespace {

using platform::AnalyticsRecord;
using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

using analytics_test::Signature;
using analytics_test::SignatureOf;

// The feature events on a frozen device clock, the bridge ready. A "restart" is a new engine on
// the same data directory, after the record was saved.
class MetricoveFeatureEventsTest : public ::testing::Test {
  protected:
    // The clock is frozen before the engine starts, so start-up and test body read the same
    // instant and comparisons with DateTime::Now() hold exactly.
    void SetUp() override {
        DeviceClock::SetUtcNow(DateTime(2026, 5, 1, 5, 0, 0, DateTimeKind::Utc));
        Start();
    }
    void TearDown() override {
        Stop();
        DeviceClock::Reset();
    }
    // Also serves as the second half of a restart: the directories belong to the fixture and
    // outlive the engine, so a new engine finds the files of the previous one. Records are cleared
    // last, after the bridge is ready, so that events sent during start-up are not counted by a
    // test.
    void Start() {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        backend_test::RunUntilReady(*engine);
        Backend().ClearRecords();
    }
    // The engine goes first, while the services still exist. There is no save call here, so a test
    // that needs its record after a restart calls Metricove::SaveData before this.
    void Stop() {
        engine.reset();
        platform::Services::Reset();
    }
    static platform::EmbeddedAnalyticsService& Backend() { return platform::Services::EmbeddedAnalytics(); }
    // Gives a reference into the live record, so changes made through it are what the next push
    // reads. The pointer is dereferenced unchecked, so the type must have an entry.
    static FeatureData& Feature(FeatureType type) { return *Metricove::Data().GetFeatureData(type); }
    // The count check does not end the test, because a fatal assertion cannot be used in a
    // function that returns a value. With no event an empty record comes back; with several, the
    // first.
    static AnalyticsRecord Only(const char* name) {
        const auto events = Backend().Events(name);
        EXPECT_EQ(events.size(), 1u) << name;
        return events.empty() ? AnalyticsRecord{} : events.front();
    }

    // Members are destroyed in reverse order, so the directories, declared before the engine, are
    // removed after it.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(MetricoveFeatureEventsTest, EveryEventSendsItsParametersInOrderWithTheirKinds) {
    const Signature closeHead{{"name", 't'},       {"placement", 't'}, {"open_type", 't'},
                              {"open_index", 'i'}, {"inspect", 'i'},   {"first_action", 't'}};
    // The head is taken by value, so the shared signature stays unchanged for the next row.
    auto withTail = [](Signature head, const Signature& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const Signature stage{{"name", 't'}, {"participation_index", 'i'}, {"stage", 't'}, {"time_taken", 'i'}};
    struct Case {
        const char* event;
        std::function<void()> send;
        Signature expected;
    };
    // The three close rows differ only near the end: a sequence text adds action_sequence before
    // duration, and a false third argument takes it out again though the text is given. The stage
    // rows show that giving the stage as text leaves the signature the same.
    const std::vector<Case> cases = {
        {"feature_first_show", [] { Metricove::PushFeatureFirstShow(FeatureType::daily_reward); },
         {{"name", 't'}, {"first_action", 't'}}},
        {"feature_show", [] { Metricove::PushFeatureShow(FeatureType::daily_reward); },
         {{"name", 't'}, {"first_action", 't'}, {"show_index", 'i'}, {"open_type", 't'}, {"time", 'i'}}},
        {"feature_open", [] { Metricove::PushFeatureOpen(FeatureType::daily_reward); },
         {{"name", 't'}, {"placement", 't'}, {"open_type", 't'}, {"open_index", 'i'}}},
        {"feature_close", [] { Metricove::PushFeatureClose(FeatureType::daily_reward); },
         withTail(closeHead, {{"duration", 'i'}})},
        {"feature_close", [] { Metricove::PushFeatureClose(FeatureType::daily_reward, "claim"); },
         withTail(closeHead, {{"action_sequence", 't'}, {"duration", 'i'}})},
        {"feature_close", [] { Metricove::PushFeatureClose(FeatureType::daily_reward, "claim", false); },
         withTail(closeHead, {{"duration", 'i'}})},
        {"feature_stage", [] { Metricove::PushFeatureStage(FeatureType::daily_reward); }, stage},
        {"feature_stage", [] { Metricove::PushFeatureStage(FeatureType::daily_reward, "2_a", std::nullopt); }, stage},
        {"feature_step", [] { Metricove::PushFeatureStep(FeatureType::daily_reward, "1", 2); },
         withTail(stage, {{"step", 'i'}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Backend().ClearRecords();
        c.send();
        EXPECT_EQ(SignatureOf(Only(c.event)), c.expected);
    }
}

// Sent only for a feature the game opened by itself, and once per install: the mark survives a
// restart.
TEST_F(MetricoveFeatureEventsTest, FirstShowIsSentOncePerInstallAndNeverForAClickedFeature) {
    Feature(FeatureType::card_album).SetOpenType(FeatureData::OpenTypeEnum::Click);
    Metricove::PushFeatureFirstShow(FeatureType::card_album);
    EXPECT_TRUE(Backend().Events("feature_first_show").empty());

    // The open type is left at its default here, which counts as opened by the game, so the first
    // push is sent. The second adds nothing, or the single-event check would fail.
    Feature(FeatureType::stamp_card).SetFirstAction(FeatureAction::proceed);
    Metricove::PushFeatureFirstShow(FeatureType::stamp_card);
    Metricove::PushFeatureFirstShow(FeatureType::stamp_card);
    const AnalyticsRecord first = Only("feature_first_show");
    EXPECT_EQ(first.Find("name")->Text(), "stamp_card");
    EXPECT_EQ(first.Find("first_action")->Text(), "proceed");

    // The save must come before the engine is dropped, or the mark would not be there to survive.
    // Start clears the records, so the last check sees only the push after the restart.
    Metricove::SaveData();
    Stop();
    Start();
    Metricove::PushFeatureFirstShow(FeatureType::stamp_card);
    EXPECT_TRUE(Backend().Events("feature_first_show").empty()) << "not again after a restart";
}

TEST_F(MetricoveFeatureEventsTest, ShowSendsTheOpenTypeInLowerCaseWhileOpenAndCloseSendItsName) {
    struct Case {
        FeatureData::OpenTypeEnum type;
        const char* lower;
        const char* declared;
    };
    for (const Case& c : {Case{FeatureData::OpenTypeEnum::Auto, "auto", "Auto"},
                          Case{FeatureData::OpenTypeEnum::Click, "click", "Click"}}) {
        SCOPED_TRACE(c.declared);
        Backend().ClearRecords();
        // Open type and placement are set once on the feature and read by the senders, which get
        // only the feature type as argument.
        FeatureData& feature = Feature(FeatureType::win_streak);
        feature.SetOpenType(c.type);
        feature.SetPlacement(FeaturePlacement::home_setting);
        Metricove::PushFeatureShow(FeatureType::win_streak);
        Metricove::PushFeatureOpen(FeatureType::win_streak);
        Metricove::PushFeatureClose(FeatureType::win_streak);
        EXPECT_EQ(Only("feature_show").Find("open_type")->Text(), c.lower);
        EXPECT_EQ(Only("feature_open").Find("open_type")->Text(), c.declared);
        EXPECT_EQ(Only("feature_close").Find("open_type")->Text(), c.declared);
        EXPECT_EQ(Only("feature_open").Find("placement")->Text(), "home_setting");
    }
}

TEST_F(MetricoveFeatureEventsTest, CloseReportsTheOpensMillisecondsAndItsOwnState) {
    FeatureData& feature = Feature(FeatureType::gift_code);
    Metricove::PushFeatureClose(FeatureType::gift_code);
    EXPECT_EQ(Only("feature_close").Find("duration")->Long(), 0) << "no open was recorded";

    // These calls come before the clock moves, and the close then measures from this instant: 2500
    // ms advanced, 2500 reported.
    feature.IncreaseOpenIndex();
    feature.SetInspect();
    feature.SetFirstAction(FeatureAction::proceed);
    DeviceClock::Advance(TimeSpan::FromMilliseconds(2500));
    Backend().ClearRecords();
    Metricove::PushFeatureClose(FeatureType::gift_code, "");
    const AnalyticsRecord close = Only("feature_close");
    EXPECT_EQ(close.Find("duration")->Long(), 2500);
    EXPECT_EQ(close.Find("open_index")->Long(), 1);
    EXPECT_EQ(close.Find("inspect")->Long(), 1);
    EXPECT_EQ(close.Find("first_action")->Text(), "proceed");
    // A fatal check, since the next line dereferences the result.
    ASSERT_NE(close.Find("action_sequence"), nullptr) << "present, empty, with the sequence overload";
    EXPECT_EQ(close.Find("action_sequence")->Text(), "");
    EXPECT_EQ(Feature(FeatureType::gift_code).EndOpenPopup, DateTime::Now()) << "the end is stamped first";
}

// An override replaces the member it holds and only that one.
TEST_F(MetricoveFeatureEventsTest, OverridesReplaceOneValueEach) {
    FeatureData& feature = Feature(FeatureType::master_pass);
    feature.IncreaseShowIndex();
    feature.IncreaseShowIndex();
    feature.IncreaseParticipationIndex();
    feature.SetStage(4);
    // 5.5 hours is chosen so that rounding shows: the senders report whole hours rounded up, here
    // 6.
    feature.SetTimeFirstOpenPopupIfNeeded(DateTime::Now() - TimeSpan::FromHours(5.5));

    Metricove::PushFeatureShow(FeatureType::master_pass, FeatureShowOverride{std::nullopt, 9});
    const AnalyticsRecord show = Only("feature_show");
    EXPECT_EQ(show.Find("show_index")->Long(), 2) << "kept";
    EXPECT_EQ(show.Find("time")->Long(), 9);

    Backend().ClearRecords();
    // The time is 6 again and not the 9 of the previous push, so an override applies to one event
    // and is not stored.
    Metricove::PushFeatureShow(FeatureType::master_pass, FeatureShowOverride{5, std::nullopt});
    EXPECT_EQ(Only("feature_show").Find("show_index")->Long(), 5);
    EXPECT_EQ(Only("feature_show").Find("time")->Long(), 6) << "5.5 hours, rounded up";

    Backend().ClearRecords();
    // The override takes the time first and the participation index second, the reverse of their
    // order in the event.
    Metricove::PushFeatureStage(FeatureType::master_pass, FeatureStageOverride{std::nullopt, 7});
    const AnalyticsRecord stage = Only("feature_stage");
    EXPECT_EQ(stage.Find("participation_index")->Long(), 7);
    EXPECT_EQ(stage.Find("stage")->Text(), "4");
    EXPECT_EQ(stage.Find("time_taken")->Long(), 6) << "kept";

    Backend().ClearRecords();
    // The given text replaces the stored stage 4 in the event. The participation index is back at
    // 2 after the override of 7.
    Metricove::PushFeatureStage(FeatureType::master_pass, "gold_3", FeatureStageOverride{1, std::nullopt});
    const AnalyticsRecord given = Only("feature_stage");
    EXPECT_EQ(given.Find("participation_index")->Long(), 2) << "kept";
    EXPECT_EQ(given.Find("stage")->Text(), "gold_3");
    EXPECT_EQ(given.Find("time_taken")->Long(), 1);
}

TEST_F(MetricoveFeatureEventsTest, StepsSetTheStageAndMeasureTheTimeSinceTheLastStep) {
    Metricove::PushFeatureStep(FeatureType::swamp_quest, "3", 1);
    FeatureData& feature = Feature(FeatureType::swamp_quest);
    EXPECT_EQ(feature.Stage, 3);
    EXPECT_EQ(feature.Step, 1);
    EXPECT_EQ(feature.TimeLastFeatureStep, DateTime::Now());
    EXPECT_EQ(Only("feature_step").Find("time_taken")->Long(), 0) << "the participation's first step";

    // 90 minutes are 1.5 hours, sent as 2. The measurement starts at the stamp left by the first
    // step.
    DeviceClock::Advance(TimeSpan::FromMinutes(90));
    Backend().ClearRecords();
    Metricove::PushFeatureStep(FeatureType::swamp_quest, "final", 2);
    const AnalyticsRecord step = Only("feature_step");
    EXPECT_EQ(step.Find("time_taken")->Long(), 2);
    EXPECT_EQ(step.Find("stage")->Text(), "final") << "the text is sent as given";
    EXPECT_EQ(step.Find("step")->Long(), 2);
    EXPECT_EQ(Feature(FeatureType::swamp_quest).Stage, 3) << "a text that is no number leaves the stage";
    EXPECT_EQ(Feature(FeatureType::swamp_quest).TimeLastFeatureStep, DateTime::Now());

    DeviceClock::Advance(TimeSpan::FromHours(3));
    Backend().ClearRecords();
    // Three hours have passed since the last step, so without the override 3 would be sent. An
    // override of 0 counts as given, not as absent.
    Metricove::PushFeatureStep(FeatureType::swamp_quest, "4", 3, FeatureStepOverride{0});
    EXPECT_EQ(Only("feature_step").Find("time_taken")->Long(), 0) << "the override";
}

}  // namespace
