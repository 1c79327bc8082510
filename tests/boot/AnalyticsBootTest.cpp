// The analytics hooks the game's boot services install (the trackers, the bridge, campaign
// tracking, the welcome-back diagnostics), and the entry scene's run-long analytics components in
// a real boot of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "remote_config/BackendTestSupport.h"
#include "BootTestSupport.h"
#include "analytics/Metricove.h"
#include "analytics/ViroRazirad.h"
#include "events/seasonal/welcome_back/WelcomeBackDiagnostics.h"
#include "boot/AnalyticsBoot.h"
#include "boot/BootServices.h"
#include "framework/kit/KitConfigManager.h"
#include "framework/kit/KitResource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/AFCampaignTracking.h"
#include "remote_config/AppsFlyerUninstallEvent.h"
#include "remote_config/CampaignSegmentService.h"
#include "remote_config/FirebaseManager.h"
#include "remote_config/LevelOneABTestManager.h"
#include "remote_config/RemovePreviewABTestManager.h"
#include "remote_config/SDKManager.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using backend_test::Sent;

// The rows are a bare comma-separated list with no enclosing array brackets. The two rows
// defaulting to "true" are the ones ConfigureTrackers stores as the integer 1; the others default
// to empty text, so a test that skips ConfigureTrackers runs with no buckets or thresholds.
const char* kTable = R"(
    {"VariableName": "new_sdk_v4_configs", "Type": 2, "DefaultValue": ""},
    {"VariableName": "VOZE_enabled", "Type": 1, "DefaultValue": "true"},
    {"VariableName": "VOZE_buckets", "Type": 2, "DefaultValue": ""},
    {"VariableName": "af_VOZE_buckets", "Type": 2, "DefaultValue": ""},
    {"VariableName": "VOZE_min_revenue_filter", "Type": 2, "DefaultValue": ""},
    {"VariableName": "BB_enabled", "Type": 1, "DefaultValue": "true"},
    {"VariableName": "BB_thresholds", "Type": 2, "DefaultValue": ""},
    {"VariableName": "BB_min_revenue_filter", "Type": 2, "DefaultValue": ""}
)";
const char* kOneBucket = R"({"buckets": [{"name": "a", "threshold": 0.05}]})";
// Keeps bucket "a" exactly as in kOneBucket and adds "b", so fetching this over a stored
// kOneBucket is a real change of thresholds.
const char* kTwoBuckets = R"({"buckets": [{"name": "a", "threshold": 0.05}, {"name": "b", "threshold": 0.3}]})";
// The bucket's name ends up in the event names the tests look for: "b1" gives cb_VOZE_b1 and, for
// attribution, af_cb_VOZE_b1.
const char* kUsAttributionBucket =
    R"({"buckets": [{"name": "b1", "countries": [{"countryCode": "US", "threshold": 0.05}]}]})";
const char* kEvery3 = R"({"thresholds": [{"event_name": "rwd3", "rewarded": true, "count": 3}]})";
// Differs from kEvery3 in the count alone, 4 against 3, under the same event name.
const char* kEvery4 = R"({"thresholds": [{"event_name": "rwd3", "rewarded": true, "count": 4}]})";

// Gives the position of the first match, or sent.size() when the record is absent. So "index <
// sent.size()" is the test for presence, and in an order check a missing record sorts after all
// others instead of failing by itself.
size_t IndexOf(const std::vector<std::string>& sent, const std::string& record) {
    return static_cast<size_t>(std::find(sent.begin(), sent.end(), record) - sent.begin());
}

