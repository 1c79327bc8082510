// The level diagnostics pages: the range texts with their fallbacks, the drag page's number
// reading and all-or-nothing apply, the level information at Home and in a level, and the loop
// bookkeeping page.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "analytics/Metricove.h"
#include "devtools/LevelInforPanel.h"
#include "devtools/LevelLoopInfoPanel.h"
#include "devtools/ModelDragDebugPanel.h"
#include "gameplay/GameConfig.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/PhaseInfo.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/ModelDragRotate.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;

// An engine with its own device store (the remote values) and the remote-values manager; a page
// root made inactive, filled by a page's BuildPage and shown as the overlay shows it.
class LevelDiagnosticsTest : public ::testing::Test {
  protected:
    // The manager is added to an object created after the engine, so each test starts with an
    // engine of its own, a data directory of its own and a remote-values manager already in place.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameObject::Create("Remote")->AddComponent<FirebaseManager>();
    }
    // The engine is torn down first, while a record may still be installed. Clearing the record
    // afterwards matters because the loop page test installs one, and its first half expects to
    // start with none.
    void TearDown() override {
        engine.reset();
        GameData::Install(nullptr);
    }

    // Leaves the page inactive, so a test can still write store values or level state before
    // calling Show. It also sets page_, which Show and the lookups below dereference, so it has to
    // run before them.
    GameObject& Page(void (*build)(GameObject&)) {
        GameObject* page = GameObject::CreateWith<platform::RectTransform>("Page");
        page->SetActive(false);
        build(*page);
        page_ = page;
        return *page;
    }
    // Switching off first makes each call a fresh activation even when the page is already up.
    // Tests change the level state and call this again to have the texts rewritten.
    void Show() {
        page_->SetActive(false);
        page_->SetActive(true);
    }
    // An absent child gives a marker such as "<missing BoxGenTxt>", so a comparison fails with the
    // name in its message instead of crashing. A child that is found must carry a Text component.
    std::string Text(const std::string& name) const {
        platform::Transform* found = page_->transform().Find(name);
        return found ? found->gameObject().GetComponent<platform::Text>()->text() : "<missing " + name + ">";
    }
    // Unlike Text, this has no fallback: the child must exist and hold an InputField. The
    // reference serves both for reading the text and for typing into the field.
    platform::InputField& Input(const std::string& name) const {
        return *page_->transform().Find(name)->gameObject().GetComponent<platform::InputField>();
    }
    void Press(const std::string& name) const {
        page_->transform().Find(name)->gameObject().GetComponent<platform::Button>()->Press();
    }

    // A running level: its manager with a configuration, and the template's holder.
    GameManager& EnterLevel(const std::string& templateName) {
        // The configuration and the holder are kept in the fixture's members so a test can go on
        // changing them after the level has started. The template name becomes the holder object's
        // name, which is where the prefab id on the page comes from.
        config = platform::ScriptableObject::CreateInstance<GameConfig>();
        GameManager* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->gameConfig = config;
        holder = GameObject::Create(templateName)->AddComponent<LevelRuviInfoHolder>();
        manager->levelHolder = holder;
        return *manager;
    }

    // Declared before the engine, so it is destroyed after it: the directory that the engine uses
    // as its data directory outlives it.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    // Null until Page runs. This and the two pointers below only refer to engine objects; the
    // fixture does not delete them itself.
    GameObject* page_ = nullptr;
    GameConfig* config = nullptr;
    LevelRuviInfoHolder* holder = nullptr;
};

