#pragma once
// The level catalogue: which level id is played at each position of the level order, and the
// difficulty mode of each level id. The asset "Configs/GeneralConfig" holds the lists
// (resources/Configs/GeneralConfig.json, one list per sheet of the designers' spreadsheet); after
// every load the two lookup tables are built from them.
//
// Which lists feed the tables is decided by two remote switches: a design-set number
// ("level_design_set") replaces the whole order with the set's own lists, a flow version
// ("level_flow_ver") replaces the order and the level table when its lists have the base lengths,
// and the base lists fill whatever is left.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/level_data/IProgressionSetData.h"
#include "gameplay/level_data/LevelLookupTable.h"
#include "player_data/record/LevelCatalogue.h"
#include "platform/engine/Object.h"
#include "framework/kit/KitBaseConfig.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

// A row of the "levelSets" sheet: a level set and the pacing its levels are designed for (a
// LevelPacing value). The set catalogue of the level design reads these.
struct LevelSetDefinition {
    std::string setId;
    int32_t pacing = 0;
    std::string note;
};

// A row of the "levelDesignSets" sheet: which template suffix a design-set number selects.
struct LevelDesignSetDefinition {
    int32_t designSet = 0;
    std::string prefabSuffix;
    std::string note;
};

class GeneralConfig : public KitBaseConfig, public LevelCatalogue {
  public:
    static constexpr const char* Path = "Configs/GeneralConfig";
    static constexpr const char* DefaultOrderSetId = "Default";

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

    // The lists of one design set, found by the set's template suffix.
    struct DesignSetLists {
        const char* suffix;
        const char* listName;  // the name of the order list, for the log
        std::vector<LevelData> GeneralConfig::*levelList;
        std::vector<LevelOrder> GeneralConfig::*orderList;
    };
    // The design sets that have their own lists, in the order they are matched: H, K, T, G.
    static const std::array<DesignSetLists, 4>& DesignSetLevelLists();

    // The level table and the number of order positions, as the progression overrides read them
    // for the order set in use.
    class CacheSetData : public IProgressionSetData {
      public:
        CacheSetData(const GeneralConfig& config, int32_t totalLevel)
            : config_(&config), totalLevel_(totalLevel) {}
        int32_t TotalLevel() const override { return totalLevel_; }
        bool HasLevel(int32_t levelId) const override { return config_->GetLevelData(levelId) != nullptr; }

      private:
        const GeneralConfig* config_;
        int32_t totalLevel_;
    };

    // ---- lists of the asset, in sheet order ----
    std::vector<LevelData> levels;       // base level table
    std::vector<LevelOrder> levelOrder;  // base level order
    std::vector<LevelData> levelsB;      // flow version 2
    std::vector<LevelOrder> levelOrderB;
    std::vector<LevelData> levelsC;  // flow version 3
    std::vector<LevelOrder> levelOrderC;
    std::vector<LevelData> levelsH;  // design set "H"
    std::vector<LevelOrder> levelOrderH;
    std::vector<LevelSetDefinition> levelSets;
    std::vector<LevelDesignSetDefinition> levelDesignSets;
    std::vector<LevelData> levelsK;  // design set "K"
    std::vector<LevelOrder> levelOrderK;
    std::vector<LevelData> levelsT;  // design set "T"
    std::vector<LevelOrder> levelOrderT;
    std::vector<LevelData> levelsG;  // design set "G"
    std::vector<LevelOrder> levelOrderG;

    // Registers the asset type with its JSON reader (idempotent).
    static void EnsureRegistered();
    // The catalogue from the resource folder (cached by path after the first load). When the
    // asset is missing or broken: the built-in catalogue, with an error, for the rest of the
    // engine's life.
    static GeneralConfig* Current();
    // The built-in catalogue: position n plays level id n in Normal mode, for every level file
    // "Levels/Level1", "Levels/Level2", ... of the resource folder up to the first one missing
    // (at least one position); no design sets or flow versions.
    static GeneralConfig* CreateBuiltIn();

