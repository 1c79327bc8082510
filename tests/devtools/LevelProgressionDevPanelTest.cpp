// The level design overrides page: its raw dumps before a level and in one, and the clearing of
// the two saved snapshots, which leaves the cache of this run as it was.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "devtools/LevelProgressionDevPanel.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/LevelBalanceOverrideService.h"
#include "gameplay/level_data/LevelDifficultySnapshot.h"
#include "gameplay/level_data/LevelProgressionOverrideState.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;

// Only the opening tag: each expected string adds its own words and the closing tag. The page puts
// this colour on placeholders such as "(empty)", "(none)" and "Not applied yet".
constexpr const char* kMuted = "<color=#8294AE>";

// A player record holding a level-order snapshot, a stored difficulty snapshot, a cache of this
// run with its issues, and the page shown.
class LevelProgressionDevPanelTest : public ::testing::Test {
  protected:
    // The engine comes first because the difficulty snapshot is saved to its device store, and the
    // page comes last so that its first show already finds the record, the snapshots and the
    // cache.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        auto data = GameData::CreateGameData();
        LevelProgressionSnapshot snapshot;
        snapshot.targetSet = "set_a";
        // Both ends count: orders 4 and 5 take the two ids 40 and 41 in turn. The difficulty
        // snapshot below fits the first pair, order 4 with level 40.
        snapshot.from = 4;
        snapshot.to = 5;
        snapshot.levelIds = {40, 41};
        snapshot.version = "v7";
        data->levelProgressionSnapshot = snapshot;
        GameData::Install(std::move(data));
        LevelDifficultySnapshot difficulty;
        difficulty.orderLevel = 4;
        difficulty.levelId = 40;
        // The snapshot keeps the mode as a plain number, while the dump is expected to print its
        // name, Hard.
        difficulty.mode = static_cast<int32_t>(LevelModeType::Hard);
        difficulty.version = "v7";
        LevelDifficultySnapshot::Save(difficulty);

        ProgressionOverrideConfig config;
        config.Enabled = true;
        // One issue sits in the config and one in the result. The dump joins them under a single
        // count of 2, the config's first.
        config.Issues = {"parse one"};
        ProgressionApplyResult result;
        // The name carries markup so that the dump must escape it, and it differs from the plain
        // "set_a" of the snapshot, which shows which of the two sources a line was read from.
        result.ActiveSet = "<b>set_a";
        result.Version = "v7";
        result.CurrentIndex = 2;
        result.SnapshotApplied = true;
        result.AppliedRanges.emplace_back(1, 3, std::vector<int32_t>{11, 12, 13});
        result.AppliedDifficulty = {{12, LevelModeType::Hard}, {13, LevelModeType::Normal}};
        result.Issues = {"bad <range>"};
        LevelProgressionOverrideState::Set(config, result);

        // The component is added while the object is inactive, so the page comes up once,
        // complete, at the last SetActive. The first test reads its texts without pressing
        // refresh.
        page = GameObject::CreateWith<platform::RectTransform>("LevelProgressionDevPanel");
        page->SetActive(false);
        page->AddComponent<LevelProgressionDevPanel>();
        page->SetActive(true);
    }
    // The override state, the balance result and the player record are reached through static
    // calls and outlive the engine, so each is put back here. Otherwise the next test would start
    // with this one's cache.
    void TearDown() override {
        engine.reset();
        LevelProgressionOverrideState::Reset();
        LevelBalanceOverrideService::Reset();
        GameData::Install(nullptr);
    }

    // The path starts below the page. An object that is not found gives "<missing path>", so a
    // failed comparison names the path instead of ending the run on a null pointer.
    std::string Text(const std::string& path) const {
        platform::Transform* found = page->transform().Find(path);
        return found ? found->gameObject().GetComponent<platform::Text>()->text() : "<missing " + path + ">";
    }
    std::string Status() const { return Text("ContentScroll/Content/StatusCard/StatusCardText"); }
    void Press(const std::string& name) const {
        page->transform().Find(name)->gameObject().GetComponent<platform::Button>()->Press();
    }
    // Returns the text from the marker to its end, the marker included, so a comparison also
    // covers whatever follows the section. With no marker it returns a "<no ...>" text that names
    // it.
    static std::string After(const std::string& text, const std::string& marker) {
        const size_t at = text.find(marker);
        return at == std::string::npos ? "<no " + marker + ">" : text.substr(at);
    }

    // Declared before the engine, so the folder is still there when the engine is destroyed.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    GameObject* page = nullptr;
};

