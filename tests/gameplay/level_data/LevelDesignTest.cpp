/*
 * Checks how a level load chooses its design set, template path, pacing and scoring from sheet
 * rows and remote numbers, and what it logs when a value can't be used. The fixture tests write
 * remote values into the engine's device store and rows into a GeneralConfig asset, then read the
 * catalogue or resolve a plan and compare results and warning texts. A design-set number counts
 * after OnMapValue or a sync has mapped it, while the flow, range and scoring values are picked up
 * by the next Resolve. The catalogue and the analytics data outlive a test, so the fixture clears
 * them on both sides. The range parser and prefab manifest tests run without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/TempData.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelDesignResolver.h"
#include "gameplay/level_data/LevelPrefabManifest.h"
#include "gameplay/level_data/LevelSetCatalog.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"

namespace {

using platform::LogType;

// Keeps the logged order, so a test that compares the whole vector fails on a missing, extra or
// reordered warning, which Contains would let through.
std::vector<std::string> WarningsOf(platform::CaptureLogSink& sink) {
    std::vector<std::string> texts;
    for (const auto& entry : sink.Entries())
        if (entry.type == LogType::Warning) texts.push_back(entry.message);
    return texts;
}

// The remote-config manager answers none for the rest of a process once one was destroyed; each
// test here makes a new engine, so it forgets the last one first.
// An engine with its own device store (the remote values) and a catalogue asset the test fills;
// the level templates it names are empty templates registered under their paths.
class LevelDesignTest : public ::testing::Test {
  protected:
    // The engine comes first because the game object, the config asset and the store are all made
    // or reached through it. Invalidate follows the new source, so that no catalogue built from an
    // earlier test's asset is handed out.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        // The remote values read the shipped default table through the remote-config manager.
        platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
        config = platform::ScriptableObject::CreateInstance<GeneralConfig>();
        // The lambda holds this and reads config at the moment of the call. TearDown has to clear
        // it, or the static would reach into a destroyed fixture.
        LevelSetCatalog::FallbackConfigSource = [this] { return config; };
        LevelSetCatalog::Invalidate();
        Metricove::Data().LevelDataInfos.clear();
        // Just the mode flag is reset here. The developer numbers behind it keep what the last
        // test left in them.
        TempData::IsLevelValidate = false;
    }
    // The source and the built catalogue go before the engine, so nothing can ask for the config
    // asset while the engine is being destroyed.
    void TearDown() override {
        LevelSetCatalog::FallbackConfigSource = nullptr;
        LevelSetCatalog::Invalidate();
        Metricove::Data().LevelDataInfos.clear();
        engine.reset();
    }

    // A value written here plays the part of a fetched remote value. Writing it does not by itself
    // change the config's active design set.
    void SetInt(const char* key, int32_t value) { engine->CurrentStore()->SetInt(key, value); }
    void SetText(const char* key, const char* value) { engine->CurrentStore()->SetString(key, value); }
    // The remote design-set number as the catalogue maps it.
    void SetDesignSet(int32_t value) {
        // The write has to come before OnMapValue, which is the step that copies the number into
        // the config's ActiveDesignSet.
        SetInt("level_design_set", value);
        config->OnMapValue();
    }
    // The builder does nothing because the resolver just needs the path to be registered. Leaving
    // a suffix out is how a test stages a missing template, and the suffix "H" for level 9001
    // gives Levels/Level9001H.
    static void AddTemplates(int32_t levelId, std::initializer_list<const char*> suffixes) {
        for (const char* suffix : suffixes)
            platform::Templates::Register(LevelDesignResolver::PrefabPath(levelId, suffix),
                                          [](platform::GameObject&) {});
    }

    // Declared before the engine, so the directory is there when SetUp reads its path and is
    // removed after the engine is gone.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // Replaced by a new instance in each SetUp; the fixture never deletes it.
    GeneralConfig* config = nullptr;
    platform::ScopedLogCapture log;
};

// Of the five rows two survive. The first row for 2 wins over the second, 0 is refused because a
// number must be above 0, and 4 has a suffix of blanks. " A " is trimmed to "A" and kept, even
// though a flow set uses that suffix too.
TEST_F(LevelDesignTest, DesignSetSheetKeepsValidRowsAndWarnsForTheRest) {
    const LevelDesignSetTable table = LevelSetCatalog::BuildDesignSetTable(
        {{2, "K", ""}, {2, "X", ""}, {0, "Z", ""}, {4, "  ", ""}, {5, " A ", "shares the flow set"}});
    EXPECT_FALSE(table.UsedBaseline());
    ASSERT_EQ(table.Entries().size(), 2u);
    EXPECT_EQ(table.Entries()[0], (LevelDesignSetTable::Entry{2, "K"}));
    EXPECT_EQ(table.Entries()[1], (LevelDesignSetTable::Entry{5, "A"}));
    std::string suffix;
    EXPECT_TRUE(table.TryGetSuffix(2, suffix));
    EXPECT_EQ(suffix, "K");
    EXPECT_FALSE(table.TryGetSuffix(4, suffix));
    // One warning for each of the four problems, in row order. The last one belongs to a row that
    // was kept, so a warning does not mean that its row was dropped.
    EXPECT_EQ(
        table.Warnings(),
        (std::vector<std::string>{
            "Sheet 'levelDesignSets' trung designSet = 2 (\"K\" va \"X\"), giu dong dau: \"K\".",
            "Sheet 'levelDesignSets' co designSet = 0, chi nhan so > 0 (0 luon la bo mac dinh). Bo qua dong "
            "nay.",
            "Sheet 'levelDesignSets' co designSet = 4 nhung prefabSuffix rong. Bo qua dong nay.",
            "Sheet 'levelDesignSets': designSet = 5 dung suffix \"A\" trung voi bo cua level_flow_ver / "
            "level_flow_ver_2, prefab se dung chung.",
        }));

    // Nothing valid: the baseline in code.
    const LevelDesignSetTable empty = LevelSetCatalog::BuildDesignSetTable({{-1, "Q", ""}});
    // -1 fails the above-0 rule and leaves the table without rows, so the baseline takes its
    // place. That makes two warnings, the row's own and then the one for the fallback.
    EXPECT_TRUE(empty.UsedBaseline());
    EXPECT_EQ(empty.Entries(), LevelDesignSetTable::Baseline());
    EXPECT_EQ(LevelDesignSetTable::BaselineText(), "1 = H, 2 = K, 3 = T");
    ASSERT_EQ(empty.Warnings().size(), 2u);
    EXPECT_EQ(empty.Warnings()[1],
              "Sheet 'levelDesignSets' chua co dong hop le nao, dung bang mac dinh trong code (1 = H, 2 = K, "
              "3 = T). "
              "Them sheet vao GeneralConfig.xlsx roi import lai.");
}

// Seven sheet rows give five sets. The sets come from the flow wiring and the design-set rows, and
// the sheet just adds a pacing: D has no row and still exists, while Z has a row but no remote key
// that selects it and is left out. The row with a blank id is passed over without a warning.
TEST_F(LevelDesignTest, CatalogueJoinsWiringAndDesignSetsWithSheetPacings) {
    config->levelSets = {{" default ", 1, ""}, {"A", 2, ""}, {"A", 1, "second"}, {"F", 7, ""},
                         {"K", 2, ""},         {"Z", 1, ""}, {"  ", 2, ""}};
    config->levelDesignSets = {{2, "K", ""}};

    const std::vector<LevelSet>& all = LevelSetCatalog::All();
    ASSERT_EQ(all.size(), 5u);
    const char* ids[] = {"default", "A", "D", "F", "K"};
    // A is Phase because its first row says 2, and the later row with 1 is ignored. D has no row
    // and F has the unknown pacing 7, so both become Threshold.
    const LevelPacing pacings[] = {LevelPacing::Threshold, LevelPacing::Phase, LevelPacing::Threshold,
                                   LevelPacing::Threshold, LevelPacing::Phase};
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].Id, ids[i]);
        EXPECT_EQ(all[i].Pacing, pacings[i]) << ids[i];
    }
    LevelSet set;
    // A selector is a remote key plus its number. Design set 2 leads to K and flow version 4 to D,
    // while flow version 2 has no set. The key is compared with its case, so the upper-case
    // spelling finds nothing.
    ASSERT_TRUE(LevelSetCatalog::TryGetBySelector("level_design_set", 2, set));
    EXPECT_EQ(set.PrefabSuffix, "K");
    EXPECT_TRUE(LevelSetCatalog::TryGetBySelector("level_flow_ver", 4, set));
    EXPECT_EQ(set.Id, "D");
    EXPECT_FALSE(LevelSetCatalog::TryGetBySelector("level_flow_ver", 2, set));
    EXPECT_FALSE(LevelSetCatalog::TryGetBySelector("LEVEL_FLOW_VER", 1, set));
    EXPECT_FALSE(LevelSetCatalog::TryGet("", set));
    EXPECT_EQ(LevelSetCatalog::Default().Id, "default");

    EXPECT_EQ(
        WarningsOf(*log),
        (std::vector<std::string>{
            "[LevelDesign] Sheet 'levelSets' co setId trung: \"A\", bo qua dong sau.",
            "[LevelDesign] Sheet 'levelSets' chua co dong cho bo \"D\", dung Threshold. Them dong do vao "
            "sheet trong GeneralConfig.xlsx.",
            "[LevelDesign] Bo \"F\" co pacing = 7, build nay chua biet so do (dang hieu: 1 = Threshold, "
            "2 = Phase), dung Threshold.",
            "[LevelDesign] Sheet 'levelSets' co bo \"Z\" nhung khong remote key nao chon duoc no. Bo cua "
            "level_design_set: them dong vao sheet levelDesignSets voi prefabSuffix = setId. Bo cua "
            "level_flow_ver: them mot dong vao LevelSetCatalog.Wiring.",
        }));

    // Built once for the same lists; a new asset or Invalidate builds again.
    log->Clear();
    // The warnings are logged while the catalogue is built, so silence on this second call shows
    // that the first build was reused.
    LevelSetCatalog::All();
    EXPECT_EQ(log->Count(LogType::Warning), 0);
    // With a new design-set row in place the next lookup finds T. The levelSets rows are unchanged
    // and name no T, so its pacing is Threshold.
    LevelSetCatalog::Invalidate();
    config->levelDesignSets = {{3, "T", ""}};
    ASSERT_TRUE(LevelSetCatalog::TryGetBySelector("level_design_set", 3, set));
    EXPECT_EQ(set.Pacing, LevelPacing::Threshold);
    // No Invalidate here: a source that returns a different asset is enough for a rebuild. The new
    // asset has no design-set rows, so number 1 comes from the baseline.
    GeneralConfig* other = platform::ScriptableObject::CreateInstance<GeneralConfig>();
    LevelSetCatalog::FallbackConfigSource = [other] { return other; };
    EXPECT_TRUE(LevelSetCatalog::TryGetBySelector("level_design_set", 1, set));  // the baseline now
}

// A range needs both brackets and exactly two integers with from no greater than to. Blanks around
// the brackets and the numbers are fine and so is a single sign, but "[1 2,3]" and "[+-1,2]" are
// refused, as is 99999999999, which does not fit in 32 bits.
TEST(LevelDesignConfigParserTest, OrderRanges) {
    struct Case {
        const char* text;
        bool ok;
        int32_t from, to;
    };
    const Case cases[] = {
        {"[1,99999]", true, 1, 99999},
        {"  [ 5 , 20 ]  ", true, 5, 20},
        {"[7,7]", true, 7, 7},
        {"[-3,+4]", true, -3, 4},
        {"[5]", false, 0, 0},
        {"5,20", false, 0, 0},
        {"[20,5]", false, 0, 0},
        {"[1,2,3]", false, 0, 0},
        {"[a,2]", false, 0, 0},
        {"[1,]", false, 0, 0},
        {"[]", false, 0, 0},
        {"[", false, 0, 0},
        {"", false, 0, 0},
        {"   ", false, 0, 0},
        {"[1,99999999999]", false, 0, 0},
        {"[+-1,2]", false, 0, 0},
        {"[1 2,3]", false, 0, 0},
        {"1-20", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at -1 so that the check sees a refused text write 0 to them instead of
        // leaving them alone.
        int32_t from = -1, to = -1;
        EXPECT_EQ(LevelDesignConfigParser::TryParseOrderRange(c.text, from, to), c.ok) << c.text;
        EXPECT_EQ(from, c.from) << c.text;
        EXPECT_EQ(to, c.to) << c.text;
    }
}

// The design-set number is tried first, then level_flow_ver_2, then level_flow_ver. A design-set
// number other than 0 settles the search even when it fails: 9 is unknown and gives the default
// set, although flow version 1 at order 10 would give A. The flow rules do fall through, so at
// order 10 F is out of its range and A is taken, at 40 F matches, and at 120 neither does.
TEST_F(LevelDesignTest, SelectorRulesPickTheSetInOrder) {
    AddTemplates(9001, {"", "H", "A", "F"});
    AddTemplates(9002, {"", "A"});  // no H template
    struct Case {
        const char* name;
        int32_t designSet, flowVer, flowVer2;
        const char* range;
        int32_t order, level;
        const char* setId;
        const char* path;
        LevelDesignReason reason;
    };
    const Case cases[] = {
        {"design set matched", 1, 0, 0, "", 10, 9001, "H", "Levels/Level9001H", LevelDesignReason::Matched},
        // The design-set rule ends the search: the flow rule that would give A is not tried.
        {"missing template", 1, 1, 0, "", 10, 9002, "default", "Levels/Level9002",
         LevelDesignReason::NoPrefabForSet},
        {"F out of range, A", 0, 1, 1, "", 10, 9001, "A", "Levels/Level9001A", LevelDesignReason::Matched},
        {"F in range", 0, 1, 1, "", 40, 9001, "F", "Levels/Level9001F", LevelDesignReason::Matched},
        {"past every range", 0, 1, 1, "", 120, 9001, "default", "Levels/Level9001",
         LevelDesignReason::OutOfDeclaredRange},
        {"flow version without a set", 0, 2, 0, "", 10, 9001, "default", "Levels/Level9001",
         LevelDesignReason::UnknownSelectorValue},
        {"nothing set", 0, 0, 0, "", 10, 9001, "default", "Levels/Level9001", LevelDesignReason::DefaultSet},
        {"remote range inside", 1, 0, 0, "[1, 20]", 20, 9001, "H", "Levels/Level9001H",
         LevelDesignReason::Matched},
        {"remote range outside", 1, 1, 0, "[1, 20]", 21, 9001, "default", "Levels/Level9001",
         LevelDesignReason::OutOfDeclaredRange},
        {"unreadable range falls back", 1, 0, 0, "1-20", 500, 9001, "H", "Levels/Level9001H",
         LevelDesignReason::Matched},
        {"unknown design set", 9, 1, 0, "", 10, 9001, "default", "Levels/Level9001",
         LevelDesignReason::UnknownSelectorValue},
    };
    for (const Case& c : cases) {
        // The config has no design-set rows here, so the numbers go through the baseline, where 1
        // is H and 9 is nothing. All four remote values are rewritten for each row, so none
        // carries over from the row before.
        SetDesignSet(c.designSet);
        SetInt("level_flow_ver", c.flowVer);
        SetInt("level_flow_ver_2", c.flowVer2);
        SetText("range_apply_level_design_set", c.range);
        // The order is what the ranges are tested against, and the level names the template. With
        // "[1, 20]" order 20 is still inside and 21 is not. "1-20" cannot be read, so the fallback
        // range applies and order 500 matches.
        const LevelDesignPlan plan = LevelDesignResolver::Resolve(c.order, c.level);
        EXPECT_EQ(plan.SetId, c.setId) << c.name;
        EXPECT_EQ(plan.PrefabPath, c.path) << c.name;
        EXPECT_EQ(plan.Reason, c.reason) << c.name;
        EXPECT_EQ(plan.OrderLevel, c.order) << c.name;
        EXPECT_EQ(plan.RealLevel, c.level) << c.name;
    }
    EXPECT_TRUE(
        log->Contains(LogType::Warning,
                      "[LevelDesign] range_apply_level_design_set khong doc duoc: \"1-20\" — dung fallback "
                      "[1, 99999]"));
    EXPECT_TRUE(log->Contains(
        LogType::Warning,
        "[LevelDesign] order=10 real=9001 set=default declared=Threshold prefab=Levels/Level9001 "
        "scoringVer=0 scoringActive=False pacing=Threshold reason=UnknownSelectorValue"));
}

// While the mode is on, the TempData numbers are used instead of the remote ones: design set 2
// gives K, and with that at 0 flow 4 gives D. Switching the mode off brings back the default set.
TEST_F(LevelDesignTest, ValidationModeReadsTheDeveloperValues) {
    AddTemplates(9003, {"", "K", "D"});
    SetDesignSet(0);
    TempData::IsLevelValidate = true;
    TempData::ValidateLevelDesignSet = 2;
    EXPECT_EQ(LevelDesignResolver::Resolve(5, 9003).SetId, "K");
    TempData::ValidateLevelDesignSet = 0;
    TempData::ValidateLevelFlow = 4;
    EXPECT_EQ(LevelDesignResolver::Resolve(5, 9003).SetId, "D");
    TempData::IsLevelValidate = false;
    // Put back by hand because SetUp does not reset this number for the next test.
    TempData::ValidateLevelFlow = 0;
    EXPECT_EQ(LevelDesignResolver::Resolve(5, 9003).SetId, "default");
}

// When scoring is active, its variant sets the pacing and the set's own value stays visible as
// DeclaredPacing. Variant 1 over the Phase set A therefore plays Threshold with Phase declared.
// Order 10 is inside the scoring range and 51 is not, and with scoring off the set's pacing is
// used. ScoringOverridesPhases is true just for the active variant 2.
TEST_F(LevelDesignTest, ScoringVariantDecidesScoringAndPacing) {
    // 9011 has mode 1 and is the hard level of the cases; 9010 has mode 0. OnMapValue makes the
    // modes available for lookup, and level 0, which is in neither row, counts as not hard.
    config->levels = {{9010, 0}, {9011, 1}};
    config->OnMapValue();
    config->levelSets = {{"default", 1, ""}, {"A", 2, ""}};
    AddTemplates(9010, {"", "A"});
    struct Case {
        const char* name;
        int32_t ver;
        bool onHard;
        int32_t flowVer, order, level;
        bool active, overrides;
        LevelPacing pacing, declared;
    };
    const Case cases[] = {
        {"off", 0, false, 0, 10, 9010, false, false, LevelPacing::Threshold, LevelPacing::Threshold},
        {"threshold variant", 1, false, 0, 10, 9010, true, false, LevelPacing::Threshold,
         LevelPacing::Threshold},
        {"phase variant over a threshold set", 2, false, 0, 10, 9010, true, true, LevelPacing::Phase,
         LevelPacing::Threshold},
        {"threshold variant over a phase set", 1, false, 1, 10, 9010, true, false, LevelPacing::Threshold,
         LevelPacing::Phase},
        {"set pacing when scoring is off", 0, false, 1, 10, 9010, false, false, LevelPacing::Phase,
         LevelPacing::Phase},
        {"outside the scoring range", 2, false, 0, 51, 9010, false, false, LevelPacing::Threshold,
         LevelPacing::Threshold},
        {"hard levels only: normal", 2, true, 0, 10, 9010, false, false, LevelPacing::Threshold,
         LevelPacing::Threshold},
        {"hard levels only: hard", 2, true, 0, 10, 9011, true, true, LevelPacing::Phase,
         LevelPacing::Threshold},
        {"hard levels only: not in the table", 2, true, 0, 10, 0, false, false, LevelPacing::Threshold,
         LevelPacing::Threshold},
    };
    LevelSetCatalog::All();  // the sheet warnings of the build are not what this test is about
    log->Clear();
    for (const Case& c : cases) {
        SetInt("apply_score_ver", c.ver);
        SetInt("apply_score_on_hard_levels", c.onHard ? 1 : 0);
        SetInt("level_flow_ver", c.flowVer);
        const LevelDesignPlan plan = LevelDesignResolver::Resolve(c.order, c.level);
        EXPECT_EQ(plan.ScoringActive, c.active) << c.name;
        EXPECT_EQ(plan.ScoringOverridesPhases, c.overrides) << c.name;
        EXPECT_EQ(plan.Pacing, c.pacing) << c.name;
        EXPECT_EQ(plan.DeclaredPacing, c.declared) << c.name;
        EXPECT_EQ(plan.ScoringVer, c.ver) << c.name;
        EXPECT_FALSE(plan.IsMisconfigured()) << c.name;
    }
    // A variant that differs from the set's pacing is a normal setup, so none of the rows above
    // may log a warning.
    EXPECT_EQ(log->Count(LogType::Warning), 0);

    // The plan keeps the raw 7 in ScoringVer while treating scoring as off. Two warnings follow,
    // first for the value itself and then for the plan that came out of it.
    SetInt("apply_score_ver", 7);
    SetInt("level_flow_ver", 0);
    const LevelDesignPlan plan = LevelDesignResolver::Resolve(10, 9010);
    EXPECT_FALSE(plan.ScoringActive);
    EXPECT_EQ(plan.ScoringVer, 7);
    EXPECT_EQ(plan.Reason, LevelDesignReason::UnknownScoringVer);
    EXPECT_EQ(
        WarningsOf(*log),
        (std::vector<std::string>{
            "[LevelDesign] apply_score_ver = 7 ngoai tap build nay hieu (0 = tat, 1 = Threshold, 2 = Phase), "
            "coi nhu tat User Scoring.",
            "[LevelDesign] order=10 real=9010 set=default declared=Threshold prefab=Levels/Level9010 "
            "scoringVer=7 scoringActive=False pacing=Threshold reason=UnknownScoringVer",
        }));
}

// The second number of an entry tells whether the level was started: 5 has 2 and blocks the
// switch, 6 has 0 and lets it through. This keeps a player from meeting another design of a level
// already begun.
TEST_F(LevelDesignTest, SyncNeverSwitchesALevelAlreadyStarted) {
    config->levelDesignSets = {{1, "H", ""}};
    SetDesignSet(0);
    Metricove::Data().LevelDataInfos = {{4, 1}, {5, 2}, {6, 0}};
    SetInt("level_design_set", 1);

    EXPECT_FALSE(LevelDesignSetSync::TrySync(5));
    EXPECT_EQ(config->ActiveDesignSet(), 0);
    // Listed but never started, then not listed at all: both switch.
    EXPECT_TRUE(LevelDesignSetSync::TrySync(6));
    EXPECT_EQ(config->ActiveDesignSet(), 1);
    // The sheet has a row for 1 but none for 2, and the number is still mapped. The sync does not
    // ask whether a set exists for it.
    SetInt("level_design_set", 2);
    EXPECT_TRUE(LevelDesignSetSync::TrySync(7));
    EXPECT_EQ(config->ActiveDesignSet(), 2);
    // Unchanged number: nothing to map.
    EXPECT_FALSE(LevelDesignSetSync::TrySync(7));

    // The number changed and level 8 was never listed, so the missing config is what makes this
    // call return false.
    LevelSetCatalog::FallbackConfigSource = nullptr;
    SetInt("level_design_set", 3);
    EXPECT_FALSE(LevelDesignSetSync::TrySync(8));
}

// The resource directory is kept apart from the data directory, so a test can decide which shipped
// files an engine finds.
platform::EngineOptions Options(const test::TempDir& data, const test::TempDir& resources) {
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = resources.path();
    return options;
}

// Two engines run one after the other, the first without the manifest file and the second with it.
// In the first run two questions produce one warning, so the failed read is not repeated.
TEST(LevelPrefabManifestTest, ReadsTheListOnceAndAnswersNothingWithoutIt) {
    test::TempDir data, resources;
    {
        platform::Engine engine(Options(data, resources));
        platform::ScopedLogCapture log;
        // The list is held outside the engine. Without this call an answer from an earlier engine
        // would still be used.
        LevelPrefabManifest::Invalidate();
        EXPECT_FALSE(LevelPrefabManifest::IsAvailable());
        EXPECT_FALSE(LevelPrefabManifest::Contains("Level1"));
        EXPECT_EQ(WarningsOf(*log),
                  (std::vector<std::string>{"[LevelPrefabManifest] Missing "
                                            "Resources/LevelPrefabManifest.txt, fallback to "
                                            "Resources.Load"}));
        EXPECT_EQ(log->Count(LogType::Error), 0);
    }
    // The text mixes line endings, has an indented name and a blank line, and holds level7 in two
    // spellings. Names are trimmed and compared with their case, so "Level12H" is found and
    // "Level12h" is not, and "Level12" shows that a prefix is no match.
    std::ofstream(resources.path() / "LevelPrefabManifest.json")
        << R"({"text": "Level1\r\n  Level12H \n\nlevel7\nLevel7"})";
    {
        platform::Engine engine(Options(data, resources));
        LevelPrefabManifest::Invalidate();
        EXPECT_TRUE(LevelPrefabManifest::IsAvailable());
        const std::pair<const char*, bool> cases[] = {
            {"Level1", true},    {"Level12H", true}, {"Level7", true}, {"level7", true},
            {"Level12h", false}, {"Level12", false}, {"", false}};
        for (const auto& [name, present] : cases)
            EXPECT_EQ(LevelPrefabManifest::Contains(name), present) << name;
        // Read once: removing the file changes nothing this run.
        std::filesystem::remove(resources.path() / "LevelPrefabManifest.json");
        EXPECT_TRUE(LevelPrefabManifest::Contains("Level1"));
    }
    // Drops the cached names so that later tests in this process do not see them.
    LevelPrefabManifest::Invalidate();
}

}  // namespace
