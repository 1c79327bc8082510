// The level override page: the verdicts of each block (balance, order, difficulty) over the
// override values and their issue texts, the patterns built from escaped names, and the page's
// text at Home and in a level.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devtools/LevelOverrideDebugPanel.h"
#include "devtools/LevelOverrideDebugReport.h"
#include "framework/events/LevelModeType.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/BalanceOverrideConfig.h"
#include "gameplay/level_data/LevelBalanceOverrideService.h"
#include "gameplay/level_data/LevelProgressionOverrideState.h"
#include "gameplay/level_data/ProgressionOverrideConfig.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;

// The reason expected from all three blocks when the configuration is off. Texts are compared
// exactly, so any change of wording on the page has to be repeated here.
constexpr const char* kSwitchedOff = "Config tắt (enabled=false hoặc rỗng)";

// One row of a verdict table. The verdict is a callable so that it is computed inside the loop of
// ExpectVerdicts, under the row's own trace name.
struct VerdictCase {
    const char* name;
    std::function<OverrideVerdict()> verdict;
    // Three states: true for applied, false for not applied, and empty when nothing can be decided
    // yet, for example before a level has been entered.
    std::optional<bool> applied;
    std::string reason;
};

// Uses non-fatal checks, so a wrong row does not hide the rows after it, and a failure carries the
// row's name.
void ExpectVerdicts(const std::vector<VerdictCase>& cases) {
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OverrideVerdict verdict = c.verdict();
        EXPECT_EQ(verdict.Applied, c.applied);
        EXPECT_EQ(verdict.Reason, c.reason);
    }
}

// ---------------------------------------------------------------- balance

BalanceOverrideResult Result(BalanceOverrideStatus status, std::string prefab = "Level12", bool fromSnapshot = false) {
    // The reason is filled in for every status, though only the invalid row expects to see it. The
    // other rows thereby also check that it does not leak into their texts. The version "v3" shows
    // up in the retry row.
    BalanceOverrideResult result;
    result.Status = status;
    result.PrefabName = std::move(prefab);
    result.Version = "v3";
    result.Reason = "Blue 4 không chia hết cho 3";
    result.FromSnapshot = fromSnapshot;
    return result;
}

// The configuration is enabled in every balance case, so the "disabled" row gets its verdict from
// the status of the last result and not from this flag.
BalanceOverrideConfig BalanceConfig(std::vector<std::string> issues) {
    BalanceOverrideConfig config;
    config.Enabled = true;
    config.Version = "v3";
    config.Issues = std::move(issues);
    return config;
}

