/*
 * Drives the uninstall-token component frame by frame against the embedded messaging and
 * attribution services, and checks when a token reaches attribution and what the log shows. A
 * hand-over needs attribution started, the backend flag raised and a non-empty token; the first
 * token handed over then stays. The fixture owns the engine, flips the flag and resets the shared
 * services after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "remote_config/AppsFlyerUninstallEvent.h"
#include "support/TempDir.h"

namespace {

class AppsFlyerUninstallEventTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        auto* host = platform::GameObject::Create("AppsFlyerUninstallEvent");
        // The host stays inactive until isBackendReady is set, so the component becomes active
        // with the test's own readiness check in place.
        host->SetActive(false);
        component = host->AddComponent<AppsFlyerUninstallEvent>();
        component->isBackendReady = [this] { return backendReady; };
        host->SetActive(true);
    }
    void TearDown() override {
        engine.reset();
        platform::Services::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Tick();
    }
    static platform::EmbeddedMessagingService& Messaging() { return platform::Services::EmbeddedMessaging(); }
    static std::string Handed() { return platform::Services::Attribution().UninstallToken(); }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    AppsFlyerUninstallEvent* component = nullptr;
    bool backendReady = false;
};

TEST_F(AppsFlyerUninstallEventTest, TokenHandedOverOnceBothServicesAreUpAndNeverLogged) {
    Messaging().SetTokenAnswer(std::string("token-first"));
    platform::ScopedLogCapture log;
    Frames(3);
    EXPECT_EQ(Handed(), "") << "attribution not started";

    platform::Services::Attribution().Start();
    Frames(3);
    EXPECT_EQ(Handed(), "") << "backend not ready";

    backendReady = true;
    ASSERT_TRUE(engine->RunUntil([&] { return component->IsSendToken(); }, 30));
    EXPECT_EQ(Handed(), "token-first");
    EXPECT_EQ(log->CountContaining(AppsFlyerUninstallEvent::HandOverLog), 1);

    // The same token again through the notification, then a refreshed one: still the first.
    Messaging().DeliverToken("token-first");
    Messaging().DeliverToken("token-second");
    Frames(2);
    EXPECT_EQ(Handed(), "token-first");
    EXPECT_EQ(log->CountContaining(AppsFlyerUninstallEvent::HandOverLog), 1);
    // Both tokens start with "token-", so one search covers them in all lines captured so far.
    EXPECT_EQ(log->CountContaining("token-"), 0) << "a token value reached the log";
}

TEST_F(AppsFlyerUninstallEventTest, EmptyTokenIsIgnoredAndALaterOneHandedOver) {
    Messaging().SetTokenAnswer(std::string());
    platform::Services::Attribution().Start();
    backendReady = true;
    // Attribution and backend are both up for these ten frames, so the empty token alone holds the
    // hand-over back.
    Frames(10);
    EXPECT_FALSE(component->IsSendToken());
    EXPECT_EQ(Handed(), "");

    Messaging().DeliverToken("token-later");
    // No frame runs after the delivery, so the hand-over must happen inside the notification
    // itself.
    EXPECT_TRUE(component->IsSendToken());
    EXPECT_EQ(Handed(), "token-later");
}

TEST_F(AppsFlyerUninstallEventTest, FailedTokenRequestHandsNothingOver) {
    Messaging().Script().FailNext("token service down", "GetToken");
    platform::ScopedLogCapture log;
    platform::Services::Attribution().Start();
    backendReady = true;
    Frames(10);
    EXPECT_FALSE(component->IsSendToken());
    // The failure may be logged as an error or as an exception; the sum accepts either kind.
    EXPECT_GE(log->Count(platform::LogType::Error) + log->Count(platform::LogType::Exception), 1);
}

}  // namespace