// The game's boot services alone, on a run with the embedded backend and a small default table.
class AnalyticsBindingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = test::EngineWithTable(data.path(), resources.path(), kTable);
        // Both counts are taken before the services exist, because the events are static and may
        // already have handlers. TheHooksGoWithTheServices compares against these baselines
        // instead of assuming zero.
        trackersBefore = SDKManager::OnBackendReadyForTrackers.Count();
        lapseBefore = FirebaseManager::OnUserLapsePropertySent.Count();
        services = MakeGameBootServices();
    }
    void TearDown() override {
        // The services go while the engine is still alive. A test may have reset them already;
        // resetting an empty pointer does nothing.
        services.reset();
        // This report and the diagnostics history are static, so they would outlast the engine. A
        // leftover lapse would break the test that expects a count of exactly 1.
        ViroRazirad::ClearPendingAfThresholdReport();
        WelcomeBackDiagnostics::ClearHistory();
        engine.reset();
        platform::Services::Reset();
    }
    // Valid only between the engine's creation in SetUp and its reset in TearDown.
    platform::DeviceStore& Store() { return *engine->Store(); }
    // The trackers' switches and thresholds as earlier fetches left them in the device store.
    void ConfigureTrackers(const char* buckets, const char* thresholds) {
        // Switches are stored as integers here, while a fetched value for the same key is the text
        // "true". The tests call this before they run the engine to readiness.
        // BB_min_revenue_filter is left at the table's empty default.
        Store().SetInt("VOZE_enabled", 1);
        Store().SetString("VOZE_buckets", buckets);
        Store().SetString("af_VOZE_buckets", kUsAttributionBucket);
        Store().SetString("VOZE_min_revenue_filter", R"({"defaultThreshold": 0})");
        Store().SetInt("BB_enabled", 1);
        Store().SetString("BB_thresholds", thresholds);
    }

    test::TempDir data;
    test::TempDir resources;
    // Declared after the folders and before the services: members are destroyed in reverse order,
    // so the services go first, then the engine, then the folders it was opened on.
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<BootServices> services;
    size_t trackersBefore = 0;
    size_t lapseBefore = 0;
};

TEST_F(AnalyticsBindingsTest, ReadinessRecordsBothTrackersSessionStartAheadOfTheHeldEvents) {
    ConfigureTrackers(kOneBucket, kEvery3);
    // Logged before either tracker has recorded anything, yet expected last in the sent list: the
    // held queue must be released only after the trackers' session-start records.
    FirebaseManager::LogEvent("held_before_ready");
    backend_test::RunUntilReady(*engine);

    const std::vector<std::string> sent = Sent();
    const size_t revenue = IndexOf(sent, "e:voze_buffer_state");
    const size_t impressions = IndexOf(sent, "e:zidadu_state");
    const size_t held = IndexOf(sent, "e:held_before_ready");
    // Asserting the last of the three is enough. With held inside the list and the chain revenue <
    // impressions < held, the other two must be present as well.
    ASSERT_LT(held, sent.size()) << ::testing::PrintToString(sent);
    EXPECT_LT(revenue, impressions) << ::testing::PrintToString(sent);
    EXPECT_LT(impressions, held) << ::testing::PrintToString(sent);
}

TEST_F(AnalyticsBindingsTest, RevenueEventsGoThroughTheBridgeAndTheAttributionPush) {
    ConfigureTrackers(kOneBucket, kEvery3);
    // Before readiness the bridge takes the events and holds them: none is lost.
    ViroRazirad::TrackAdRevenue(0.06, "REWARDED", "net", "unit", "US");
    const auto& held = FirebaseManager::Instance()->PendingEvents();
    // Searches the queue instead of checking its size, since the same call may leave other events
    // held beside the impression.
    EXPECT_TRUE(std::any_of(held.begin(), held.end(),
                            [](const auto& e) { return e.Log == ViroRazirad::ImpressionEvent; }));
    // Read before the engine has run, so the attribution push does not wait for backend readiness
    // as the analytics events do. The revenue of 0.06 from "US" is over b1's 0.05, which gives
    // exactly one push.
    auto pushed = platform::Services::EmbeddedAttribution().InAppEvents("af_cb_VOZE_b1");
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(platform::FindAttributionValue(pushed[0].values, "currency"), "USD");

    backend_test::RunUntilReady(*engine);
    const std::vector<std::string> sent = Sent();
    // Sent records carry a prefix: "e:" for an event, and "p:" with name=value for a user
    // property.
    EXPECT_LT(IndexOf(sent, "e:voze_ad_impression"), sent.size()) << ::testing::PrintToString(sent);
    EXPECT_LT(IndexOf(sent, "e:cb_VOZE_b1"), sent.size()) << ::testing::PrintToString(sent);
}

TEST_F(AnalyticsBindingsTest, AFetchHandsBothTrackersTheirThresholdChangesInOrder) {
    ConfigureTrackers(kOneBucket, kEvery3);
    // Against the stored setup only two values differ: the buckets gain "b" and the count goes
    // from 3 to 4. The rest repeat what is stored, so the two applied records come from those
    // changes.
    platform::Services::EmbeddedRemoteConfig().SetSourceValues(std::map<std::string, std::string>{
        {"VOZE_enabled", "true"},
        {"VOZE_buckets", kTwoBuckets},
        {"af_VOZE_buckets", kUsAttributionBucket},
        {"VOZE_min_revenue_filter", R"({"defaultThreshold": 0})"},
        {"BB_enabled", "true"},
        {"BB_thresholds", kEvery4}});
    backend_test::RunUntilReady(*engine);
    // Backend readiness and remote config readiness are separate states; the fetched thresholds
    // are looked for only after the second one.
    ASSERT_TRUE(engine->RunUntil([] { return FirebaseManager::IsRemoteConfigReady(); }, 60));

    const std::vector<std::string> sent = Sent();
    const size_t revenue = IndexOf(sent, "e:voze_threshold_applied");
    const size_t impressions = IndexOf(sent, "e:zidadu_applied");
    ASSERT_LT(impressions, sent.size()) << ::testing::PrintToString(sent);
    EXPECT_LT(revenue, impressions) << ::testing::PrintToString(sent);
}