TEST(LevelOverrideVerdictTest, BalanceFollowsTheLastResultAndTheParseIssuesOfItsTemplate) {
    using S = BalanceOverrideStatus;
    const BalanceOverrideConfig none = BalanceConfig({});
    // Two issues, of which only the first may appear in the reason.
    const BalanceOverrideConfig broken = BalanceConfig({"JSON lỗi: unexpected end", "later"});
    // The template's name with pattern metacharacters: matched literally, not as a pattern.
    const BalanceOverrideConfig dropped =
        BalanceConfig({"levels[1] Levelx55a: thresholds phải có 4 số", "levels[2] Level.5+(a): tổng phải là 100",
                       "Level1: prefabName bị trùng, bỏ tất cả entry trùng"});
    // The configuration is held by reference, so only the named locals above may be passed: a
    // temporary would be gone by the time the row runs. The result is copied into the row, and an
    // empty one becomes a null pointer.
    const auto balance = [](const BalanceOverrideConfig& config, std::optional<BalanceOverrideResult> result,
                            bool scoring = false) {
        return [&config, result, scoring] {
            return LevelOverrideDebugReport::Balance(config, result ? &*result : nullptr, scoring);
        };
    };
    // Used as a pattern, "Level.5+(a)" would match "Levelx55a" in the first issue; taken literally
    // it must pick the second. "Level.5+a" would hit the first issue the same way but has to match
    // none, and "Level" is merely the beginning of the names listed. The retry row carries the
    // same name as the dropped one, yet its snapshot flag decides before the issues are looked at.
    ExpectVerdicts({
        {"no result", balance(none, std::nullopt), std::nullopt, "Chưa vào level"},
        {"not loaded", balance(none, Result(S::NotLoaded)), std::nullopt, "Chưa vào level"},
        {"applied", balance(none, Result(S::Applied)), true, "Có entry hợp lệ cho Level12"},
        {"applied again on a retry, thresholds from scoring", balance(none, Result(S::Applied, "Level12", true), true),
         true,
         "Vào lại (retry) cùng level: dùng lại entry đã lưu (version v3). Threshold đang bị User Scoring đè, màu "
         "Random vẫn lấy từ balance"},
        {"disabled", balance(none, Result(S::Disabled)), false, kSwitchedOff},
        {"invalid", balance(none, Result(S::Invalid)), false,
         "Entry không hợp lệ với prefab: Blue 4 không chia hết cho 3"},
        {"json error", balance(broken, Result(S::JsonError)), false, "JSON lỗi: unexpected end"},
        {"json error without issues", balance(none, Result(S::JsonError)), false, "JSON lỗi"},
        {"retry of a level that had no entry, whatever the remote says now",
         balance(dropped, Result(S::NoEntry, "Level.5+(a)", true)), false,
         "Vào lại (retry) cùng level: lần vào đầu không có override, giữ nguyên dù remote đã đổi"},
        {"entry dropped by the parser", balance(dropped, Result(S::NoEntry, "Level.5+(a)")), false,
         "Entry bị loại khi parse: levels[2] Level.5+(a): tổng phải là 100"},
        {"a name that is only a pattern of another issue", balance(dropped, Result(S::NoEntry, "Level.5+a")), false,
         "Remote không có entry cho prefab Level.5+a (khớp đúng tên, tính cả hậu tố)"},
        {"a longer name does not count", balance(dropped, Result(S::NoEntry, "Level")), false,
         "Remote không có entry cho prefab Level (khớp đúng tên, tính cả hậu tố)"},
        {"no entry", balance(none, Result(S::NoEntry)), false,
         "Remote không có entry cho prefab Level12 (khớp đúng tên, tính cả hậu tố)"},
    });
}

// ---------------------------------------------------------------- progression

ProgressionOverrideConfig Progression(bool enabled, std::vector<std::string> issues = {},
                                      std::vector<std::string> sets = {"Default"}) {
    // Sets are created with nothing but their id. The rows depend on whether a set exists, on the
    // issues and on the apply result, so no order or difficulty entries are needed here.
    ProgressionOverrideConfig config;
    config.Enabled = enabled;
    config.Version = "p7";
    for (const std::string& set : sets) config.Sets[set].TargetSet = set;
    config.Issues = std::move(issues);
    return config;
}

// The baseline of a successful apply: indices 10 to 12 now hold levels 10, 31 and 32, while the
// original ids equal the index. Index 10 therefore keeps its base id and index 11 goes from 11 to
// 31.
ProgressionApplyResult Applied(std::string set = "Default") {
    ProgressionApplyResult result;
    result.ActiveSet = std::move(set);
    result.AppliedRanges.emplace_back(10, 12, std::vector<int32_t>{10, 31, 32});
    for (int32_t index : {10, 11, 12}) result.OriginalLevelIds[index] = index;
    return result;
}

