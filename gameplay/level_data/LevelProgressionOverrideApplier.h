#pragma once
// Writes an accepted progression override into the catalogue's lookup tables, after re-imposing
// what the player has already entered: the order range of the progression snapshot (while the
// player's position is inside it) and the difficulty mode of the difficulty snapshot (while the
// player is on that level). So a remote change never reaches a player in the middle of it.
//
// Only the two tables passed in change; each rebuild of the catalogue starts them from its lists,
// so applies never stack.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelDifficultySnapshot.h"
#include "gameplay/level_data/LevelLookupTable.h"
#include "gameplay/level_data/ProgressionOverrideConfig.h"
#include "player_data/record/LevelProgressionSnapshot.h"

class LevelProgressionOverrideApplier {
  public:
    using PrefabExists = std::function<bool(int32_t levelId)>;

    // `config`, `snapshot` and `difficultySnapshot` may be none; `prefabExists` may be empty (no
    // template check). `currentIndex` is the order position of the player's level (0: none).
    static ProgressionApplyResult Apply(const std::string& activeSet, const ProgressionOverrideConfig* config,
                                        LevelLookupTable<GeneralConfig::LevelOrder>& order,
                                        LevelLookupTable<GeneralConfig::LevelData>& levels,
                                        const LevelProgressionSnapshot* snapshot, int32_t currentIndex,
                                        const PrefabExists& prefabExists,
                                        const LevelDifficultySnapshot* difficultySnapshot);

    // The progression snapshot a level load at order position `index` must hold: the current one
    // while it is of the active set and contains the position; else a new one for the first
    // applied range that starts exactly there; else none. `changed` says whether it differs from
    // the current one.
    static std::optional<LevelProgressionSnapshot> ResolveSnapshotForLoad(
        const LevelProgressionSnapshot* current, int32_t index, const std::string& activeSet,
        const std::string& version, const std::vector<ProgressionOrderRange>& appliedRanges, bool& changed);
};
