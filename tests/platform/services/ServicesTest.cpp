#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/services/Services.h"

namespace platform {
namespace {

// A stand-in a test would install in place of the embedded backend.
class FakeAnalytics : public IAnalyticsService {
  public:
    Task<DependencyStatus> CheckAndFixDependenciesAsync() override {
        return Task<DependencyStatus>::FromResult(DependencyStatus::UnavailableOther);
    }
    bool IsReady() const override { return false; }
    std::string AppId() const override { return "fake"; }
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>&) override {
        events.emplace_back(name);
    }
    void SetUserProperty(std::string_view, std::string_view) override {}
    void SetSessionTimeout(std::chrono::milliseconds) override {}
    std::chrono::milliseconds SessionTimeout() const override { return {}; }
    std::vector<std::string> events;
};

TEST(ServicesTest, DefaultsLiveInTheCurrentEnginesDataDirectoryAndGoWithIt) {
    test::TempDir first;
    test::TempDir second;
    {
        Engine engine(test::OptionsWithDataDir(first.path()));
        auto& analytics = Services::EmbeddedAnalytics();
        EXPECT_EQ(&Services::Analytics(), &analytics);
        EXPECT_EQ(analytics.LogPath(), first.path() / EmbeddedAnalyticsService::kFileName);
        analytics.SetReady(true);
        Services::Analytics().LogEvent("level_start");
        EXPECT_EQ(Services::EmbeddedAttribution().LogPath().parent_path(), first.path());
    }
    Engine engine(test::OptionsWithDataDir(second.path()));
    auto& analytics = Services::EmbeddedAnalytics();
    EXPECT_FALSE(analytics.IsReady());
    EXPECT_TRUE(analytics.Records().empty());
    EXPECT_EQ(analytics.LogPath(), second.path() / EmbeddedAnalyticsService::kFileName);
}

TEST(ServicesTest, AReplacementServesUntilTheEngineGoes) {
    test::TempDir dir;
    auto fake = std::make_shared<FakeAnalytics>();
    {
        Engine engine(test::OptionsWithDataDir(dir.path()));
        Services::SetAnalytics(fake);
        Services::Analytics().LogEvent("level_start");
        EXPECT_EQ(fake->events, std::vector<std::string>{"level_start"});
        EXPECT_THROW(Services::EmbeddedAnalytics(), InvalidOperationException);
        EXPECT_NO_THROW(Services::EmbeddedRemoteConfig());  // the others stay defaults

        Services::SetAnalytics(nullptr);
        EXPECT_NO_THROW(Services::EmbeddedAnalytics());
        Services::SetAnalytics(fake);
    }
    EXPECT_EQ(fake.use_count(), 1);
    Engine engine(test::OptionsWithDataDir(dir.path()));
    EXPECT_NE(dynamic_cast<EmbeddedAnalyticsService*>(&Services::Analytics()), nullptr);
}

TEST(ServicesTest, ADefaultMadeWithoutAnEngineIsReplacedOnceOneRuns) {
    // Told apart by a token each one holds, not by address: a freed default's memory may be
    // reused for its replacement.
    Services::EmbeddedMessaging().DeliverToken("early");
    test::TempDir dir;
    Engine engine(test::OptionsWithDataDir(dir.path()));
    auto& late = Services::EmbeddedMessaging();
    EXPECT_NE(late.CurrentToken(), "early");
    late.DeliverToken("late");
    EXPECT_EQ(Services::EmbeddedMessaging().CurrentToken(), "late");
    // A reset makes a new one, which reads the token kept in the data directory.
    Services::Reset();
    EXPECT_EQ(Services::EmbeddedMessaging().CurrentToken(), "late");
}

}  // namespace
}  // namespace platform
