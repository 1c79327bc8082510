/*
 * Sends tracking and attribution events through SDKManager and reads back what the embedded
 * services recorded and what was logged. The fixture builds an engine on temporary directories,
 * while the services and the property refresh hook are global state that teardown has to put back.
 * An event sent before RunUntilReady is held and flushed later, so a test chooses the held or the
 * direct path by when it makes that call. The JSON checks need no engine and run outside the
 * fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/text/Decimal.h"
#include "remote_config/FirebaseManager.h"
#include "remote_config/SDKManager.h"
#include "BackendTestSupport.h"
#include "support/TempDir.h"

namespace {

using platform::AnalyticsParameter;
using platform::AnalyticsRecord;
using platform::LogType;

class SDKManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        // The table is absent here: fetches fail quietly and leave the sends alone.
    }
    void TearDown() override {
        // The hook is global and may hold a lambda that captured a finished test's locals by
        // reference, so a later event would call into a dead stack frame.
        SDKManager::RefreshUserProperties = nullptr;
        engine.reset();
        platform::Services::Reset();
    }
    platform::EmbeddedAnalyticsService& Backend() { return platform::Services::EmbeddedAnalytics(); }
    void RunUntilReady() { backend_test::RunUntilReady(*engine); }
    std::vector<std::string> Sent() const { return backend_test::Sent(); }

    // Members are destroyed in reverse order, so both directories outlive the engine that was
    // given their paths.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(SDKManagerTest, ValuesConvertToTheBackendKindsInTheGivenOrder) {
    // Readiness comes first so that the event goes straight through; clearing then drops whatever
    // was recorded on the way there.
    RunUntilReady();
    Backend().ClearRecords();
    const TrackingParameters params{
        {"level", int32_t{12}},
        {"coins_total", int64_t{9000000000}},
        {"ratio", 3.5f},
        {"seconds", 2.25},
        {"revenue", platform::Decimal::Parse("0.03")},
        {"won", true},
        {"lost", false},
        {"mode", std::string("normal")},
        {"missing", std::monostate{}},
    };
    SDKManager::AddTrackingEvent("level_end", params);

    const auto events = Backend().Events("level_end");
    ASSERT_EQ(events.size(), 1u);
    // The integers arrive as int64 and the float as double; 3.5 is exact in both widths, so plain
    // equality holds. Booleans become the capitalised strings, and a missing value becomes an
    // empty string rather than being dropped. Comparing vectors checks the order too.
    const std::vector<AnalyticsParameter> expected{
        {"level", int64_t{12}}, {"coins_total", int64_t{9000000000}}, {"ratio", 3.5},
        {"seconds", 2.25},      {"revenue", 0.03},                    {"won", "True"},
        {"lost", "False"},      {"mode", "normal"},                   {"missing", ""},
    };
    EXPECT_EQ(events[0].parameters, expected);
}

// The log form differs from the backend form: booleans stay lower-case literals and a missing
// value is null. A float is widened before printing, so 0.1f shows its digits as a double, while a
// whole double keeps its ".0". A byte that is not valid UTF-8 turns into the replacement
// character.
TEST(SDKManagerJsonTest, TheLoggedParametersKeepTheirOrderAndTheDocumentForms) {
    const struct {
        TrackingParameters params;
        std::string json;
    } cases[] = {
        {{}, "{}"},
        {{{"level", int32_t{12}},
          {"coins_total", int64_t{-9000000000}},
          {"ratio", 0.1f},
          {"seconds", 2.0},
          {"revenue", platform::Decimal::Parse("0.03")},
          {"won", true},
          {"lost", false},
          {"mode", std::string("say \"hi\"\n")},
          {"missing", std::monostate{}}},
         R"({"level":12,"coins_total":-9000000000,"ratio":0.10000000149011612,"seconds":2.0,"revenue":0.03,)"
         R"("won":true,"lost":false,"mode":"say \"hi\"\n","missing":null})"},
        // A name given twice keeps its first place and takes its last value.
        {{{"a", 1}, {"b", 2}, {"a", std::string("x")}}, R"({"a":"x","b":2})"},
        {{{"bad", std::string("\xff")}}, "{\"bad\":\"\xEF\xBF\xBD\"}"},
    };
    for (const auto& c : cases) EXPECT_EQ(SDKManager::ToJson(c.params), c.json);
}

TEST_F(SDKManagerTest, TheLogLineAndThePropertyRefreshComeBeforeTheEventEvenWhenHeld) {
    int refreshes = 0;
    // The property carries the running count, so the sent records show which refresh produced it.
    SDKManager::RefreshUserProperties = [&] {
        ++refreshes;
        FirebaseManager::SetUserProperty("user_level", std::to_string(refreshes));
    };
    platform::ScopedLogCapture log;
    // Before readiness: the refresh runs at once, and the flush sends the property first.
    SDKManager::AddTrackingEvent("level_start", {{"level", 3}, {"mode", std::string("normal")}, {"ok", true}});
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(log->Contains(LogType::Log, R"([TrackingEvent] level_start: {"level":3,"mode":"normal","ok":true})"));
    RunUntilReady();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"p:user_level=1", "e:level_start"}));

    // Ready: each parameterised event refreshes again; a name-only event does not.
    Backend().ClearRecords();
    SDKManager::AddTrackingEvent("level_progress", {{"progress", 10}});
    SDKManager::AddTrackingEvent("btn_shop_display");
    // The count goes from 1 to 2 for the event with parameters and stays there for the name-only
    // one.
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"p:user_level=2", "e:level_progress", "e:btn_shop_display"}));
    EXPECT_TRUE(log->Contains("<color=#0000FF>[TrackingEvent] btn_shop_display</color>"));
}

TEST_F(SDKManagerTest, InAppEventsReachAttributionAndAFailureOnlyLogs) {
    auto& attribution = platform::Services::EmbeddedAttribution();
    platform::ScopedLogCapture log;
    SDKManager::PushAFEvent("af_level_5");
    SDKManager::PushAFEvent("af_purchase", {{"af_revenue", "1.99"}, {"af_currency", "USD"}});
    ASSERT_EQ(attribution.InAppEvents().size(), 2u);
    EXPECT_TRUE(attribution.InAppEvents("af_level_5")[0].values.empty());
    EXPECT_EQ(attribution.InAppEvents("af_purchase")[0].values,
              (platform::AttributionValues{{"af_revenue", "1.99"}, {"af_currency", "USD"}}));
    EXPECT_TRUE(log->Contains(LogType::Log, "====> Corvanta SDK: af_sendEvent af_level_5"));
    EXPECT_EQ(log->CountContaining("af_sendEvent"), 1);  // none for the event with values

    // An empty name fails inside the call, with or without values: each call logs one error,
    // throws nothing and records no event, so the count stays at 2.
    EXPECT_NO_THROW(SDKManager::PushAFEvent(""));
    EXPECT_NO_THROW(SDKManager::PushAFEvent("", {{"k", "v"}}));
    EXPECT_EQ(log->Count(LogType::Error), 2);
    EXPECT_EQ(attribution.InAppEvents().size(), 2u);
}

}  // namespace
