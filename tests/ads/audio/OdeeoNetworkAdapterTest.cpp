// The audio-ad manager driven on the platform's embedded network, as the game makes it: start-up
// with the unit layout and the privacy flags, the network's notices reaching the manager, the
// game hooks living as long as the manager, and an in-level show at a screen slot.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/audio/OdeeoAdSlot.h"
#include "ads/audio/OdeeoAds.h"
#include "ads/audio/OdeeoBridge.h"
#include "ads/audio/OdeeoManager.h"
#include "ads/audio/OdeeoSettings.h"
#include "ads/audio/OdeeoUserIdBridge.h"
#include "framework/events/CommonHook.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

// Keeps the text of each message in arrival order and drops its log type, so Has finds a substring
// in any line but cannot tell a warning from plain info.
class Lines final : public platform::ILogSink {
  public:
    std::vector<std::string> lines;
    // The view is copied into an owned string, because the text it points to need not outlive the
    // call.
    void Write(platform::LogType, std::string_view message) override { lines.emplace_back(message); }
    bool Has(std::string_view text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

// Only the id and kind are set. The other fields keep the struct's defaults, so a test changes
// just the layout values it checks.
OdeeoPlacement Placement(const std::string& id, OdeeoAdKind kind) {
    OdeeoPlacement p;
    p.placementId = id;
    p.kind = kind;
    return p;
}

// Runs the real manager, bridge and settings against the embedded network under one engine per
// test. A test adjusts `settings` or the network first, then calls Started, which installs the
// settings and runs the start to its end. Much of the state is static, hence the clearing in both
// SetUp and TearDown.
class OdeeoNetworkAdapterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Forget();
        // These values are what the manager reads as remote config.
        // GameHooksLiveAsLongAsTheManager expects several of them word for word in a log line, so
        // a change here must be made there too.
        engine = test::EngineWithTable(data.path(), resources.path(), R"(
            {"VariableName": "enable_audio_ad", "Type": 1, "DefaultValue": "true"},
            {"VariableName": "hien_qc", "Type": 1, "DefaultValue": "true"},
            {"VariableName": "first_audio_ads", "Type": 0, "DefaultValue": "1"},
            {"VariableName": "level_show_inter", "Type": 0, "DefaultValue": "0"},
            {"VariableName": "audio_ads_placement", "Type": 0, "DefaultValue": "2"},
            {"VariableName": "audio_ads_interval", "Type": 0, "DefaultValue": "2"})");
        GameData::Install(GameData::CreateGameData());
        GameData::Instance()->level = 5;
        platform::Debug::AddSink(log);
        // Loads and ads are kept short so that the bounded waits in the tests end soon. A test
        // that needs an ad to stay up turns completion off instead.
        network().SetLoadLatency(0.1, 0.1);
        network().SetAdDurationSeconds(0.2);
        settings.appKey = "test-app-key-0123";
        settings.sdkLogLevel = OdeeoLogVerbosity::Debug;
        settings.autoSendAppsFlyerId = false;
        // The default pair of units. A test that wants others assigns the whole list before the
        // settings are installed.
        settings.placements = {Placement("icon", OdeeoAdKind::AudioIcon), Placement("rw", OdeeoAdKind::RewardedAudioIcon)};
    }
    // The statics are cleared while the engine still exists, since the manager was made and run
    // under it. The services, and with them the embedded network's latency, fill rate and shown
    // log, are reset last.
    void TearDown() override {
        platform::Debug::RemoveSink(log);
        Forget();
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
    }
    // Static state of the feature that must not leak from one test to the next. A new static in
    // any of these classes needs its reset here, or the result of a test comes to depend on the
    // order of the run.
    static void Forget() {
        OdeeoManager::ResetStatics();
        OdeeoAds::ResetStatics();
        OdeeoBridge::ResetStatics();
        OdeeoUserIdBridge::ResetStatics();
        OdeeoSettings::SetInstanceForTesting(std::nullopt);
        OdeeoAdSlot::SetRegistrar(nullptr);
    }
    static platform::EmbeddedAudioAdNetwork& network() { return platform::Services::EmbeddedAudioAds(); }