// The same raw text goes through both readers, which accept different shapes: the design range is
// a bare "[from,to]", the scoring range an object with a "value" array. Text in the other reader's
// shape therefore falls back, to 1-99999 or to 1-50.
TEST(LevelDiagnosticsTexts, RangesReadOrFallBackWithTheRawText) {
    struct Case {
        const char* raw;
        const char* design;
        const char* scoring;
    };
    // Equal ends are a valid range while reversed ends are not. Blanks are tolerated when reading,
    // yet the raw text is echoed with its blanks kept, and angle brackets are escaped so that
    // "<b>x" cannot act as markup in the label.
    const Case cases[] = {
        {"[5,20]", "5-20", "1-50 (raw \"[5,20]\")"},
        {" [ 5 , 5 ] ", "5-5", "1-50 (raw \" [ 5 , 5 ] \")"},
        {"5,20", "1-99999 (raw \"5,20\")", "1-50 (raw \"5,20\")"},
        {"[20,5]", "1-99999 (raw \"[20,5]\")", "1-50 (raw \"[20,5]\")"},
        {"", "1-99999 (raw \"\")", "1-50 (raw \"\")"},
        {"{\"value\":[3,40]}", "1-99999 (raw \"{\"value\":[3,40]}\")", "3-40"},
        {"{\"value\":[40,3]}", "1-99999 (raw \"{\"value\":[40,3]}\")", "1-50 (raw \"{\"value\":[40,3]}\")"},
        {"<b>x", "1-99999 (raw \"&lt;b&gt;x\")", "1-50 (raw \"&lt;b&gt;x\")"},
    };
    platform::ScopedLogCapture quiet;  // the invalid scoring texts warn
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(LevelInforPanel::RangeApplyText(c.raw), c.design);
        EXPECT_EQ(LevelInforPanel::ApplyScoreLevelsText(c.raw), c.scoring);
    }
}

// A comma is read as the decimal point, so "1,5" gives 1.5, while "1,000.5" is refused because
// grouped thousands are not understood.
TEST(LevelDiagnosticsTexts, DragFieldsReadInvariantNumbersAndRefuseTheRest) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // Blanks, tabs and newlines around a number are ignored. "1e39" is beyond the largest finite
    // float, about 3.4e38, and must give no value instead of infinity.
    const Case cases[] = {
        {"1,5", 1.5f},     {" -2e1 ", -20.f},  {"1e-2", 0.01f},  {"+.25", 0.25f}, {"\t3\n", 3.f},
        {"nan", {}},       {"NaN", {}},        {"inf", {}},      {"Infinity", {}}, {"-Infinity", {}},
        {"1e39", {}},      {"", {}},           {"  ", {}},       {"abc", {}},      {"1.2.3", {}},
        {"1,000.5", {}},   {"0x10", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<float> read = ModelDragDebugPanel::ParseNumber(c.text);
        // Stops the test on a mismatch, because the comparison below dereferences the expected
        // value whenever a number was read.
        ASSERT_EQ(read.has_value(), c.value.has_value());
        if (read) {
            EXPECT_FLOAT_EQ(*read, *c.value);
        }
    }
    // At most three decimals are kept and trailing zeros are dropped: 1.23456 rounds to 1.235, and
    // 0.0004 rounds to 0.000, which is written as "0".
    EXPECT_EQ(ModelDragDebugPanel::FormatNumber(1.23456f), "1.235");
    EXPECT_EQ(ModelDragDebugPanel::FormatNumber(2.f), "2");
    EXPECT_EQ(ModelDragDebugPanel::FormatNumber(0.5f), "0.5");
    EXPECT_EQ(ModelDragDebugPanel::FormatNumber(0.0004f), "0");
}

