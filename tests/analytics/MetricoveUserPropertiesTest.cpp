#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "analytics/UserPropertySources.h"
#include "boot/wiring/Wiring.h"
#include "events/EventIndexStorage.h"
#include "events/seasonal/welcome_back/WelcomeBackRules.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/net/NetSettings.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "remote_config/SDKManager.h"
#include "remote_config/UserSegmentUtils.h"
#include "../remote_config/BackendTestSupport.h"
#include "support/TempDir.h"

namespace {

using platform::AnalyticsRecord;

// The analytics layer on an engine of the test's own, sending to the embedded analytics backend
// (the default table is absent, so the remote fetch fails quietly and sends nothing).
class MetricoveUserPropertiesTest : public ::testing::Test {
  protected:
    // The properties read the features through the sources the boot registers.
    void SetUp() override {
        wiring::Foundation();
        StartEngine();
    }
    void TearDown() override {
        StopEngine();
        wiring::UnwireFoundation();
        SDKManager::RefreshUserProperties = nullptr;
        FirebaseManager::RefreshUserLapseProperty = nullptr;
        NetSettings::Reset();
        passStore.Clear();
        UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::F);
        platform::Input::Reset();
    }

    void StartEngine() {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::SystemInfo::SetProcessorType("Test Chip 8");
        auto record = GameData::CreateGameData();
        GameData::Install(std::move(record));
        // A player who consented on the consent form: personal data may be passed.
        platform::Services::EmbeddedAndroid().SetDefaultPreference("IABTCF_PurposeConsents", "11111111111");
    }
    void StopEngine() {
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
    }

    platform::EmbeddedAnalyticsService& Backend() { return platform::Services::EmbeddedAnalytics(); }
    platform::EmbeddedGameOpsService& GameOps() { return platform::Services::EmbeddedGameOps(); }
    platform::DeviceStore& Store() { return *platform::Engine::CurrentStore(); }

    // The user properties that reached the backend, "name=value", in order.
    std::vector<std::string> SentProperties() {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : Backend().Records())
            if (r.kind == AnalyticsRecord::Kind::UserProperty) out.push_back(r.name + "=" + r.value);
        return out;
    }
    std::string CachedValue(const std::string& key) {
        for (const auto& [name, value] : Metricove::UserPropertyCache())
            if (name == key) return value;
        return "<none>";
    }
    void RunUntilLookupEnds() {
        ASSERT_TRUE(engine->RunUntil([] { return !Metricove::IsFetchingIp(); }, 600));
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    test::MasterPassPayloadStore passStore;
};

// The whole refresh as the game runs it: the component hooks it into the tracking send, it runs
// once at readiness, "user_lapse" goes first, then the seventeen in their order; unchanged values
// are not sent again in the run, a changed one alone is, and the next run sends them all again.
TEST_F(MetricoveUserPropertiesTest, SeventeenPropertiesInOrderEachSentOnlyWhenChangedInTheRun) {
    GameData::Instance()->SetLevel(20);
    GameData::Instance()->WelcomeBack().lapseInitialized = true;
    GameData::Instance()->WelcomeBack().lapseDays = 9;
    Metricove::Data().IP = "203.0.113.7";
    Metricove::Data().CurrentLevel = 20;
    Metricove::Instance();
    backend_test::RunUntilReady(*engine);
    engine->RunFrames(2);

    const std::string lapse = WelcomeBackRules::LapseValue(GameData::Instance()->WelcomeBack(), WelcomeBackService::Now());
    const std::string coins = std::to_string(GameData::Instance()->Coin());
    const std::vector<std::string> expected{
        "user_lapse=" + lapse,    "current_level=20",    "balance_coin_n=" + coins,
        "win_streak_n=0",         "lose_streak_n=0",     "current_liveops=0,1,4",
        "chip_info=Test Chip 8",  "ip=203.0.113.7",      "iap_count_n=0",
        "active_days_n=0",        "user_segment=NewUser", "user_tier=F",
        "user_scoring=0",         "highest_purchase=0",  "total_purchase=0",
        "average_purchase=0",     "most_recent_purchase=0", "ecpm_first_inter=-1",
    };
    EXPECT_EQ(SentProperties(), expected);

    // Every event refreshes first; nothing changed, so nothing more is sent.
    Backend().ClearRecords();
    SDKManager::AddTrackingEvent("level_start", TrackingParameters{{"level", int32_t{20}}});
    Metricove::SetUserProperty();
    EXPECT_EQ(SentProperties(), std::vector<std::string>{});
    EXPECT_EQ(Backend().Events("level_start").size(), 1u);

    // The coins' own "resource_earn" refreshes first: the new balance alone goes, ahead of it.
    Backend().ClearRecords();
    GameData::Instance()->AddCoin(50, "test", "test");
    Metricove::SetUserProperty();
    EXPECT_EQ(SentProperties(), std::vector<std::string>{"balance_coin_n=" + std::to_string(GameData::Instance()->Coin())});

    // A new run starts with an empty cache.
    Metricove::SaveData();
    StopEngine();
    StartEngine();
    Metricove::Instance();
    backend_test::RunUntilReady(*engine);
    engine->RunFrames(2);
    const std::vector<std::string> again = SentProperties();
    EXPECT_NE(std::find(again.begin(), again.end(), "current_level=20"), again.end());
    EXPECT_NE(std::find(again.begin(), again.end(), "ip=203.0.113.7"), again.end());
}

