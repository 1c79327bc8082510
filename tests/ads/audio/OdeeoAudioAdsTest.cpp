// The audio-ad bridge, manager and facade: remote switches and their fallbacks, the show
// permission and its reasons, impression reporting, reward callbacks, start-up and holds.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/audio/OdeeoAds.h"
#include "ads/audio/OdeeoBridge.h"
#include "ads/audio/OdeeoManager.h"
#include "ads/audio/OdeeoSettings.h"
#include "boot/wiring/Wiring.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

// Records what the manager asks for and never calls back. A test plays the network's answers
// itself through the manager's Handle methods, so each answer comes exactly when the test wants
// it.
class FakeAudioNetwork : public OdeeoNetworkPort {
  public:
    void SetLogLevel(int32_t level) override { logLevel = level; }
    void Start(const std::string& appKey) override { starts.push_back(appKey); }
    void CreateUnit(OdeeoAdKind, const std::string& id) override {
        // A refused id is dropped silently, so the manager can learn of it only by asking
        // PlacementExists afterwards.
        if (!refuseUnits.count(id)) units.insert(id);
    }
    bool PlacementExists(const std::string& id) const override { return units.count(id) > 0; }
    bool IsAdAvailable(const std::string& id) const override { return available.count(id) > 0; }
    void Show(const std::string& id) override { shows.push_back(id); }
    void Remove(const std::string& id) override { removes.push_back(id); }
    void Load(const std::string&) override {}
    void TrackRewardedOffer(const std::string&) override {}
    bool AnyAudioAdPlaying() const override { return false; }
    int32_t DeviceVolume() const override { return volume; }
    void Suspend(const std::string&) override {}
    void Resume(const std::string&) override {}
    void ApplicationPause(bool) override {}
    void SetIconPosition(const std::string&, int32_t, int32_t, int32_t) override {}
    std::set<std::string> ReadActivityBlacklist() const override {
        // An unset blacklist stands for a device where the list cannot be read. An empty set would
        // be a readable list without entries.
        if (!blacklist) throw std::runtime_error("no blacklist class");
        return *blacklist;
    }
    void WriteActivityBlacklist(const std::set<std::string>& entries) override { written = entries; }

    void SetIsChildDirected(bool value) override { childDirected = value; }
    void SetDoNotSell(bool value) override { doNotSell = value; }
    // Unset means the call was never made, which a plain bool could not tell apart from a false
    // that was sent.
    std::optional<bool> childDirected, doNotSell;
    std::optional<std::set<std::string>> blacklist;
    std::optional<std::set<std::string>> written;

    int32_t logLevel = -1;
    // 50 lies outside both volume notes in the diagnostics, which appear at 0 and below 20.
    int32_t volume = 50;
    std::vector<std::string> starts, shows, removes;
    std::set<std::string> units, available, refuseUnits;
};

class OdeeoAudioAdsTest : public ::testing::Test {
  protected:
    // The statics are reset before the engine is built and the player installed, so each test
    // begins with a new manager and the remote defaults of this table. The interval of 0 is
    // deliberate input too: the bridge turns it into 120 seconds.
    void SetUp() override {
        // What the ads and the events reach above them comes through the boot's wiring.
        wiring::Cores();
        // Other ads tests reach the facade, which may have left a manager behind.
        OdeeoManager::ResetStatics();
        OdeeoAds::ResetStatics();
        engine = test::EngineWithTable(data.path(), resources.path(), R"(
            {"VariableName": "enable_audio_ad", "Type": 1, "DefaultValue": "true"},
            {"VariableName": "hien_qc", "Type": 1, "DefaultValue": "true"},
            {"VariableName": "first_audio_ads", "Type": 0, "DefaultValue": "3"},
            {"VariableName": "level_show_inter", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "audio_ads_placement", "Type": 0, "DefaultValue": "1"},
            {"VariableName": "audio_ads_interval", "Type": 0, "DefaultValue": "0"})");
        GameData::Install(GameData::CreateGameData());
    }
    // Tests leave static state behind, such as listeners, test settings and CanShowOverride, and
    // rely on these resets to end it. The manager must also be dropped here, because it holds a
    // pointer to the fixture's network, which is destroyed after TearDown.
    void TearDown() override {
        wiring::UnwireCores();
        OdeeoBridge::ResetStatics();
        OdeeoManager::ResetStatics();
        OdeeoAds::ResetStatics();
        OdeeoSettings::SetInstanceForTesting(std::nullopt);
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
    }
    void SetInt(const std::string& key, int32_t value) { engine->Store()->SetInt(key, value); }
    static void SetLevel(int32_t level) { GameData::Instance()->level = level; }