// Several rules can fit the same input, so the rows fix their precedence: the snapshot wins over a
// configuration that is off, and an applied range is reported before skipped or dropped ones are
// searched.
TEST(LevelOverrideVerdictTest, OrderTakesTheFirstRuleThatFits) {
    const ProgressionOverrideConfig on = Progression(true);
    const ProgressionOverrideConfig off = Progression(false);
    // Also not enabled, but it carries an issue, so the reason must be that issue and not the
    // switched-off text.
    const ProgressionOverrideConfig json = Progression(false, {"JSON lỗi: bad token"});
    // The first issue has the same range but belongs to set H, so index 35 must report order[1] of
    // Default. For index 50 that range is known not to cover it, which leaves the three entries
    // without a readable range, and these are only counted.
    const ProgressionOverrideConfig parse = Progression(
        true, {"[H] order[0]: range [30, 40] phải thỏa 1 ≤ from ≤ to ≤ 900, bỏ khoảng này",
               "[Default] order[1]: range [30, 40] phải thỏa 1 ≤ from ≤ to ≤ 900, bỏ khoảng này",
               "[Default] order[2]: không phải object, bỏ khoảng này", "[Default] order[3]: không phải object, bỏ khoảng này",
               "[Default] order[4]: range phải là đúng 2 số nguyên (\"x\"), bỏ khoảng này"});
    // Only set H exists here while the apply result plays Default, so the reason is the missing
    // set and not a missing range.
    const ProgressionOverrideConfig noSet = Progression(true, {}, {"H"});
    // The issue concerns the set as a whole and names no position, so it is returned as it stands,
    // without the "dropped while parsing" lead that single ranges get.
    const ProgressionOverrideConfig setDropped =
        Progression(true, {"[Default] targetSet bị trùng 2 lần, bỏ tất cả entry của bộ này"});
    const ProgressionOverrideConfig notArray = Progression(true, {"[Default] order: không phải mảng, bỏ"});

    ProgressionApplyResult snapshot = Applied();
    // The level is found by its offset from the start of the range: index 7 is two past 5, giving
    // the third id, 52. Index 8 gives 53, which is made its original id as well below, so that row
    // reports an unchanged level.
    snapshot.SnapshotRange = ProgressionOrderRange(5, 9, {50, 51, 52, 53, 54});
    snapshot.OriginalLevelIds[7] = 7;
    snapshot.OriginalLevelIds[8] = 53;
    // Index 6 lies inside the held range too, and its id 51 would look applied. The issue must be
    // found first, and its "snapshot index 6:" lead is cut from the reason.
    snapshot.Issues = {"snapshot index 6: levelId 51 không còn trong bảng / prefab, dùng levelId gốc"};
    // Index 22 is outside the applied range 10 to 12 but inside the skipped 20 to 25. The reason
    // drops the set and range lead and keeps only the explanation.
    ProgressionApplyResult skipped = Applied();
    skipped.Issues = {"[H] order [20, 25]: người chơi đang ở index 22 trong khoảng, bỏ khoảng này",
                      "[Default] order [20, 25]: người chơi đang ở index 22 trong khoảng, bỏ khoảng này"};

    // Takes the configuration as a pointer because null is a case of its own: having no
    // configuration must read the same as having it switched off.
    const auto order = [](const ProgressionOverrideConfig* config, std::optional<ProgressionApplyResult> result,
                          int32_t index) {
        return [config, result, index] {
            return LevelOverrideDebugReport::ProgressionOrder(config, result ? &*result : nullptr, index);
        };
    };
    ExpectVerdicts({
        {"order not mapped yet", order(&on, std::nullopt, 10), std::nullopt,
         "Chưa dựng cache order (GeneralConfig chưa map)"},
        {"a snapshot issue at the index comes first", order(&on, snapshot, 6), false,
         "levelId 51 không còn trong bảng / prefab, dùng levelId gốc"},
        {"held by the snapshot though the config is off now", order(&off, snapshot, 7), true,
         "Từ snapshot khoảng [5, 9] (khóa từ lúc vào khoảng): levelId 7 → 52"},
        {"held by the snapshot, the base id kept", order(&on, snapshot, 8), true,
         "Từ snapshot khoảng [5, 9] (khóa từ lúc vào khoảng): levelId 53 (trùng gốc)"},
        {"config off", order(&off, Applied(), 10), false, kSwitchedOff},
        {"no config at all", order(nullptr, Applied(), 10), false, kSwitchedOff},
        {"config rejected whole", order(&json, Applied(), 10), false, "JSON lỗi: bad token"},
        {"applied, the base id kept", order(&on, Applied(), 10), true, "Khoảng [10, 12] của remote: levelId 10 (trùng gốc)"},
        {"applied, replaced", order(&on, Applied(), 11), true, "Khoảng [10, 12] của remote: levelId 11 → 31"},
        {"skipped by the applier for this set", order(&on, skipped, 22), false,
         "người chơi đang ở index 22 trong khoảng, bỏ khoảng này"},
        {"dropped by the parser for this set", order(&parse, Applied(), 35), false,
         "Khoảng bị loại khi parse: [Default] order[1]: range [30, 40] phải thỏa 1 ≤ from ≤ to ≤ 900, bỏ khoảng này"},
        {"no entry for the set", order(&noSet, Applied(), 50), false,
         "Remote không có entry cho bộ Default (bộ đang chơi)"},
        {"the set dropped whole", order(&setDropped, Applied(), 50), false,
         "[Default] targetSet bị trùng 2 lần, bỏ tất cả entry của bộ này"},
        {"the order list not an array", order(&notArray, Applied(), 50), false, "[Default] order: không phải mảng, bỏ"},
        {"three dropped ranges of unknown place", order(&parse, Applied(), 50), false,
         "Không có khoảng order nào của bộ Default chứa index 50 (3 khoảng bị loại không rõ vị trí, xem log "
         "[LevelProgression])"},
        {"nothing covers the index", order(&on, Applied(), 50), false,
         "Không có khoảng order nào của bộ Default chứa index 50"},
    });
}

