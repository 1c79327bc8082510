/*
 * Checks how the level catalogue turns its lists into two lookups, order position to level id and
 * level id to level data. The first fixture maps small hand-made lists and the shipped assets. The
 * second fills several alternative lists and flips the design-set and flow switches to see which
 * order and which level table win. The third writes its own resource folder to see what is played
 * when the catalogue or the switch defaults cannot be read. Lookups reflect the last mapping, so
 * lists and switches are set before OnMapValue or SyncDesignSet runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameplayTestSupport.h"
#include "gameplay/TempData.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelRuviInfoConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "support/TempDir.h"

namespace {

class GeneralConfigTest : public ::testing::Test {
  protected:
    // The lists are filled after the instance is created, so they must be mapped explicitly here
    // before a lookup can see them.
    GeneralConfig& Make(std::vector<GeneralConfig::LevelOrder> order,
                        std::vector<GeneralConfig::LevelData> levels = {}) {
        auto* config = platform::ScriptableObject::CreateInstance<GeneralConfig>();
        config->levelOrder = std::move(order);
        config->levels = std::move(levels);
        config->OnMapValue();
        return *config;
    }
    // Built before the log capture, so the captured messages are those logged once the engine is
    // up.
    platform::Engine engine;
    platform::ScopedLogCapture log;
};

TEST_F(GeneralConfigTest, LooksUpByOrderAndByLevelId) {
    GeneralConfig& config = Make({{1, 11}, {7, 42}, {2, 12}, {60, 42}});
    // Entries are counted, not distinct levels: id 42 sits at positions 7 and 60 and counts twice.
    EXPECT_EQ(config.TotalLevel(), 4);
    EXPECT_EQ(config.GetRealLevelByOrder(7), 42);
    EXPECT_EQ(config.GetRealLevelByOrder(2), 12);
    // The first position in list order, not the smallest.
    EXPECT_EQ(config.GetOrderByRealLevel(42), 7);
    EXPECT_EQ(config.GetOrderByRealLevel(12), 2);
    // An id the order lacks answers position 1, so a caller can't tell it from the level that
    // really is first.
    EXPECT_EQ(config.GetOrderByRealLevel(99), 1);
    // A position the order lacks is no level, with a warning; the game goes on.
    EXPECT_EQ(config.GetRealLevelByOrder(3), 0);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "No level at order position 3"));
}

TEST_F(GeneralConfigTest, DuplicatesStopMappingAtTheSecondEntry) {
    GeneralConfig& config = Make({{1, 1}, {2, 2}, {2, 3}, {4, 4}}, {{5, 0}, {6, 1}, {5, 2}});
    // Mapping ends at the repeated position 2, so the later {4, 4} is dropped too and two
    // positions remain. In the level table the second id 5 ends it likewise, leaving 5 with mode 0
    // and 6 with mode 1.
    EXPECT_EQ(config.TotalLevel(), 2);
    EXPECT_EQ(config.GetRealLevelByOrder(2), 2);
    ASSERT_NE(config.GetLevelData(6), nullptr);
    EXPECT_EQ(config.GetLevelData(6)->LevelModeType(), 1);
    EXPECT_EQ(config.GetLevelData(5)->LevelModeType(), 0);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Order position 2 is listed twice"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Level id 5 is listed twice"));
    // Mapping again starts from the lists, so nothing accumulates.
    config.levelOrder = {{1, 9}};
    config.OnMapValue();
    EXPECT_EQ(config.TotalLevel(), 1);
    EXPECT_EQ(config.GetRealLevelByOrder(1), 9);
}

TEST_F(GeneralConfigTest, ShippedAssetsLoad) {
    GeneralConfig* general = GeneralConfig::Current();
    ASSERT_NE(general, nullptr);
    // Walking from 1 to the total also proves the shipped positions have no gap, since a missing
    // one would answer 0.
    for (int32_t position = 1; position <= general->TotalLevel(); ++position)
        EXPECT_GT(general->GetRealLevelByOrder(position), 0) << position;
    EXPECT_EQ(general->ActiveOrderSetId(), "Default");
    EXPECT_NE(LevelRuviInfoConfig::Current(), nullptr);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

// The lists a remote switch can choose between, in a catalogue of 60 positions. Ids tell the
// lists apart: base i, flow 2 200 + i, flow 3 400 + i, design set H 300 + i (in the orders and the
// level tables alike). Modes: base 0, flows 1, design set H 2.
class CatalogueMappingTest : public ::testing::Test {
  protected:
    // Each test gets an engine with a data folder of its own. The last-flow value starts at -1,
    // which no case uses as a flow version, so a test can see whether mapping wrote it.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        TempData::GeneralConfigLastFlow = -1;
    }
    // These are statics that outlive the test. Left set, validation mode would make later mappings
    // ignore the remote switches.
    void TearDown() override {
        TempData::IsLevelValidate = false;
        TempData::ValidateLevelDesignSet = 0;
        TempData::ValidateLevelFlow = 0;
        TempData::GeneralConfigLastFlow = -1;
    }
    // Positions always run 1 to count while the ids are shifted: Order(60, 200) maps 1 to 201 and
    // 60 to 260.
    static std::vector<GeneralConfig::LevelOrder> Order(int32_t count, int32_t idBase) {
        std::vector<GeneralConfig::LevelOrder> order;
        for (int32_t i = 1; i <= count; ++i) order.push_back({i, idBase + i});
        return order;
    }
    static std::vector<GeneralConfig::LevelData> Levels(int32_t count, int32_t idBase, int32_t mode) {
        std::vector<GeneralConfig::LevelData> levels;
        for (int32_t i = 1; i <= count; ++i) levels.push_back({idBase + i, mode});
        return levels;
    }
    // Fills the lists but does not map them, so a test can first change lists or switches; it has
    // to call OnMapValue itself. The H lists hold only 55 entries on purpose: a design set may
    // differ in length from the base, while a flow's lists may not.
    GeneralConfig& Make() {
        auto* config = platform::ScriptableObject::CreateInstance<GeneralConfig>();
        config->levels = Levels(60, 0, 0);
        config->levelOrder = Order(60, 0);
        config->levelsB = Levels(60, 200, 1);
        config->levelOrderB = Order(60, 200);
        config->levelsC = Levels(59, 400, 1);  // shorter than the base table: not used
        config->levelOrderC = Order(60, 400);
        config->levelsH = Levels(55, 300, 2);
        config->levelOrderH = Order(55, 300);
        return *config;
    }
    // Only stores the two numbers. A config picks them up at its next OnMapValue or SyncDesignSet.
    void Remote(int32_t designSet, int32_t flow) {
        engine->Store()->SetInt("level_design_set", designSet);
        engine->Store()->SetInt("level_flow_ver", flow);
    }

    // Declared before the engine, so the folder is removed only after the engine using it is gone.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

// A design set whose order has entries wins. Otherwise the flow version picks the order and the
// level table separately, each accepted only if it is as long as the base one. Whatever is left
// falls back to the base lists.
TEST_F(CatalogueMappingTest, DesignSetThenFlowVersionThenBaseLists) {
    struct Case {
        const char* name;
        int32_t designSet, flow;
        std::vector<LevelDesignSetDefinition> designRows;  // empty: the built-in 1 = H, 2 = K, 3 = T
        bool emptyLevelsH, shortOrderB;
        const char* orderSet;
        // The id at order position 1. It need not be in the level table in use: flow 3 takes its
        // own order but the base table, so firstId is 401 and tableFirstId is 1.
        int32_t total, firstId;
        int32_t tableFirstId, tableMode;  // the level table in use: its first id and its mode
        // The flow version recorded by the mapping, even an unknown one such as 7. It stays -1
        // when a design set decides, because the flow is then not consulted.
        int32_t lastFlow;
    };
    const Case cases[] = {
        {"all switches off", 0, 0, {}, false, false, "Default", 60, 1, 1, 0, 0},
        {"flow 2: its level table and its order", 0, 2, {}, false, false, "B", 60, 201, 201, 1, 2},
        {"flow 3: its order, the base level table (levelsC is short)",
         0,
         3,
         {},
         false,
         false,
         "C",
         60,
         401,
         1,
         0,
         3},
        {"flow 2, order of another length: its level table, the base order",
         0,
         2,
         {},
         false,
         true,
         "Default",
         60,
         1,
         201,
         1,
         2},
        {"an unknown flow version", 0, 7, {}, false, false, "Default", 60, 1, 1, 0, 7},
        {"design set 1 is H: its lists replace both tables",
         1,
         2,
         {},
         false,
         false,
         "H",
         55,
         301,
         301,
         2,
         -1},
        {"design set H without levels: the base level table stays",
         1,
         2,
         {},
         true,
         false,
         "H",
         55,
         301,
         1,
         0,
         -1},
        {"design set 2 is K, whose order is empty: by flow version",
         2,
         2,
         {},
         false,
         false,
         "B",
         60,
         201,
         201,
         1,
         2},
        {"a suffix without lists: by flow version",
         5,
         2,
         {{5, "A", ""}},
         false,
         false,
         "B",
         60,
         201,
         201,
         1,
         2},
        {"a number the table lacks", 9, 0, {}, false, false, "Default", 60, 1, 1, 0, 0},
        {"a sheet row choosing H", 4, 0, {{4, " H ", ""}}, false, false, "H", 55, 301, 301, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeneralConfig& config = Make();  // maps once at creation, with the last case's switches
        // Must follow Make, whose mapping at creation may already have recorded the previous
        // case's flow; the cases expecting -1 would then fail.
        TempData::GeneralConfigLastFlow = -1;
        config.levelDesignSets = c.designRows;
        // Both edits have to come before OnMapValue. Dropping one entry leaves levelOrderB with
        // 59, one short of the base 60, which is enough to reject it.
        if (c.emptyLevelsH) config.levelsH.clear();
        if (c.shortOrderB) config.levelOrderB.pop_back();
        Remote(c.designSet, c.flow);
        config.OnMapValue();
        EXPECT_EQ(config.ActiveOrderSetId(), c.orderSet);
        // The requested number is kept even when it selects nothing: 9 stays 9 although the
        // Default order is in use.
        EXPECT_EQ(config.ActiveDesignSet(), c.designSet);
        EXPECT_EQ(config.TotalLevel(), c.total);
        EXPECT_EQ(config.GetRealLevelByOrder(1), c.firstId);
        ASSERT_NE(config.GetLevelData(c.tableFirstId), nullptr);
        EXPECT_EQ(config.GetLevelModeType(c.tableFirstId), c.tableMode);
        // One table, never a mix: the base ids are there only when the base table is.
        EXPECT_EQ(config.GetLevelData(1) != nullptr, c.tableFirstId == 1);
        EXPECT_EQ(TempData::GeneralConfigLastFlow, c.lastFlow);
    }
    // One line for each of the two cases with design set 1. The mapping at creation adds none,
    // since the H order is still empty then.
    EXPECT_EQ(log->CountContaining("[LevelDesign] level_design_set = 1 -> dung order bo H (levelOrderH)"), 2);
    EXPECT_EQ(log->CountContaining("[LevelDesign] level_design_set = 4 -> dung order bo H (levelOrderH)"), 1);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

// While IsLevelValidate is set, both switches come from TempData. The stored ones are zero at
// first, so H and C can only have come from there.
TEST_F(CatalogueMappingTest, ValidationModeReadsItsOwnValues) {
    GeneralConfig& config = Make();
    Remote(0, 0);
    TempData::IsLevelValidate = true;
    TempData::ValidateLevelDesignSet = 1;
    config.OnMapValue();
    EXPECT_EQ(config.ActiveOrderSetId(), "H");
    EXPECT_EQ(config.ActiveDesignSet(), 1);
    TempData::ValidateLevelDesignSet = 0;
    TempData::ValidateLevelFlow = 3;
    config.OnMapValue();
    EXPECT_EQ(config.ActiveOrderSetId(), "C");
    EXPECT_EQ(TempData::GeneralConfigLastFlow, 3);
    // The remote design-set number is not followed while validating.
    Remote(1, 0);
    // The store now asks for design set 1, but in validation mode that is no change, so nothing is
    // mapped again and C stays.
    EXPECT_FALSE(config.SyncDesignSet());
    EXPECT_EQ(config.ActiveOrderSetId(), "C");
}

// Sync compares the remote design-set number with the one last mapped, and maps again by itself
// when they differ. The return value says whether it did, so a second call with nothing changed
// answers false.
TEST_F(CatalogueMappingTest, SyncMapsAgainOnlyWhenTheDesignSetChanged) {
    GeneralConfig& config = Make();
    Remote(0, 0);
    config.OnMapValue();
    EXPECT_FALSE(config.SyncDesignSet());
    Remote(1, 0);
    EXPECT_TRUE(config.SyncDesignSet());
    EXPECT_TRUE(
        log->Contains(platform::LogType::Log, "[LevelDesign] level_design_set 0 -> 1, nap lai order"));
    EXPECT_EQ(config.ActiveOrderSetId(), "H");
    EXPECT_EQ(config.TotalLevel(), 55);
    EXPECT_FALSE(config.SyncDesignSet());
    // Both switches change at once. The design set going from 1 to 0 triggers the mapping, and
    // that mapping reads the flow too, so the result is B and not Default.
    Remote(0, 2);
    EXPECT_TRUE(config.SyncDesignSet());
    EXPECT_TRUE(log->Contains("[LevelDesign] level_design_set 1 -> 0, nap lai order"));
    EXPECT_EQ(config.ActiveOrderSetId(), "B");
}

// The H lists are filled and could be mapped, yet asking for them gives nothing: data is handed
// out only for the set that progression follows.
TEST_F(CatalogueMappingTest, SetDataAnswersOnlyTheProgressionSet) {
    GeneralConfig& config = Make();
    Remote(0, 0);
    config.OnMapValue();
    EXPECT_EQ(config.ProgressionSetId(), "Default");
    auto data = config.TryGetSetData("Default");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->TotalLevel(), 60);
    // In the base lists position and id are the same number, so 60 is the last of either and 61
    // the first beyond.
    EXPECT_TRUE(data->HasLevel(60));
    EXPECT_FALSE(data->HasLevel(61));
    EXPECT_FALSE(config.TryGetSetData("H").has_value());
}

// A resource folder of the test's own: the catalogue and the remote table it writes, and level
// files Level1 to Level3 plus a Level5 past the gap.
class CatalogueFallbackTest : public ::testing::Test {
  protected:
    // The folders must exist first, because opening an ofstream does not create them. No engine is
    // started here: each test writes its files and then calls Start.
    void SetUp() override {
        std::filesystem::create_directories(resources.path() / "Configs");
        std::filesystem::create_directories(resources.path() / "RemoteConfig");
        std::filesystem::create_directories(resources.path() / "Levels");
        for (int id : {1, 2, 3, 5})
            std::ofstream(resources.path() / "Levels" / ("Level" + std::to_string(id) + ".json")) << "{}";
    }
    // Ends the engine while the log is still capturing and both folders still exist. Left to
    // member order, the log would go first.
    void TearDown() override { engine.reset(); }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is written before a following Start reads it.
    void Write(const char* file, const std::string& text) const {
        std::ofstream(resources.path() / file) << text;
    }
    // The old engine is destroyed before the new one is built; assigning alone would build the
    // second while the first was still alive. The data folder is kept across restarts.
    void Start() {
        engine.reset();
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
    }

    test::TempDir resources;
    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

TEST_F(CatalogueFallbackTest, AMissingOrBrokenCatalogueFallsBackToTheBuiltInOne) {
    struct Case {
        const char* name;
        const char* text;  // none: no file
    };
    // The truncated text has one complete level before the cut. It must not be used in part: the
    // expected total is 3 from the level files, not 1.
    const Case cases[] = {
        {"missing", nullptr},
        {"truncated", R"({"levels": [{"id": 1, "levelModeType": 0}], "levelOrder": [{"ind)"},
        {"not an object", "[1, 2, 3]"},
    };
    for (const Case& c : cases) {
        // Takes away the file the previous case wrote. When there is none, remove just returns
        // false, so the first case passes through too.
        std::filesystem::remove(resources.path() / "Configs" / "GeneralConfig.json");
        if (c.text) Write("Configs/GeneralConfig.json", c.text);
        Start();
        // Cleared for each case, so the count of exactly one message below belongs to this case
        // alone, and shows that asking for the config again does not repeat it.
        log->Clear();
        GeneralConfig* config = GeneralConfig::Current();
        ASSERT_NE(config, nullptr) << c.name;
        EXPECT_EQ(config->TotalLevel(), 3) << c.name << ": the level files up to the first gap";
        for (int32_t position = 1; position <= 3; ++position) {
            EXPECT_EQ(config->GetRealLevelByOrder(position), position) << c.name;
            EXPECT_EQ(config->GetLevelModeType(position), 0) << c.name;
        }
        // The player's position always finds a level, never id 0.
        EXPECT_EQ(TempData::GetRealLevelByOrder(2, false), 2) << c.name;
        EXPECT_EQ(TempData::GetRealLevelByOrder(9, false), 3) << c.name << ": past the end, the last";
        EXPECT_EQ(GeneralConfig::Current(), config) << c.name << ": kept for the engine's life";
        EXPECT_EQ(log->CountContaining("[GeneralConfig] Configs/GeneralConfig is missing or broken: playing "
                                       "the built-in catalogue (3 levels"),
                  1)
            << c.name;
    }
}

// Both defaults are text that is no whole number. Each is reported as an error and mapping goes on
// as if no switch were set.
TEST_F(CatalogueFallbackTest, AWrongTypedRemoteSwitchDefaultMapsTheBaseListsNotLevelZero) {
    Write("Configs/GeneralConfig.json",
          R"({"levels": [{"id": 7, "levelModeType": 1}, {"id": 8, "levelModeType": 0}],
              "levelOrder": [{"index": 1, "levelId": 7}, {"index": 2, "levelId": 8}]})");
    Write("RemoteConfig/RemoteConfigData.json", R"({"data": [
        {"VariableName": "level_design_set", "Type": 0, "DefaultValue": "H"},
        {"VariableName": "level_flow_ver", "Type": 0, "DefaultValue": "2.5"}
    ]})");
    Start();
    GeneralConfig* config = GeneralConfig::Current();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->ActiveOrderSetId(), "Default");
    EXPECT_EQ(config->TotalLevel(), 2);
    // Id 7 at position 1 shows that the written catalogue is in use; the built-in one would answer
    // 1.
    EXPECT_EQ(TempData::GetRealLevelByOrder(1, false), 7);
    EXPECT_EQ(config->GetLevelModeType(7), 1);
    EXPECT_TRUE(
        log->Contains(platform::LogType::Error, "Remote Config default of level_design_set is broken"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Remote Config default of level_flow_ver is broken"));
}

}  // namespace