    // Rebuilds both lookup tables from the lists (design set, else flow version, else the base
    // lists), then, outside level-validation mode, applies the remote progression overrides to
    // them and rebuilds the balance overrides of the run. A level id or an order position listed
    // twice is a data error: it is logged and mapping of that list stops there. Each run starts
    // from the lists, so nothing accumulates (the lists themselves are never changed).
    void OnMapValue() override;
    void Awake() override { OnMapValue(); }

    // Outside level-validation mode: when the remote design-set number differs from the one the
    // tables were built for, logs the change, maps again and answers true; otherwise false. The
    // design-set sync calls it only for a level the player has not started.
    bool SyncDesignSet();

    // The number of order positions (N).
    int32_t TotalLevel() const override;
    // The level id at that order position; 0 (no level) for a position the order lacks, with a
    // warning: callers keep positions within 1 .. TotalLevel.
    int32_t GetRealLevelByOrder(int32_t levelIndex) const override;
    // The first order position, in list order, that holds this level id; 1 when none does.
    int32_t GetOrderByRealLevel(int32_t realLevelId) const override;
    // The level table's entry for that id, or none.
    const LevelData* GetLevelData(int32_t levelId) const;
    // That entry's mode; Normal (0), with a warning, for an id the table lacks.
    int32_t GetLevelModeType(int32_t levelId) const;
    const std::vector<LevelData>& GetAllLevelData() const { return levels; }
    int32_t GetCountTotalLevel() const { return static_cast<int32_t>(levels.size()); }

    // The name of the order list in use: "Default", "B", "C" or a design-set suffix.
    const std::string& ActiveOrderSetId() const { return activeOrderSetId_; }
    // The order set the progression overrides target ("Default" until they set it).
    const std::string& ProgressionSetId() const { return progressionSetId_; }
    void SetProgressionSetId(std::string id) { progressionSetId_ = std::move(id); }
    // The design-set number the tables were last built for.
    int32_t ActiveDesignSet() const { return activeDesignSet_; }
    const std::vector<LevelSetDefinition>& LevelSets() const { return levelSets; }
    const std::vector<LevelDesignSetDefinition>& LevelDesignSets() const { return levelDesignSets; }
    // The set data of the tables in use for the named order set; none for any other name.
    std::optional<CacheSetData> TryGetSetData(const std::string& setId) const;
    // The lookup tables in force, in insertion order (developer panels, tests).
    const LevelLookupTable<LevelData>& CacheLevels() const { return cacheLevels_; }
    const LevelLookupTable<LevelOrder>& CacheLevelOrder() const { return cacheLevelOrder_; }

  private:
    // A bound on the built-in catalogue's search for level files.
    static constexpr int32_t kMaxBuiltInLevels = 100000;
    // The built-in catalogue in use by the current engine, once the asset failed to load.
    static inline platform::Ref<GeneralConfig> builtIn_;

    bool TryMapDesignSetLists(int32_t designSet);
    void MapFlowVersion(int32_t flow);
    // Add a whole list to a table; false (after the logged error) when an entry repeats.
    bool AddLevels(const std::vector<LevelData>& list, const char* listName);
    bool AddOrder(const std::vector<LevelOrder>& list, const char* listName);
    // The remote overrides of the tables just built, each in its own guard.
    void ApplyProgressionOverrides();
    void RebuildBalanceOverrides();

    // Tables in insertion order, each with an index for the single-lookup queries.
    LevelLookupTable<LevelData> cacheLevels_;
    LevelLookupTable<LevelOrder> cacheLevelOrder_;
    std::string activeOrderSetId_ = DefaultOrderSetId;
    std::string progressionSetId_ = DefaultOrderSetId;
    int32_t activeDesignSet_ = 0;
};

PLATFORM_RECORD(LevelSetDefinition, setId, pacing, note)
PLATFORM_RECORD(LevelDesignSetDefinition, designSet, prefabSuffix, note)
PLATFORM_RECORD(GeneralConfig::LevelData, id, levelModeType)
PLATFORM_RECORD(GeneralConfig::LevelOrder, index, levelId)
PLATFORM_RECORD(GeneralConfig, levels, levelOrder, levelsB, levelOrderB, levelsC, levelOrderC, levelsH,
                levelOrderH, levelSets, levelDesignSets, levelsK, levelOrderK, levelsT, levelOrderT, levelsG,
                levelOrderG)
