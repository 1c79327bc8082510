#pragma once
// Level sets: one level id can exist as several templates that differ only in the suffix of their
// path ("Levels/Level" + id + suffix). Which set a player gets is chosen by remote values, so
// players move between designs without a new build.
//
// The catalogue joins two sources: the fixed wiring of the sets chosen by the flow versions, and
// the design sets of the catalogue asset's "levelDesignSets" sheet (chosen by "level_design_set").
// The "levelSets" sheet gives each set its pacing. Sheet problems are warnings: the row is
// skipped and the rest used. Everything here runs on the main thread; nothing is locked.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelDesignPlan.h"

struct LevelSet {
    std::string Id;
    std::string PrefabSuffix;
    LevelPacing Pacing = LevelPacing::Threshold;
    std::string ConfigKey;  // the remote key that selects it; empty for the default set
    int32_t ConfigValue = 0;
};

// Design-set number → template suffix, built from the "levelDesignSets" rows.
class LevelDesignSetTable {
  public:
    using Entry = std::pair<int32_t, std::string>;

    // Accepts each row with a number above 0, a non-blank suffix and a number not seen before
    // (the first row of a number wins). A suffix that one of `reservedSuffixes` (the flow-version
    // sets) also uses is accepted with a warning, since both would share the templates. With no
    // row accepted the baseline fills the table.
    static LevelDesignSetTable Build(const std::vector<LevelDesignSetDefinition>& rows,
                                     const std::vector<std::string>& reservedSuffixes);

    // The sets used when the sheet has no valid row: 1 → H, 2 → K, 3 → T.
    static const std::vector<Entry>& Baseline();
    // "1 = H, 2 = K, 3 = T".
    static std::string BaselineText();

    bool TryGetSuffix(int32_t number, std::string& suffix) const;
    // The accepted pairs in the order accepted.
    const std::vector<Entry>& Entries() const { return entries_; }
    // Texts without the log tag; the catalogue logs them.
    const std::vector<std::string>& Warnings() const { return warnings_; }
    bool UsedBaseline() const { return usedBaseline_; }

  private:
    void Add(int32_t number, const std::string& suffix);
    std::vector<Entry> entries_;  // few entries: a walk is the map
    std::vector<std::string> warnings_;
    bool usedBaseline_ = false;
};

class LevelSetCatalog {
  public:
    struct LevelSetWiring {
        std::string SetId;
        std::string PrefabSuffix;
        std::string ConfigKey;
        int32_t ConfigValue = 0;
    };

    static constexpr const char* DefaultSetId = "default";

    // The sets chosen by the flow versions: default, A (level_flow_ver 1), D (level_flow_ver 4),
    // F (level_flow_ver_2 1).
    static const std::vector<LevelSetWiring>& Wiring();
    // The non-empty suffixes of the wiring, in order: A, D, F.
    static const std::vector<std::string>& WiringSuffixes();

    // The "default" set, or a plain Threshold default when the catalogue lacks it.
    static LevelSet Default();
    // The first set, in the order added, selected by exactly that key and value.
    static bool TryGetBySelector(std::string_view key, int32_t value, LevelSet& set);
    // False for an empty id.
    static bool TryGet(const std::string& setId, LevelSet& set);
    static const std::vector<LevelSet>& All();
    // The next query builds the catalogue again.
    static void Invalidate();

    static LevelDesignSetTable BuildDesignSetTable(const std::vector<LevelDesignSetDefinition>& rows);
    // The table of the catalogue asset's "levelDesignSets"; none without the asset.
    static std::optional<LevelDesignSetTable> CurrentDesignSetTable();

    // The catalogue asset: the loaded one, else the fallback source's, else none.
    static GeneralConfig* ResolveConfig();
    // Supplies a catalogue asset when the resource folder has none (developer tools and tests).
    static inline std::function<GeneralConfig*()> FallbackConfigSource;

  private:
    static void EnsureBuilt();
};
