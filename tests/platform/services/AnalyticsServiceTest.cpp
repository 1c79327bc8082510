/*
 * Drives EmbeddedAnalyticsService through its dependency check, its argument rules and the journal
 * file it appends to. The service refuses records until it is ready, so most tests call BeReady
 * first, which runs the check to its end on the engine's frames. Accepted records can be seen in
 * two places, in memory through Records and on disk as one JSON line each, and the journal tests
 * compare the two. Scripted failures and delays are addressed by operation name, such as
 * "CheckDependencies" or "LogEvent".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "ServiceTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Json.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/services/detail/ServiceSupport.h"

namespace platform {
namespace {

class AnalyticsServiceTest : public test::ServiceTest {
  protected:
    // Built after the base fixture, whose temporary directory it uses for the journal, so each
    // test starts with an empty one.
    EmbeddedAnalyticsService analytics{dir.path()};

    // The ASSERT macros only leave this helper, not the calling test; a failed check marks the
    // test as failed but the lines after the call still run.
    void BeReady() {
        auto check = analytics.CheckAndFixDependenciesAsync();
        ASSERT_TRUE(Finish(check));
        ASSERT_EQ(check.Result(), DependencyStatus::Available);
    }
};

TEST_F(AnalyticsServiceTest, DependencyCheckAnswersOnTheNextFrameAndMakesTheBackendReady) {
    auto check = analytics.CheckAndFixDependenciesAsync();
    EXPECT_FALSE(check.IsCompleted());
    EXPECT_FALSE(analytics.IsReady());
    engine->Tick();
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_EQ(check.Result(), DependencyStatus::Available);
    EXPECT_TRUE(analytics.IsReady());
}

TEST_F(AnalyticsServiceTest, ScriptedStatusFailureAndDelay) {
    analytics.SetDependencyStatus(DependencyStatus::UnavailableMissing);
    auto missing = analytics.CheckAndFixDependenciesAsync();
    ASSERT_TRUE(Finish(missing));
    EXPECT_EQ(missing.Result(), DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(analytics.IsReady());
    // A check that completed with a bad status leaves the service not ready, so both calls throw
    // and the record list below stays empty.
    EXPECT_THROW(analytics.LogEvent("level_start"), InvalidOperationException);
    EXPECT_THROW(analytics.SetUserProperty("user_tier", "A"), InvalidOperationException);
    EXPECT_TRUE(analytics.Records().empty());

    analytics.SetDependencyStatus(DependencyStatus::Available);
    // The status is good again here, so the fault below can only come from the scripted failure.
    // It is used up by one check, and the next one gets through.
    analytics.Script().FailNext("dependency check crashed", "CheckDependencies");
    auto failed = analytics.CheckAndFixDependenciesAsync();
    ASSERT_TRUE(Finish(failed));
    EXPECT_EQ(test::FaultMessage(failed), "dependency check crashed");
    EXPECT_FALSE(analytics.IsReady());

    analytics.Script().DelaySeconds(2, "CheckDependencies");
    auto late = analytics.CheckAndFixDependenciesAsync();
    // The delay is 2 seconds: 1.5 leaves the check pending, and 0.6 more makes 2.1, just past the
    // end.
    engine->RunSeconds(1.5);
    EXPECT_FALSE(late.IsCompleted());
    engine->RunSeconds(0.6);
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_TRUE(analytics.IsReady());
}

TEST_F(AnalyticsServiceTest, RefusesWhatTheBackendWouldRefuseAndRecordsNothingThen) {
    BeReady();
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // Each call breaks one rule and keeps the others, so a missing throw points to a single rule.
    // The lengths are one above the limit: 41 characters for an event name, 25 for a user property
    // name.
    const Case cases[] = {
        {"empty event name", [&] { analytics.LogEvent(""); }},
        {"event name with a dash", [&] { analytics.LogEvent("level-start"); }},
        {"event name starting with a digit", [&] { analytics.LogEvent("2m_session"); }},
        {"event name of 41 characters", [&] { analytics.LogEvent(std::string(41, 'a')); }},
        {"parameter name with a blank",
         [&] {
             analytics.LogEvent("win", {{"my level", 3}});
         }},
        {"non-finite parameter",
         [&] {
             analytics.LogEvent("win", {{"ratio", std::nan("")}});
         }},
        {"user property name of 25 characters",
         [&] { analytics.SetUserProperty(std::string(25, 'p'), "x"); }},
    };
    // The cases share one service, so the text in what is needed to tell which of them did not
    // throw.
    for (const auto& c : cases) EXPECT_THROW(c.call(), ArgumentException) << c.what;

    // The name is valid this time, so the scripted failure is what throws, and with another
    // exception type than a refused argument.
    analytics.Script().FailNext("quota exceeded", "LogEvent");
    try {
        analytics.LogEvent("level_start");
        ADD_FAILURE() << "the scripted failure did not throw";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "quota exceeded");
    }
    EXPECT_TRUE(analytics.Records().empty());

    // The longest names allowed, 40 and 24 characters, are accepted, and so is an empty property
    // value. These two are the only records, as none of the refused calls above left one.
    analytics.LogEvent(std::string(40, 'a'));
    analytics.SetUserProperty(std::string(24, 'p'), "");
    EXPECT_EQ(analytics.Records().size(), 2u);
}

TEST_F(AnalyticsServiceTest, JournalKeepsEveryRecordWithItsKindsAcrossAReopen) {
    BeReady();
    // One parameter of each kind: 1 << 40 does not fit in 32 bits, so it shows that long values
    // survive, and 3.0f is a whole number that must not come back as an integer.
    analytics.LogEvent(
        "level_win",
        {{"level", 12}, {"coins", int64_t{1} << 40}, {"time", 3.0f}, {"ratio", 0.25}, {"mode", "normal"}});
    analytics.SetUserProperty("user_tier", "S+");
    analytics.LogEvent("session_2m");
    EXPECT_EQ(analytics.UserProperties().at("user_tier"), "S+");

    {
        // A second instance on the same directory while the first is still alive. It must append
        // to the journal instead of starting it anew: three records from the first and one from
        // this make the 4 read below.
        EmbeddedAnalyticsService reopened(dir.path());
        // Sets the ready state directly, without running a dependency check on the engine.
        reopened.SetReady(true);
        reopened.LogEvent("app_open", {{"count", 2}});
        EXPECT_EQ(reopened.Records().size(), 1u);  // memory holds this instance's records only
    }

    auto records = EmbeddedAnalyticsService::ReadLog(dir.path() / EmbeddedAnalyticsService::kFileName);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].name, "level_win");
    // Equality with the records in memory covers names, order and values of the parameters; the
    // two lines below also pin down the kinds.
    EXPECT_EQ(records[0].parameters, analytics.Records()[0].parameters);
    EXPECT_TRUE(records[0].Find("time")->IsDouble());
    EXPECT_EQ(records[0].Find("coins")->Long(), int64_t{1} << 40);
    EXPECT_EQ(records[1].kind, AnalyticsRecord::Kind::UserProperty);
    EXPECT_EQ(records[1].value, "S+");
    EXPECT_TRUE(records[2].parameters.empty());
    EXPECT_EQ(records[3].name, "app_open");
}

TEST_F(AnalyticsServiceTest, JournalLinesHoldTheRecordsInTheirOrder) {
    BeReady();
    analytics.LogEvent("level_win", {{"level", 12}, {"ratio", 0.25}, {"mode", "n\"o\u00e9"}});
    analytics.LogEvent("session_2m");
    // A name given twice keeps its first place and takes its last value.
    analytics.LogEvent("ad_show", {{"placement", "a"}, {"count", 1}, {"placement", "b"}});
    analytics.SetUserProperty("user_tier", "S+\n");
    const auto lines = detail::ReadJournalLines(analytics.LogPath());
    ASSERT_EQ(lines.size(), 4u);
    const auto& records = analytics.Records();
    // The frame and time of a record depend on the run, so the expected line ending is built from
    // the record in memory. The time goes through CompactText to get the same number format as the
    // journal.
    auto tail = [&](size_t i) {
        return ",\"frame\":" + std::to_string(records[i].frame) +
               ",\"time\":" + CompactText(OrderedJson(records[i].time)) + "}";
    };
    EXPECT_EQ(
        lines[0],
        R"({"kind":"event","name":"level_win","params":{"level":12,"ratio":0.25,"mode":"n\"oé"})" + tail(0));
    EXPECT_EQ(lines[1], R"({"kind":"event","name":"session_2m","params":{})" + tail(1));
    // "placement" was given as "a", then again as "b" after "count": it stays in front of "count"
    // but holds "b".
    EXPECT_EQ(lines[2], R"({"kind":"event","name":"ad_show","params":{"placement":"b","count":1})" + tail(2));
    // The line break in the value is written as the two characters \n, so the record stays on one
    // line and the count of 4 above holds.
    EXPECT_EQ(lines[3], R"({"kind":"user_property","name":"user_tier","value":"S+\n")" + tail(3));
}

TEST_F(AnalyticsServiceTest, ATornLastLineIsSkippedWithAWarning) {
    BeReady();
    analytics.LogEvent("level_start", {{"level", 1}});
    auto path = analytics.LogPath();
    {
        std::ofstream out(path, std::ios::app | std::ios::binary);
        out << R"({"kind":"event","name":"level_w)";  // the process died mid-line
    }
    ScopedLogCapture log;
    auto records = EmbeddedAnalyticsService::ReadLog(path);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "level_start");
    EXPECT_TRUE(log->Contains(LogType::Warning, "line 2 skipped"));
}

// Runs without the fixture and so without an engine; SetReady replaces the dependency check, which
// would need frames to complete.
TEST(AnalyticsServiceNoDataDirTest, KeepsRecordsInMemoryOnly) {
    // An empty directory path turns the journal off, and LogPath then answers an empty path as
    // well.
    EmbeddedAnalyticsService analytics(std::filesystem::path{});
    analytics.SetReady(true);
    analytics.LogEvent("level_start");
    EXPECT_EQ(analytics.Records().size(), 1u);
    EXPECT_TRUE(analytics.LogPath().empty());
}

}  // namespace
}  // namespace platform
