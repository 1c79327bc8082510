// Streak assist's rules with a small strategy asset of the test's own: the streak counted on the
// level hooks, the strategy chosen by the remote option, the start levels, the booster list of
// the step reached and the "SACSLevel" text parameter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/streaks/streak_assist/StreakAssistManager.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "gameplay/level/StreakAssistHook.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;

// Strategy 1: threshold 3, steps at 1 (a hammer), 2 (a hammer and scissors, written scissors
// last) and 3 (two scissors and a box), listed out of order with a step at level 0 the loading
// drops. Strategy 2: threshold 5, one step. Strategy 3 is valid but no option runs it.
constexpr const char* kConfig = R"({
  "strategies": [
    {"id": 1, "name": "three", "streakThreshold": 3, "stepConfigs": [
      {"iconResourcePath": "icon_2", "streakLevel": 2, "bonusItems": [{"type": 0, "count": 1}, {"type": 1, "count": 1}]},
      {"iconResourcePath": "icon_0", "streakLevel": 0, "bonusItems": [{"type": 2, "count": 9}]},
      {"iconResourcePath": "icon_1", "streakLevel": 1, "bonusItems": [{"type": 0, "count": 1}]},
      {"iconResourcePath": "icon_3", "streakLevel": 3, "bonusItems": [{"type": 1, "count": 2}, {"type": 2, "count": 1}]}]},
    {"id": 2, "name": "five", "streakThreshold": 5, "stepConfigs": [
      {"iconResourcePath": "icon_b", "streakLevel": 1, "bonusItems": [{"type": 1, "count": 1}]}]},
    {"id": 3, "name": "spare", "streakThreshold": 2, "stepConfigs": [
      {"iconResourcePath": "icon_c", "streakLevel": 1, "bonusItems": []}]}
  ]
})";

// Writes the small asset to a resources folder of its own and boots an engine on it. The tests
// call Start themselves, because several of them must change the asset or look at the state before
// a manager exists.
class StreakAssistRulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The asset has to lie in place before Start, when the manager comes up and looks for it.
        auto file = resources.path() / "StreakAssist" / "StreakAssistConfig.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << kConfig;
        // The shipped default table: the two remote values have their rows.
        engine = test::EngineWithShippedTable(data.path(), resources.path());
        auto record = GameData::CreateGameData();
        // Level 40 and a seen introduction open the gates by default, so a test closes just the
        // one it is about.
        record->level = 40;
        record->SetHasSeenStreakAssistIntro(true);
        GameData::Install(std::move(record));
        TempData::IsNightmareLevel = false;
    }
    // The Nightmare flag is static and would carry over into the next test, so it is reset on both
    // sides.
    void TearDown() override {
        TempData::IsNightmareLevel = false;
        GameData::Install(nullptr);
        engine.reset();
    }

    // The manager as boot places it (switched on), then the remote answer.
    StreakAssistManager& Start(int32_t option, int32_t startLevel = 30) {
        // Both remote values are stored before the fetch event is raised below, so that the
        // manager finds them when it answers the event.
        SetRemote(StreakAssistManager::RemoteConfigKey, option);
        SetRemote(StreakAssistManager::LevelStartEnableStreakAssistKey, startLevel);
        auto* holder = GameObject::Create("StreakAssistManager");
        // The holder is inactive while the component is added, so that enableSystem is already set
        // when activation starts the manager.
        holder->SetActive(false);
        assist = holder->AddComponent<StreakAssistManager>();
        assist->enableSystem = true;
        holder->SetActive(true);
        // Raises the fetch event by hand, which makes the manager apply the option and the start
        // level.
        FirebaseManager::OnRemoteConfigFetched.Invoke(true);
        return *assist;
    }
    void SetRemote(const char* key, int32_t value) { engine->Store()->SetInt(key, value); }
    GameData& Record() { return *GameData::Instance(); }
    // Writes the boosters in list order as type, "x", count, so "1x2" is two of type 1. A missing
    // list reads "none" while an existing empty one would read "", which keeps the two apart.
    static std::string Bonus(const StreakAssistManager& manager) {
        if (!manager.BonusItems()) return "none";
        std::string text;
        for (const BonusItem& item : *manager.BonusItems()) {
            if (!text.empty()) text += ", ";
            text += std::to_string(static_cast<int>(item.type)) + "x" + std::to_string(item.count);
        }
        return text;
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    StreakAssistManager* assist = nullptr;
};