    // A started manager on the fake network with one rewarded placement "rw" holding an ad.
    OdeeoManager& StartedManager() {
        // Instance() gives the manager that the last ResetStatics made way for, so a test may call
        // ResetStatics and then this helper again to get a new one.
        OdeeoManager& manager = *OdeeoManager::Instance();
        OdeeoManagerOptions options;
        options.appKey = "app-key-123456";
        options.placements = {{OdeeoAdKind::RewardedAudioIcon, "rw"}, {OdeeoAdKind::AudioIcon, "icon"}};
        manager.SetOptions(options);
        manager.SetNetwork(&network);
        // No start delay is set, so the network's Start is called within BeginInitialize.
        // HandleStartSucceeded then plays the network's answer, and the units for "rw" and "icon"
        // are created from the options.
        manager.BeginInitialize();
        manager.HandleStartSucceeded();
        // Both ids are marked available even when a test has refused one of the units. That lets a
        // test show that a unit which was not created is unavailable whatever the network says.
        network.available = {"rw", "icon"};
        return manager;
    }

    // The directories are declared before the engine, so they are destroyed after it and its files
    // have a place for as long as it lives.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    FakeAudioNetwork network;
};

// ---- remote switches ----

TEST_F(OdeeoAudioAdsTest, RemoteValuesAreNormalisedOnEveryRead) {
    struct Case {
        int32_t interval, placement, first, levelShowInter;
        int32_t wantInterval;
        OdeeoAudioPlacementMode wantMode;
        int32_t wantFirst;
    };
    // An interval of zero or less becomes 120 seconds. Placement 2 selects the gameplay mode, and
    // 0, 1 and 3 select AfterInterstitial. A positive first level is used as it is, otherwise it
    // is level_show_inter plus 2: 5 gives 7 and 0 gives 2. With 2147483647 the sum would overflow,
    // so it stops at the largest value.
    const Case cases[] = {
        {0, 1, 3, 0, 120, OdeeoAudioPlacementMode::AfterInterstitial, 3},
        {-5, 0, 0, 5, 120, OdeeoAudioPlacementMode::AfterInterstitial, 7},
        {30, 2, -1, 0, 30, OdeeoAudioPlacementMode::InGameplayInterval, 2},
        {1, 3, 0, 2147483647, 1, OdeeoAudioPlacementMode::AfterInterstitial, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        // The values change between reads with no reset, so the bridge must read the store each
        // time; a cached value would fail from the second row on.
        SetInt("audio_ads_interval", c.interval);
        SetInt("audio_ads_placement", c.placement);
        SetInt("first_audio_ads", c.first);
        SetInt("level_show_inter", c.levelShowInter);
        EXPECT_EQ(OdeeoBridge::RemoteAudioAdsInterval(), c.wantInterval);
        EXPECT_EQ(OdeeoBridge::RemoteAudioAdsPlacement(), c.wantMode);
        EXPECT_EQ(OdeeoBridge::RemoteFirstAudioAdsLevel(), c.wantFirst);
    }
}

TEST_F(OdeeoAudioAdsTest, PermissionAndItsBlockReason) {
    struct Case {
        bool qc, enabled;
        int32_t level;
        bool allowed;
        std::string reason;
    };
    // A first level of 0 falls back to level_show_inter plus 2, so the threshold in the cases
    // below is 7.
    SetInt("first_audio_ads", 0);
    SetInt("level_show_inter", 5);
    // Each refused row breaks one condition alone: level 9 passes the threshold of 7, so the first
    // two rows can fail only on their switch. Level 6 is one short, and level 7 is the first
    // allowed, so the comparison includes the threshold.
    const Case cases[] = {
        {false, true, 9, false, "remote 'hien_qc' = false (quảng cáo đang tắt)"},
        {true, false, 9, false, "remote 'enable_audio_ad' = false"},
        {true, true, 6, false, "level 6 < 'first_audio_ads' (7)"},
        {true, true, 7, true, "không bị chặn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The switches are written to the store as 1 or 0, though the remote table declares their
        // defaults as text.
        SetInt("hien_qc", c.qc ? 1 : 0);
        SetInt("enable_audio_ad", c.enabled ? 1 : 0);
        SetLevel(c.level);
        EXPECT_EQ(OdeeoBridge::CanShowAudioAds(), c.allowed);
        EXPECT_EQ(OdeeoBridge::DescribeBlockReason(), c.reason);
    }
}

TEST_F(OdeeoAudioAdsTest, AThrowingOverrideCountsAsNotAllowed) {
    // Level 50 is far above the threshold of 3 and both switches are on, so the refusal below can
    // come only from the override.
    SetLevel(50);
    ASSERT_TRUE(OdeeoBridge::CanShowAudioAds());
    // The exception must not reach the caller. It is treated as an answer of false, and the block
    // reason reads the same as for an override that returned false.
    OdeeoBridge::CanShowOverride = [] () -> bool { throw std::runtime_error("boom"); };
    EXPECT_FALSE(OdeeoBridge::CanShowAudioAds());
    EXPECT_EQ(OdeeoBridge::DescribeBlockReason(), "CanShowOverride() = false");
}

TEST_F(OdeeoAudioAdsTest, AdFormatNames) {
    // Known type names map to fixed format names. A name outside the list is just lower-cased, so
    // "NewFancyAd" is reported as "newfancyad" and a new ad type still gets a usable format.
    const std::pair<const char*, const char*> cases[] = {
        {"AudioIconAd", "audio_icon"},       {"RewardedAudioIconAd", "rewarded_audio_icon"},
        {"AudioBannerAd", "audio_banner"},   {"RewardedAudioBannerAd", "rewarded_audio_banner"},
        {"DisplayBannerAd", "display_banner"}, {"", "audio_icon"},
        {"NewFancyAd", "newfancyad"},
    };
    for (const auto& [type, want] : cases) EXPECT_EQ(OdeeoBridge::ToMetricoveAdFormat(type), want) << type;
}

// ---- impressions ----

TEST_F(OdeeoAudioAdsTest, HeldBackImpressionsKeepArrivalOrderAndTheirPlacementOfArrival) {
    // The delay must be scripted before FirebaseManager is first touched, since that starts the
    // dependency check. It keeps the backend unready while the impressions arrive.
    platform::Services::EmbeddedAnalytics().Script().DelaySeconds(30.0, "CheckDependencies");
    FirebaseManager::Instance();
    // The condition never holds, so the engine runs to the small bound of 3, well short of the
    // 30-second delay.
    engine->RunUntil([] { return false; }, 3);
    ASSERT_FALSE(FirebaseManager::IsReady());

    OdeeoReportSwitches switches;
    switches.logAdRevenueToAppsFlyer = false;
    OdeeoImpressionInfo first;
    first.PlacementId = "first";
    first.PayableAmount = 0.01;
    OdeeoBridge::TrackImpression(first, &switches);
    // The first impression is already queued in mode 1. If the placement label were worked out
    // when the queue is sent, both events would read "in_gameplay_interval".
    SetInt("audio_ads_placement", 2);  // a fetch switches the mode before the backend is ready
    OdeeoImpressionInfo second;
    second.PlacementId = "second";
    OdeeoBridge::TrackImpression(second, &switches);
    EXPECT_EQ(OdeeoBridge::PendingImpressionCount(), 2u);

    // Nothing in the test sends the queue. It empties once the backend reports ready, and the
    // order of the events below must be the order of arrival.
    ASSERT_TRUE(engine->RunUntil([] { return FirebaseManager::IsReady(); }, 100000));
    EXPECT_EQ(OdeeoBridge::PendingImpressionCount(), 0u);
    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& r : platform::Services::EmbeddedAnalytics().Events("ad_impression")) {
        const auto* unit = r.Find("ad_unit_name");
        const auto* placement = r.Find("placement");
        // A missing parameter or one that is not text shows up as "?" in the comparison instead of
        // crashing the test.
        seen.emplace_back(unit && unit->IsText() ? unit->Text() : "?",
                          placement && placement->IsText() ? placement->Text() : "?");
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"first", "after_ads_break"},
                                                                      {"second", "in_gameplay_interval"}}));
}