// The precedence mirrors the order block: a difficulty held since the level was entered comes
// before the configuration's state, then what the remote applied, then the dropped entries, and
// last the missing ones.
TEST(LevelOverrideVerdictTest, DifficultyTakesTheFirstRuleThatFits) {
    const ProgressionOverrideConfig on = Progression(true);
    const ProgressionOverrideConfig off = Progression(false);
    // Level 123 comes first because its text begins with the digits of 12. A plain prefix search
    // for level 12 would stop at the wrong issue.
    const ProgressionOverrideConfig dropped =
        Progression(true, {"[Default] difficulty[0]: levelId 123 không có trong bảng, bỏ",
                           "[Default] difficulty[1]: levelId 12 không có trong bảng, bỏ"});
    // A set name with pattern metacharacters: only its literal text in brackets counts.
    const ProgressionOverrideConfig dotted =
        Progression(true, {"[AxB] difficulty[0]: levelId 12 không có trong bảng, bỏ"}, {"A.B"});
    // The counterpart of the set above: the same "A.B" is found when the issue spells it
    // literally, while "[AxB]", which fits it only as a pattern, must not count.
    const ProgressionOverrideConfig dottedHit =
        Progression(true, {"[A.B] difficulty[0]: levelId 12 không có trong bảng, bỏ"}, {"A.B"});

    // Builds a result with a snapshot for level 12. The verdict comes from comparing the two
    // modes: 1 over base 0 reads as Normal → Hard and counts as applied, while 1 over 1 does not.
    // An empty version is printed as "-".
    const auto held = [](int32_t mode, int32_t baseMode, std::string version) {
        ProgressionApplyResult result = Applied();
        LevelDifficultySnapshot snapshot;
        snapshot.levelId = 12;
        snapshot.mode = mode;
        snapshot.version = std::move(version);
        result.DifficultySnapshot = snapshot;
        result.OriginalDifficulty[12] = baseMode;
        return result;
    };
    // Without the base entry the original difficulty of level 12 is unknown. The change still
    // counts as applied, with "?" on the left of the arrow.
    const auto remote = [](bool withBase) {
        ProgressionApplyResult result = Applied();
        result.AppliedDifficulty.emplace_back(12, LevelModeType::VeryHard);
        if (withBase) result.OriginalDifficulty[12] = static_cast<int32_t>(LevelModeType::Normal);
        return result;
    };
    // Level 12 is the default because the helpers above put their data there. The row that asks
    // for 13 shows that a snapshot of another level is ignored.
    const auto difficulty = [](const ProgressionOverrideConfig* config, std::optional<ProgressionApplyResult> result,
                               int32_t levelId = 12) {
        return [config, result, levelId] {
            return LevelOverrideDebugReport::ProgressionDifficulty(config, result ? &*result : nullptr, levelId);
        };
    };
    // The row for set H plays a set that the configuration does not contain, so it reports the
    // missing set, whereas the last row has the set but nothing for the level.
    ExpectVerdicts({
        {"not mapped yet", difficulty(&on, std::nullopt), std::nullopt,
         "Chưa dựng cache độ khó (GeneralConfig chưa map)"},
        {"held and changed, though the config is off", difficulty(&off, held(1, 0, "v2")), true,
         "Giữ độ khó đã dùng lúc vào level (Normal → Hard, version v2), remote chỉ được đọc lại khi sang level mới"},
        {"held, nothing changed", difficulty(&on, held(1, 1, "")), false,
         "Giữ độ khó đã dùng lúc vào level (Hard, version -), remote chỉ được đọc lại khi sang level mới"},
        {"a snapshot of another level", difficulty(&on, held(1, 0, "v2"), 13), false,
         "Không có entry difficulty cho levelId 13 trong bộ Default"},
        {"config off", difficulty(&off, Applied()), false, kSwitchedOff},
        {"applied by the remote", difficulty(&on, remote(true)), true, "Remote: Normal → VeryHard"},
        {"applied, base unknown", difficulty(&on, remote(false)), true, "Remote: ? → VeryHard"},
        {"dropped by the parser, not mistaken for levelId 123", difficulty(&dropped, Applied()), false,
         "Entry bị loại khi parse: [Default] difficulty[1]: levelId 12 không có trong bảng, bỏ"},
        {"a set name matched literally", difficulty(&dottedHit, Applied("A.B")), false,
         "Entry bị loại khi parse: [A.B] difficulty[0]: levelId 12 không có trong bảng, bỏ"},
        {"a set name is not a pattern", difficulty(&dotted, Applied("A.B")), false,
         "Không có entry difficulty cho levelId 12 trong bộ A.B"},
        {"no entry for the set", difficulty(&on, Applied("H")), false, "Remote không có entry cho bộ H (bộ đang chơi)"},
        {"nothing for the level", difficulty(&on, Applied()), false,
         "Không có entry difficulty cho levelId 12 trong bộ Default"},
    });
}

