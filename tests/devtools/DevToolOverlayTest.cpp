// The developer overlay made from its template: hidden at start, pages turned with wrapping, the
// code-built pages appended (a class already among the pages is not made twice), the cheats'
// changes to the player record with their analytics words, the score and threshold texts, and the
// vibration values the phone cannot play refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/DEVTOOL.h"
#include "devtools/DevToolTemplate.h"
#include "devtools/MaxUserDataDevPanel.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "framework/bases/SceneChanger.h"
#include "framework/kit/KitConfigManager.h"
#include "framework/kit/KitResource.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/PhaseInfo.h"
#include "gameplay/level_data/LevelRuviInfoConfig.h"
#include "gameplay/level_data/UserScoringData.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/haptics/Vibrator.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/CampaignSegmentService.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using platform::GameObject;

// Records the scene changes asked of the entry.
class RecordingChanger : public SceneChanger {
  public:
    void ChangeScene(const std::string& sceneName, bool /*isShowTransition*/) override { changes.push_back(sceneName); }
    void ChangeSceneBasedOnLevel(bool /*isShowTransition*/) override {}
    void InitForSyncCloud(bool /*checkNewGame*/) override {}
    void CheckDestroy() override {}
    platform::Behaviour& EntryBehaviour() override { throw std::logic_error("not used"); }
    std::vector<std::string> changes;

    static inline RecordingChanger* current = nullptr;
    static SceneChanger* Provide() { return current; }
};

class DevToolOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        auto data = GameData::CreateGameData();
        data->coin = 200;
        data->level = 1;
        GameData::Install(std::move(data));
        UserScoringData::Install(UserScoringData::CreateUserScoringData());
        RecordingChanger::current = &changer;
        SceneChanger::SetProvider(&RecordingChanger::Provide);
        ResourceEvents::OnResource.Add(resourceListener);
        platform::Vibrator::Device().Clear();
    }
    void TearDown() override {
        platform::Application::SetDevelopmentBuild(developmentBuild);
        ResourceEvents::OnResource.Remove(resourceListener);
        SceneChanger::SetProvider(nullptr);
        RecordingChanger::current = nullptr;
        DevToolTemplate::ResetForTests();
        KitTooltipManager::ResetForTests();
        // The Swamp Quest page fills the race registry with the shipped event.
        SwampQuestRegistry::ResetForTests();
        TempData::IsDevMoreKeyToken = false;
        TempData::MultipleHalloweenToken = 1;
        TempData::MultipleMasterPassToken = 1;
        // The loaded assets die with the engine: a cache entry kept past it would read as a
        // failed load to the next case that asks for the same path.
        KitConfigManager::Clear();
        KitResource::Clear();
        engine.reset();
        UserScoringData::Install(nullptr);
        GameData::Install(nullptr);
        platform::Vibrator::Device().Clear();
        platform::Services::Reset();
    }

    // The overlay as a developer build makes it: with nothing to warn about.
    DEVTOOL* MakeOverlay() {
        DEVTOOL* overlay = DevToolTemplate::Create();
        engine->Tick();
        EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
        EXPECT_EQ(log->Count(platform::LogType::Error), 0);
        return overlay;
    }
    // A press of the control as the player's finger makes it (nothing when it is not shown).
    void Press(const platform::Ref<KitButton>& button) {
        ASSERT_TRUE(button);
        button->UiButton()->Press();
        engine->Tick();
    }
    static std::vector<int> ActivePages(const DEVTOOL& overlay) {
        std::vector<int> active;
        for (size_t i = 0; i < overlay.objPanels.size(); ++i)
            if (overlay.objPanels[i]->activeSelf()) active.push_back(static_cast<int>(i));
        return active;
    }
    static GameData& Player() { return *GameData::Instance(); }

    const bool developmentBuild = platform::Application::isDevelopmentBuild();
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    RecordingChanger changer;
    std::vector<ResourceEvent> resources;
    platform::Delegate<const ResourceEvent&> resourceListener{[this](const ResourceEvent& e) { resources.push_back(e); }};
};

