#pragma once
// The values of the remote progression overrides: which order sets a text may target, the order
// ranges and difficulty modes it changes for one set, the parsed whole, and what one apply did.
// Plain values; the parser, the applier and the run state live beside them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/events/LevelModeType.h"
#include "gameplay/level_data/LevelDifficultySnapshot.h"

class LevelDesignSetTable;

// The names a progression override may target.
class ProgressionTargetSets {
  public:
    static constexpr const char* Default = "Default";
    static constexpr const char* B = "B";
    static constexpr const char* C = "C";
    static constexpr const char* H = "H";
    static constexpr const char* K = "K";
    static constexpr const char* G = "G";

    // "Default", "H", "K", in this order.
    static const std::vector<std::string>& BaseList();
    // The base list, then each suffix of the design-set table in its entry order, leaving out
    // empty texts and texts already listed. Without a table: the base list.
    static std::vector<std::string> Names(const LevelDesignSetTable* designSets);
    // The names for the catalogue asset's own design-set table.
    static std::vector<std::string> All();
    static bool IsValid(const std::string& name);
    // The suffix the table gives the design-set number; "Default" without a table, for 0, or for a
    // number the table lacks.
    static std::string ResolveRunningSet(const LevelDesignSetTable* designSets, int32_t designSet);
};

// The text of a mode as the remote text and the logs write it ("Normal", "Hard", "VeryHard"); the
// number for a value outside the enumeration.
std::string LevelModeTypeName(LevelModeType mode);
std::string LevelModeTypeName(int32_t mode);
// The mode whose name is exactly the text (ordinal, case kept).
std::optional<LevelModeType> TryParseLevelModeType(const std::string& text);

// Positions From..To of the order (both included) and the level id for each, in order.
class ProgressionOrderRange {
  public:
    ProgressionOrderRange(int32_t from, int32_t to, std::vector<int32_t> levelIds)
        : from_(from), to_(to), levelIds_(std::move(levelIds)) {}

    int32_t From() const { return from_; }
    int32_t To() const { return to_; }
    const std::vector<int32_t>& LevelIds() const { return levelIds_; }
    bool Contains(int32_t index) const { return from_ <= index && index <= to_; }
    bool Overlaps(int32_t from, int32_t to) const { return to >= from_ && to_ >= from; }
    // The id for that position; the position must be in the range.
    int32_t LevelIdAt(int32_t index) const { return levelIds_.at(static_cast<size_t>(index - from_)); }
    // "[From, To]".
    std::string ToString() const;

  private:
    int32_t from_;
    int32_t to_;
    std::vector<int32_t> levelIds_;
};

// Level id to mode, in the order written (ids are unique: repeated ones were dropped whole).
using ProgressionDifficultyList = std::vector<std::pair<int32_t, LevelModeType>>;

struct ProgressionSetOverride {
    std::string TargetSet;
    ProgressionDifficultyList Difficulty;
    // Sorted by From; no two overlap.
    std::vector<ProgressionOrderRange> Ranges;
};

struct ProgressionOverrideConfig {
    bool Enabled = false;
    std::string Version;
    std::map<std::string, ProgressionSetOverride> Sets;
    std::vector<std::string> Issues;

    static ProgressionOverrideConfig Disabled() { return {}; }
    // The set of that name while the override is on; none otherwise.
    const ProgressionSetOverride* GetSet(const std::string& targetSet) const;
};

// What one apply wrote into the catalogue's tables, and what stood there before.
struct ProgressionApplyResult {
    std::string ActiveSet;
    std::string Version;
    int32_t CurrentIndex = 0;
    bool SnapshotApplied = false;
    std::vector<ProgressionOrderRange> AppliedRanges;
    ProgressionDifficultyList AppliedDifficulty;
    std::vector<std::string> Issues;
    std::optional<ProgressionOrderRange> SnapshotRange;
    // The first value recorded for a key stays.
    std::map<int32_t, int32_t> OriginalLevelIds;
    std::map<int32_t, int32_t> OriginalDifficulty;
    std::optional<LevelDifficultySnapshot> DifficultySnapshot;
};