// An issue text past the regex's input cap is refused by the regex (no match), never searched.
TEST(LevelOverrideVerdictTest, AnOverlongIssueTextMatchesNothing) {
    // The start is the same kind of text that the order test reads as the range 30 to 40, but the
    // padding brings it to 4035 characters. Index 35 would be covered if the range were read;
    // instead the entry is counted among those of unknown place.
    const std::string longRange = "[Default] order[1]: range [30, 40] " + std::string(4000, 'x');
    const ProgressionOverrideConfig config = Progression(true, {longRange});
    ProgressionApplyResult result = Applied();
    const OverrideVerdict read = LevelOverrideDebugReport::ProgressionOrder(&config, &result, 35);
    EXPECT_EQ(read.Applied, false);
    EXPECT_EQ(read.Reason,
              "Không có khoảng order nào của bộ Default chứa index 35 (1 khoảng bị loại không rõ vị trí, xem log "
              "[LevelProgression])");
}

// ---------------------------------------------------------------- the page

class LevelOverrideDebugPageTest : public ::testing::Test {
  protected:
    // The override services keep static state that outlives a test, so both are emptied here as
    // well as in TearDown. The engine already exists at this point, since its member initializer
    // runs during construction.
    void SetUp() override {
        GameData::Install(GameData::CreateGameData());
        LevelBalanceOverrideService::Reset();
        LevelProgressionOverrideState::Reset();
    }
    // The services are emptied while the engine is still up, and the record is removed only once
    // the engine and its objects are gone.
    void TearDown() override {
        LevelBalanceOverrideService::Reset();
        LevelProgressionOverrideState::Reset();
        engine.reset();
        GameData::Install(nullptr);
    }
    test::TempDir dir;
    // The initializer reads the directory's path, so this member has to stay declared after it:
    // members are initialized in declaration order and destroyed in reverse.
    std::unique_ptr<platform::Engine> engine = [this] {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        return std::make_unique<platform::Engine>(options);
    }();
};