TEST_F(AnalyticsBindingsTest, EverySentUserLapseIsRecordedForTheWelcomeBackDiagnostics) {
    backend_test::RunUntilReady(*engine);
    FirebaseManager::SetUserProperty("user_lapse", "cycle_1_3");
    // A second property of another name shows that the hook records user_lapse alone: the count
    // below stays at 1.
    FirebaseManager::SetUserProperty("user_tier", "A");
    ASSERT_EQ(WelcomeBackDiagnostics::Count(), 1u);
    EXPECT_EQ(WelcomeBackDiagnostics::Newest(0).value, "cycle_1_3");
}

TEST_F(AnalyticsBindingsTest, CampaignTrackingSendsThroughTheBridge) {
    AFCampaignTracking::Outlets& out = AFCampaignTracking::Out();
    // An assertion, not an expectation, because the rest of the test calls all four outlets.
    ASSERT_TRUE(out.IsBackendReady && out.TrackEvent && out.SetUserProperty && out.PushAttributionEvent);
    EXPECT_FALSE(out.IsBackendReady());
    // An event before readiness is held by the bridge, not refused by the backend.
    out.TrackEvent("af_call_back");
    const auto& held = FirebaseManager::Instance()->PendingEvents();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].Log, "af_call_back");
    // Unlike the event above, the attribution push is visible at once, with the backend still not
    // ready.
    out.PushAttributionEvent("af_campaign_tracking", {});
    EXPECT_EQ(platform::Services::EmbeddedAttribution().InAppEvents("af_campaign_tracking").size(), 1u);

    backend_test::RunUntilReady(*engine);
    EXPECT_TRUE(out.IsBackendReady());
    out.SetUserProperty("ua_network", "googleadwords_int");
    const std::vector<std::string> sent = Sent();
    EXPECT_LT(IndexOf(sent, "e:af_call_back"), sent.size());
    EXPECT_LT(IndexOf(sent, "p:ua_network=googleadwords_int"), sent.size());
}

TEST_F(AnalyticsBindingsTest, TheCloudRestoreMigratesTheLegacySegmentAndReportsItAgain) {
    backend_test::RunUntilReady(*engine);
    auto* object = platform::GameObject::Create("AFCampaignTracking");
    object->AddComponent<AFCampaignTracking>();
    engine->Tick();  // its first frame: unresolved, nothing to report

    // A cloud copy of an older version: resolved, with only the legacy integer.
    Store().SetInt(CampaignSegmentService::ResolvedKey, 1);
    Store().SetInt(CampaignSegmentService::LegacySegmentKey, 3);
    // The migration turns the integer 3 into the id "3" and reports it within this call: no frame
    // runs before the checks below.
    services->MigrateCampaignSegment();
    EXPECT_EQ(CampaignSegmentService::CurrentSegmentId(), "3");
    const std::vector<std::string> sent = Sent();
    EXPECT_LT(IndexOf(sent, "p:user_scenario=3"), sent.size()) << ::testing::PrintToString(sent);
}

TEST_F(AnalyticsBindingsTest, TheSceneChoiceAsksTheRemovePreviewSwitchWithoutMakingIt) {
    // Three cases in turn: no manager gives false and creates none, a manager not switched on
    // gives false, and an enabled one gives true.
    EXPECT_FALSE(services->RemovePreviewGameplayEnabled());
    EXPECT_EQ(RemovePreviewABTestManager::Find(), nullptr);
    auto* object = platform::GameObject::Create("RemovePreviewABTestManager");
    auto* manager = object->AddComponent<RemovePreviewABTestManager>();
    EXPECT_FALSE(services->RemovePreviewGameplayEnabled());
    manager->EnableSystem(true);
    EXPECT_TRUE(services->RemovePreviewGameplayEnabled());
}

