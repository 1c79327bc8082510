// The level overrides the live remote answer serves (resources/RemoteConfig/live.json): each of its
// rows is read without an issue and reaches the catalogue position, level mode or template it
// names; a row spoiled in the same text is reported and leaves its level as the catalogue ships it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/GameplayTestSupport.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelBalanceOverrideParser.h"
#include "gameplay/level_data/LevelBalanceOverrideService.h"
#include "gameplay/level_data/LevelBalanceOverrideSnapshot.h"
#include "gameplay/level_data/LevelPrefabManifest.h"
#include "gameplay/level_data/LevelProgressionOverrideParser.h"
#include "gameplay/level_data/LevelProgressionOverrideState.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

using platform::LogType;
using platform::OrderedJson;

// The text the live answer serves for a remote key, as a document.
OrderedJson LiveRow(const char* key) {
    std::ifstream in(std::filesystem::path(TANGLORY_RESOURCE_DIR) / "RemoteConfig" / "live.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<OrderedJson> live = platform::TryParseOrderedJson(text.str());
    if (!live || !live->contains(key) || !(*live)[key].is_string()) return {};
    const std::optional<OrderedJson> row = platform::TryParseOrderedJson((*live)[key].get<std::string>());
    return row ? *row : OrderedJson{};
}

std::string ColoursOf(const std::vector<ColorCountEntry>& colours) {
    return LevelBalanceOverrideService::DescribeColors(&colours);
}

std::string ColoursOf(const OrderedJson& entries) {
    std::string text;
    for (const OrderedJson& entry : entries)
        text += (text.empty() ? "" : ", ") + entry["color"].get<std::string>() + " " +
                std::to_string(entry["count"].get<int32_t>());
    return text.empty() ? "(none)" : text;
}

class ShippedOverridesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameData::Install(nullptr);
        engine = gameplay_test::EngineWithRemoteValues(dir.path());
        LevelPrefabManifest::Invalidate();
        LevelProgressionOverrideState::Reset();
        LevelBalanceOverrideService::Reset();
        LevelTemplates::Register();
        GeneralConfig::EnsureRegistered();
        progression = LiveRow(LevelProgressionOverrideParser::RemoteKey);
        balance = LiveRow(LevelBalanceOverrideParser::RemoteKey);
    }
    void TearDown() override {
        GameData::Install(nullptr);
        LevelProgressionOverrideState::Reset();
        LevelBalanceOverrideService::Reset();
        LevelPrefabManifest::Invalidate();
        engine.reset();
    }
    // The catalogue the game loads, rebuilt over these remote texts.
    GeneralConfig& Catalogue(const OrderedJson& progressionText, const OrderedJson& balanceText) {
        engine->CurrentStore()->SetString(LevelProgressionOverrideParser::RemoteKey, progressionText.dump());
        engine->CurrentStore()->SetString(LevelBalanceOverrideParser::RemoteKey, balanceText.dump());
        GeneralConfig* shipped = GeneralConfig::Current();
        EXPECT_NE(shipped, nullptr);
        shipped->OnMapValue();
        return *shipped;
    }
    // Loads the template named by a balance row as a level load makes it, and applies the run's
    // balance to it at level number `level`.
    LevelRuviInfoHolder* Load(const std::string& prefabName, int32_t level) {
        // The rows name templates as loaded: "Level60" is the template at "Levels/Level60".
        platform::GameObject* instance = platform::Instantiate("Levels/" + prefabName);
        if (!instance) return nullptr;
        loaded.push_back(instance);
        auto* holder = instance->GetComponent<LevelRuviInfoHolder>();
        LevelBalanceOverrideService::Apply(holder, level);
        return holder;
    }
    void Unload() {
        for (platform::GameObject* object : loaded) platform::Object::DestroyImmediate(object);
        loaded.clear();
    }
    int Warnings(const std::string& prefix) {
        int count = 0;
        for (const auto& entry : log->Entries())
            if (entry.type == LogType::Warning && entry.message.rfind(prefix, 0) == 0) ++count;
        return count;
    }
    const OrderedJson& DefaultSet() const { return progression["sets"][0]; }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    OrderedJson progression;
    OrderedJson balance;
    std::vector<platform::GameObject*> loaded;
};