// The code-built pages the overlay appends, in their order.
const std::vector<std::string> kRuntimePages = {"MaxUserDataDevPanel",    "LevelProgressionDevPanel",
                                                "LevelOverrideDebugPanel", "DizivUdedaruveDevPanel",
                                                "BoosterDevPanel",         "BoosterDebugDevPanel",
                                                "RvTicketNoAdsDevPanel",   "SwampQuestDevPanel"};

// The template's first page, two scene pages (one carrying a code-built class that is therefore not
// made again) and the other code-built pages: hidden at start, then turned both ways with wrapping;
// turning while hidden only moves the index.
TEST_F(DevToolOverlayTest, StartsHiddenAndTurnsPagesWrappingBothWays) {
    DevToolTemplate::AddScenePage("PageB", [](GameObject& page) { page.AddComponent<MaxUserDataDevPanel>(); });
    DevToolTemplate::AddScenePage("PageC", nullptr);
    DEVTOOL* overlay = MakeOverlay();
    ASSERT_NE(overlay, nullptr);
    const int last = static_cast<int>(kRuntimePages.size()) + 1;
    ASSERT_EQ(overlay->objPanels.size(), static_cast<size_t>(last + 1)) << "the scene's MaxUserDataDevPanel page wins";
    EXPECT_EQ(overlay->objPanels[1]->name(), "PageB");
    EXPECT_EQ(overlay->objPanels[2]->name(), "PageC");
    EXPECT_EQ(overlay->objPanels[3]->name(), kRuntimePages[1]);
    EXPECT_TRUE(ActivePages(*overlay).empty());
    EXPECT_FALSE(overlay->btnPrevTool->gameObject().activeSelf());
    EXPECT_FALSE(overlay->btnNextTool->gameObject().activeSelf());
    EXPECT_FALSE(overlay->IsShowPanel());

    Press(overlay->btnShowHide);
    EXPECT_EQ(ActivePages(*overlay), std::vector<int>{0});
    EXPECT_TRUE(overlay->btnPrevTool->gameObject().activeSelf());
    EXPECT_TRUE(overlay->btnNextTool->gameObject().activeSelf());

    enum Step { Next, Prev, ShowHide };
    struct Case {
        Step step;
        int index;
        std::vector<int> active;
    };
    const Case steps[] = {
        {Prev, last, {last}}, {Next, 0, {0}},  {Next, 1, {1}},    {Next, 2, {2}}, {Prev, 1, {1}},
        {ShowHide, 1, {}},    {Prev, 0, {}},   {Prev, last, {}}, {Next, 0, {}},  {ShowHide, 0, {0}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Case& c = steps[i];
        if (c.step == ShowHide) {
            Press(overlay->btnShowHide);
        } else if (overlay->IsShowPanel()) {
            Press(c.step == Next ? overlay->btnNextTool : overlay->btnPrevTool);
        } else {
            c.step == Next ? overlay->NextPanel() : overlay->PrevPanel();  // the buttons are hidden
        }
        EXPECT_EQ(overlay->CurrentPanelIndex(), c.index);
        EXPECT_EQ(ActivePages(*overlay), c.active);
    }
}

// Without a page of its class, the code-built page is appended after the scene's pages: named
// after its class, inactive, under the page container, centred 900 x 2050 at (0, -40).
TEST_F(DevToolOverlayTest, CodeBuiltPagesAreAppendedOnceInTheirPlace) {
    DEVTOOL* overlay = MakeOverlay();
    ASSERT_EQ(overlay->objPanels.size(), kRuntimePages.size() + 1);
    for (size_t i = 0; i < kRuntimePages.size(); ++i) EXPECT_EQ(overlay->objPanels[i + 1]->name(), kRuntimePages[i]);
    GameObject& first = *overlay->objPanels[0];
    GameObject& panel = *overlay->objPanels[1];
    EXPECT_NE(panel.GetComponent<MaxUserDataDevPanel>(), nullptr);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(panel.transform().parent(), first.transform().parent());
    EXPECT_EQ(panel.layer(), first.layer());
    auto* rect = dynamic_cast<platform::RectTransform*>(&panel.transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMin(), (platform::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->anchorMax(), (platform::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->pivot(), (platform::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->anchoredPosition(), (platform::Vector2{0.f, -40.f}));
    EXPECT_EQ(rect->sizeDelta(), (platform::Vector2{900.f, 2050.f}));

    overlay->RegisterRuntimePanels();
    EXPECT_EQ(overlay->objPanels.size(), kRuntimePages.size() + 1) << "a class already among the pages is skipped";

    // An overlay whose scene gave it no pages makes none and shows nothing, without failing.
    auto* bare = GameObject::Create("Bare")->AddComponent<DEVTOOL>();
    EXPECT_TRUE(bare->objPanels.empty());
    bare->ShowHide();
    bare->NextPanel();
    bare->PrevPanel();
    EXPECT_EQ(bare->CurrentPanelIndex(), 0);
}

// The segment status follows a resolution at once and is read again each time its page shows; a
// destroyed overlay is no longer called.
TEST_F(DevToolOverlayTest, SegmentStatusFollowsTheResolutionAndThePage) {
    DEVTOOL* overlay = MakeOverlay();
    const platform::Ref<platform::Text> status = overlay->txtCampaignSegmentStatus;
    EXPECT_EQ(status->text(), "Resolved: False\nSegment id:  | Segment: ");

    engine->Store()->SetInt(CampaignSegmentService::ResolvedKey, 1);
    engine->Store()->SetString(CampaignSegmentService::IdKey, " 7 ");
    engine->Store()->SetString(CampaignSegmentService::NameKey, "IAP");
    CampaignSegmentService::OnSegmentResolved.Invoke(CampaignSegmentMatch{"7", "IAP", 0});
    EXPECT_EQ(status->text(), "Resolved: True\nSegment id: 7 | Segment: IAP");
    EXPECT_EQ(log->CountContaining("[Campaign Segment] Cập nhật status dev tool"), 1);

    engine->Store()->SetString(CampaignSegmentService::NameKey, "Blended");
    Press(overlay->btnShowHide);  // the first page shows: its PanelDev reads the status again
    EXPECT_EQ(status->text(), "Resolved: True\nSegment id: 7 | Segment: Blended");

    platform::Object::DestroyImmediate(&overlay->gameObject());
    CampaignSegmentService::OnSegmentResolved.Invoke(CampaignSegmentMatch{"8", "IAA", 0});
    EXPECT_EQ(log->CountContaining("[Campaign Segment] Cập nhật status dev tool"), 1);
}

// Nine presses from the start take a multiplier to 10; the tenth brings it back to 1.
TEST_F(DevToolOverlayTest, TokenMultipliersCycleFromOneToTen) {
    DEVTOOL* overlay = MakeOverlay();
    Press(overlay->btnShowHide);
    struct Case {
        platform::Ref<KitButton> button;
        platform::Ref<platform::Text> caption;
        const int32_t& value;
        std::string prefix;
    };
    const Case cases[] = {
        {overlay->btnOnOffMoreHalloweenToken, overlay->txtOnOffMoreHalloweenToken, TempData::MultipleHalloweenToken,
         "Halloween x"},
        {overlay->btnOnOffMoreMasterPassToken, overlay->txtOnOffMoreMasterPassToken,
         TempData::MultipleMasterPassToken, "Masterpass x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        for (int i = 0; i < 9; ++i) Press(c.button);
        EXPECT_EQ(c.value, 10);
        EXPECT_EQ(c.caption->text(), c.prefix + "10");
        Press(c.button);
        EXPECT_EQ(c.value, 1);
        EXPECT_EQ(c.caption->text(), c.prefix + "1");
    }
    EXPECT_EQ(overlay->txtOnOffMoreKeyToken->text(), "More Key Token Off");
    Press(overlay->btnOnOffMoreKeyToken);
    EXPECT_TRUE(TempData::IsDevMoreKeyToken);
    EXPECT_EQ(overlay->txtOnOffMoreKeyToken->text(), "More Key Token On");
}

// The cheats change the record with the words analytics tells them apart by; the spend may go
// below 0; back at level 1 stays at 1; a level text that is no number changes nothing; outside a
// level the jump goes to "Gameplay", inside one the running scene is loaded again.
TEST_F(DevToolOverlayTest, CheatsChangeTheRecordWithTheirReasons) {
    DEVTOOL* overlay = MakeOverlay();
    Press(overlay->btnShowHide);

    Press(overlay->btnAddCoin);
    EXPECT_EQ(Player().coin, 1200);
    Press(overlay->btnUseCoin);
    Press(overlay->btnUseCoin);
    EXPECT_EQ(Player().coin, -800) << "the tool does not look at the balance";
    platform::Application::SetDevelopmentBuild(false);
    Press(overlay->btnUseCoin);
    platform::Application::SetDevelopmentBuild(developmentBuild);
    EXPECT_EQ(Player().coin, -800) << "a release build never spends below the balance";
    EXPECT_EQ(log->CountContaining("DevConsumeCoin refused"), 1);
    Press(overlay->btnUseHeart);
    EXPECT_EQ(Player().Heart(), 4);
    Press(overlay->btnAddHeart);
    EXPECT_EQ(Player().Heart(), 5);

    struct Word {
        bool earn;
        std::string name, reason;
        int32_t amount;
    };
    const Word expected[] = {
        {true, "coin", "reward", 1000}, {false, "coin", "purchase", 1000}, {false, "coin", "purchase", 1000},
        {false, "heart", "use", -1},    {true, "heart", "rewward", 1},
    };
    ASSERT_EQ(resources.size(), std::size(expected));
    for (size_t i = 0; i < resources.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(resources[i].earn, expected[i].earn);
        EXPECT_EQ(resources[i].name, expected[i].name);
        EXPECT_EQ(resources[i].reason, expected[i].reason);
        EXPECT_EQ(resources[i].amount, expected[i].amount);
        EXPECT_EQ(resources[i].placement, "tool");
    }

    Press(overlay->btnBackLevel);
    EXPECT_EQ(Player().level, 1);
    EXPECT_EQ(changer.changes, std::vector<std::string>{"Gameplay"});

    changer.changes.clear();
    for (const char* text : {"abc", "", "12.5"}) {
        overlay->inputFieldLevel->SetText(text);
        Press(overlay->btnLoadLevel);
        EXPECT_EQ(Player().level, 1) << text;
    }
    EXPECT_TRUE(changer.changes.empty());

    overlay->inputFieldLevel->SetText("25");
    Press(overlay->btnLoadLevel);
    EXPECT_EQ(Player().level, 25);
    EXPECT_EQ(changer.changes, std::vector<std::string>{"Gameplay"});

    changer.changes.clear();
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    Press(overlay->btnSkipLevel);
    EXPECT_EQ(Player().level, 26);
    EXPECT_EQ(changer.changes, std::vector<std::string>{platform::SceneManager::GetActiveScene().name});
}

TEST_F(DevToolOverlayTest, ThresholdTextsPrintWhatTheListHolds) {
    struct Case {
        std::vector<int32_t> thresholds;
        std::string text;
    };
    const Case cases[] = {
        {{20, 40, 15, 25}, "(Old)T1: 20% \nT2: 40% \nT3: 15% \nT4: 25%"},
        {{20, 40}, "(Old)T1: 20% \nT2: 40% \nT3: - \nT4: -"},
        {{}, "(Old)T1: - \nT2: - \nT3: - \nT4: -"},
        {{1, 2, 3, 4, 5}, "(Old)T1: 1% \nT2: 2% \nT3: 3% \nT4: 4%"},
    };
    for (const Case& c : cases) EXPECT_EQ(DEVTOOL::ThresholdsText("(Old)", c.thresholds), c.text);
    // Five phases: two to a line, the fifth alone.
    EXPECT_EQ(DEVTOOL::PhasesText({6, 3, 4, 5, 7}), "P1:6 - P2:3\nP3:4 - P4:5\nP5:7");
    EXPECT_EQ(DEVTOOL::PhasesText({9}), "P1:9");

    // The overlay writes them at every show and hide: a level with a short list of its own.
    DEVTOOL* overlay = MakeOverlay();
    EXPECT_TRUE(overlay->userScoreObj->activeSelf());
    EXPECT_EQ(overlay->userScoreText->text().rfind("Score: ", 0), 0u);
    EXPECT_NE(overlay->userScoreText->text().find(" - Tier: F"), std::string::npos);
    EXPECT_FALSE(overlay->boxThresholdsObj->activeSelf()) << "no level is loaded";

    auto* holder = GameObject::Create("Level")->AddComponent<LevelRuviInfoHolder>();
    holder->boxSpawnThresholds = {30, 50};
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->levelHolder = holder;
    Press(overlay->btnShowHide);
    EXPECT_TRUE(overlay->boxThresholdsObj->activeSelf());
    EXPECT_EQ(overlay->boxThresholdsText->text(), "(Old)T1: 30% \nT2: 50% \nT3: - \nT4: -");

    // Records not loaded: both status objects hide, and the button still works.
    UserScoringData::Install(nullptr);
    Press(overlay->btnShowHide);
    EXPECT_FALSE(overlay->IsShowPanel());
    EXPECT_FALSE(overlay->userScoreObj->activeSelf());
    EXPECT_FALSE(overlay->boxThresholdsObj->activeSelf());
}

// A phase-driven level lists its own phases, two to a line, when the scoring sheet has a phase plan
// for the level; without one the thresholds hide.
TEST_F(DevToolOverlayTest, PhaseDrivenLevelListsItsPhasesTwoToALine) {
    struct Cleanup {
        ~Cleanup() { KitConfigManager::Clear(); }
    } cleanup;
    LevelRuviInfoConfig::EnsureRegistered();
    KitConfigManager::RegisterType<LevelRuviInfoConfig>();
    KitConfigManager::LoadNow({LevelRuviInfoConfig::Path});
    ASSERT_NE(KitConfigManager::Get<LevelRuviInfoConfig>(), nullptr);
    DEVTOOL* overlay = MakeOverlay();

    auto* holder = GameObject::Create("Level")->AddComponent<LevelRuviInfoHolder>();
    holder->totalRuviPartCount = 30;
    holder->phasesDevTool = {{1, 6}, {2, 3}, {3, 4}, {4, 5}, {5, 12}};
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->levelHolder = holder;
    manager->currentPlan.ScoringActive = true;
    manager->currentPlan.ScoringOverridesPhases = true;
    ASSERT_FALSE(KitConfigManager::Get<LevelRuviInfoConfig>()
                     ->GetPhaseInfoFinal(TempData::GetRealLevelByOrder(1, true), 30)
                     .empty());
    Press(overlay->btnShowHide);
    EXPECT_TRUE(overlay->boxThresholdsObj->activeSelf());
    EXPECT_EQ(overlay->boxThresholdsText->text(), "P1:6 - P2:3\nP3:4 - P4:5\nP5:12");

    KitConfigManager::Clear();  // no sheet to find the plan in
    Press(overlay->btnShowHide);
    EXPECT_FALSE(overlay->boxThresholdsObj->activeSelf());
}

// Typed values the phone cannot play are refused with the tooltip, and nothing vibrates.
TEST_F(DevToolOverlayTest, VibrationRefusesValuesThePhoneCannotPlay) {
    KitTooltipManager::CreateDefault();
    DEVTOOL* overlay = MakeOverlay();
    Press(overlay->btnShowHide);
    struct Case {
        const char* amplitude;
        const char* duration;
        bool plays;
    };
    const Case cases[] = {
        {"120", "100", true}, {"-1", "100", true},  {"255", "1", true},   {"1", "50", true},
        {"0", "100", false},  {"256", "100", false}, {"-2", "100", false}, {"abc", "100", false},
        {"120", "0", false},  {"120", "-5", false},  {"120", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amplitude) + " / " + c.duration);
        KitTooltipManager::ResetForTests();
        platform::Vibrator::Device().Clear();
        overlay->inputFieldAmplitude->SetText(c.amplitude);
        overlay->inputFieldDuration->SetText(c.duration);
        overlay->OnClickBtnVibrate();
        const bool vibrated = platform::Vibrator::Device().Count() > 0;
        EXPECT_EQ(vibrated, c.plays);
        EXPECT_EQ(KitTooltipManager::Shown(), c.plays ? std::vector<std::string>{}
                                                      : std::vector<std::string>{"Number Only!"});
    }

    KitTooltipManager::ResetForTests();
    overlay->inputFieldAmplitude->SetText("120");
    overlay->inputFieldDuration->SetText("100");
    overlay->inputFieldNum->SetText("x");
    overlay->OnClickBtnVibratePattern();
    EXPECT_EQ(KitTooltipManager::Shown(), std::vector<std::string>{"Number Only! - num is Int"});
}

}  // namespace