TEST_F(OdeeoAudioAdsTest, TheHeldBackQueueIsBounded) {
    platform::Services::EmbeddedAnalytics().Script().DelaySeconds(30.0, "CheckDependencies");
    FirebaseManager::Instance();
    OdeeoReportSwitches switches;
    switches.logAdRevenueToAppsFlyer = false;
    OdeeoImpressionInfo info;
    // The backend is not ready, so each call is queued until the cap is reached. The five calls
    // beyond it must neither grow the queue nor vanish uncounted: the queue stays at the cap and
    // the dropped count is 5. All the impressions are equal, so which five are dropped is not
    // checked.
    for (std::size_t i = 0; i < OdeeoBridge::PendingImpressionCap + 5; ++i) OdeeoBridge::TrackImpression(info, &switches);
    EXPECT_EQ(OdeeoBridge::PendingImpressionCount(), OdeeoBridge::PendingImpressionCap);
    EXPECT_EQ(OdeeoBridge::DroppedImpressionCount(), 5u);
}

TEST_F(OdeeoAudioAdsTest, AnImpressionWithoutDataStillCarriesItsPlacement) {
    OdeeoManager& manager = StartedManager();
    std::vector<OdeeoImpressionInfo> seen;
    auto handler = [&](const OdeeoImpressionInfo& info) { seen.push_back(info); };
    OdeeoManager::OnAdImpression.Add(handler);
    // With no data from the network, the manager builds the info itself: the id comes from the
    // callback's first argument, the amounts stay 0 and the type stays blank. Listeners still get
    // one event.
    manager.HandleImpression("icon", std::nullopt);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].PlacementId, "icon");
    EXPECT_EQ(seen[0].PayableAmount, 0.0);
    EXPECT_EQ(seen[0].ECPM, 0.0);
    EXPECT_TRUE(seen[0].PlacementType.empty());
}