    // The game's manager on these settings, started on the network.
    OdeeoManager& Started() {
        // Changes to `settings` belong before this call, because the manager starts from the
        // instance installed here.
        OdeeoSettings::SetInstanceForTesting(settings);
        OdeeoManager::AutoBootstrap();
        OdeeoManager& manager = *OdeeoManager::Instance();
        manager.BeginInitialize();
        // The start completes over engine frames, not inside BeginInitialize, so the engine has to
        // run. EXPECT is used because ASSERT returns without a value, which a function returning a
        // reference cannot do; a start that times out is recorded and the test goes on.
        EXPECT_TRUE(engine->RunUntil([&] { return manager.Initialized(); }, 30));
        return manager;
    }
    // Runs the engine until the network has an ad loaded for the unit, and gives false if the
    // bound passes first. Call it before a show, also before a second show of the same unit.
    bool Available(const std::string& id) {
        return engine->RunUntil([&] { return network().IsAdAvailable(id); }, 120);
    }

    // Declared ahead of the engine that is given their paths, so the folders are destroyed after
    // it even when TearDown has not reset it.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<Lines> log = std::make_shared<Lines>();
    OdeeoSettings settings;
};

// One unit for each layout path: a plain icon, an icon with a bad spot, a rewarded icon with
// colours, an audio banner and a display banner. The checks read what the network received, not
// what the settings hold.
TEST_F(OdeeoNetworkAdapterTest, StartCreatesEveryUnitWithItsLayoutAndSendsThePrivacyFlagsAsked) {
    OdeeoPlacement icon = Placement("icon", OdeeoAdKind::AudioIcon);
    icon.iconPosition = OdeeoIconSpot::TopRight;
    icon.iconOffsetX = 5;
    // A negative offset next to a positive one shows that the sign and the axis both survive the
    // trip.
    icon.iconOffsetY = -6;
    icon.iconSize = 64;
    OdeeoPlacement stray = Placement("stray", OdeeoAdKind::AudioIcon);
    // No enumerator has this value, as can happen when a number comes from data. It must end as
    // icon code 7 and still create the unit, not drop it.
    stray.iconPosition = static_cast<OdeeoIconSpot>(12);
    OdeeoPlacement rewarded = Placement("rw", OdeeoAdKind::RewardedAudioIcon);
    rewarded.rewardedPopUp = OdeeoRewardedPopUp::Banner;
    // The colour reaches the network for this rewarded unit. The display banner below sets the
    // same switch and must still arrive with no colour.
    rewarded.overrideColors = true;
    rewarded.progressBarColor = {1, 0, 0, 1};
    OdeeoPlacement banner = Placement("ban", OdeeoAdKind::AudioBanner);
    banner.bannerPosition = OdeeoBannerSpot::TopCenter;
    OdeeoPlacement display = Placement("disp", OdeeoAdKind::DisplayBanner);
    display.overrideColors = true;
    settings.placements = {icon, stray, rewarded, banner, display};
    // Each privacy flag has a value and a separate send switch. Child-directed has both on and
    // arrives as true; do-not-sell has only its value on, so the network keeps false.
    settings.sendIsChildDirected = true;
    settings.isChildDirected = true;
    settings.doNotSell = true;  // not sent: sendDoNotSell is off
    OdeeoManager& manager = Started();

    // The level comes from the fixture's Debug setting, which maps to 2 on the network.
    EXPECT_EQ(network().LogLevel(), 2);
    for (const char* id : {"icon", "stray", "rw", "ban", "disp"}) EXPECT_TRUE(manager.IsUnitCreated(id)) << id;
    const auto* iconUnit = network().Unit("icon");
    EXPECT_EQ(iconUnit->iconCode, 2);
    EXPECT_EQ(iconUnit->offsetX, 5);
    EXPECT_EQ(iconUnit->offsetY, -6);
    EXPECT_EQ(iconUnit->iconSize, 64);
    EXPECT_EQ(network().Unit("stray")->iconCode, 7) << "a spot outside 0..8 is the bottom centre";
    EXPECT_EQ(network().Unit("rw")->popUpStyle, platform::AudioAdPopUpStyle::Banner);
    EXPECT_EQ(network().Unit("rw")->progressBar, (platform::AudioAdColor{1, 0, 0, 1}));
    EXPECT_EQ(network().Unit("ban")->bannerCode, 1);
    EXPECT_FALSE(network().Unit("disp")->progressBar.has_value()) << "display banners keep their colours";
    EXPECT_FALSE(network().Unit("icon")->popUpStyle.has_value());
    EXPECT_TRUE(network().IsChildDirected());
    EXPECT_FALSE(network().IsDoNotSell());
    // The key is logged as its first and last four characters: test-app-key-0123 becomes
    // test...0123. The second check covers all captured lines, so no other message may print the
    // key whole.
    EXPECT_TRUE(log->Has("Initialize... (appKey=test...0123)"));
    EXPECT_FALSE(log->Has("test-app-key-0123"));
}

