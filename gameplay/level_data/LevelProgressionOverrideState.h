#pragma once
// The progression override of the run: the last parsed config and what its last apply did (for
// the level loads' snapshot commits and the developer panels), and the cached template checks.
// Lives for the run; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gameplay/level_data/ProgressionOverrideConfig.h"

class LevelProgressionOverrideState {
  public:
    static const std::optional<ProgressionApplyResult>& Current() { return current_; }
    static const std::optional<ProgressionOverrideConfig>& Config() { return config_; }
    static const std::vector<std::string>& ParseIssues() { return parseIssues_; }
    static const std::unordered_map<int32_t, bool>& PrefabCache() { return prefabCache_; }

    // Keeps both and logs them: each parse issue, then each apply issue, as a warning, then one
    // summary line.
    static void Set(std::optional<ProgressionOverrideConfig> config, std::optional<ProgressionApplyResult> result);

    // At a level load, with the order position of the level, before its id is resolved: stores in
    // the player record the progression snapshot that must hold from now on, when it changes.
    static void CommitForLoad(int32_t index);
    // At a level load, with the player's level number and the level id: stores the difficulty
    // snapshot of this entry when it is not the stored one.
    static void CommitDifficultyForLoad(int32_t orderLevel, int32_t levelId);

    // Whether the level template "Levels/Level<id>" exists: the template list when the build has
    // one, else a load of the template. Cached for the run.
    static bool PrefabExists(int32_t levelId);

    // Back to the start of a run (tests, a new engine).
    static void Reset();

  private:
    static inline std::optional<ProgressionOverrideConfig> config_;
    static inline std::optional<ProgressionApplyResult> current_;
    static inline std::vector<std::string> parseIssues_;
    static inline std::unordered_map<int32_t, bool> prefabCache_;
};
