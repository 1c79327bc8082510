#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/nightmare/DizivUdedaruveConfig.h"
#include "events/nightmare/DizivUdedaruveLbAuth.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using Config = DizivUdedaruveConfig;

const std::vector<int32_t> kCadence{0, 2, 3, 4, 5};
const std::vector<int32_t> kRevives{280, 380};

TEST(DizivUdedaruveConfigTest, RemoteTextIsSanitizedAndAnyFaultGivesTheDefaults) {
    struct Case {
        const char* text;
        bool enable;
        int32_t unlockLevel;
        std::vector<int32_t> cadence, revives;
    };
    const Case cases[] = {
        {"", false, 50, kCadence, kRevives},
        {"{}", false, 50, kCadence, kRevives},
        {"not json", false, 50, kCadence, kRevives},
        {"[1, 2]", false, 50, kCadence, kRevives},
        {R"({"enable":true,"unlock_level":0})", true, 50, kCadence, kRevives},
        {R"({"enable":true,"unlock_level":51,"diziv_udedaruve_cadence":[-1,3]})", true, 51, {0, 3}, kRevives},
        {R"({"diziv_udedaruve_cadence":[],"nightmare_revive_cost":[100,-5,300],"other":1})", false, 50, kCadence,
         {100, 0, 300}},
    };
    for (const Case& c : cases) {
        const Config config = Config::Parse(c.text);
        EXPECT_EQ(config.enable, c.enable) << c.text;
        EXPECT_EQ(config.unlockLevel, c.unlockLevel) << c.text;
        EXPECT_EQ(config.cadence, c.cadence) << c.text;
        EXPECT_EQ(config.reviveCosts, c.revives) << c.text;
    }
}

TEST(DizivUdedaruveConfigTest, ListsAnswerTheEntryOrTheLastOne) {
    const Config config = Config::CreateDefault();
    const std::pair<int32_t, int32_t> revives[] = {{-1, 280}, {0, 280}, {1, 380}, {7, 380}};
    for (const auto& [soFar, cost] : revives) EXPECT_EQ(config.GetReviveCost(soFar), cost) << soFar;
    EXPECT_EQ(config.GetFullReviveCost(), 380);
    EXPECT_EQ(config.GetRequiredNormalWins(9), 5);
    EXPECT_FALSE(config.IsUnlocked(50));
    EXPECT_TRUE(config.IsUnlocked(51));
    EXPECT_EQ(Config::AtOrLast({}, 3), 0);
}