TEST_F(OdeeoNetworkAdapterTest, ARewardedShowEndsInOneCallbackThroughTheNetworksNotices) {
    // `rewards` and `failures` are the exact callback counts expected from one show; in each case
    // one is 1 and the other 0.
    struct Case {
        const char* name;
        bool userCloses;
        int rewards, failures;
    };
    OdeeoManager& manager = Started();
    std::vector<OdeeoImpressionInfo> impressions;
    const platform::Delegate<const OdeeoImpressionInfo&> onImpression(
        [&](const OdeeoImpressionInfo& info) { impressions.push_back(info); });
    OdeeoManager::OnAdImpression.Add(onImpression);
    // The same unit twice: after a close the network loads the next ad.
    for (const Case& c : {Case{"played to its end", false, 1, 0}, Case{"closed by the player", true, 0, 1}}) {
        SCOPED_TRACE(c.name);
        // Without this the second round would see the first round's impression and stop waiting
        // before its own ad had begun.
        impressions.clear();
        ASSERT_TRUE(Available("rw"));
        int rewards = 0, failures = 0;
        ASSERT_TRUE(manager.Show("rw", [&](float) { ++rewards; }, [&] { ++failures; }));
        // The impression marks that the ad is running, so the simulated close below lands on a
        // live show and not on one still being set up.
        ASSERT_TRUE(engine->RunUntil([&] { return !impressions.empty(); }, 10));
        if (c.userCloses) network().SimulateUserClose("rw");
        // The result needs no check of its own: a timeout leaves both counts at 0, which matches
        // neither case.
        engine->RunUntil([&] { return rewards + failures > 0; }, 120);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(impressions[0].PlacementId, "rw");
        EXPECT_EQ(impressions[0].PlacementType, "RewardedAudioIconAd");
        EXPECT_EQ(OdeeoBridge::ToMetricoveAdFormat(impressions[0].PlacementType), "rewarded_audio_icon");
    }
}

// Follows the game hooks from subscription to the manager's end: start and retry put the gate in a
// level, a loss takes it out.
TEST_F(OdeeoNetworkAdapterTest, GameHooksLiveAsLongAsTheManager) {
    OdeeoManager& manager = Started();
    ASSERT_TRUE(OdeeoBridge::GameHooksSubscribed());
    CommonHook::InvokeOnStartLevel();
    EXPECT_TRUE(manager.Gate().InLevel());
    CommonHook::InvokeOnLose();
    EXPECT_FALSE(manager.Gate().InLevel());
    CommonHook::InvokeOnRetryLevel();
    EXPECT_TRUE(manager.Gate().InLevel());
    // The line is matched whole, so the order of the fields and the spelling of True are part of
    // what is checked.
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_TRUE(log->Has("[Odeeo] Đọc lại config sau khi remote config fetch xong (success=True): enable_audio_ad=True, "
                         "audio_ads_placement=2, first_audio_ads=1, audio_ads_interval=2"));

    // The `manager` reference must not be used after this; the remaining checks go through static
    // calls only.
    OdeeoManager::Destroy();
    EXPECT_FALSE(OdeeoBridge::GameHooksSubscribed());
    CommonHook::InvokeOnStartLevel();
    EXPECT_FALSE(OdeeoManager::Exists()) << "a hook after the manager's end makes no new one";
}