// At Home: the heading, "Chưa vào level" and the two config lines, no verdict. The card shows it
// once the page is up, and the refresh button rewrites it.
TEST_F(LevelOverrideDebugPageTest, AtHomeOnlyTheConfigLinesShow) {
    // The greyed placeholder that the page prints in place of an empty value, used here for both
    // versions and for the active set.
    const std::string empty = "<color=#8294AE>(empty)</color>";
    const std::string expected =
        "<b><color=#67E8F9>LEVEL ĐANG VÀO</color></b>\n"
        "<color=#8294AE>Chưa vào level</color>\n"
        "\n"
        "<b><color=#C084FC>BALANCE</color></b>  <size=80%>level_balance_overrides</size>\n"
        "Config: enabled=False · version=" + empty + "\n"
        "\n"
        "<b><color=#F1A43C>PROGRESSION</color></b>  <size=80%>level_progression_overrides</size>\n"
        "Config: enabled=False · version=" + empty + " · bộ đang chơi: " + empty + "\n";
    // The text is built without any page, so this checks the wording alone. The component below
    // must then show exactly the same text.
    EXPECT_EQ(LevelOverrideDebugPanel::BuildStatusText(), expected);

    GameObject* page = GameObject::CreateWith<platform::RectTransform>("LevelOverrideDebugPanel");
    auto* panel = page->AddComponent<LevelOverrideDebugPanel>();
    ASSERT_NE(panel->StatusText(), nullptr);
    EXPECT_EQ(panel->StatusText()->gameObject().name(), "StatusCardText");
    EXPECT_EQ(panel->StatusText()->text(), expected);

    ProgressionOverrideConfig config = Progression(true);
    // No apply result is passed, so the active set remains "(empty)" even though the configuration
    // now reads enabled with version p7.
    LevelProgressionOverrideState::Set(config, std::nullopt);
    // Blanked first, so whatever the card holds afterwards can only have been written by the
    // button press.
    panel->StatusText()->SetText("");
    platform::Button* refresh = nullptr;
    for (platform::Button* button : page->GetComponentsInChildren<platform::Button>(true))
        if (button->gameObject().name() == "BtnRefresh") refresh = button;
    ASSERT_NE(refresh, nullptr);
    refresh->Press();
    EXPECT_NE(panel->StatusText()->text().find("Config: enabled=True · version=p7 · bộ đang chơi: " + empty),
              std::string::npos);
}

// The active set is a remote set id: it is escaped like every value, never printed raw.
TEST_F(LevelOverrideDebugPageTest, TheActiveSetIsEscaped) {
    // The set id itself is made of rich-text markup. Printed raw, it would colour the rest of the
    // page instead of showing as a name.
    ProgressionApplyResult result = Applied("<color=red>X</color>");
    LevelProgressionOverrideState::Set(Progression(true), result);
    const std::string text = LevelOverrideDebugPanel::BuildStatusText();
    EXPECT_NE(text.find(" · bộ đang chơi: &lt;color=red&gt;X&lt;/color&gt;\n"), std::string::npos) << text;
    // The page's own colour tags use hex values, so this named colour could only come from the set
    // id.
    EXPECT_EQ(text.find("<color=red>"), std::string::npos);
}

// In a level: the level line, the template's name without "(Clone)" and the three verdicts.
TEST_F(LevelOverrideDebugPageTest, InALevelTheVerdictsFollow) {
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    auto* holder = GameObject::Create("Level11(Clone)")->AddComponent<LevelRuviInfoHolder>();
    // The played level and the real level differ, and both end up in the text: 11 as the level
    // number and 31 as its levelId.
    game->currentLevel = 11;
    game->realCurrentLevel = 31;
    game->levelHolder = holder;
    // Asked from TempData instead of being written as a number, so the expected lines follow its
    // mapping from level to index.
    const int32_t index = TempData::GetOrderIndex(11);
    ProgressionApplyResult result = Applied();
    // A range of a single index that places level 31 where 11 was, which makes the order verdict
    // read "11 → 31".
    result.AppliedRanges = {ProgressionOrderRange(index, index, {31})};
    result.OriginalLevelIds = {{index, 11}};
    LevelProgressionOverrideState::Set(Progression(true), result);

    const std::string text = LevelOverrideDebugPanel::BuildStatusText();
    // Each fragment is searched for separately, so the text between them is not pinned down.
    // Balance stays undecided because no balance result was set after the reset, and difficulty is
    // "No" with "?" as its mode because nothing supplied one. The explicit std::string wrappers
    // give the list a single element type, which the loop needs to deduce it.
    for (const std::string& line :
         {"Level 11 · index " + std::to_string(index) + " · levelId 31\n", std::string("Prefab: Level11\n"),
          std::string("Áp dụng: ") + LevelOverrideDebugPanel::Unknown +
              "\n<color=#8294AE>Lý do:</color> Chưa vào level\n",
          std::string("Màu Random hiện tại: (none) <color=#8294AE>(từ prefab)</color>\n"),
          std::string("Order: ") + LevelOverrideDebugPanel::Yes + "\n<color=#8294AE>Lý do:</color> Khoảng [" +
              std::to_string(index) + ", " + std::to_string(index) + "] của remote: levelId 11 → 31\n",
          std::string("Độ khó (đang ?): ") + LevelOverrideDebugPanel::No})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n---\n" << text;
}

}  // namespace