TEST_F(StreakAssistRulesTest, WinsCountUpToTheThresholdThroughTheGatesAndAnyLossResets) {
    // Option 1 has threshold 3, so the fourth win in a row below must leave the streak at 3.
    StreakAssistManager& manager = Start(1);
    ASSERT_TRUE(manager.IsSystemEnabled());
    ASSERT_EQ(manager.StreakThreshold(), 3);
    struct Step {
        const char* what;
        bool win;
        int32_t playerLevel;
        bool introSeen;
        bool nightmare;
        int32_t streak;  // afterwards
    };
    // The steps run in order on one manager and each builds on the streak left by the one before.
    // The rows show that wins pass through three gates (Nightmare, introduction, start level 30),
    // while a loss is stopped by the Nightmare flag alone: the last row resets at level 5 with the
    // introduction unseen.
    const std::vector<Step> steps = {
        {"win", true, 40, true, false, 1},
        {"win", true, 40, true, false, 2},
        {"win", true, 40, true, false, 3},
        {"win at the threshold", true, 40, true, false, 3},
        {"a Nightmare loss keeps it", false, 40, true, true, 3},
        {"loss", false, 40, true, false, 0},
        {"a Nightmare win adds nothing", true, 40, true, true, 0},
        {"win before the introduction", true, 40, false, false, 0},
        {"win below the start level", true, 29, true, false, 0},
        {"win at the start level", true, 30, true, false, 1},
        {"loss below the start level still resets", false, 5, false, false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The gates are read when the hook fires, so the record and the flag are set first.
        Record().level = s.playerLevel;
        Record().SetHasSeenStreakAssistIntro(s.introSeen);
        TempData::IsNightmareLevel = s.nightmare;
        if (s.win)
            StreakAssistHook::InvokeOnStreakAssistGranted();
        else
            StreakAssistHook::InvokeOnStreakAssistFailed();
        EXPECT_EQ(manager.StreakLevel(), s.streak);
        // The manager's streak and the one in the player's record must agree after each step,
        // since the record is what is kept.
        EXPECT_EQ(Record().StreakLevel(), s.streak);
    }
    // Off, it hears no win any more.
    TempData::IsNightmareLevel = false;
    // Level, introduction and Nightmare flag are all put back to values that let a win count, so
    // the 0 below can come from the switch alone.
    Record().level = 40;
    Record().SetHasSeenStreakAssistIntro(true);
    manager.EnableSystem(false);
    StreakAssistHook::InvokeOnStreakAssistGranted();
    EXPECT_EQ(manager.StreakLevel(), 0);
}

TEST_F(StreakAssistRulesTest, TheRemoteOptionChoosesTheStrategyOrSwitchesOffForTheRun) {
    struct Case {
        int32_t option;
        bool enabled;
        int32_t strategy;
        FeatureType feature;
        const char* error;
    };
    // Options 0 and 7 leave no strategy, so the id reads 0. Option 3 keeps its id because the
    // strategy was found, yet the system is off, so a caller cannot take a non-zero id as proof
    // that the feature runs. In the three switched-off cases the feature type reads
    // streak_assist_1.
    const std::vector<Case> cases = {
        {1, true, 1, FeatureType::streak_assist_1, nullptr},
        {2, true, 2, FeatureType::streak_assist_2, nullptr},
        {0, false, 0, FeatureType::streak_assist_1, nullptr},
        {7, false, 0, FeatureType::streak_assist_1, "[StreakAssistManager] Strategy with ID 7 not found in StreakAssistConfig."},
        // A strategy the asset has, but no analytics feature of its own: not run.
        {3, false, 3, FeatureType::streak_assist_1, nullptr},
    };
    // The test framework has run SetUp once already and will run TearDown once after the body.
    // Tearing down first and setting up again inside the loop keeps those calls paired.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // A run of its own per option: switching off is for the whole run.
        TearDown();
        SetUp();
        // Capturing starts before Start, because the error for an unknown id is logged while the
        // fetch is handled.
        platform::ScopedLogCapture log;
        StreakAssistManager& manager = Start(c.option);
        EXPECT_EQ(manager.IsSystemEnabled(), c.enabled);
        EXPECT_EQ(manager.CurrentStrategyId(), c.strategy);
        EXPECT_EQ(manager.GetFeatureType(), c.feature);
        if (c.error) {
            EXPECT_TRUE(log->Contains(platform::LogType::Error, c.error));
        }
        // Once off, a later fetch with a good option does not switch it on again.
        SetRemote(StreakAssistManager::RemoteConfigKey, 1);
        FirebaseManager::OnRemoteConfigFetched.Invoke(true);
        // Options 1 and 2 are still on after the second fetch and the others still off, even
        // though option 1 is a good one.
        EXPECT_EQ(manager.IsSystemEnabled(), c.enabled);
    }
}