TEST_F(LevelProgressionDevPanelTest, DumpsBothOverridesBeforeAnyLevel) {
    EXPECT_EQ(Text("Title"), "Level Design Overrides");
    // The whole text is compared, not parts of it, which also fixes the order of the sections, the
    // blank lines and the escaping: "bad <range>" must arrive as "bad &lt;range&gt;".
    const std::string expected =
        "<b><color=#C084FC>======== BALANCE OVERRIDE ========</color></b>\n"
        "Session: enabled=False version=<color=#8294AE>(empty)</color> levels=0\n"
        "<color=#8294AE>No level loaded</color>\n"
        "<b>ISSUES (0)</b>\n"
        "\n"
        "<b><color=#C084FC>======== PROGRESSION OVERRIDE ========</color></b>\n"
        "<b><color=#4FE0CC>SNAPSHOT</color></b>\n"
        "Set: set_a\nRange: [4, 5]\nVersion: v7\nLevelIds: 40, 41\n"
        "Difficulty: level=4 levelId=40 mode=Hard version=v7\n"
        "\n"
        "<b><color=#F1A43C>SESSION CACHE</color></b>\n"
        "Active set: &lt;b&gt;set_a\n"
        "Order table: <color=#8294AE>(empty)</color>\n"
        "Version: v7\n"
        "Current index at map: 2\n"
        "Snapshot applied: True\n"
        "Ranges (1):\n"
        "  [1, 3] = 11, 12, 13\n"
        "Difficulty (2): 12=Hard, 13=Normal\n"
        "\n"
        "<b><color=#F87171>ISSUES (2)</color></b>\n"
        "- parse one\n"
        "- bad &lt;range&gt;\n";
    EXPECT_EQ(Status(), expected);

    // Two empty optionals stand for a run in which nothing was applied. As the comparison runs to
    // the end of the text, it also shows that the issues section goes away along with the cache.
    LevelProgressionOverrideState::Set(std::nullopt, std::nullopt);
    Press("BtnRefresh");
    EXPECT_EQ(After(Status(), "<b><color=#F1A43C>SESSION CACHE"),
              "<b><color=#F1A43C>SESSION CACHE</color></b>\n" + std::string(kMuted) + "Not applied yet</color>\n");
}

// A loaded level whose balance apply found the override off: the status in orange, no reason
// line for its empty reason, the holder's thresholds and colours.
TEST_F(LevelProgressionDevPanelTest, LoadedLevelShowsTheLastBalanceResult) {
    // The object's name ends in "(Clone)", as an instantiated prefab's does. The dump is expected
    // to cut that off and print "Prefab: Level_9".
    GameObject::Create("GameManager")->AddComponent<GameManager>()->levelHolder =
        GameObject::Create("Level_9(Clone)")->AddComponent<LevelRuviInfoHolder>();
    LevelRuviInfoHolder* holder = GameManager::Instance()->CurrentLevelHolder();
    holder->boxSpawnThresholds = {25, 25, 25, 25};
    holder->ThresholdsFromScoringSheet = true;
    LevelBalanceOverrideService::Apply(holder, 9);
    // These two checks hold up the last one of the test: a missing reason line says something only
    // if the result really is Disabled with an empty reason.
    ASSERT_EQ(LevelBalanceOverrideService::LastResult().Status, BalanceOverrideStatus::Disabled);
    ASSERT_TRUE(LevelBalanceOverrideService::LastResult().Reason.empty());
    Press("BtnRefresh");
    const std::string status = Status();
    EXPECT_NE(status.find("Prefab: Level_9 (level 9)\n"
                          "Status: <color=#F1A43C>Disabled</color>  FromSnapshot: False\n"
                          "Version used: <color=#8294AE>(empty)</color>\n"
                          "Thresholds: 25, 25, 25, 25  (Scoring sheet: True)\n"
                          "Random colors: (none)  (source: prefab)\n"
                          "<b>ISSUES (0)</b>\n"),
              std::string::npos)
        << status;
    // An empty reason drops its whole line, unlike an empty version, which keeps its line and
    // prints "(empty)".
    EXPECT_EQ(status.find("Reason: "), std::string::npos);
}

// The first press deletes the device key and empties the record's snapshot, the cache lines stay;
// a second press answers in red and changes nothing. Without a player record only the difficulty
// snapshot counts.
TEST_F(LevelProgressionDevPanelTest, ClearSnapshotTwiceLeavesTheCacheAndWarnsTheSecondTime) {
    // Taken before the first press and running to the end of the text, so the comparison below
    // covers the cache lines and the issues after them.
    const std::string cacheBefore = After(Status(), "<b><color=#F1A43C>SESSION CACHE");
    Press("BtnClearSnapshot");
    EXPECT_EQ(Text("Feedback"),
              "<color=#67E8F9>Snapshot cleared (cache of this session unchanged, restart to re-apply)</color>");
    // The snapshots live in two places, the difficulty one under a device key and the level-order
    // one in the player record, so both are checked.
    EXPECT_FALSE(engine->CurrentStore()->HasKey(LevelDifficultySnapshot::Key));
    EXPECT_EQ(GameData::Instance()->GetLevelProgressionSnapshot(), nullptr);
    const std::string status = Status();
    EXPECT_NE(status.find("<b><color=#4FE0CC>SNAPSHOT</color></b>\n" + std::string(kMuted) +
                          "(none)</color>\nDifficulty: " + kMuted + "(none)</color>\n"),
              std::string::npos)
        << status;
    EXPECT_EQ(After(status, "<b><color=#F1A43C>SESSION CACHE"), cacheBefore);
    // The state itself is checked besides the page's text: SnapshotApplied stays true although the
    // snapshot it speaks of is gone.
    ASSERT_TRUE(LevelProgressionOverrideState::Current().has_value());
    EXPECT_TRUE(LevelProgressionOverrideState::Current()->SnapshotApplied);

    Press("BtnClearSnapshot");
    EXPECT_EQ(Text("Feedback"), "<color=#F87171>No snapshot to clear</color>");

    GameData::Install(nullptr);
    // With no record there is no level-order snapshot to find, so this saved key alone must make
    // the next press count as a clear. The press after it finds neither and is refused.
    LevelDifficultySnapshot::Save(LevelDifficultySnapshot{3, 30, 0, ""});
    Press("BtnClearSnapshot");
    EXPECT_FALSE(engine->CurrentStore()->HasKey(LevelDifficultySnapshot::Key));
    EXPECT_NE(Text("Feedback").find("Snapshot cleared"), std::string::npos);
    Press("BtnClearSnapshot");
    EXPECT_EQ(Text("Feedback"), "<color=#F87171>No snapshot to clear</color>");
}

}  // namespace