TEST_F(OdeeoNetworkAdapterTest, AnInLevelShowPinsTheIconToTheSlotAndACoverSuspendsIt) {
    // The icon has to stay on screen through the linking and cover checks below; with the
    // fixture's 0.2-second ads it could end before them.
    network().SetShowsNeverComplete(true);
    auto* canvasGo = platform::GameObject::CreateWith<platform::RectTransform>("HudCanvas");
    canvasGo->AddComponent<platform::Canvas>();
    auto* slotGo = platform::GameObject::CreateWith<platform::RectTransform>("IconSlot");
    slotGo->transform().SetParent(&canvasGo->transform());
    // The cast holds because the object was created with a RectTransform as its transform.
    auto& rect = static_cast<platform::RectTransform&>(slotGo->transform());
    rect.SetSizeDelta({80, 80});
    // Started is not used here: the slot has to bring the manager to life, and the level hook has
    // to start the network, with no direct BeginInitialize.
    OdeeoSettings::SetInstanceForTesting(settings);
    OdeeoManager::AutoBootstrap();
    slotGo->AddComponent<OdeeoAdSlot>();  // the slot makes the manager, which subscribes the hooks
    ASSERT_TRUE(OdeeoManager::Exists());
    CommonHook::InvokeOnStartLevel();  // the gate opens and starts the network
    ASSERT_TRUE(engine->RunUntil([] { return !network().ShownLog().empty(); }, 60 * 10));
    // The fixture also has the rewarded unit, yet only the icon may be shown without being asked
    // for.
    EXPECT_EQ(network().ShownLog(), std::vector<std::string>{"icon"});
    const auto* unit = network().Unit("icon");
    ASSERT_TRUE(unit->linkedRect.has_value());
    EXPECT_EQ(unit->linkedCanvas, "HudCanvas");
    EXPECT_FLOAT_EQ(unit->linkedRect->width, 80);

    // A cover opened without the second argument only suspends the playing unit, and its close
    // resumes it.
    OdeeoAds::NotifyFullscreenAdOpened("INT net");
    EXPECT_TRUE(network().Unit("icon")->suspended);
    OdeeoAds::NotifyFullscreenAdClosed("INT net");
    EXPECT_FALSE(network().Unit("icon")->suspended);

    // A killing cover switches the slot off and its collapse on again; a slot destroyed while
    // off is forgotten, not switched on.
    auto* slot = slotGo->GetComponent<OdeeoAdSlot>();
    OdeeoManager& manager = *OdeeoManager::Instance();
    OdeeoAds::NotifyFullscreenAdOpened("BANNER expand net", true);
    EXPECT_FALSE(slot->enabled());
    EXPECT_EQ(manager.Gate().SlotsDisabledCount(), 1);
    // Opening and closing carry different names, "expand" and "collapse", and must still count as
    // one pair.
    OdeeoAds::NotifyFullscreenAdClosed("BANNER collapse net");
    EXPECT_TRUE(slot->enabled());
    // Switching the slot back on must leave one registration, not add a second.
    EXPECT_EQ(manager.Gate().RegisteredSlotCount(), 1);
    OdeeoAds::NotifyFullscreenAdOpened("BANNER expand net", true);
    // The slot is destroyed while the cover holds it off, so the gate must drop its entry at once.
    // Otherwise the close below would reach for an object that is gone.
    platform::Object::DestroyImmediate(slotGo);
    EXPECT_EQ(manager.Gate().SlotsDisabledCount(), 0);
    OdeeoAds::NotifyFullscreenAdClosed("BANNER collapse net");
    EXPECT_EQ(manager.Gate().RegisteredSlotCount(), 0);
}

}  // namespace

TEST_F(OdeeoNetworkAdapterTest, ADisplayBannerWithoutFillIsReportedAndAudioUnitsStayQuiet) {
    settings.placements = {Placement("icon", OdeeoAdKind::AudioIcon), Placement("disp", OdeeoAdKind::DisplayBanner)};
    // Set before the start, so the very first load of both units finds nothing.
    network().SetFillRate(0);
    Started();
    ASSERT_TRUE(engine->RunUntil([&] { return log->Has("Display OnLoadFailed [disp] NoFill"); }, 60));
    EXPECT_FALSE(log->Has("Display OnLoadFailed [icon]")) << "audio units just wait for a fill";
}

TEST_F(OdeeoNetworkAdapterTest, ThePublisherIdAndPrivacyStringReachTheNetworkOnlyWhenGiven) {
    // No manager is started in this test: the setters reach the network directly.
    OdeeoAds::SetPublisherUserId("");
    OdeeoAds::SetDoNotSellPrivacyString("");
    EXPECT_EQ(network().PublisherUserId(), "");
    OdeeoAds::SetPublisherUserId("player-7");
    OdeeoAds::SetDoNotSellPrivacyString("1YNN");
    OdeeoAds::SetPublisherUserId("");  // an empty one keeps what was sent
    EXPECT_EQ(network().PublisherUserId(), "player-7");
    EXPECT_EQ(network().DoNotSellPrivacyString(), "1YNN");
}