TEST_F(StreakAssistRulesTest, AMissingAssetSwitchesOffWithItsErrors) {
    // Takes away the asset SetUp wrote, before the manager first looks for it. Two errors follow:
    // one from loading, one from trying to choose a strategy without an asset.
    std::filesystem::remove(resources.path() / "StreakAssist" / "StreakAssistConfig.json");
    platform::ScopedLogCapture log;
    StreakAssistManager& manager = Start(1);
    EXPECT_FALSE(manager.IsSystemEnabled());
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "[StreakAssistManager] StreakAssistConfig not found in Resources/StreakAssist/"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "[StreakAssistManager] StreakAssistConfig is null, cannot fetch strategy."));
}

TEST_F(StreakAssistRulesTest, TheStartLevelComesFromTheRemoteValueAndThePopupThreeLevelsBefore) {
    // The popup level is derived from the start level: 25 - 3 = 22.
    StreakAssistManager& manager = Start(1, 25);
    EXPECT_EQ(manager.LevelStartEnableStreakAssist(), 25);
    EXPECT_EQ(manager.LevelStartShowPreLevel(), 22);
    struct Case {
        int32_t level;
        bool popup, available;
    };
    // From 22 to 24 the popup already shows while the assist itself is not available; at 25 both
    // hold. The rows sit on either side of both limits.
    for (const Case& c : std::vector<Case>{{21, false, false}, {22, true, false}, {24, true, false}, {25, true, true}}) {
        SCOPED_TRACE(c.level);
        Record().level = c.level;
        EXPECT_EQ(manager.IsStartShowPreLevel(), c.popup);
        EXPECT_EQ(manager.IsStreakAssistAvailable(), c.available);
    }
    // The developer panel: a start level of 3 or less keeps the current one.
    manager.AdjustStreakAssistForDevTool(1, 3);
    EXPECT_EQ(manager.LevelStartEnableStreakAssist(), 25);
    // 12 is above 3 and is taken over, which moves the popup level to 12 - 3 = 9. The strategy id
    // given with it applies too.
    manager.AdjustStreakAssistForDevTool(2, 12);
    EXPECT_EQ(manager.LevelStartEnableStreakAssist(), 12);
    EXPECT_EQ(manager.LevelStartShowPreLevel(), 9);
    EXPECT_EQ(manager.CurrentStrategyId(), 2);
}

TEST_F(StreakAssistRulesTest, TheStepReachedGivesItsBoostersBoxFirstThenScissorsThenHammer) {
    StreakAssistManager& manager = Start(1);
    // Types: 0 hammer, 1 scissors, 2 box. The level-0 step of the asset was dropped at loading.
    struct Case {
        int32_t streak;
        const char* bonus;
        const char* icon;
    };
    // The order is by type from high to low, not by the asset: step 2 lists the hammer before the
    // scissors and comes out as "1x1, 0x1", and step 3 lists the scissors before the box and comes
    // out as "2x1, 1x2". At 0 no step is reached, so there is no list and the empty sprite shows.
    for (const Case& c : std::vector<Case>{{0, "none", "StreakAssist/booster_streak_empty"},
                                           {1, "0x1", "icon_1"},
                                           {2, "1x1, 0x1", "icon_2"},
                                           {3, "2x1, 1x2", "icon_3"}}) {
        SCOPED_TRACE(c.streak);
        manager.SetStreakLevel(c.streak);
        EXPECT_EQ(Bonus(manager), c.bonus);
        EXPECT_EQ(manager.BoosterStreakSprite(), c.icon);
    }
    // The locked sprite belongs to the threshold, 3 here, and does not depend on the current
    // streak.
    EXPECT_EQ(manager.LockedBoosterStreakSprite(), "icon_3");
    // The wins themselves move the list.
    manager.SetStreakLevel(0);
    StreakAssistHook::InvokeOnStreakAssistGranted();
    StreakAssistHook::InvokeOnStreakAssistGranted();
    // Two wins from 0 give the same list as setting the streak to 2 directly, so the hook
    // refreshes the boosters as well as the number. The loss below clears them.
    EXPECT_EQ(Bonus(manager), "1x1, 0x1");
    StreakAssistHook::InvokeOnStreakAssistFailed();
    EXPECT_EQ(Bonus(manager), "none");
}

