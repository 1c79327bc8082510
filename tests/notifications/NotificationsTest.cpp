#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/notifications/NotificationPermissionPlatform.h"
#include "notifications/NotificationPermissionService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

class Host : public platform::Behaviour {};

class NotificationPermissionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = test::EngineWithTable(data.path(), resources.path(), R"(
            {"VariableName": "level_show_notification_popup", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "new_sdk_v4_configs", "Type": 2, "DefaultValue": ""})");
        host = platform::GameObject::Create("Entry")->AddComponent<Host>();
        // The platform's answer and its request count outlive a case: each case starts from a
        // device never asked, and counts its own requests.
        NotificationPermissionPlatform::SetState(NativePermissionState::NotDetermined);
        requestsBefore = NotificationPermissionPlatform::RequestCount();
    }
    int Requests() const { return NotificationPermissionPlatform::RequestCount() - requestsBefore; }
    void TearDown() override {
        NotificationPermissionPlatform::SetState(NativePermissionState::NotDetermined);
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    platform::Behaviour* host = nullptr;
    int requestsBefore = 0;
};

TEST_F(NotificationPermissionTest, AnAnswerAfterTheLoadingScreenDefersTheRequestToTheNextStart) {
    platform::ScopedLogCapture log;
    NotificationPermissionService::OnEntryStart(host);
    NotificationPermissionService::OnEntryRemoteConfigFetched(host, true);
    EXPECT_EQ(Requests(), 0);
    EXPECT_TRUE(NotificationPermissionService::PendingLoadingRequest());

    // The next start of the app (the stored state is what carries over).
    NotificationPermissionService::OnEntryStart(host);
    EXPECT_EQ(Requests(), 1) << "asked during the next start";
    EXPECT_FALSE(NotificationPermissionService::PendingLoadingRequest());
    EXPECT_TRUE(log->Contains("[Notification] Loading request result: NoAnswer"));

    NotificationPermissionService::OnEntryRemoteConfigFetched(host, false);
    EXPECT_EQ(Requests(), 1) << "one request per start";
}

TEST_F(NotificationPermissionTest, TheLoadingRequestFollowsTheModeAndThePermission) {
    struct Case {
        const char* name;
        int32_t showLevel;
        NativePermissionState state;
        bool leftLoading;
        int requests;
        bool pendingAfter;
    };
    const Case cases[] = {
        {"during loading", 0, NativePermissionState::NotDetermined, false, 1, false},
        {"denied is asked again", 0, NativePermissionState::Denied, false, 1, false},
        {"already granted", 0, NativePermissionState::Granted, false, 0, false},
        {"prompt mode clears a deferred request", 20, NativePermissionState::NotDetermined, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().SetInt(NotificationPermissionService::RcLevelKey, c.showLevel);
        Store().SetInt(NotificationPermissionService::PrefPendingLoadingRequest, c.showLevel > 0 ? 1 : 0);
        NotificationPermissionPlatform::SetState(c.state);
        const int before = NotificationPermissionPlatform::RequestCount();

        // The cached mode at entry is the same value: a deferred request in prompt mode stays unasked.
        NotificationPermissionService::OnEntryStart(host);
        NotificationPermissionService::OnEntryRemoteConfigFetched(host, c.leftLoading);
        EXPECT_EQ(NotificationPermissionPlatform::RequestCount() - before, c.requests);
        EXPECT_EQ(NotificationPermissionService::PendingLoadingRequest(), c.pendingAfter);
    }
}

TEST_F(NotificationPermissionTest, APlayerPastTheShowLevelGetsOneCatchUpShow) {
    GameData::Install(GameData::CreateGameData());
    GameData::Instance()->level = 46;  // 45 won
    Store().SetInt(NotificationPermissionService::RcLevelKey, 20);
    NotificationPermissionService::OnEntryRemoteConfigFetched(host, false);
    EXPECT_TRUE(NotificationPermissionService::CatchUpShow());

    Store().DeleteKey(NotificationPermissionService::PrefCatchUpShow);
    Store().SetInt(NotificationPermissionService::PrefNativeDenied, 1);
    NotificationPermissionService::OnEntryRemoteConfigFetched(host, false);
    EXPECT_FALSE(NotificationPermissionService::CatchUpShow()) << "a player the system denied gets none";
}

}  // namespace