// ---- rewards ----

TEST_F(OdeeoAudioAdsTest, EachShowWithCallbacksEndsInExactlyOneOfThem) {
    enum class Step { Reward, Close, ShowFailed };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int rewards, failures;
    };
    // The first final step decides the outcome and releases both callbacks. In the first case the
    // close after the reward adds no failure; in the last one the close has already reported
    // failure, so the late reward pays nothing.
    const Case cases[] = {
        {"reward then close", {Step::Reward, Step::Close}, 1, 0},
        {"close alone", {Step::Close}, 0, 1},
        {"show failure", {Step::ShowFailed}, 0, 1},
        {"close then late reward", {Step::Close, Step::Reward}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case keeps callbacks of the previous show from being called by
        // this one.
        OdeeoManager::ResetStatics();
        OdeeoManager& manager = StartedManager();
        int rewards = 0, failures = 0;
        // The lambdas capture counters local to this pass, so callbacks kept longer than the pass
        // would refer to dead variables.
        ASSERT_TRUE(manager.Show("rw", [&](float) { ++rewards; }, [&] { ++failures; }));
        for (Step step : c.steps) {
            if (step == Step::Reward) manager.HandleReward("rw", 1.0f);
            if (step == Step::Close) manager.HandleClose("rw", "AdCompleted");
            if (step == Step::ShowFailed) manager.HandleShowFailed("rw", "NoAd", "none");
        }
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(failures, c.failures);
    }
}

TEST_F(OdeeoAudioAdsTest, ASecondShowOfTheSameIdIsRefusedAndTheFirstStillEnds) {
    OdeeoManager& manager = StartedManager();
    int firstRewards = 0, secondFailures = 0, secondRewards = 0;
    // This show has not ended yet, so "rw" is still taken when the second one arrives.
    ASSERT_TRUE(manager.Show("rw", [&](float) { ++firstRewards; }, [] {}));
    // The refusal must not replace the stored callbacks. The caller gets false and its failure
    // callback during the call, the network sees no second Show, and the later reward goes to the
    // first caller.
    EXPECT_FALSE(manager.Show("rw", [&](float) { ++secondRewards; }, [&] { ++secondFailures; }));
    EXPECT_EQ(secondFailures, 1);  // at once, not after the first ends
    EXPECT_EQ(network.shows.size(), 1u);
    manager.HandleReward("rw", 1.0f);
    EXPECT_EQ(firstRewards, 1);
    EXPECT_EQ(secondRewards, 0);
}