// The service reads the remote text and the device store of a running engine.
class DizivUdedaruveServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 3, 1, 12, 0, 0, platform::DateTimeKind::Utc));
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "diziv_udedaruve_config", "Type": 2, "DefaultValue": ""},
                                          {"VariableName": "diziv_udedaruve_lifecycle", "Type": 2, "DefaultValue": ""},
                                          {"VariableName": "revive_cost", "Type": 0, "DefaultValue": "100"},
                                          {"VariableName": "revive_coin_increment", "Type": 0, "DefaultValue": "50"})");
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        CloudSyncService::ClearRequests();
        // The nightmare revive prices reach the remote values through the foundation's wiring.
        wiring::Foundation();
    }
    void TearDown() override {
        wiring::UnwireFoundation();
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        DizivUdedaruveLbAuth::SetCloudSyncAvailable(false);
        DizivUdedaruveLbAuth::BackupChanged = &DizivUdedaruveLbAuth::PushBackupToCloud;
        CloudSyncService::ClearRequests();
        TempData::IsNightmareLevel = false;
        TempData::TotalRevive = 0;
        engine.reset();
        platform::DeviceClock::Reset();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    void Fetched(const std::string& text) { Store().SetString(DizivUdedaruveService::ConfigRemoteKey, text); }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

TEST_F(DizivUdedaruveServiceTest, ConfigIsParsedAgainOnlyWhenTheRemoteTextChanges) {
    EXPECT_EQ(DizivUdedaruveService::GetConfig().reviveCosts, kRevives) << "no fetch yet: the defaults";
    Fetched(R"({"enable":true,"nightmare_revive_cost":[150,250]})");
    DizivUdedaruveConfig& first = DizivUdedaruveService::GetConfig();
    EXPECT_TRUE(first.enable);
    // The same text again hands out the cached object: what was written into it stays.
    first.unlockLevel = 7;
    EXPECT_EQ(DizivUdedaruveService::GetConfig().unlockLevel, 7);
    Fetched(R"({"enable":true,"nightmare_revive_cost":[150,250]})");
    EXPECT_EQ(DizivUdedaruveService::GetConfig().unlockLevel, 7);
    Fetched(R"({"enable":false})");
    EXPECT_FALSE(DizivUdedaruveService::GetConfig().enable);
    EXPECT_EQ(DizivUdedaruveService::GetConfig().unlockLevel, 50);
    EXPECT_FALSE(DizivUdedaruveService::IsEnabled());
}

TEST_F(DizivUdedaruveServiceTest, NightmareRevivePriceFollowsTheFetchedList) {
    TempData::IsNightmareLevel = true;
    Fetched(R"({"nightmare_revive_cost":[150,250]})");
    const std::pair<int32_t, int32_t> cases[] = {{0, 150}, {1, 250}, {4, 250}};
    for (const auto& [revives, cost] : cases) {
        TempData::TotalRevive = revives;
        EXPECT_EQ(Configs::REVIVE_COST(), cost) << revives;
    }
    EXPECT_EQ(Configs::REVIVE_FULL_COST(), 250);
    Fetched(R"({"nightmare_revive_cost":[90]})");
    EXPECT_EQ(Configs::REVIVE_COST(), 90) << "a new fetch counts at the next revive";
    TempData::IsNightmareLevel = false;
    TempData::TotalRevive = 1;
    EXPECT_EQ(Configs::REVIVE_COST(), 150) << "a normal level: base and increment";
}

TEST_F(DizivUdedaruveServiceTest, UnreadablePayloadIsNoCurrentLiveOpsAndIsLogged) {
    Store().SetString(DizivUdedaruveService::PayloadKey, "{not json");
    EXPECT_FALSE(DizivUdedaruveTrackingService::IsCurrentLiveOps());
    EXPECT_EQ(log->Count(platform::LogType::Error), 1);
    EXPECT_EQ(Store().GetString(DizivUdedaruveService::PayloadKey), "{not json") << "the stored text stays";

    // A payload of another leaderboard event is not this event's.
    Store().SetString(DizivUdedaruveService::PayloadKey, R"({"lbEventId":"older","joined":true})");
    EXPECT_EQ(DizivUdedaruveService::FindPayload(), nullptr);
    Store().SetString(DizivUdedaruveService::PayloadKey, R"({"lbEventId":"","joined":true})");
    ASSERT_NE(DizivUdedaruveService::FindPayload(), nullptr);
    EXPECT_TRUE(DizivUdedaruveService::FindPayload()->joined);
}

TEST_F(DizivUdedaruveServiceTest, BackupHoldsTheIdentityAndPushesOnlyWithTheCloudSync) {
    const std::string token = "rt-0f9e8d7c6b5a";
    // Nothing to back up without an installation id or a refresh token.
    Store().SetString(DizivUdedaruveLbAuth::RefreshTokenKey, token);
    DizivUdedaruveLbAuth::SaveBackup();
    EXPECT_FALSE(Store().HasKey(DizivUdedaruveLbAuth::BackupKey));

    Store().SetString(DizivUdedaruveLbAuth::InstallationIdKey, "uid-1");
    DizivUdedaruveLbAuth::SaveBackup();
    EXPECT_EQ(Store().GetString(DizivUdedaruveLbAuth::BackupKey),
              R"({"installation_id":"uid-1","user_id":"","refresh_token":"rt-0f9e8d7c6b5a"})");
    EXPECT_TRUE(CloudSyncService::Requests().empty()) << "no cloud sync service: no push";
    EXPECT_EQ(LocalSaveClock::Get(), 0);
    DizivUdedaruveService::PushProgressToCloud();
    EXPECT_TRUE(CloudSyncService::Requests().empty());

    DizivUdedaruveLbAuth::SetCloudSyncAvailable(true);
    Store().SetString(DizivUdedaruveLbAuth::UserIdKey, "u-9");
    DizivUdedaruveLbAuth::SaveBackup();
    EXPECT_EQ(Store().GetString(DizivUdedaruveLbAuth::BackupKey),
              R"({"installation_id":"uid-1","user_id":"u-9","refresh_token":"rt-0f9e8d7c6b5a"})");
    EXPECT_EQ(LocalSaveClock::Get(), platform::DateTime::UtcNow().Ticks());
    DizivUdedaruveService::PushProgressToCloud();
    EXPECT_EQ(CloudSyncService::Requests(), (std::vector<SyncReason>{SyncReason::SaveTrigger, SyncReason::SaveTrigger}));

    // A failing push is logged and ignored; the backup is written all the same.
    DizivUdedaruveLbAuth::BackupChanged = [] { throw std::runtime_error("offline"); };
    Store().SetString(DizivUdedaruveLbAuth::UserIdKey, "u-10");
    DizivUdedaruveLbAuth::SaveBackup();
    EXPECT_NE(Store().GetString(DizivUdedaruveLbAuth::BackupKey).find("u-10"), std::string::npos);
    EXPECT_EQ(log->Count(platform::LogType::Error), 1);
    EXPECT_EQ(log->CountContaining(token), 0) << "the refresh token is never logged";
}

TEST_F(DizivUdedaruveServiceTest, ClockAndWindowFollowTheServerStateElseTheDeviceAndTheLifecycle) {
    using platform::DateTime;
    using platform::DateTimeKind;
    using platform::DeviceClock;
    using platform::TimeSpan;
    const DateTime builtInStart(2026, 11, 6, 0, 0, 0, DateTimeKind::Utc);
    DeviceClock::SetTickCount64(1'000'000);
    DeviceClock::SetUtcNow(builtInStart + TimeSpan::FromHours(1));
    Fetched(R"({"enable":true})");

    // No server state: device UTC and the built-in lifecycle (the remote text is empty).
    EXPECT_EQ(DizivUdedaruveService::GetLifecycleJson(), DizivUdedaruveService::DefaultLifecycle);
    EXPECT_EQ(DizivUdedaruveService::NowUtc(), DateTime::UtcNow());
    DateTime start, end;
    ASSERT_TRUE(DizivUdedaruveService::TryGetWindowUtc(start, end));
    EXPECT_EQ(start, builtInStart);
    EXPECT_EQ(end, builtInStart + TimeSpan::FromDays(7));
    EXPECT_TRUE(DizivUdedaruveService::IsActive());
    DeviceClock::SetUtcNow(end);
    EXPECT_FALSE(DizivUdedaruveService::IsActive()) << "the end is outside";

    // A server state: its time moves with real time only, not with the device's wall clock.
    int refreshed = 0;
    auto onRefreshed = [&refreshed] { ++refreshed; };
    platform::Event<>::Callback handle(onRefreshed);
    DizivUdedaruveService::ServerStateRefreshed.Add(handle);
    const DateTime server = builtInStart + TimeSpan::FromDays(2);
    const auto state = [](DateTime now, DateTime start, DateTime end) {
        DizivUdedaruveLbState s;
        s.ServerNowMs = now.ToUnixTimeMilliseconds();
        s.StartAtMs = start.ToUnixTimeMilliseconds();
        s.EndAtMs = end.ToUnixTimeMilliseconds();
        return s;
    };
    DizivUdedaruveService::ApplyServerState(state(server, builtInStart, builtInStart + TimeSpan::FromDays(7)));
    DeviceClock::Advance(TimeSpan::FromDays(30));
    DeviceClock::AdvanceTickCount(90'000);
    EXPECT_EQ(DizivUdedaruveService::NowUtc(), server + TimeSpan::FromSeconds(90));
    EXPECT_TRUE(DizivUdedaruveService::IsActive());
    DizivUdedaruveService::ApplyServerState(state(server, server - TimeSpan::FromHours(1), server + TimeSpan::FromHours(1)));
    EXPECT_TRUE(DizivUdedaruveService::TryGetWindowUtc(start, end));
    EXPECT_EQ(end, server + TimeSpan::FromHours(1)) << "the server's window wins";
    DizivUdedaruveService::ServerStateRefreshed.Remove(handle);
    EXPECT_EQ(refreshed, 2);

    // An unusable remote lifecycle is no window: never active, and never a nightmare next.
    DizivUdedaruveService::ForgetServerState();
    Fetched(R"({"enable":true})");
    Store().SetString(DizivUdedaruveService::LifecycleRemoteKey, "{broken");
    EXPECT_FALSE(DizivUdedaruveService::TryGetWindowUtc(start, end));
    EXPECT_FALSE(DizivUdedaruveService::IsActive());
    Store().SetString(DizivUdedaruveService::PayloadKey, R"({"joined":true})");
    EXPECT_FALSE(DizivUdedaruveService::IsNextLevelNightmare()) << "the cadence is not built yet";
}

}  // namespace