TEST_F(MetricoveUserPropertiesTest, TierNamesWithSSReportedAsSPlus) {
    const std::vector<std::pair<UserSegmentTier, std::string>> cases{
        {UserSegmentTier::F, "F"}, {UserSegmentTier::A, "A"}, {UserSegmentTier::S, "S"}, {UserSegmentTier::SS, "S+"}};
    for (const auto& [tier, text] : cases) {
        UserSegmentUtils::SetCurrentSegmentTier(tier);
        EXPECT_EQ(Metricove::GetUserTier(), text);
        Metricove::SetUserProperty();
        EXPECT_EQ(CachedValue("user_tier"), text);
    }
}

TEST_F(MetricoveUserPropertiesTest, LiveOpsListFollowsTheLevelAndTheRunningEvents) {
    struct Case {
        int32_t level;
        std::string expected;
    };
    const std::vector<Case> byLevel{{9, ""}, {10, "0"}, {12, "0"}, {13, "0,4"}, {15, "0,1,4"}, {20, "0,1,4"}, {25, "0,1,3,4"}};
    for (const Case& c : byLevel) {
        GameData::Instance()->SetLevel(c.level);
        EXPECT_EQ(Metricove::Data().GetCurrentLiveOps(), c.expected) << "level " << c.level;
    }

    // A running Summer pass, then the two joined events, in the list's fixed order.
    GameData::Instance()->SetLevel(20);
    MasterPassPayload pass;
    pass.eventId = 2;
    pass.startedSession = true;
    passStore.Store(pass);
    EXPECT_EQ(Metricove::Data().GetCurrentLiveOps(), "0,1,4,17");
    EventIndexStorage::EnsureJoined("party_duties");
    EventIndexStorage::EnsureJoined("birthday_box");
    EXPECT_EQ(Metricove::Data().GetCurrentLiveOps(), "0,1,4,17,14,13");

    pass.endedSession = true;
    passStore.Store(pass);
    EXPECT_EQ(Metricove::Data().GetCurrentLiveOps(), "0,1,4,14,13");
}

// The features reach the properties only through the sources they register: without them a
// running pass, a held score and a consenting player leave no live-ops entry, a "0" score, no
// "ip" and no "user_lapse"; a source a test registers is listed after the level-gated features.
TEST_F(MetricoveUserPropertiesTest, FeaturesReachThePropertiesOnlyThroughTheirRegisteredSources) {
    wiring::UnwireFoundation();
    GameData::Instance()->SetLevel(20);
    GameData::Instance()->WelcomeBack().lapseInitialized = true;
    Metricove::Data().IP = "203.0.113.7";
    MasterPassPayload pass;
    pass.eventId = 2;
    pass.startedSession = true;
    passStore.Store(pass);
    UserPropertySources::LiveOps().Add("test_feature", [] { return std::optional(FeatureType::nightmare_event); });

    Metricove::SetUserProperty();
    EXPECT_EQ(CachedValue("current_liveops"), "0,1,4," + std::to_string(static_cast<int32_t>(FeatureType::nightmare_event)));
    EXPECT_EQ(CachedValue("user_scoring"), "0");
    EXPECT_EQ(CachedValue("ip"), "<none>");
    EXPECT_EQ(CachedValue("user_lapse"), "<none>");
    UserPropertySources::Clear();
}

// The lookup runs once per install: stored -> no request; while one runs no second starts; the
// answer is stored, saved and reported; a failure clears the flag so a later refresh tries again.
TEST_F(MetricoveUserPropertiesTest, IpLookupRunsOnceAtATimeAndItsAnswerIsKept) {
    GameOps().SetClientAddress("198.51.100.4");
    GameOps().Script().FailNext("no route", platform::EmbeddedGameOpsService::kIpEchoOperation);
    Metricove::SetUserProperty();
    RunUntilLookupEnds();
    EXPECT_EQ(Metricove::Data().IP, "");
    EXPECT_EQ(CachedValue("ip"), "<none>");
    EXPECT_EQ(GameOps().RequestCount(platform::EmbeddedGameOpsService::kIpEchoPath), 1);

    GameOps().Script().DelayFrames(5, platform::EmbeddedGameOpsService::kIpEchoOperation);
    Metricove::SetUserProperty();
    EXPECT_TRUE(Metricove::IsFetchingIp());
    Metricove::SetUserProperty();
    engine->Tick();
    Metricove::SetUserProperty();
    RunUntilLookupEnds();
    EXPECT_EQ(GameOps().RequestCount(platform::EmbeddedGameOpsService::kIpEchoPath), 2);
    EXPECT_EQ(Metricove::Data().IP, "198.51.100.4");
    EXPECT_EQ(CachedValue("ip"), "198.51.100.4");
    EXPECT_NE(Store().GetString(Metricove::Key, "").find("198.51.100.4"), std::string::npos);

    Metricove::SetUserProperty();
    engine->RunFrames(3);
    EXPECT_EQ(GameOps().RequestCount(platform::EmbeddedGameOpsService::kIpEchoPath), 2);
}