TEST_F(ShippedOverridesTest, ProgressionRowsMoveThePositionsAndModesTheyName) {
    ASSERT_TRUE(progression.is_object()) << "live.json serves no progression override";
    ASSERT_TRUE(progression.value("enabled", false));
    ASSERT_EQ(progression["sets"].size(), 1u);
    ASSERT_EQ(DefaultSet()["targetSet"], "Default");

    // What the asset itself holds, before any override.
    std::vector<int32_t> ownIds;
    GeneralConfig& catalogue = Catalogue(OrderedJson::object(), OrderedJson::object());
    for (int32_t p = 1; p <= catalogue.TotalLevel(); ++p) ownIds.push_back(catalogue.GetRealLevelByOrder(p));

    Catalogue(progression, OrderedJson::object());
    EXPECT_TRUE(LevelProgressionOverrideState::ParseIssues().empty());
    ASSERT_TRUE(LevelProgressionOverrideState::Current().has_value());
    const ProgressionApplyResult& applied = *LevelProgressionOverrideState::Current();
    EXPECT_TRUE(applied.Issues.empty());
    EXPECT_EQ(applied.AppliedRanges.size(), DefaultSet()["order"].size());
    EXPECT_EQ(applied.AppliedDifficulty.size(), DefaultSet()["difficulty"].size());
    EXPECT_EQ(Warnings("[LevelProgression]"), 0);

    // Every position of a served range plays the served id, and the range only reorders levels
    // of the catalogue's own run there, so no level is lost from the round or played twice.
    std::vector<bool> served(ownIds.size() + 1, false);
    for (const OrderedJson& range : DefaultSet()["order"]) {
        const int32_t from = range["range"][0].get<int32_t>();
        const int32_t to = range["range"][1].get<int32_t>();
        SCOPED_TRACE("range [" + std::to_string(from) + ", " + std::to_string(to) + "]");
        std::vector<int32_t> own(ownIds.begin() + from - 1, ownIds.begin() + to);
        std::vector<int32_t> now;
        for (int32_t p = from; p <= to; ++p) {
            now.push_back(catalogue.GetRealLevelByOrder(p));
            EXPECT_EQ(now.back(), range["levelIds"][p - from].get<int32_t>()) << "position " << p;
            served[static_cast<size_t>(p)] = true;
        }
        EXPECT_NE(now, own);
        std::sort(now.begin(), now.end());
        std::sort(own.begin(), own.end());
        EXPECT_EQ(now, own);
    }
    for (int32_t p = 1; p <= catalogue.TotalLevel(); ++p)
        if (!served[static_cast<size_t>(p)]) EXPECT_EQ(catalogue.GetRealLevelByOrder(p), ownIds[p - 1]) << p;

    // Each served mode is in force and eases the level: none is made harder than it ships.
    for (const OrderedJson& row : DefaultSet()["difficulty"]) {
        const int32_t id = row["levelId"].get<int32_t>();
        SCOPED_TRACE("level " + std::to_string(id));
        EXPECT_EQ(LevelModeTypeName(catalogue.GetLevelModeType(id)), row["mode"].get<std::string>());
        const int32_t own = applied.OriginalDifficulty.at(id);
        EXPECT_LT(catalogue.GetLevelModeType(id), own);
        EXPECT_EQ(catalogue.GetLevelData(id)->levelModeType, catalogue.GetLevelModeType(id));
    }
    // The asset's own list keeps the shipped modes: the next rebuild starts from them.
    for (const GeneralConfig::LevelData& data : catalogue.GetAllLevelData())
        if (applied.OriginalDifficulty.count(data.id))
            EXPECT_EQ(data.levelModeType, applied.OriginalDifficulty.at(data.id)) << data.id;
}

TEST_F(ShippedOverridesTest, BalanceRowsApplyToTheTemplatesTheyName) {
    ASSERT_TRUE(balance.is_object()) << "live.json serves no balance override";
    ASSERT_TRUE(balance.value("enabled", false));
    Catalogue(OrderedJson::object(), balance);
    const BalanceOverrideConfig& session = LevelBalanceOverrideService::SessionConfig();
    EXPECT_TRUE(session.Issues.empty());
    EXPECT_EQ(session.Levels.size(), balance["levels"].size());

    int32_t level = 1;
    for (const OrderedJson& row : balance["levels"]) {
        const std::string name = row["prefabName"].get<std::string>();
        SCOPED_TRACE(name);
        log->Clear();
        LevelRuviInfoHolder* holder = Load(name, level++);
        ASSERT_NE(holder, nullptr);
        const BalanceOverrideResult& result = LevelBalanceOverrideService::LastResult();
        EXPECT_EQ(result.Status, BalanceOverrideStatus::Applied) << result.Reason;
        EXPECT_EQ(result.PrefabName, name);
        EXPECT_EQ(result.Version, balance["version"].get<std::string>());
        EXPECT_EQ(Warnings("[LevelBalance]"), 0);
        if (row.contains("boxSpawnThresholds"))
            EXPECT_EQ(holder->boxSpawnThresholds, row["boxSpawnThresholds"].get<std::vector<int32_t>>());
        EXPECT_EQ(result.ColorsFromRemote, row.contains("randomColorEntries"));
        if (row.contains("randomColorEntries"))
            EXPECT_EQ(ColoursOf(holder->randomColorEntries), ColoursOf(row["randomColorEntries"]));
    }
    Unload();
}