TEST_F(OdeeoAudioAdsTest, AShowWithoutAnAdFailsAtOnce) {
    OdeeoManager& manager = StartedManager();
    // The unit exists but has no ad, so the request stops in the manager: the failure comes during
    // Show and the network is not asked.
    network.available.clear();
    int failures = 0;
    // A blank reward callback is accepted, so a caller who cares only about failure may leave it
    // out.
    EXPECT_FALSE(manager.Show("rw", {}, [&] { ++failures; }));
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(network.shows.empty());
    // A unit the network never created is never available, whatever the network says.
    network.available = {"ghost"};
    EXPECT_FALSE(manager.IsAvailable("ghost"));
}

TEST_F(OdeeoAudioAdsTest, ShowByKindUsesTheFirstConfiguredPlacementAndFailsAtOnceWithoutOne) {
    OdeeoSettings settings;
    OdeeoPlacement blank;
    blank.kind = OdeeoAdKind::RewardedAudioIcon;
    OdeeoPlacement rewarded;
    rewarded.kind = OdeeoAdKind::RewardedAudioIcon;
    rewarded.placementId = "rw";
    // The placement without an id comes first on purpose. A lookup by kind that took the first
    // match without checking the id would find nothing to show.
    settings.placements = {blank, rewarded};
    OdeeoSettings::SetInstanceForTesting(settings);
    StartedManager();

    // One counter serves both shows. The first must add nothing and the second, which has no
    // placement of its kind, must add one, so the total is 1.
    int failures = 0;
    EXPECT_TRUE(OdeeoAds::IsReady(OdeeoAdKind::RewardedAudioIcon));
    EXPECT_TRUE(OdeeoAds::Show(OdeeoAdKind::RewardedAudioIcon, [](float) {}, [&] { ++failures; }));
    EXPECT_EQ(network.shows, std::vector<std::string>{"rw"});
    EXPECT_FALSE(OdeeoAds::IsReady(OdeeoAdKind::AudioBanner));
    EXPECT_FALSE(OdeeoAds::Show(OdeeoAdKind::AudioBanner, {}, [&] { ++failures; }));
    EXPECT_EQ(failures, 1);
}

TEST_F(OdeeoAudioAdsTest, OptionsFromSettingsTakeTheBuildKeyAndOnlyActivePlacements) {
    OdeeoSettings settings;
    OdeeoPlacement blank;
    OdeeoPlacement icon;
    icon.placementId = "icon-1";
    settings.placements = {blank, icon};
    // The build key is shared by the whole process and is not part of the settings object. It is
    // put back right after the options are read, because TearDown does not do so.
    OdeeoSettings::SetBuildAppKey("build-key-0123456");
    const OdeeoManagerOptions options = OdeeoOptionsFromSettings(settings);
    OdeeoSettings::SetBuildAppKey("");
    EXPECT_EQ(options.appKey, "build-key-0123456");
    // Two placements go in and one comes out: the one without an id is not active and gets no
    // unit.
    ASSERT_EQ(options.placements.size(), 1u);
    EXPECT_EQ(options.placements[0].second, "icon-1");
}

// ---- start-up ----