TEST_F(MetricoveUserPropertiesTest, AnEchoBodyThatIsNoAddressIsNeitherStoredNorSent) {
    GameOps().SetAnswer(platform::EmbeddedGameOpsService::kIpEchoPath, 200, "<html>portal</html>", "text/html");
    Metricove::SetUserProperty();
    RunUntilLookupEnds();
    EXPECT_EQ(Metricove::Data().IP, "");
    EXPECT_EQ(CachedValue("ip"), "<none>");
}

// Without the player's consent or over plain http there is no lookup and no "ip", even with an
// address stored; the reason is logged once, not before every event.
TEST_F(MetricoveUserPropertiesTest, NoConsentOrNoHttpsMeansNoLookupAndNoIpProperty) {
    struct Case {
        const char* name;
        const char* consents;  // nullptr: none stored
        const char* url;       // nullptr: the default (https)
        const char* logged;
    };
    const std::vector<Case> cases{
        {"purpose 1 refused", "0111", nullptr, "not consented"},
        {"plain http, consent given", "1111", "http://game-ops.tanglory.invalid/ip", "not https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopEngine();
        StartEngine();
        if (c.consents)
            platform::Services::EmbeddedAndroid().SetDefaultPreference("IABTCF_PurposeConsents", c.consents);
        else
            platform::Services::EmbeddedAndroid().RemoveDefaultPreference("IABTCF_PurposeConsents");
        if (c.url) NetSettings::SetIpEchoUrl(c.url);
        {
            platform::ScopedLogCapture log;
            Metricove::SetUserProperty();
            Metricove::SetUserProperty();
            engine->RunFrames(3);
            EXPECT_EQ(log->CountContaining(c.logged), 1);
        }
        EXPECT_FALSE(Metricove::IsFetchingIp());
        EXPECT_EQ(GameOps().RequestCount(platform::EmbeddedGameOpsService::kIpEchoPath), 0);
        Metricove::Data().IP = "203.0.113.7";
        Metricove::SetUserProperty();
        EXPECT_EQ(CachedValue("ip"), "<none>");
        NetSettings::Reset();
    }
}

TEST_F(MetricoveUserPropertiesTest, InclineTrackingSendsBothReadingsThirtySecondsAfterTheFirstFrame) {
    platform::Input::SetAcceleration({0.f, 0.f, -1.f});
    Metricove::Instance();
    backend_test::RunUntilReady(*engine);
    platform::Input::SetAcceleration({0.5f, -0.25f, -0.75f});
    engine->RunSeconds(27);
    EXPECT_TRUE(Backend().Events("incline_tracking").empty());
    engine->RunSeconds(4);
    const auto events = Backend().Events("incline_tracking");
    ASSERT_EQ(events.size(), 1u);
    const std::vector<platform::AnalyticsParameter> expected{{"balance_init", "(0.000, 0.000, -1.000)"},
                                                            {"balance_change", "(0.500, -0.250, -0.750)"}};
    EXPECT_EQ(events[0].parameters, expected);
    engine->RunSeconds(40);
    EXPECT_EQ(Backend().Events("incline_tracking").size(), 1u);
}

// The component's hooks are removed with it, unless someone else's replaced them meanwhile.
TEST_F(MetricoveUserPropertiesTest, HooksInstalledByTheComponentAreRemovedOnlyWhileStillItsOwn) {
    Metricove* layer = Metricove::Instance();
    ASSERT_TRUE(SDKManager::RefreshUserProperties);
    ASSERT_TRUE(FirebaseManager::RefreshUserLapseProperty);
    int others = 0;
    FirebaseManager::RefreshUserLapseProperty = [&others] { ++others; };
    platform::Object::DestroyImmediate(&layer->gameObject());
    EXPECT_FALSE(SDKManager::RefreshUserProperties);
    ASSERT_TRUE(FirebaseManager::RefreshUserLapseProperty);
    FirebaseManager::RefreshUserLapseProperty();
    EXPECT_EQ(others, 1);
}

}  // namespace