TEST_F(StreakAssistRulesTest, LoadingOrdersTheStepsAndWarnsAboutRepeatsAndAnUnreachedThreshold) {
    StreakAssistStrategySO strategy;
    strategy.name = "odd";
    strategy.streakThreshold = 6;
    // Six steps in disorder: the one at -1 is dropped, which leaves five, sorted as 2, 2, 4, 4, 4.
    // Repeats are warned about but kept, and each repeated level is named once although 4 occurs
    // three times. The highest level, 4, is below the threshold of 6, which gives the third
    // warning.
    strategy.stepConfigs = {{"a", 4, {}}, {"b", -1, {}}, {"c", 2, {}}, {"d", 4, {}}, {"e", 2, {}}, {"f", 4, {}}};
    platform::ScopedLogCapture log;
    strategy.Validate();
    std::vector<int32_t> levels;
    for (const auto& step : strategy.stepConfigs) levels.push_back(step.streakLevel);
    EXPECT_EQ(levels, (std::vector<int32_t>{2, 2, 4, 4, 4}));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "[StreakAssistStrategySO] Removed 1 invalid stepConfigs (streakLevel <= 0) in 'odd'."));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "[StreakAssistStrategySO] Duplicate streakLevel(s) detected in 'odd': 2, 4"));
    EXPECT_TRUE(log->Contains(
        platform::LogType::Warning,
        "[StreakAssistStrategySO] streakThreshold (6) is greater than max configured streakLevel (4) in 'odd'."));
    // The step reached walks the sorted list; before the first step nothing applies.
    EXPECT_EQ(strategy.GetStepConfig(3).iconResourcePath, "e");
    // Level 1 comes before the first step at 2, so a default step with level 0 is returned.
    // Callers can tell "no step" by that level.
    EXPECT_EQ(strategy.GetStepConfig(1).streakLevel, 0);
}

TEST_F(StreakAssistRulesTest, ALevelStartReportsTheStreakAsTheFeaturesStageWhileAvailable) {
    StreakAssistManager& manager = Start(1);
    // Option 1 runs strategy 1, so the streak is reported under streak_assist_1.
    FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::streak_assist_1);
    ASSERT_NE(feature, nullptr);
    manager.SetStreakLevel(2);
    // Starts from a non-zero index, so that the reset to 0 at the level start can be seen.
    feature->ParticipationIndex = 4;
    CommonHook::InvokeOnStartLevel();
    EXPECT_EQ(feature->Stage, 2);
    EXPECT_EQ(feature->ParticipationIndex, 0);
    // Below the start level the stage is not reported.
    Record().level = 10;
    // The streak now differs from the stage already reported. A stage still at 2 afterwards shows
    // that nothing was written at level 10, below the start level of 30.
    manager.SetStreakLevel(1);
    CommonHook::InvokeOnStartLevel();
    EXPECT_EQ(feature->Stage, 2);
}

TEST_F(StreakAssistRulesTest, SACSLevelReadsTheStartLevelOnlyWhileTheManagerIsOn) {
    platform::LocalizationManager& texts = platform::LocalizationManager::Instance();
    // A parameter nobody answers leaves the placeholder in the text as it stands.
    EXPECT_EQ(texts.ApplyParameters("from {[SACSLevel]}"), "from {[SACSLevel]}") << "no manager yet";
    StreakAssistManager& manager = Start(1, 25);
    EXPECT_EQ(texts.ApplyParameters("from {[SACSLevel]}"), "from 25");
    // Switching off brings the raw placeholder back, so the manager's state is looked at when the
    // text is built and the 25 is not remembered.
    manager.EnableSystem(false);
    EXPECT_EQ(texts.ApplyParameters("from {[SACSLevel]}"), "from {[SACSLevel]}");
}

}  // namespace