TEST_F(OdeeoAudioAdsTest, StartsOnceAfterTheDelayOfGameTime) {
    OdeeoManager& manager = *OdeeoManager::Instance();
    OdeeoManagerOptions options;
    options.appKey = "key";
    options.initDelaySeconds = 2.0f;
    manager.SetOptions(options);
    manager.SetNetwork(&network);
    manager.BeginInitialize();
    // The second call comes while the first is still waiting and must neither restart the delay
    // nor queue another start.
    manager.BeginInitialize();
    EXPECT_TRUE(manager.Initializing());
    // Seven updates of 0.25 s make 1.75 s, short of the 2 s delay. The eighth reaches 2.0 s, and
    // the ninth leaves one update of slack, so the test does not fix which of the two sends the
    // start.
    for (int i = 0; i < 7; ++i) manager.Update(0.25f);
    EXPECT_TRUE(network.starts.empty());
    manager.Update(0.25f);
    manager.Update(0.25f);
    EXPECT_EQ(network.starts, std::vector<std::string>{"key"});
    manager.HandleStartSucceeded();
    // Once initialized, a further call is ignored and the count of starts stays at 1.
    manager.BeginInitialize();
    EXPECT_EQ(network.starts.size(), 1u);
    EXPECT_TRUE(manager.Initialized());
}

TEST_F(OdeeoAudioAdsTest, ABlankAppKeyStartsNothingAndAFailedStartMayBeRetried) {
    OdeeoManager& manager = *OdeeoManager::Instance();
    manager.SetNetwork(&network);
    OdeeoManagerOptions options;
    // A key of spaces counts as blank. Initializing must stay false here, or the real key set
    // below could not be started.
    options.appKey = "   ";
    manager.SetOptions(options);
    manager.BeginInitialize();
    EXPECT_FALSE(manager.Initializing());
    EXPECT_TRUE(network.starts.empty());

    options.appKey = "key";
    manager.SetOptions(options);
    std::vector<int32_t> codes;
    auto failed = [&](int32_t code, const std::string&) { codes.push_back(code); };
    OdeeoManager::OnInitializationFailed.Add(failed);
    manager.BeginInitialize();
    // The failure ends the initializing state without setting Initialized, so the next
    // BeginInitialize goes through and the network sees a second start.
    manager.HandleStartFailed(7, "no");
    EXPECT_EQ(codes, std::vector<int32_t>{7});
    EXPECT_FALSE(manager.Initialized());
    manager.BeginInitialize();
    EXPECT_EQ(network.starts.size(), 2u);
}

TEST_F(OdeeoAudioAdsTest, AUnitTheNetworkRefusesIsNeverCreated) {
    // The refusal must be set before StartedManager, as the units are created inside it when the
    // start succeeds.
    network.refuseUnits = {"icon"};
    OdeeoManager& manager = StartedManager();
    EXPECT_TRUE(manager.IsUnitCreated("rw"));
    EXPECT_FALSE(manager.IsUnitCreated("icon"));
    // The network reports an ad for "icon", but a unit that was not created overrules that.
    EXPECT_FALSE(manager.IsAvailable("icon"));
}

TEST_F(OdeeoAudioAdsTest, AppKeyMask) {
    // A key of up to 8 characters is hidden whole, since its first and last four would give all of
    // it away. From 9 on, those eight are shown: "abcdefghi" becomes "abcd...fghi" and hides just
    // the "e".
    const std::pair<const char*, const char*> cases[] = {
        {"", "<empty>"}, {"abcdefgh", "***"}, {"abcdefghi", "abcd...fghi"}, {"0123456789ABCDEF", "0123...CDEF"}};
    for (const auto& [key, want] : cases) EXPECT_EQ(OdeeoManager::Mask(key), want) << key;
}

TEST_F(OdeeoAudioAdsTest, DiagnosticsCarryTheVolumeNotes) {
    OdeeoManager& manager = StartedManager();
    const std::string zeroNote = "BẰNG 0 THÌ ODEEO KHÔNG TRẢ AD!";
    const std::string lowNote = "<20%: rewarded sẽ hiện prompt tăng volume";
    struct Case {
        int32_t volume;
        bool zero, low;
    };
    // The two notes exclude each other: 0 gives the zero note alone and 10 the low one. 20 is not
    // below the limit, and a negative volume such as -1 gives neither.
    for (const Case& c : {Case{0, true, false}, Case{10, false, true}, Case{-1, false, false}, Case{20, false, false}}) {
        SCOPED_TRACE(c.volume);
        network.volume = c.volume;
        const std::string text = manager.Diagnose();
        EXPECT_EQ(text.find(zeroNote) != std::string::npos, c.zero);
        EXPECT_EQ(text.find(lowNote) != std::string::npos, c.low);
        // A search backwards from position 0 can match only at the start, so this checks that the
        // report begins with its heading.
        EXPECT_EQ(text.rfind("[Odeeo] ===== ODEEO DIAGNOSTICS =====\n", 0), 0u);
        // The diagnostics are printed to the log, so the full app key must not appear in them.
        EXPECT_EQ(text.find("app-key-123456"), std::string::npos);
    }
}