TEST_F(AnalyticsBindingsTest, TheHooksGoWithTheServices) {
    ASSERT_TRUE(AnalyticsBoot::BindingsInstalled());
    // Installing the services adds exactly two handlers to this event; destroying them must bring
    // it back to the baseline.
    EXPECT_EQ(SDKManager::OnBackendReadyForTrackers.Count(), trackersBefore + 2);
    services.reset();
    EXPECT_FALSE(AnalyticsBoot::BindingsInstalled());
    EXPECT_EQ(SDKManager::OnBackendReadyForTrackers.Count(), trackersBefore);
    EXPECT_EQ(FirebaseManager::OnUserLapsePropertySent.Count(), lapseBefore);
    // These hooks are static, so one left set would still be callable after the services it was
    // installed with are gone.
    EXPECT_FALSE(ViroRazirad::SendAnalyticsEvent);
    EXPECT_FALSE(ViroRazirad::SendAttributionEvent);
    EXPECT_FALSE(FirebaseManager::CaptureAdRevenueTracking);
}

// The entry scene with the game's own services, as the app boots it.
class GameBootAnalyticsTest : public test::BootTest {
  protected:
    void TearDown() override {
        // The run's components go with the engine; its hooks with the entry's services; the
        // configuration cache the boot filled with the tests that follow.
        engine.reset();
        platform::Services::Reset();
        KitConfigManager::Clear();
        KitResource::Clear();
        // The base comes last because it removes the log sink and unwires the features the scene
        // registration set up, which the engine may use until it is gone.
        test::BootTest::TearDown();
    }
};

// A regression: nothing started the first fetch of remote values in the game.
TEST_F(GameBootAnalyticsTest, TheFirstFetchStartsAtBackendReadinessAndTheRunServicesLiveOn) {
    // Boot() is not used here, as it would put in the recording services. With no configureEntry,
    // the entry keeps its own services and its normal loading time.
    GameSceneOptions options;
    options.levelScene = false;
    GameScenes::Register(options);
    platform::SceneManager::LoadScene(GameScenes::EntryScene);

    // No fetch before the backend is ready; the one fetch starts at readiness, ahead of the
    // callbacks that wait for readiness.
    int fetchesAtReady = -1;
    // The starting value of -1 tells "the callback never ran" apart from "it ran and saw no
    // fetch", which would be 0.
    platform::Delegate<> onReady{[&] { fetchesAtReady = log->CountContaining("Fetching data..."); }};
    FirebaseManager::onFirebaseInitSuccess.Add(onReady);
    bool fetchedEarly = false;
    const bool ready = engine->RunUntil(
        [&] {
            // Sampled each time the condition is checked, so a fetch logged at a check where the
            // backend is not ready yet is remembered even if readiness follows.
            if (!FirebaseManager::IsReady() && log->CountContaining("Fetching data...") > 0) fetchedEarly = true;
            return FirebaseManager::IsReady();
        },
        120);
    // The delegate captures locals by reference, so it is removed before the assertion below,
    // which would leave the test early on failure.
    FirebaseManager::onFirebaseInitSuccess.Remove(onReady);
    ASSERT_TRUE(ready);
    EXPECT_FALSE(fetchedEarly);
    EXPECT_EQ(fetchesAtReady, 1);
    EXPECT_TRUE(engine->RunUntil([] { return FirebaseManager::IsRemoteConfigReady(); }, 120));

    // The run-long components, kept across the scene change; the experiments switched off.
    ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() == GameEntry::GameplayScene; }, 900));
    EXPECT_NE(Metricove::Instance(), nullptr);
    AFCampaignTracking* campaign = AFCampaignTracking::Instance();
    ASSERT_NE(campaign, nullptr);
    // The uninstall component is looked up on the campaign tracker's own object, so the two must
    // stay together.
    EXPECT_NE(campaign->GetComponent<AppsFlyerUninstallEvent>(), nullptr);
    EXPECT_TRUE(platform::Services::Attribution().IsInitialized());
    // The switch also reads false when no manager exists, so the manager's presence is asserted
    // first; only then does false mean switched off.
    ASSERT_NE(RemovePreviewABTestManager::Find(), nullptr);
    EXPECT_FALSE(RemovePreviewABTestManager::IsRemovePreviewGameplayEnabled());
    ASSERT_NE(LevelOneABTestManager::Find(), nullptr);
    EXPECT_FALSE(LevelOneABTestManager::Find()->IsEnabledSystem());
    // Counted again after the scene change: the boot as a whole must start one fetch, not one for
    // each scene.
    EXPECT_EQ(log->CountContaining("Fetching data..."), 1);
}

}  // namespace
