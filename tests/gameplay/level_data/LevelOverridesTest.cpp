/*
 * Checks two remote JSON overrides from their text to their effect: one changes which level a
 * position plays and how hard it is, the other changes a level's box thresholds and Random
 * colours. A parser turns the text into a config plus a list of issues, and a rejected part should
 * cost no more than itself. The progression config is written over the lookup tables when the
 * catalogue rebuilds, and the balance config onto the level holder at load. What the player
 * entered is stored as a snapshot and wins over newer remote text until the player moves on. The
 * parsed configs and the player record are shared state, so the engine fixtures reset them, and a
 * remote text has to be set before the rebuild that reads it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/GameplayTestSupport.h"
#include "gameplay/TempData.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelBalanceOverrideParser.h"
#include "gameplay/level_data/LevelBalanceOverrideService.h"
#include "gameplay/level_data/LevelBalanceOverrideSnapshot.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/level_data/LevelDifficultySnapshot.h"
#include "gameplay/level_data/LevelPrefabManifest.h"
#include "gameplay/level_data/LevelProgressionOverrideApplier.h"
#include "gameplay/level_data/LevelProgressionOverrideParser.h"
#include "gameplay/level_data/LevelProgressionOverrideState.h"
#include "gameplay/level_data/LevelSetCatalog.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"

namespace {

using platform::LogType;

// The ids are joined without blanks, so {12, 40, 9} gives "12,40,9", the form used in the expected
// texts.
std::string Join(const std::vector<int32_t>& ids) {
    std::string text;
    for (int32_t id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// rfind with position 0 is a starts-with test. It lets a test count the warnings of one override
// while others are in the same log.
std::vector<std::string> WarningsWith(platform::CaptureLogSink& sink, const std::string& prefix) {
    std::vector<std::string> texts;
    for (const auto& entry : sink.Entries())
        if (entry.type == LogType::Warning && entry.message.rfind(prefix, 0) == 0) texts.push_back(entry.message);
    return texts;
}

// ---------------------------------------------------------------------------------------------
// Progression overrides: the parser.

// A set of 20 positions whose level table holds ids 1 to 100; id 99 has no template.
class TwentyPositions : public IProgressionSetData {
  public:
    // The upper limit for a range: [19, 21] is refused because 21 is past the last position.
    int32_t TotalLevel() const override { return 20; }
    // Id 500 fails here. Id 99 passes, so when it is refused the reason is the template check and
    // not the level table.
    bool HasLevel(int32_t id) const override { return id >= 1 && id <= 100; }
};

// "off", or the running set's ranges and difficulty: "[5, 7]=12,40,9 | 40=Hard".
std::string Describe(const ProgressionOverrideConfig& config) {
    // A disabled config and an enabled one without the running set print differently, so a case
    // can tell a text that was turned off from one whose set entry was dropped.
    if (!config.Enabled) return "off";
    const ProgressionSetOverride* set = config.GetSet("Default");
    if (!set) return "no set";
    std::string text;
    for (const ProgressionOrderRange& range : set->Ranges)
        text += (text.empty() ? "" : " ") + range.ToString() + "=" + Join(range.LevelIds());
    // The bar is written even when nothing was kept, so a set whose parts were all rejected reads
    // " |" and not "no set".
    text += " |";
    for (const auto& [id, mode] : set->Difficulty) text += " " + std::to_string(id) + "=" + LevelModeTypeName(mode);
    return text;
}

// Default is the running set and the one name with set data. H and K are known names without data,
// which lets a case tell a set that is silently passed over from an unknown name, which gets an
// issue.
ProgressionOverrideConfig ParseProgression(const std::string& text, bool checkDifficultyPrefab = false) {
    // Static, so the captureless lambda below can return its address.
    static const TwentyPositions setData;
    static const std::vector<std::string> known{"Default", "H", "K"};
    return LevelProgressionOverrideParser::Parse(
        text, [](const std::string& name) -> const IProgressionSetData* { return name == "Default" ? &setData : nullptr; },
        [](int32_t id) { return id != 99; }, checkDifficultyPrefab, &known);
}

// The body goes straight into the one set object, so it has to be written as key and value pairs
// without outer braces.
std::string DefaultSet(const std::string& body) {
    return R"({"enabled":true,"version":"v1","sets":[{"targetSet":"Default",)" + body + "}]}";
}

// Faults cost as little as they can. A wrong type at the root, or for enabled, version or sets,
// turns the whole override off, a bad targetSet drops its entry, and a bad range or difficulty
// drops just that element. With enabled absent or false the sets are not looked at, so even broken
// ones leave no issue.
TEST(LevelProgressionOverrideParserTest, KeepsValidPartsAndNamesEachRejectedOne) {
    struct Case {
        const char* name;
        std::string text;
        std::string parsed;
        // Compared as a whole, order included. Difficulty is reported before order, even when the
        // text has them the other way round, and a duplicate is reported after the messages for
        // single elements.
        std::vector<std::string> issues;
    };
    const std::string whole = "JSON lỗi, bỏ toàn bộ: ";
    // The range [5, 7] covers 7 - 5 + 1 = 3 positions and so needs three ids. [5, 7] and [7, 9]
    // share position 7 and both go, while [10, 10] stays. Ids must be written as integers, which
    // refuses "7" and 7.0, and 4294967297 is refused too, since cut to 32 bits it would pass as 1.
    // One bad id drops its whole range, because the remaining ids would no longer line up with the
    // positions.
    const Case cases[] = {
        {"blank text", "  \n", "off", {}},
        {"root not an object", "[1]", "off", {whole + "root không phải object"}},
        {"enabled as a string", R"({"enabled":"true"})", "off", {whole + "enabled không phải bool"}},
        {"version a number", R"({"enabled":true,"version":3})", "off", {whole + "version không phải string"}},
        {"sets an object", R"({"enabled":true,"sets":{}})", "off", {whole + "sets không phải mảng"}},
        {"enabled absent: off, nothing read", R"({"sets":[{"targetSet":"Nope"}]})", "off", {}},
        {"enabled false: nothing read", R"({"enabled":false,"sets":[5]})", "off", {}},
        {"unknown and missing targetSet",
         R"({"enabled":true,"sets":[{"targetSet":"default"},7,{"order":[]}]})",
         "no set",
         {R"(sets[0]: targetSet không hợp lệ ("default"), bỏ entry)", "sets[1]: targetSet không hợp lệ (thiếu), bỏ entry",
          "sets[2]: targetSet không hợp lệ (thiếu), bỏ entry"}},
        {"a set named twice is dropped whole",
         R"({"enabled":true,"sets":[{"targetSet":"Default"},{"targetSet":"H"},{"targetSet":"Default"}]})",
         "no set",
         {"[Default] targetSet bị trùng 2 lần, bỏ tất cả entry của bộ này"}},
        {"a known set that is not running is dropped silently",
         R"({"enabled":true,"sets":[{"targetSet":"H","order":[{"range":[1,1],"levelIds":[3]}]}]})",
         "no set",
         {}},
        {"ranges kept and sorted by start",
         DefaultSet(R"("order":[{"range":[8,9],"levelIds":[1,2]},{"range":[5,7],"levelIds":[12,40,9]}])"),
         "[5, 7]=12,40,9 [8, 9]=1,2 |",
         {}},
        {"overlapping ranges both dropped",
         DefaultSet(R"("order":[{"range":[5,7],"levelIds":[1,2,3]},{"range":[7,9],"levelIds":[4,5,6]},)"
                    R"({"range":[10,10],"levelIds":[8]}])"),
         "[10, 10]=8 |",
         {"[Default] order: khoảng [5, 7] chồng lên khoảng khác, bỏ", "[Default] order: khoảng [7, 9] chồng lên khoảng khác, bỏ"}},
        {"range errors, one per element",
         DefaultSet(R"("order":[3,{"range":[1.0,2],"levelIds":[1,2]},{"levelIds":[1]},{"range":[19,21],"levelIds":[1,2,3]},)"
                    R"({"range":[0,1],"levelIds":[1,2]},{"range":[4,5]},{"range":[5,7],"levelIds":[1,2]}])"),
         " |",
         {"[Default] order[0]: không phải object, bỏ khoảng này",
          "[Default] order[1]: range phải là đúng 2 số nguyên ([1.0,2]), bỏ khoảng này",
          "[Default] order[2]: range phải là đúng 2 số nguyên (thiếu), bỏ khoảng này",
          "[Default] order[3]: range [19, 21] phải thỏa 1 ≤ from ≤ to ≤ 20, bỏ khoảng này",
          "[Default] order[4]: range [0, 1] phải thỏa 1 ≤ from ≤ to ≤ 20, bỏ khoảng này",
          "[Default] order[5]: range [4, 5]: levelIds không phải mảng, bỏ khoảng này",
          "[Default] order[6]: range [5, 7]: 3 index nhưng levelIds có 2 phần tử, bỏ khoảng này"}},
        {"level ids of a range: integer tokens in the table with a template, each once",
         DefaultSet(R"("order":[{"range":[1,2],"levelIds":[1,"7"]},{"range":[3,4],"levelIds":[7.0,1]},)"
                    R"({"range":[5,6],"levelIds":[1,500]},{"range":[7,8],"levelIds":[99,1]},{"range":[9,10],"levelIds":[4,4]},)"
                    R"({"range":[11,11],"levelIds":[4294967297]}])"),
         " |",
         {R"([Default] order[0]: range [1, 2]: levelIds[1] levelId phải là số nguyên dương ("7"), bỏ khoảng này)",
          "[Default] order[1]: range [3, 4]: levelIds[0] levelId phải là số nguyên dương (7.0), bỏ khoảng này",
          "[Default] order[2]: range [5, 6]: levelIds[1] levelId 500 không có trong bảng levels của bộ, bỏ khoảng này",
          "[Default] order[3]: range [7, 8]: levelIds[0] levelId 99 không có prefab Levels/Level99, bỏ khoảng này",
          "[Default] order[4]: range [9, 10]: levelId 4 bị trùng trong khoảng, bỏ khoảng này",
          "[Default] order[5]: range [11, 11]: levelIds[0] levelId phải là số nguyên dương (4294967297), bỏ khoảng này"}},
        {"difficulty: valid, bad mode, bad id, not an object; a template is not asked",
         DefaultSet(R"("difficulty":[{"levelId":40,"mode":"Hard"},{"levelId":41,"mode":"hard"},{"levelId":0,"mode":"Hard"},)"
                    R"({"mode":"Hard"},"x",{"levelId":42},{"levelId":99,"mode":"VeryHard"}])"),
         " | 40=Hard 99=VeryHard",
         {R"([Default] difficulty[1]: mode không hợp lệ ("hard"), bỏ)",
          "[Default] difficulty[2]: levelId phải là số nguyên dương (0), bỏ",
          "[Default] difficulty[3]: levelId phải là số nguyên dương (thiếu), bỏ",
          "[Default] difficulty[4]: không phải object, bỏ", "[Default] difficulty[5]: mode không hợp lệ (thiếu), bỏ"}},
        {"an id twice drops all its entries, the bad one included, after its own message",
         DefaultSet(R"("difficulty":[{"levelId":5,"mode":"Hard"},{"levelId":6,"mode":"Normal"},{"levelId":5,"mode":"Easy"}])"),
         " | 6=Normal",
         {R"([Default] difficulty[2]: mode không hợp lệ ("Easy"), bỏ)",
          "[Default] difficulty: levelId 5 bị trùng 2 lần, bỏ tất cả entry trùng"}},
        {"lists that are not arrays", DefaultSet(R"("difficulty":{},"order":"1-3")"), " |",
         {"[Default] difficulty: không phải mảng, bỏ", "[Default] order: không phải mảng, bỏ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgressionOverrideConfig config = ParseProgression(c.text);
        EXPECT_EQ(Describe(config), c.parsed);
        EXPECT_EQ(config.Issues, c.issues);
    }

    // The text after the prefix comes from the JSON reader, so the test checks the prefix and that
    // some detail follows it, not the wording.
    const ProgressionOverrideConfig broken = ParseProgression(R"({"enabled":true,)");
    ASSERT_EQ(broken.Issues.size(), 1u);
    EXPECT_EQ(broken.Issues[0].rfind(whole, 0), 0u) << broken.Issues[0];
    EXPECT_GT(broken.Issues[0].size(), whole.size());
    EXPECT_FALSE(broken.Enabled);

    // Difficulty entries are asked for a template only when the caller says so.
    const ProgressionOverrideConfig checked =
        ParseProgression(DefaultSet(R"("difficulty":[{"levelId":99,"mode":"Hard"}])"), true);
    // The same entry for 99 was kept in the table above, where the flag was off. An id in an order
    // range is checked for a template in either case.
    EXPECT_EQ(checked.Issues,
              std::vector<std::string>{"[Default] difficulty[0]: levelId 99 không có prefab Levels/Level99, bỏ"});
}

// ---------------------------------------------------------------------------------------------
// Progression overrides: the applier on a catalogue of 12 positions (position p plays 100 + p);
// the level table also holds 201 to 210. Every mode starts Normal.

using OrderTable = LevelLookupTable<GeneralConfig::LevelOrder>;
using LevelTable = LevelLookupTable<GeneralConfig::LevelData>;

// The two lookup tables that Apply writes in place. The ids from 201 up are in the level table but
// at no position, so seeing one in the order proves that an override or a snapshot put it there.
struct Tables {
    OrderTable order;
    LevelTable levels;
    Tables() {
        for (int32_t p = 1; p <= 12; ++p) {
            order.Put(p, {p, 100 + p});
            levels.Put(100 + p, {100 + p, 0});
        }
        for (int32_t id = 201; id <= 210; ++id) levels.Put(id, {id, 0});
    }
    // "5:105 6:106 ..." for positions 5 to 10.
    std::string Order() const {
        // Six positions are enough to show the ranges used below together with their neighbours on
        // both sides.
        std::string text;
        for (int32_t p = 5; p <= 10; ++p)
            text += (text.empty() ? "" : " ") + std::to_string(p) + ":" + std::to_string(order.Find(p)->levelId);
        return text;
    }
    // Needs an id that the table holds, 101 to 112 or 201 to 210, since the found row is read
    // directly.
    int32_t ModeOf(int32_t id) const { return levels.Find(id)->levelModeType; }
};

// Builds the config by hand, so nothing the parser would refuse is filtered out. The version is v2
// so that it can be told from the snapshots, which carry v1.
ProgressionOverrideConfig Remote(std::vector<ProgressionOrderRange> ranges, ProgressionDifficultyList difficulty = {},
                                 bool enabled = true) {
    ProgressionOverrideConfig config;
    config.Enabled = enabled;
    config.Version = "v2";
    ProgressionSetOverride set;
    set.TargetSet = "Default";
    set.Ranges = std::move(ranges);
    set.Difficulty = std::move(difficulty);
    config.Sets.emplace("Default", std::move(set));
    return config;
}

// Without a snapshot, a range that began before the player's position is skipped, since writing it
// would change levels in the middle of a range; one that starts exactly there is written. With a
// snapshot around the player, its positions are fixed, and remote ranges can just add what lies
// after its end. Switching the remote override off does not release it.
TEST(LevelProgressionOverrideApplierTest, SnapshotsHoldWhatThePlayerEntered) {
    struct Case {
        const char* name;
        ProgressionOverrideConfig config;
        std::optional<LevelProgressionSnapshot> snapshot;
        int32_t current;
        std::optional<LevelDifficultySnapshot> difficulty;
        std::string order;
        std::vector<std::string> issues;
        bool snapshotApplied;
        // The value most rows expect. The last row differs: 106 stays Normal (0) because it was
        // entered that way, while 107 takes VeryHard (2).
        std::string modes = "106:0 107:0";
    };
    // Covers positions 6 to 8, and position p plays the id at index p - 6, so 7 plays 207.
    const LevelProgressionSnapshot held{"Default", 6, 8, {206, 207, 208}, "v1"};
    // In the third row the range [7, 10] holds 201 to 204, and the snapshot owns 7 and 8. Position
    // 9 is the third of the range and gets 203, and 10 gets 204. In the row with 999 the snapshot
    // is still applied at 6 and 8, and position 7 goes back to its own 107.
    const Case cases[] = {
        {"a range the player is past the start of is skipped; later ones are written",
         Remote({{5, 7, {201, 202, 203}}, {8, 9, {204, 205}}}),
         std::nullopt,
         6,
         std::nullopt,
         "5:105 6:106 7:107 8:204 9:205 10:110",
         {"[Default] order [5, 7]: người chơi đang ở index 6 trong khoảng, bỏ khoảng này"},
         false},
        {"a range starting at the player's position is written",
         Remote({{6, 8, {201, 202, 203}}}),
         std::nullopt,
         6,
         std::nullopt,
         "5:105 6:201 7:202 8:203 9:109 10:110",
         {},
         false},
        {"inside the snapshot: only the tail after it is written",
         Remote({{7, 10, {201, 202, 203, 204}}}),
         held,
         7,
         std::nullopt,
         "5:105 6:206 7:207 8:208 9:203 10:204",
         {"[Default] order [7, 10]: chồng snapshot, chỉ áp dụng từ 9"},
         true},
        {"inside the snapshot: a range ending within it is skipped, even one starting before it",
         Remote({{4, 7, {201, 202, 203, 204}}, {9, 10, {209, 210}}}),
         held,
         8,
         std::nullopt,
         "5:105 6:206 7:207 8:208 9:209 10:210",
         {"[Default] order [4, 7]: nằm trong snapshot 6-8, snapshot được ưu tiên"},
         true},
        {"the override switched off: the snapshot still holds", Remote({{6, 8, {201, 202, 203}}}, {}, false), held, 6,
         std::nullopt, "5:105 6:206 7:207 8:208 9:109 10:110", {}, true},
        {"a snapshot of another set or outside the position is not used",
         Remote({}),
         LevelProgressionSnapshot{"H", 6, 8, {206, 207, 208}, "v1"},
         7,
         std::nullopt,
         "5:105 6:106 7:107 8:108 9:109 10:110",
         {},
         false},
        {"a snapshot id the table lost keeps the position's own id",
         Remote({}),
         LevelProgressionSnapshot{"Default", 6, 8, {206, 999, 208}, "v1"},
         6,
         std::nullopt,
         "5:105 6:206 7:107 8:208 9:109 10:110",
         {"snapshot index 7: levelId 999 không còn trong bảng / prefab, dùng levelId gốc"},
         true},
        {"the difficulty of the level entered is kept over the remote one",
         Remote({}, {{106, LevelModeType::Hard}, {107, LevelModeType::VeryHard}}),
         std::nullopt,
         6,
         LevelDifficultySnapshot{6, 106, 0, "v1"},
         "5:105 6:106 7:107 8:108 9:109 10:110",
         {"[Default] difficulty levelId 106: giữ Normal đã dùng lúc vào level, remote Hard áp dụng từ level sau"},
         false,
         "106:0 107:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New tables for each row, because Apply changes them and a later row would start from the
        // earlier result.
        Tables tables;
        // The check denies 205 a template, yet the first row expects a remote range to put 205 at
        // position 9. Apply uses the check for the ids of a snapshot; for the ids of a range that
        // is the parser's work.
        const ProgressionApplyResult result = LevelProgressionOverrideApplier::Apply(
            "Default", &c.config, tables.order, tables.levels, c.snapshot ? &*c.snapshot : nullptr, c.current,
            [](int32_t id) { return id != 205; }, c.difficulty ? &*c.difficulty : nullptr);
        EXPECT_EQ(tables.Order(), c.order);
        EXPECT_EQ(result.Issues, c.issues);
        EXPECT_EQ(result.SnapshotApplied, c.snapshotApplied);
        // An override replaces the ids at existing positions and must not add or remove a
        // position.
        EXPECT_EQ(tables.order.Count(), 12);
        EXPECT_EQ("106:" + std::to_string(tables.ModeOf(106)) + " 107:" + std::to_string(tables.ModeOf(107)), c.modes);
    }

    // Difficulty: ids the table lacks are skipped; originals keep the first value; a difficulty
    // snapshot is only for the level now at the player's position.
    Tables tables;
    const ProgressionOverrideConfig modes = Remote({}, {{106, LevelModeType::Hard}, {999, LevelModeType::Hard}});
    // Stored for level 206 at position 6, where 106 now plays. It therefore does not protect
    // anything: 106 takes the remote Hard, 206 stays at 0, and the result carries no difficulty
    // snapshot.
    const LevelDifficultySnapshot otherLevel{6, 206, 2, "v1"};
    const ProgressionApplyResult result = LevelProgressionOverrideApplier::Apply(
        "Default", &modes, tables.order, tables.levels, nullptr, 6, nullptr, &otherLevel);
    EXPECT_EQ(tables.ModeOf(106), 1);
    EXPECT_EQ(tables.ModeOf(206), 0);
    EXPECT_EQ(result.AppliedDifficulty, (ProgressionDifficultyList{{106, LevelModeType::Hard}}));
    // Holds the mode from before the override. The entry for 999 is in neither list, since no row
    // was there to change.
    EXPECT_EQ(result.OriginalDifficulty, (std::map<int32_t, int32_t>{{106, 0}}));
    EXPECT_FALSE(result.DifficultySnapshot.has_value());

    // A snapshot's id whose template is gone is not re-imposed either (205 has none here).
    Tables lost;
    // Position 9 would play 205, which has no template, so it keeps its own id 109. The config is
    // null here, which is allowed: a snapshot can be applied without one, and the version is then
    // blank.
    const LevelProgressionSnapshot gone{"Default", 9, 9, {205}, "v1"};
    const ProgressionApplyResult kept = LevelProgressionOverrideApplier::Apply(
        "Default", nullptr, lost.order, lost.levels, &gone, 9, [](int32_t id) { return id != 205; }, nullptr);
    EXPECT_EQ(lost.order.Find(9)->levelId, 109);
    EXPECT_EQ(kept.Version, "");
}

// At a load the held snapshot stays while the index is inside it and it belongs to the running
// set. Otherwise a new one is taken when an applied range starts exactly at the index, and if none
// does there is no snapshot.
TEST(LevelProgressionOverrideApplierTest, SnapshotForALoadIsKeptReplacedOrCleared) {
    struct Case {
        const char* name;
        std::optional<LevelProgressionSnapshot> current;
        int32_t index;
        // The ranges the last rebuild wrote, which are the candidates for a new snapshot.
        std::vector<ProgressionOrderRange> applied;
        std::string result;
        bool changed;
    };
    const LevelProgressionSnapshot held{"Default", 6, 8, {206, 207, 208}, "v1"};
    // Index 7 is inside [6, 8], so the snapshot stays and keeps v1. Index 9 has left it and
    // becomes the start of [9, 10] under v3. Index 6 in [5, 7] is past the start and gets none, in
    // line with Apply, which does not write such a range either.
    const Case cases[] = {
        {"inside the held range", held, 7, {{9, 10, {1, 2}}}, "Default [6, 8] v=v1", false},
        {"leaving it with no range starting here", held, 9, {}, "(none)", true},
        {"leaving it into a range that starts here", held, 9, {{9, 10, {1, 2}}}, "Default [9, 10] v=v3", true},
        {"held for another set", LevelProgressionSnapshot{"H", 6, 8, {1, 2, 3}, "v1"}, 7, {}, "(none)", true},
        {"entering a range at its start", std::nullopt, 5, {{5, 7, {1, 2, 3}}}, "Default [5, 7] v=v3", true},
        {"entering a range past its start", std::nullopt, 6, {{5, 7, {1, 2, 3}}}, "(none)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool changed = false;
        const auto next = LevelProgressionOverrideApplier::ResolveSnapshotForLoad(c.current ? &*c.current : nullptr,
                                                                                 c.index, "Default", "v3", c.applied,
                                                                                 changed);
        EXPECT_EQ(next ? next->ToString() : "(none)", c.result);
        // Going from none to none is no change, so the last row expects false and the caller is
        // not told of something new to store.
        EXPECT_EQ(changed, c.changed);
    }
}

// ---------------------------------------------------------------------------------------------
// Balance overrides: the parser.

// "Level1{...} Level2{...}" of the kept entries' RawJson, or "off".
std::string Describe(const BalanceOverrideConfig& config) {
    // A text that could not be read and one that is merely switched off are both disabled.
    // JsonError is what separates them.
    if (!config.Enabled) return config.JsonError ? "json error" : "off";
    std::string text;
    // Prints RawJson, so the cases compare the text the parser rebuilt from the entry and not the
    // one that came in.
    for (const auto& [name, entry] : config.Levels) text += (text.empty() ? "" : " ") + entry.RawJson;
    return text;
}

// Wraps the items in an enabled override with version b1, the version the snapshot test expects to
// find stored.
std::string Levels(const std::string& items) {
    return R"({"enabled":true,"version":"b1","levels":[)" + items + "]}";
}

// Each entry is checked alone, and a fault drops just that entry. Two entries with one name both
// go, the valid one included, as there is no telling which was meant.
TEST(LevelBalanceOverrideParserTest, ChecksEachEntryAndRebuildsItsText) {
    struct Case {
        const char* name;
        std::string text;
        std::string parsed;
        std::vector<std::string> issues;
    };
    const std::string whole = "JSON lỗi, bỏ toàn bộ: ";
    // Thresholds need four integers of 0 or more that add up to 100. 40 + 40 + 10 + 5 is 95 and
    // fails, and [101,-1,0,0] adds up but fails on its negative part. A null list is left out of
    // the rebuilt text, while an empty one stays as []. The difference matters at load, where an
    // absent list leaves the template's colours alone and an empty one is an override without
    // colours.
    const Case cases[] = {
        {"blank", "", "off", {}},
        {"levels an object", R"({"enabled":true,"levels":{}})", "json error", {whole + "levels không phải mảng"}},
        {"enabled a number", R"({"enabled":1})", "json error", {whole + "enabled không phải bool"}},
        {"version an array", R"({"version":[]})", "json error", {whole + "version không phải string"}},
        {"root a string", R"("x")", "json error", {whole + "root không phải object"}},
        {"enabled without levels", R"({"enabled":true})", "", {}},
        {"keys rebuilt in fixed order, null lists as absent",
         Levels(R"({"randomColorEntries":[{"count":3,"color":"Sky"}],"boxSpawnThresholds":[100,0,0,0],"prefabName":"Level2"},)"
                R"({"prefabName":"Level3","boxSpawnThresholds":null,"randomColorEntries":[]})"),
         R"({"prefabName":"Level2","boxSpawnThresholds":[100,0,0,0],"randomColorEntries":[{"color":"Sky","count":3}]})"
         R"( {"prefabName":"Level3","randomColorEntries":[]})",
         {}},
        {"thresholds",
         Levels(R"({"prefabName":"A","boxSpawnThresholds":[25,25,25,25]},{"prefabName":"B","boxSpawnThresholds":[50,50]},)"
                R"({"prefabName":"C","boxSpawnThresholds":[40,40,10,5]},{"prefabName":"D","boxSpawnThresholds":[101,-1,0,0]},)"
                R"({"prefabName":"E","boxSpawnThresholds":[25.0,25,25,25]})"),
         R"({"prefabName":"A","boxSpawnThresholds":[25,25,25,25]})",
         {"levels[1] B: boxSpawnThresholds phải là mảng đúng 4 số nguyên",
          "levels[2] C: tổng boxSpawnThresholds = 95, phải = 100",
          "levels[3] D: boxSpawnThresholds[1] phải là số nguyên ≥ 0",
          "levels[4] E: boxSpawnThresholds[0] phải là số nguyên ≥ 0"}},
        {"colours",
         Levels(R"({"prefabName":"A","randomColorEntries":[{"color":"blue","count":3}]},)"
                R"({"prefabName":"B","randomColorEntries":[{"color":"Rainbow","count":3}]},)"
                R"({"prefabName":"C","randomColorEntries":[{"count":3}]},)"
                R"({"prefabName":"D","randomColorEntries":[{"color":"Blue","count":0}]},)"
                R"({"prefabName":"E","randomColorEntries":[{"color":"Blue","count":1},{"color":"Blue","count":2}]},)"
                R"({"prefabName":"F","randomColorEntries":[3]},{"prefabName":"G","randomColorEntries":"Blue"})"),
         "",
         {R"(levels[0] A: randomColorEntries[0].color "blue" không phải tên RuviColor hợp lệ (phân biệt hoa thường, không nhận None/Rainbow))",
          R"(levels[1] B: randomColorEntries[0].color "Rainbow" không phải tên RuviColor hợp lệ (phân biệt hoa thường, không nhận None/Rainbow))",
          R"(levels[2] C: randomColorEntries[0].color "" không phải tên RuviColor hợp lệ (phân biệt hoa thường, không nhận None/Rainbow))",
          "levels[3] D: randomColorEntries[0].count phải là số nguyên > 0",
          "levels[4] E: randomColorEntries: màu Blue bị trùng", "levels[5] F: randomColorEntries[0] không phải object",
          "levels[6] G: randomColorEntries phải là mảng"}},
        {"a name twice drops both, also when one is broken; entries without a name",
         Levels(R"({"prefabName":"L1"},{"prefabName":"L1","boxSpawnThresholds":[1]},{"prefabName":"L2"},{"prefabName":"  "},7)"),
         R"({"prefabName":"L2"})",
         {"levels[1] L1: boxSpawnThresholds phải là mảng đúng 4 số nguyên",
          "levels[3]   : thiếu prefabName (string, không rỗng)", "levels[4]: entry không phải object",
          "L1: prefabName bị trùng, bỏ tất cả entry trùng"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a template check, names such as "A" and "L1" pass although no such level exists.
        const BalanceOverrideConfig config = LevelBalanceOverrideParser::Parse(c.text, nullptr);
        EXPECT_EQ(Describe(config), c.parsed);
        EXPECT_EQ(config.Issues, c.issues);
    }

    // A template check, when given, drops entries of templates that do not exist.
    const BalanceOverrideConfig checked = LevelBalanceOverrideParser::Parse(
        Levels(R"({"prefabName":"Level5"},{"prefabName":"Level6"})"), [](const std::string& name) { return name == "Level6"; });
    EXPECT_EQ(checked.Issues, std::vector<std::string>{"levels[0] Level5: không tìm thấy prefab Resources/Levels/Level5"});
    EXPECT_EQ(checked.Levels.count("Level6"), 1u);

    // Reads the JSON of one entry without the text around it. Both failures return false with a
    // reason in error: blank text has its own message, and the JSON reader's detail follows a
    // fixed prefix.
    BalanceOverrideEntry entry;
    std::string error;
    EXPECT_FALSE(LevelBalanceOverrideParser::TryParseEntryJson(" ", entry, error));
    EXPECT_EQ(error, "entry rỗng");
    EXPECT_FALSE(LevelBalanceOverrideParser::TryParseEntryJson(R"({"prefabName":)", entry, error));
    EXPECT_EQ(error.rfind("JSON lỗi: ", 0), 0u) << error;
}

// ---------------------------------------------------------------------------------------------
// Engine-backed fixture: a device store of the test's own (the remote values and the snapshots)
// read through the shipped default table.

class OverridesEngineTest : public ::testing::Test {
  protected:
    // The resets come after the new engine is up, so that the override states and the prefab list
    // start over with it and keep nothing of an earlier test.
    void SetUp() override {
        // No player record from an earlier case: its snapshots would be put back over the order.
        GameData::Install(nullptr);
        engine = gameplay_test::EngineWithRemoteValues(dir.path());
        LevelPrefabManifest::Invalidate();
        LevelProgressionOverrideState::Reset();
        LevelBalanceOverrideService::Reset();
    }
    // Undoes what a test may have left in shared state, validation mode and player record
    // included, while the engine still exists. The engine goes last.
    void TearDown() override {
        GameData::Install(nullptr);
        TempData::IsLevelValidate = false;
        LevelProgressionOverrideState::Reset();
        LevelBalanceOverrideService::Reset();
        LevelPrefabManifest::Invalidate();
        engine.reset();
    }
    // Writes the raw text and no more. It takes effect once OnMapValue or RebuildSessionCache has
    // parsed it.
    void SetText(const char* key, const std::string& value) { engine->CurrentStore()->SetString(key, value); }
    // The record is created on the first call, and later calls just change its level. Snapshots
    // stored in the record therefore survive a move from Player(10) to Player(11), which the tests
    // on entered ranges depend on.
    GameData& Player(int32_t level) {
        if (!GameData::Instance()) GameData::Install(GameData::CreateGameData());
        GameData::Instance()->level = level;
        return *GameData::Instance();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

// The shipped default rows must equal the parsers' own default texts, and parsing the balance
// default must give an override that is off without a JSON error or a warning. A fresh install
// then behaves as if there were no override.
TEST_F(OverridesEngineTest, RemoteRowsDefaultToAnOverrideThatIsOff) {
    EXPECT_EQ(CV_Data::GetStringData(LevelProgressionOverrideParser::RemoteKey),
              std::string(LevelProgressionOverrideParser::DefaultValue));
    EXPECT_EQ(CV_Data::GetStringData(LevelBalanceOverrideParser::RemoteKey),
              std::string(LevelBalanceOverrideParser::DefaultValue));
    LevelBalanceOverrideService::RebuildSessionCache();
    EXPECT_FALSE(LevelBalanceOverrideService::SessionConfig().Enabled);
    EXPECT_FALSE(LevelBalanceOverrideService::SessionConfig().JsonError);
    EXPECT_EQ(log->Count(LogType::Warning), 0);
    EXPECT_TRUE(log->Contains(LogType::Log, "[LevelBalance] session cache: enabled=False version= levels=0 issues=0"));
}

// ---------------------------------------------------------------------------------------------
// The catalogue's rebuild applies both overrides. Its own catalogue: 60 positions, position p
// plays level p; the templates are the shipped level files.

class CatalogueOverridesTest : public OverridesEngineTest {
  protected:
    // The base class goes first, since the asset needs its engine. Every position plays the level
    // of its own number, so any other number in Order() comes from an override or a snapshot.
    void SetUp() override {
        OverridesEngineTest::SetUp();
        config = platform::ScriptableObject::CreateInstance<GeneralConfig>();
        for (int32_t id = 1; id <= 60; ++id) {
            config->levels.push_back({id, 0});
            config->levelOrder.push_back({id, id});
        }
        LevelTemplates::Register();
        LevelSetCatalog::FallbackConfigSource = [this] { return config; };
        LevelSetCatalog::Invalidate();
    }
    // The source lambda reads this fixture's config, so it is cleared before the base class takes
    // the engine down.
    void TearDown() override {
        LevelSetCatalog::FallbackConfigSource = nullptr;
        LevelSetCatalog::Invalidate();
        OverridesEngineTest::TearDown();
    }
    // Positions 9 to 13 as "9:9 10:30 ...".
    std::string Order() const {
        // Reads through GetRealLevelByOrder, which sees the lookup table with the overrides, and
        // not the levelOrder list. The window has one position before and one after the range [10,
        // 12].
        std::string text;
        for (int32_t p = 9; p <= 13; ++p)
            text += (text.empty() ? "" : " ") + std::to_string(p) + ":" + std::to_string(config->GetRealLevelByOrder(p));
        return text;
    }
    // The range is fixed at [10, 12], so ids must hold exactly three numbers or the parser drops
    // it. The difficulty entry for 31 goes along each time.
    void RemoteOrder(const std::string& ids, const char* version = "v1") {
        SetText(LevelProgressionOverrideParser::RemoteKey,
                std::string(R"({"enabled":true,"version":")") + version +
                    R"(","sets":[{"targetSet":"Default","order":[{"range":[10,12],"levelIds":[)" + ids +
                    R"(]}],"difficulty":[{"levelId":31,"mode":"VeryHard"}]}]})");
    }

    GeneralConfig* config = nullptr;
};

TEST_F(CatalogueOverridesTest, RebuildWritesTheTablesNeverTheLists) {
    RemoteOrder("30,31,32");
    SetText(LevelBalanceOverrideParser::RemoteKey, Levels(R"({"prefabName":"Level30","boxSpawnThresholds":[25,25,25,25]})"));
    config->OnMapValue();
    // Each rebuild starts again from the sheet lists. If it started from the tables, the second
    // call would take the ids of the first for the originals.
    config->OnMapValue();  // applies never stack
    EXPECT_EQ(Order(), "9:9 10:30 11:31 12:32 13:13");
    EXPECT_EQ(config->TotalLevel(), 60);
    EXPECT_EQ(config->GetLevelModeType(31), 2);
    // Lists count from 0, so index 9 is position 10 and index 30 is level 31. Both still hold the
    // sheet's values, although the tables answer with 30 and VeryHard.
    EXPECT_EQ(config->levelOrder[9].levelId, 10);
    EXPECT_EQ(config->levels[30].levelModeType, 0);
    ASSERT_TRUE(LevelProgressionOverrideState::Current().has_value());
    // Position 10 played level 10 before the override. After two rebuilds this would read 30 if
    // the first result had been taken as the starting point.
    EXPECT_EQ(LevelProgressionOverrideState::Current()->OriginalLevelIds.at(10), 10);
    // The test never calls RebuildSessionCache, so this shows that the catalogue's rebuild fills
    // the balance config as well.
    EXPECT_EQ(LevelBalanceOverrideService::SessionConfig().Levels.count("Level30"), 1u);
    // The index is 0 because the fixture installs no player record.
    EXPECT_TRUE(log->Contains(LogType::Log, "[LevelProgression] set=Default version=v1 index=0 ranges=1 difficulty=1 "
                                            "snapshotApplied=False"));

    // The developer tools' validation mode checks the sheets' own tables.
    TempData::IsLevelValidate = true;
    // The remote text is still in the store, so what takes the override out of the tables is the
    // mode flag. TearDown resets the flag.
    config->OnMapValue();
    EXPECT_EQ(Order(), "9:9 10:10 11:11 12:12 13:13");
    EXPECT_EQ(config->GetLevelModeType(31), 0);
}

// Two rows fail as a whole and the third on a single range, and in all three the order stays as in
// the sheet, with one warning and no error.
TEST_F(CatalogueOverridesTest, BrokenRemoteTextsChangeNothingAndAreLogged) {
    struct Case {
        const char* text;
        const char* issue;  // the logged warning's start
    };
    const Case cases[] = {
        {R"({"enabled":true,"sets":[)", "JSON lỗi, bỏ toàn bộ: "},
        {R"({"enabled":"yes"})", "JSON lỗi, bỏ toàn bộ: enabled không phải bool"},
        {R"({"enabled":true,"sets":[{"targetSet":"Default","order":[{"range":[10,12],"levelIds":[30,31]}]}]})",
         "[Default] order[0]: range [10, 12]: 3 index nhưng levelIds có 2 phần tử, bỏ khoảng này"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each row, so that the count of one warning below belongs to this row alone.
        log->Clear();
        SetText(LevelProgressionOverrideParser::RemoteKey, c.text);
        config->OnMapValue();
        EXPECT_EQ(Order(), "9:9 10:10 11:11 12:12 13:13");
        const auto progression = WarningsWith(*log, "[LevelProgression] ");
        ASSERT_EQ(progression.size(), 1u);
        // Compares the start of the message, because the first row ends in the JSON reader's own
        // words.
        EXPECT_EQ(progression[0].rfind(std::string("[LevelProgression] ") + c.issue, 0), 0u) << progression[0];
        EXPECT_EQ(log->Count(LogType::Error), 0);
    }
    // A broken balance text turns that override off for the run, with its warning.
    log->Clear();
    SetText(LevelBalanceOverrideParser::RemoteKey, R"({"enabled":true,"levels":[)");
    config->OnMapValue();
    EXPECT_FALSE(LevelBalanceOverrideService::SessionConfig().Enabled);
    EXPECT_TRUE(LevelBalanceOverrideService::SessionConfig().JsonError);
    // The progression text of the last row is still in the store and is parsed again. Filtering by
    // prefix keeps its warning out of this count.
    EXPECT_EQ(WarningsWith(*log, "[LevelBalance] JSON lỗi, bỏ toàn bộ: ").size(), 1u);
    EXPECT_EQ(log->Count(LogType::Error), 0);
}

// Follows a player through the range [10, 12]: entering at 10 stores its ids, newer ids and then a
// blank text do not disturb them at 11, and at 13 the sheet's order is back.
TEST_F(CatalogueOverridesTest, EnteredRangeKeepsItsIdsUntilThePlayerLeavesIt) {
    Player(10);
    RemoteOrder("30,31,32");
    config->OnMapValue();
    // The rebuild has to come first, because the commit takes the snapshot from the ranges that
    // were applied. Index 10 is the start of the range, so one is taken.
    LevelProgressionOverrideState::CommitForLoad(10);
    EXPECT_EQ(GameData::Instance()->levelProgressionSnapshot.ToString(), "Default [10, 12] v=v1");
    EXPECT_TRUE(log->Contains(LogType::Log, "[LevelProgression] index 10: snapshot -> Default [10, 12] v=v1"));

    // New remote ids for the range the player is in: the entered ones stay.
    Player(11);
    // The new range covers exactly the snapshot's positions and leaves no tail to write. All of it
    // is skipped, and the warning says why.
    RemoteOrder("40,41,42", "v2");
    config->OnMapValue();
    EXPECT_EQ(Order(), "9:9 10:30 11:31 12:32 13:13");
    EXPECT_TRUE(log->Contains(LogType::Warning, "[LevelProgression] [Default] order [10, 12]: nằm trong snapshot 10-12, "
                                                "snapshot được ưu tiên"));
    // The override switched off: still the entered ones.
    SetText(LevelProgressionOverrideParser::RemoteKey, "");
    config->OnMapValue();
    EXPECT_EQ(Order(), "9:9 10:30 11:31 12:32 13:13");
    // Index 11 is still inside, so the commit keeps the stored snapshot with v1, although the
    // remote text has changed twice since.
    LevelProgressionOverrideState::CommitForLoad(11);
    EXPECT_EQ(GameData::Instance()->levelProgressionSnapshot.ToString(), "Default [10, 12] v=v1");

    // Past the range the snapshot no longer holds, and the next load clears it.
    Player(13);
    // Position 13 is outside the snapshot and the remote text is blank, so all positions show the
    // sheet's ids. The stored snapshot itself is removed by the commit below, not by this rebuild.
    config->OnMapValue();
    EXPECT_EQ(Order(), "9:9 10:10 11:11 12:12 13:13");
    LevelProgressionOverrideState::CommitForLoad(13);
    EXPECT_TRUE(GameData::Instance()->levelProgressionSnapshot.IsEmpty());
    EXPECT_TRUE(log->Contains(LogType::Log, "[LevelProgression] index 13: snapshot -> (none)"));
}

// The difficulty commit reads the catalogue the game loaded (the shipped one, with the remote
// overrides applied as it loads).
TEST_F(OverridesEngineTest, RetriedLevelKeepsTheModeOfItsFirstEntry) {
    // The record is in place before the catalogue loads, since the rebuild compares the stored
    // difficulty with the player's level.
    Player(5);
    GeneralConfig::EnsureRegistered();
    // Builds a text with one difficulty entry and no order, so the level at position 5 stays the
    // same and just its mode can move.
    const auto modeText = [](const char* mode, int32_t id) {
        return std::string(R"({"enabled":true,"version":"d1","sets":[{"targetSet":"Default","difficulty":[{"levelId":)") +
               std::to_string(id) + R"(,"mode":")" + mode + R"("}]}]})";
    };
    GeneralConfig* shipped = GeneralConfig::Current();
    ASSERT_NE(shipped, nullptr);
    const int32_t id = shipped->GetRealLevelByOrder(5);
    // Has to be read before the remote text is set, while the shipped value is still what the
    // catalogue answers.
    const int32_t ownMode = shipped->GetLevelModeType(id);
    // Picks a mode other than the shipped one: VeryHard if the level is Hard, otherwise Hard. The
    // check after the rebuild then proves that the override worked, whatever the shipped mode is.
    const char* remoteMode = ownMode == 1 ? "VeryHard" : "Hard";
    SetText(LevelProgressionOverrideParser::RemoteKey, modeText(remoteMode, id));
    shipped->OnMapValue();
    ASSERT_EQ(LevelModeTypeName(shipped->GetLevelModeType(id)), remoteMode);

    // Stores the mode in force as the level is entered, under the level number and the level id.
    // The rebuild further down has to respect it.
    LevelProgressionOverrideState::CommitDifficultyForLoad(5, id);
    ASSERT_TRUE(LevelDifficultySnapshot::Load().has_value());
    EXPECT_EQ(LevelDifficultySnapshot::Load()->ToString(),
              "level=5 levelId=" + std::to_string(id) + " mode=" + remoteMode + " version=d1");

    // The remote mode changes while the player retries level 5.
    SetText(LevelProgressionOverrideParser::RemoteKey, modeText("Normal", id));
    shipped->OnMapValue();
    EXPECT_EQ(LevelModeTypeName(shipped->GetLevelModeType(id)), remoteMode);
    EXPECT_TRUE(log->Contains(LogType::Warning, std::string("giữ ") + remoteMode + " đã dùng lúc vào level, remote "
                                                                                "Normal áp dụng từ level sau"));
    // A second commit for the same level number must keep the first entry's mode and not take the
    // remote Normal.
    LevelProgressionOverrideState::CommitDifficultyForLoad(5, id);
    EXPECT_EQ(LevelModeTypeName(LevelDifficultySnapshot::Load()->mode), remoteMode);

    // The next level number takes the remote mode.
    Player(6);
    // The snapshot is for level number 5, so at 6 it protects nothing and the remote Normal, mode
    // 0, reaches the same id.
    shipped->OnMapValue();
    EXPECT_EQ(shipped->GetLevelModeType(id), 0);

    // A stored text that cannot be read counts as none.
    SetText(LevelDifficultySnapshot::Key, "{broken");
    EXPECT_FALSE(LevelDifficultySnapshot::Load().has_value());
    // Saving no value removes the key, so no text is left behind for a later Load.
    LevelDifficultySnapshot::Save(std::nullopt);
    EXPECT_FALSE(engine->CurrentStore()->HasKey(LevelDifficultySnapshot::Key));
}

// ---------------------------------------------------------------------------------------------
// Balance overrides at a level load. The template: three Blue pieces, two Green pieces with two
// Random inner layers each (4 Random layers), its own Random colours Green 1 and Pink 3.

class BalanceApplyTest : public OverridesEngineTest {
  protected:
    // The template is balanced to begin with. Its outer pieces are Blue 3 and Green 2, and its
    // Random colours add Green 1 and Pink 3 for the 4 Random layers. That makes Blue 3, Green 3
    // and Pink 3, all full boxes of 3. The cases below change these sums on purpose.
    LevelRuviInfoHolder& Template(const char* objectName = "Level7(Clone)") {
        auto* holder = platform::GameObject::Create(objectName)->AddComponent<LevelRuviInfoHolder>();
        for (int i = 0; i < 3; ++i) gameplay_test::AddStackPiece(*holder, RuviColor::Blue, 0);
        for (int i = 0; i < 2; ++i) gameplay_test::AddStackPiece(*holder, RuviColor::Green, 2);
        holder->randomColorEntries = {{RuviColor::Green, 1}, {RuviColor::Pink, 3}};
        return *holder;
    }
    // The rebuild parses the stored text, so it has to follow the write.
    void RemoteBalance(const std::string& text) {
        SetText(LevelBalanceOverrideParser::RemoteKey, text);
        LevelBalanceOverrideService::RebuildSessionCache();
    }
};

// Walks through the outcomes of a load. An entry that fails a rule leaves the template's own
// colours in place, so the holder never ends up with half of an override.
TEST_F(BalanceApplyTest, EntryIsAppliedOnlyWhenEveryColourFillsWholeBoxes) {
    struct Case {
        const char* name;
        std::string remote;
        BalanceOverrideStatus status;
        std::string reason;
        std::string colors;  // the holder's Random colours afterwards
        std::string source;
    };
    const std::string keep = "Green 1, Pink 3";
    // The first row has 1 + 2 = 3 colours for 4 Random layers. The second has the right 4, but
    // Green becomes 2 + 2 = 4 and Pink 2, and neither divides by 3. With Green 1 and Sky 3 the
    // sums are Green 3 and Sky 3, so that entry is applied.
    const Case cases[] = {
        {"counts short of the Random layers",
         Levels(R"({"prefabName":"Level7","randomColorEntries":[{"color":"Green","count":1},{"color":"Pink","count":2}]})"),
         BalanceOverrideStatus::Invalid, "tổng count Random = 3, phải = số Random inner layer (4)", keep, "prefab"},
        {"colours that leave partial boxes",
         Levels(R"({"prefabName":"Level7","randomColorEntries":[{"color":"Pink","count":2},{"color":"Green","count":2}]})"),
         BalanceOverrideStatus::Invalid, "tổng mảnh (Outer + Fixed + Random) không chia hết cho 3: Green=4, Pink=2", keep,
         "prefab"},
        {"no colours for Random layers", Levels(R"({"prefabName":"Level7","randomColorEntries":[]})"),
         BalanceOverrideStatus::Invalid, "randomColorEntries rỗng nhưng level có 4 Random inner layer", keep, "prefab"},
        {"thresholds only", Levels(R"({"prefabName":"Level7","boxSpawnThresholds":[10,20,30,40]})"),
         BalanceOverrideStatus::Applied, "", keep, "prefab"},
        {"new colours",
         Levels(R"({"prefabName":"Level7","randomColorEntries":[{"color":"Green","count":1},{"color":"Sky","count":3}]})"),
         BalanceOverrideStatus::Applied, "", "Green 1, Sky 3", "remote"},
        {"no entry for this template", Levels(R"({"prefabName":"Level8"})"), BalanceOverrideStatus::NoEntry, "", keep,
         "prefab"},
        {"override off", R"({"enabled":false,"levels":[{"prefabName":"Level7"}]})", BalanceOverrideStatus::Disabled, "",
         keep, "prefab"},
        {"broken text", "{", BalanceOverrideStatus::JsonError, "", keep, "prefab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A snapshot left by the row before, for the same level 4 and template, would answer in
        // place of this row's remote text.
        engine->CurrentStore()->DeleteKey(LevelBalanceOverrideSnapshot::Key);
        RemoteBalance(c.remote);
        log->Clear();
        LevelRuviInfoHolder& holder = Template();
        LevelBalanceOverrideService::Apply(&holder, 4);
        const BalanceOverrideResult& result = LevelBalanceOverrideService::LastResult();
        EXPECT_EQ(result.Status, c.status);
        EXPECT_EQ(result.Reason, c.reason);
        // The object is called "Level7(Clone)". The name is cut back to the template's before the
        // entry is looked up.
        EXPECT_EQ(result.PrefabName, "Level7");
        EXPECT_FALSE(result.FromSnapshot);
        EXPECT_EQ(LevelBalanceOverrideService::DescribeColors(&holder.randomColorEntries), c.colors);
        // The entry with thresholds alone counts as applied too. Its logged source is still
        // "prefab", because that word tells where the colours came from.
        EXPECT_EQ(holder.BalanceOverrideApplied, c.status == BalanceOverrideStatus::Applied);
        EXPECT_TRUE(log->Contains(LogType::Log, "[LevelBalance] Level7 level=4 randomColors=[" + c.colors +
                                                    "] source=" + c.source));
        if (c.status == BalanceOverrideStatus::Invalid) {
            EXPECT_TRUE(log->Contains(LogType::Warning,
                                      "[LevelBalance] Level7: bỏ override, dùng config prefab. Lý do: " + c.reason));
        }
        // Destroyed before the next row creates a holder of the same name.
        platform::Object::DestroyImmediate(&holder.gameObject());
    }
}

// Shows when the stored snapshot beats the remote text. It does so for the same level number and
// the same template, whether or not an entry was found the first time. Another number, another
// template or an unreadable text sends the load back to the live configuration.
TEST_F(BalanceApplyTest, RetryKeepsTheBalanceOfTheFirstLoad) {
    RemoteBalance(Levels(R"({"prefabName":"Level7","boxSpawnThresholds":[10,20,30,40]})"));
    LevelBalanceOverrideService::Apply(&Template(), 4);
    ASSERT_EQ(LevelBalanceOverrideService::LastResult().Status, BalanceOverrideStatus::Applied);
    const std::optional<LevelBalanceOverrideSnapshot> stored = LevelBalanceOverrideSnapshot::Load();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->ToString(), "level=4 prefab=Level7 hasEntry=True version=b1");
    // The snapshot stores the entry's text and not just its version, so a retry can apply it after
    // the remote side has dropped it.
    EXPECT_EQ(stored->entryJson, R"({"prefabName":"Level7","boxSpawnThresholds":[10,20,30,40]})");

    // The remote entry is removed; a retry of level 4 still plays it.
    RemoteBalance(Levels(""));
    // A new holder without the thresholds, so finding 10, 20, 30 and 40 on it proves that the
    // stored entry was applied again.
    LevelRuviInfoHolder& retry = Template();
    LevelBalanceOverrideService::Apply(&retry, 4);
    EXPECT_EQ(LevelBalanceOverrideService::LastResult().Status, BalanceOverrideStatus::Applied);
    EXPECT_TRUE(LevelBalanceOverrideService::LastResult().FromSnapshot);
    EXPECT_EQ(retry.boxSpawnThresholds, (std::vector<int32_t>{10, 20, 30, 40}));

    // The next level uses the live configuration, and its snapshot holds no entry: a retry of it
    // gets NoEntry whatever the remote text has become.
    LevelBalanceOverrideService::Apply(&Template(), 5);
    // The remote list is still empty when level 5 first loads, so NoEntry is the live answer here,
    // and it is stored as such.
    EXPECT_EQ(LevelBalanceOverrideService::LastResult().Status, BalanceOverrideStatus::NoEntry);
    EXPECT_FALSE(LevelBalanceOverrideService::LastResult().FromSnapshot);
    // A broken text, one that is off, and one that now has an entry for Level7. Live, none of the
    // three would answer NoEntry, so the result has to come from the snapshot.
    for (const char* remote : {"{", R"({"enabled":false})", R"({"enabled":true,"levels":[{"prefabName":"Level7"}]})"}) {
        SCOPED_TRACE(remote);
        RemoteBalance(remote);
        LevelBalanceOverrideService::Apply(&Template(), 5);
        EXPECT_EQ(LevelBalanceOverrideService::LastResult().Status, BalanceOverrideStatus::NoEntry);
        EXPECT_TRUE(LevelBalanceOverrideService::LastResult().FromSnapshot);
    }

    // Another template at the same level number, or an unreadable stored text, takes the live
    // entry and replaces the snapshot.
    RemoteBalance(Levels(R"({"prefabName":"Level9","boxSpawnThresholds":[25,25,25,25]})"));
    // The blanks around the name and the "(Clone)" ending are both removed. The snapshot for level
    // 5 names Level7, so it does not hold for Level9 and the live entry is used.
    LevelBalanceOverrideService::Apply(&Template(" Level9(Clone) "), 5);
    EXPECT_EQ(LevelBalanceOverrideService::LastResult().Status, BalanceOverrideStatus::Applied);
    EXPECT_EQ(LevelBalanceOverrideService::LastResult().PrefabName, "Level9");
    SetText(LevelBalanceOverrideSnapshot::Key, "not json");
    LevelBalanceOverrideService::Apply(&Template(), 5);
    // The live text has an entry for Level9 alone, so Level7 gets none. The load still writes a
    // readable snapshot over the broken one, as the next check shows.
    EXPECT_EQ(LevelBalanceOverrideService::LastResult().Status, BalanceOverrideStatus::NoEntry);
    EXPECT_EQ(LevelBalanceOverrideSnapshot::Load()->prefabName, "Level7");
}

}  // namespace