TEST_F(ShippedOverridesTest, SpoiledRowsAreReportedAndTheirLevelsPlayAsShipped) {
    ASSERT_TRUE(progression.is_object() && balance.is_object());
    ASSERT_GE(DefaultSet()["order"].size(), 2u);
    ASSERT_GE(balance["levels"].size(), 2u);

    // The first range names a level the catalogue lacks: dropped, with its issue; the other range
    // and the modes still apply.
    OrderedJson spoiledProgression = progression;
    OrderedJson& firstRange = spoiledProgression["sets"][0]["order"][0];
    const int32_t from = firstRange["range"][0].get<int32_t>();
    firstRange["levelIds"][0] = 9999;
    // The first row's thresholds no longer sum to 100: dropped, with its issue. The second row's
    // colours leave a colour short of whole boxes: read, but refused at its load.
    OrderedJson spoiledBalance = balance;
    OrderedJson& firstRow = spoiledBalance["levels"][0];
    firstRow["boxSpawnThresholds"] = OrderedJson::array({40, 30, 20, 9});
    OrderedJson& secondRow = spoiledBalance["levels"][1];
    ASSERT_TRUE(secondRow.contains("randomColorEntries"));
    OrderedJson& colours = secondRow["randomColorEntries"];
    ASSERT_GE(colours.size(), 2u);
    // One piece moves from a colour that has more than one to its neighbour in the list.
    size_t giver = 0;
    while (giver < colours.size() && colours[giver]["count"].get<int32_t>() < 2) ++giver;
    ASSERT_LT(giver, colours.size());
    const size_t taker = (giver + 1) % colours.size();
    colours[giver]["count"] = colours[giver]["count"].get<int32_t>() - 1;
    colours[taker]["count"] = colours[taker]["count"].get<int32_t>() + 1;

    GeneralConfig& catalogue = Catalogue(spoiledProgression, spoiledBalance);
    ASSERT_EQ(LevelProgressionOverrideState::ParseIssues().size(), 1u);
    EXPECT_EQ(LevelProgressionOverrideState::ParseIssues()[0],
              "[Default] order[0]: range [" + std::to_string(from) + ", " +
                  std::to_string(firstRange["range"][1].get<int32_t>()) +
                  "]: levelIds[0] levelId 9999 không có trong bảng levels của bộ, bỏ khoảng này");
    EXPECT_TRUE(log->Contains(LogType::Warning, "[LevelProgression] " + LevelProgressionOverrideState::ParseIssues()[0]));
    EXPECT_EQ(catalogue.GetRealLevelByOrder(from), from);
    EXPECT_EQ(LevelProgressionOverrideState::Current()->AppliedRanges.size(), DefaultSet()["order"].size() - 1);
    EXPECT_EQ(LevelProgressionOverrideState::Current()->AppliedDifficulty.size(), DefaultSet()["difficulty"].size());

    const std::string first = firstRow["prefabName"].get<std::string>();
    const std::string second = secondRow["prefabName"].get<std::string>();
    const BalanceOverrideConfig& session = LevelBalanceOverrideService::SessionConfig();
    ASSERT_EQ(session.Issues.size(), 1u);
    EXPECT_EQ(session.Issues[0], "levels[0] " + first + ": tổng boxSpawnThresholds = 99, phải = 100");
    EXPECT_TRUE(log->Contains(LogType::Warning, "[LevelBalance] " + session.Issues[0]));
    EXPECT_EQ(session.Levels.size(), balance["levels"].size() - 1);

    // The dropped row's template keeps its own thresholds.
    LevelRuviInfoHolder* dropped = Load(first, 1);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(LevelBalanceOverrideService::LastResult().Status, BalanceOverrideStatus::NoEntry);
    EXPECT_FALSE(dropped->BalanceOverrideApplied);
    EXPECT_NE(dropped->boxSpawnThresholds, firstRow["boxSpawnThresholds"].get<std::vector<int32_t>>());

    // The refused row's template keeps its own colours, with the reason logged.
    LevelRuviInfoHolder* refused = Load(second, 2);
    ASSERT_NE(refused, nullptr);
    const BalanceOverrideResult& result = LevelBalanceOverrideService::LastResult();
    EXPECT_EQ(result.Status, BalanceOverrideStatus::Invalid);
    EXPECT_EQ(result.Reason.rfind("tổng mảnh (Outer + Fixed + Random) không chia hết cho 3: ", 0), 0u) << result.Reason;
    EXPECT_FALSE(refused->BalanceOverrideApplied);
    EXPECT_NE(ColoursOf(refused->randomColorEntries), ColoursOf(colours));
    EXPECT_TRUE(log->Contains(LogType::Warning, "[LevelBalance] " + second + ": bỏ override, dùng config prefab. Lý do: " +
                                                    result.Reason));
    Unload();
}

}  // namespace