TEST_F(OdeeoAudioAdsTest, DiagnosticsLinesOfALatchedKilledLevel) {
    OdeeoManager& manager = StartedManager();
    // The order builds the state in the expected lines: the level start makes InLevel true and
    // sets the interval, the exit request sets the latch, and the covering ad adds a depth of 1
    // with the kill flag. No update runs in between, so the full 120.0 s remain.
    manager.NotifyLevelStarted();
    manager.NotifyLevelExitRequested();
    manager.PushOtherFullscreenAd("BANNER expand net", true);
    const std::string text = manager.Diagnose();
    for (const char* line : {
             "[Odeeo] SDK Initialized         : True (đang init: False)\n",
             "[Odeeo]   level hiện tại        : 1\n",
             "[Odeeo]   first_audio_ads       : 3\n",
             "[Odeeo] InLevel                 : True\n",
             "[Odeeo] Chốt cấm show audio ad  : True (user bấm rời level/chơi lại)  <-- đang chặn show tới lượt chơi "
             "kế tiếp\n",
             "[Odeeo] audio_ads_placement     : 1 (AfterInterstitial)\n",
             "[Odeeo] audio_ads_interval      : 120s (đếm từ lúc vào level, cả 2 mode)\n",
             "[Odeeo] Interval còn lại        : 120.0s  <-- đang chặn show\n",
             "[Odeeo] Vé show (mode 1)        : False  <-- chờ ads_break đóng\n",
             "[Odeeo] fullscreenAdDepth       : 1\n",
             "[Odeeo] killWhileCovered        : True  <-- overlay trong app đang che: KILL + cấm mở ad mới\n",
             "[Odeeo] Lượt bù background      : còn\n",
             "[Odeeo]   RewardedAudioIcon 'rw': created=True available=True cached=False rectBlocked=False "
             "playing=False\n",
             "[Odeeo] --- Slots (đã đăng ký: 0) ---\n",
             "[Odeeo] Slot đang gắn ad        : <không có>\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

TEST_F(OdeeoAudioAdsTest, BannerExpansionFollowsTheSettingsSwitches) {
    struct Case {
        bool autoSuspend, suspendOnExpand, suspendInsteadOfKill;
        bool covers, kills;
    };
    // A banner expansion covers only when both autoSuspend and suspendOnExpand are on. The kill
    // answer depends on the third switch alone and is its opposite, so the last row kills although
    // it does not cover.
    for (const Case& c : {Case{true, true, true, true, false}, Case{true, true, false, true, true},
                          Case{true, false, true, false, false}, Case{false, true, false, false, true}}) {
        OdeeoSettings settings;
        settings.autoSuspendOnOtherFullscreenAd = c.autoSuspend;
        settings.suspendOnBannerExpand = c.suspendOnExpand;
        settings.suspendInsteadOfKillOnBannerExpand = c.suspendInsteadOfKill;
        OdeeoSettings::SetInstanceForTesting(settings);
        EXPECT_EQ(OdeeoAds::SuspendOnBannerExpand(), c.covers);
        EXPECT_EQ(OdeeoAds::KillOnBannerExpand(), c.kills);
    }
    // With covers off in the settings a covering notice changes nothing.
    OdeeoManager& manager = StartedManager();
    // The settings of the last row are still installed, with autoSuspend off, so the notice is
    // dropped before it reaches the manager and the depth stays 0.
    OdeeoAds::NotifyFullscreenAdOpened("INT net");
    EXPECT_EQ(manager.OtherFullscreenAdDepth(), 0);
}

TEST_F(OdeeoAudioAdsTest, TheActivityBlacklistIsExtendedOnceAndAFailureDoesNotStopTheStart) {
    const auto& extra = OdeeoManager::ExtraNativeAdActivities();
    // The second check puts the list into a set, so an entry listed twice would make the size fall
    // below 49.
    EXPECT_EQ(extra.size(), 49u);
    EXPECT_EQ(std::set<std::string>(extra.begin(), extra.end()).size(), 49u);
    for (bool readable : {true, false}) {
        SCOPED_TRACE(readable);
        // The manager is new on each pass, but the fake network is the fixture's, so its records
        // have to be cleared by hand.
        OdeeoManager::ResetStatics();
        network.starts.clear();
        network.written.reset();
        // In the second pass the read throws. The manager must catch that, write nothing back and
        // still send its start.
        if (readable) network.blacklist = std::set<std::string>{"com.example.Existing"};
        else network.blacklist.reset();
        OdeeoManager& manager = *OdeeoManager::Instance();
        OdeeoManagerOptions options;
        options.appKey = "key-0123456789";
        options.extendActivityBlacklist = true;
        manager.SetOptions(options);
        manager.SetNetwork(&network);
        manager.BeginInitialize();
        EXPECT_EQ(network.starts.size(), 1u);
        EXPECT_EQ(network.written.has_value(), readable);
        if (readable) {
            // The one existing entry and the 49 extra ones make 50. The write replaces the whole
            // list, so the existing entry has to be carried over.
            EXPECT_EQ(network.written->size(), 50u);
            EXPECT_TRUE(network.written->count("com.example.Existing"));
        }
    }
}

TEST_F(OdeeoAudioAdsTest, RegulationFlagsAreSentOnlyWhenAsked) {
    OdeeoManager& manager = *OdeeoManager::Instance();
    OdeeoManagerOptions options;
    options.appKey = "key-0123456789";
    options.sendDoNotSell = true;
    options.doNotSell = true;
    // The value alone is not enough: without its own send switch it stays in the options, and the
    // fake's childDirected remains unset.
    options.isChildDirected = true;  // not sent
    manager.SetOptions(options);
    manager.SetNetwork(&network);
    manager.BeginInitialize();
    manager.HandleStartSucceeded();
    EXPECT_EQ(network.doNotSell, std::optional<bool>(true));
    EXPECT_FALSE(network.childDirected.has_value());
}

// ---- holds and the ad-break ticket ----

TEST_F(OdeeoAudioAdsTest, EndHoldWithoutAHoldSendsNothing) {
    OdeeoManager& manager = StartedManager();
    // This opens a real cover of depth 1, so that a close wrongly sent by the stray EndHold would
    // show as a depth of 0.
    OdeeoAds::NotifyFullscreenAdOpened("INT net");
    OdeeoAds::EndHold("FSN");
    EXPECT_EQ(OdeeoAds::HoldDepth(), 0);
    EXPECT_EQ(manager.OtherFullscreenAdDepth(), 1);  // no close went out for the stray EndHold
}

TEST_F(OdeeoAudioAdsTest, AnAdBreakClosedDuringHoldsGivesOneTicketAfterTheLastHold) {
    OdeeoManager& manager = StartedManager();
    // Each hold also counts as a covering ad, so two holds give a depth of 2, and each EndHold
    // takes one away.
    OdeeoAds::BeginHold("FSN a");
    OdeeoAds::BeginHold("FSN b");
    // While a hold is open, a closed ad break is only remembered. The note is a single flag, so
    // two closes still give one ticket.
    OdeeoAds::NotifyAdBreakClosed();
    OdeeoAds::NotifyAdBreakClosed();
    EXPECT_EQ(manager.AdBreakTickets(), 0);
    EXPECT_EQ(manager.OtherFullscreenAdDepth(), 2);
    OdeeoAds::EndHold("FSN a");
    EXPECT_EQ(manager.AdBreakTickets(), 0);
    // The last hold ends the cover and hands over the remembered ticket, which also clears the
    // pending mark. The earlier EndHold must give none, since a hold is still open.
    OdeeoAds::EndHold("FSN b");
    EXPECT_EQ(manager.AdBreakTickets(), 1);
    EXPECT_EQ(manager.OtherFullscreenAdDepth(), 0);
    EXPECT_FALSE(OdeeoAds::AdBreakClosedPending());
}

}  // namespace
