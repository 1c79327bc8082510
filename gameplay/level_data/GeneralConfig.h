#pragma once
// The level catalogue: which level id is played at each position of the level order, and the
// difficulty mode of each level id. The asset "Configs/GeneralConfig" holds the lists
// (resources/Configs/GeneralConfig.json); after every load the two lookup tables are built from
// them.
//
// Only the base lists are here. The alternative orders chosen by the remote flow version and by
// the design sets, and the progression and balance overrides applied on top, come with the level
// design sets; with their remote values at the defaults the base lists are what the game plays.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

class GeneralConfig : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "Configs/GeneralConfig";

    struct LevelData {
        int32_t id = 0;
        int32_t levelModeType = 0;  // a LevelModeType value: Normal 0, Hard 1, VeryHard 2
        int32_t Id() const { return id; }
        int32_t LevelModeType() const { return levelModeType; }
    };
    struct LevelOrder {
        int32_t index = 0;  // order position, from 1
        int32_t levelId = 0;
        int32_t Index() const { return index; }
        int32_t LevelId() const { return levelId; }
    };

    // ---- lists of the asset ----
    std::vector<LevelData> levels;
    std::vector<LevelOrder> levelOrder;

    // Registers the asset type with its JSON reader (idempotent).
    static void EnsureRegistered();
    // The catalogue from the resource folder (cached by path after the first load); none, with the
    // resource folder's logged error, when it is missing or broken.
    static GeneralConfig* Current();

    // Rebuilds both lookup tables from the lists. A level id or an order position listed twice is
    // a data error: it is logged and mapping of that list stops there.
    void OnMapValue();
    void Awake() override { OnMapValue(); }

    // The number of order positions.
    int32_t TotalLevel() const;
    // The level id at that order position; 0 (no level) for a position the order lacks, with a
    // warning: callers keep positions within 1 .. TotalLevel.
    int32_t GetRealLevelByOrder(int32_t levelIndex) const;
    // The first order position, in list order, that holds this level id; 1 when none does.
    int32_t GetOrderByRealLevel(int32_t realLevelId) const;
    // The level table's entry for that id, or none.
    const LevelData* GetLevelData(int32_t levelId) const;
    const std::vector<LevelData>& GetAllLevelData() const { return levels; }
    int32_t GetCountTotalLevel() const { return static_cast<int32_t>(levels.size()); }
    // The name of the order list in use ("Default" for the base list).
    const std::string& ActiveOrderSetId() const { return activeOrderSetId_; }

  private:
    // Tables in insertion order, with an index for the single-lookup queries.
    std::vector<LevelData> cacheLevels_;
    std::unordered_map<int32_t, size_t> levelById_;
    std::vector<LevelOrder> cacheLevelOrder_;
    std::unordered_map<int32_t, size_t> orderByIndex_;
    std::string activeOrderSetId_ = "Default";
};

PLATFORM_RECORD(GeneralConfig::LevelData, id, levelModeType)
PLATFORM_RECORD(GeneralConfig::LevelOrder, index, levelId)
PLATFORM_RECORD(GeneralConfig, levels, levelOrder)