TEST_F(LevelDiagnosticsTest, ScoringStatusNamesWhatTheSheetLacks) {
    struct Case {
        bool active, overridesPhases, thresholdsFromSheet, phasesFromSheet;
        const char* text;
    };
    // An inactive plan gives "off" whatever the other flags say. A missing phase sheet counts only
    // when the plan overrides phases: the fourth row lacks both sheets but names the threshold
    // alone.
    const Case cases[] = {
        {false, true, false, false, "off"},
        {true, false, true, false, "active"},
        {true, true, true, true, "active"},
        {true, false, false, false, "active, miss sheet threshold -> prefab"},
        {true, true, true, false, "active, miss sheet phase -> prefab"},
        {true, true, false, false, "active, miss sheet threshold+phase -> prefab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelDesignPlan plan;
        plan.ScoringActive = c.active;
        plan.ScoringOverridesPhases = c.overridesPhases;
        GameObject* go = GameObject::Create("Level");
        // This local holder hides the fixture's member of the same name, which stays null in this
        // test.
        auto* holder = go->AddComponent<LevelRuviInfoHolder>();
        holder->ThresholdsFromScoringSheet = c.thresholdsFromSheet;
        holder->PhasesFromScoringSheet = c.phasesFromSheet;
        EXPECT_EQ(LevelInforPanel::ScoringStatusText(plan, *holder), c.text);
        // Removed at once, so no holder from an earlier row is left in the scene when the next one
        // is checked.
        platform::Object::DestroyImmediate(go);
    }
}

// Outside a level only the remote values show; in a level the plan, the template without its
// clone suffix, the pacing played against the plan's and the phases in id order.
TEST_F(LevelDiagnosticsTest, LevelInformationAtHomeAndInALevel) {
    // The store is filled before the page is shown. The scoring range is reversed on purpose, so
    // the page has to show the 1-50 fallback next to a design range that reads normally.
    engine->CurrentStore()->SetString(LevelInforPanel::KeyRangeApplyDesignSet, "[5,20]");
    engine->CurrentStore()->SetString("apply_score_levels", "{\"value\":[20,5]}");
    engine->CurrentStore()->SetInt("level_design_set", 3);
    engine->CurrentStore()->SetInt("apply_score_ver", 2);
    engine->CurrentStore()->SetInt("apply_score_on_hard_levels", 1);
    Page(LevelInforPanel::BuildPage);
    Show();
    EXPECT_EQ(Text("RangeApplyTxt"), "5-20");
    EXPECT_EQ(Text("ApplyScoreLevelsTxt"), "1-50 (raw \"{\"value\":[20,5]}\")");
    EXPECT_EQ(Text("ApplyScoreOnHardLevelsTxt"), "True");
    EXPECT_EQ(Text("LevelDesignSetTxt"), "3 | run ?");
    EXPECT_EQ(Text("ApplyScoreVerTxt"), "2");
    for (const char* empty : {"LevelOrderTxt", "PrefabIdTxt", "BoxGenTxt", "LevelDesignInforTxt"})
        EXPECT_EQ(Text(empty), "") << empty;

    // The blanks and the clone suffix are both expected to disappear, leaving "Level_12".
    GameManager& manager = EnterLevel(" Level_12(Clone) ");
    manager.currentPlan.OrderLevel = 7;
    manager.currentPlan.RealLevel = 12;
    manager.currentPlan.SetId = "set_b";
    manager.currentPlan.Pacing = LevelPacing::Phase;
    manager.currentPlan.ScoringActive = true;
    manager.currentPlan.ScoringVer = 4;
    manager.runPacing = LevelPacing::Phase;
    // Only the phases are marked as coming from the sheet. That yields "Phase (Scoring)" in the
    // details and "miss sheet threshold" in the status at the same time.
    holder->PhasesFromScoringSheet = true;
    PhaseInfo second(2, 9);
    second.Difficults = {PhaseDiffcult::Hard, PhaseDiffcult::EasyA};
    PhaseInfo first(1, 5);
    first.Difficults = {PhaseDiffcult::VeryEasy};
    // Stored with id 2 ahead of id 1, so the expected listing passes only if the page sorts by id.
    holder->phasesDevTool = {second, first};
    Show();
    EXPECT_EQ(Text("LevelOrderTxt"), "7 (real 12)");
    EXPECT_EQ(Text("PrefabIdTxt"), "Level_12");
    EXPECT_EQ(Text("LevelDesignSetTxt"), "3 | run ? | prefab set_b");
    // In a level the plan's version 4 takes the place of the remote value 2 shown at Home.
    EXPECT_EQ(Text("ApplyScoreVerTxt"), "4 (active, miss sheet threshold -> prefab)");
    EXPECT_EQ(Text("BoxGenTxt"), "2 Phase");
    EXPECT_EQ(Text("LevelDesignInforTxt"), "Phase (Scoring)\n1. Ruvi: 5 Diff: VeryEasy\n2. Ruvi: 9 Diff: Hard,EasyA\n");

    // Played by thresholds although the plan asked for phases.
    manager.runPacing = LevelPacing::Threshold;
    // The plan still says Phase, so the page must add "(plan Phase)" to the pacing actually
    // played. The thresholds were not marked as coming from the sheet, hence "(prefab)".
    holder->boxSpawnThresholds = {20, 40, 15, 25};
    Show();
    EXPECT_EQ(Text("BoxGenTxt"), "1 Threshold (plan Phase)");
    EXPECT_EQ(Text("LevelDesignInforTxt"), "Threshold (prefab)\nT1: 20%\nT2: 40%\nT3: 15%\nT4: 25%\n");
}

// At Home the fields are emptied and nothing applies. In a level: one field that does not read
// (or is negative) names itself and writes nothing; nine that read reach the configuration and
// the running rotation, and reload in the short form.
TEST_F(LevelDiagnosticsTest, DragPageAppliesAllNineOrNothing) {
    Page(ModelDragDebugPanel::BuildPage);
    Show();
    auto* panel = page_->GetComponent<ModelDragDebugPanel>();
    EXPECT_EQ(Text("StatusText"), "Cannot load values: GameManager/GameConfig unavailable.");
    EXPECT_EQ(Text("GameStateText"), "GameConfig: missing\nModelDragRotate: missing");
    EXPECT_EQ(Input("RotationSpeedInput").text(), "");
    Press("ApplyButton");
    EXPECT_EQ(panel->status(), "Apply failed: GameManager/GameConfig unavailable.");

    GameManager& manager = EnterLevel("Level_3");
    config->rotationSpeed = 1.23456f;
    config->smoothing = 2.f;
    GameObject* model = GameObject::Create("Model", &holder->transform());
    // The rotation sits on a child of the holder, and the manager points at that child. The end of
    // the test takes both away to reach the "not found" status.
    auto* rotate = model->AddComponent<ModelDragRotate>();
    manager.targetLevelTransform = &model->transform();
    Show();
    EXPECT_EQ(Text("StatusText"), "Loaded current drag values.");
    EXPECT_EQ(Text("GameStateText"), "GameConfig: OK\nModelDragRotate: OK");
    EXPECT_EQ(Input("RotationSpeedInput").text(), "1.235");
    EXPECT_EQ(Input("SmoothingInput").text(), "2");

    const char* names[] = {"RotationSpeedInput",    "AutoRotateSpeedInput", "IdleDelayInput",
                           "SmoothingInput",        "DragAccelerationInput", "DragDampingInput",
                           "DragSlowGainInput",     "DragFastGainInput",     "DragFastSpeedInput"};
    // Paired by index with the names above. The nine values differ from one another, so two fields
    // written the wrong way round would show up in the checks after the apply.
    const char* good[] = {"0,5", "12", " 1e0 ", "8", "100", "30", "0.4", "1.6", "2E3"};
    for (size_t i = 0; i < 9; ++i) Input(names[i]).SetText(good[i]);
    // These two fields come before smoothing in the list and already hold new valid inputs, 0.5
    // and 12. An apply that wrote while it was still reading would have changed them before
    // reaching the bad field.
    const float rotationBefore = config->rotationSpeed;
    const float autoRotateBefore = config->autoRotateSpeed;
    // "-1" is a readable number, as "-2e1" is for ParseNumber, so its refusal comes from the apply
    // step and not from the reader.
    for (const char* bad : {"abc", "-1", "nan", ""}) {
        SCOPED_TRACE(bad);
        Input("SmoothingInput").SetText(bad);
        Press("ApplyButton");
        EXPECT_EQ(Text("StatusText"), "Invalid number: smoothing");
        EXPECT_FLOAT_EQ(config->rotationSpeed, rotationBefore) << "nothing written";
        EXPECT_FLOAT_EQ(config->autoRotateSpeed, autoRotateBefore);
    }
    // Now the bad field is the last of the nine and smoothing is valid again, so the status must
    // name the new culprit instead of repeating the old one.
    Input("DragFastSpeedInput").SetText("inf");
    Input("SmoothingInput").SetText("8");
    Press("ApplyButton");
    EXPECT_EQ(Text("StatusText"), "Invalid number: dragFastSpeed");

    Input("DragFastSpeedInput").SetText("2E3");
    Press("ApplyButton");
    EXPECT_EQ(Text("StatusText"), "Applied to GameConfig and current ModelDragRotate.");
    EXPECT_FLOAT_EQ(config->rotationSpeed, 0.5f);
    EXPECT_FLOAT_EQ(config->autoRotateSpeed, 12.f);
    EXPECT_FLOAT_EQ(config->idleDelay, 1.f);
    EXPECT_FLOAT_EQ(config->smoothing, 8.f);
    EXPECT_FLOAT_EQ(config->dragAcceleration, 100.f);
    EXPECT_FLOAT_EQ(config->dragDamping, 30.f);
    EXPECT_FLOAT_EQ(config->dragSlowGain, 0.4f);
    EXPECT_FLOAT_EQ(config->dragFastGain, 1.6f);
    EXPECT_FLOAT_EQ(config->dragFastSpeed, 2000.f);
    EXPECT_FLOAT_EQ(rotate->rotationSpeed, 0.5f) << "the running rotation turns with it";
    EXPECT_FLOAT_EQ(rotate->smoothing, 8.f);

    // Reload discards what was typed and formats the configuration anew, so the earlier inputs
    // "0,5" and "2E3" come back as "0.5" and "2000".
    Input("RotationSpeedInput").SetText("junk");
    Press("ReloadButton");
    EXPECT_EQ(Input("RotationSpeedInput").text(), "0.5");
    EXPECT_EQ(Input("DragFastSpeedInput").text(), "2000");

    // The manager's pointer is cleared before the model is destroyed, so it does not dangle. The
    // reloaded inputs are all valid, so the apply still succeeds and only the status tells that no
    // rotation was reached.
    manager.targetLevelTransform = nullptr;
    platform::Object::DestroyImmediate(model);
    Press("ApplyButton");
    EXPECT_EQ(Text("StatusText"), "Applied to GameConfig. Current ModelDragRotate not found.");
}

TEST_F(LevelDiagnosticsTest, LoopPageShowsTheRecordsLoopBookkeeping) {
    // Metricove's data is shared beyond this fixture. The old level is saved when the object is
    // built and put back by its destructor, even if the test leaves early.
    struct Restore {
        int32_t realLevel = Metricove::Data().RealLevel;
        ~Restore() { Metricove::Data().RealLevel = realLevel; }
    } restore;
    Metricove::Data().RealLevel = 41;
    Page(LevelLoopInfoPanel::BuildPage);
    Show();
    EXPECT_EQ(Text("LevelPrefabIdTMP"), "Level Prefab ID: 41");
    EXPECT_EQ(Text("LoopLevelTMP"), "Loop Level (f): -") << "no player record";

    // The fields are filled before the record is handed over, because the move leaves this pointer
    // empty. The four numbers differ, so a label bound to the wrong field fails.
    auto data = GameData::CreateGameData();
    data->maxLevelLastVer = 300;
    data->maxLevelCurrentVer = 350;
    data->currentLevelNotLoop = 301;
    data->loopLevel = 6;
    data->isPlayingLoopLastVer = true;
    GameData::Install(std::move(data));
    Show();
    EXPECT_EQ(Text("MaxLevelLastVersionTMP"), "Max Level Last Version (X): 300");
    EXPECT_EQ(Text("MaxLevelCurrentVersionTMP"), "Max Level Current Version (Y): 350");
    EXPECT_EQ(Text("CurrentLevelNotLoopTMP"), "Current Level Not Loop (C): 301");
    EXPECT_EQ(Text("LoopLevelTMP"), "Loop Level (f): 6");
    EXPECT_EQ(Text("IsInLoopTMP"), "Is Playing Loop Last Ver: True");
}

}  // namespace
