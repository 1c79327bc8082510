#pragma once
// The plan of each level load: which level set (and so which template path), which box-spawn
// pacing, and whether the player scoring replaces the template's percentages and phases. Remote
// values choose the set; a value this build does not know, a level outside a rule's range or a
// missing template falls through to the next rule or to the default set, with the reason kept in
// the plan. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/level_data/LevelDesignPlan.h"
#include "gameplay/level_data/LevelSetCatalog.h"

struct ScoringVariant {
    int32_t Ver = 0;
    bool Active = false;
    LevelPacing Pacing = LevelPacing::Unset;
    bool OverridesPhases = false;
};

// The versions of "apply_score_ver" this build knows: 0 off, 1 Threshold, 2 Phase with the
// scoring phases.
class ScoringVariants {
  public:
    static constexpr int32_t VER_OFF = 0;
    static constexpr ScoringVariant Off{};

    static const std::vector<ScoringVariant>& Table();
    // Off (and false) for an unknown version.
    static bool TryGet(int32_t ver, ScoringVariant& variant);
    // "0 = tat, 1 = Threshold, 2 = Phase".
    static std::string KnownVersionsText();
};

class LevelDesignConfigParser {
  public:
    // "[from,to]" with integers, blanks allowed around each, to >= from. On failure both are 0.
    static bool TryParseOrderRange(std::string_view text, int32_t& from, int32_t& to);
};

class LevelDesignResolver {
  public:
    struct SelectorRule {
        std::string Key;
        bool EarlyOut = false;  // a failure of this rule ends the search
        std::optional<std::string> RemoteRangeKey;
        int32_t FallbackFrom = 0;
        int32_t FallbackTo = 0;
    };

    static constexpr const char* KeyDesignSet = "level_design_set";
    static constexpr const char* KeyFlowVer2 = "level_flow_ver_2";
    static constexpr const char* KeyFlowVer = "level_flow_ver";
    static constexpr const char* KeyRangeApplyDesignSet = "range_apply_level_design_set";
    static constexpr const char* KeyApplyScoreVer = "apply_score_ver";
    static constexpr const char* KeyApplyScoreOnHardLevels = "apply_score_on_hard_levels";

    // Tried in this order: the design set (levels 1..99999 or the remote range), the second flow
    // version (levels 31..100), the flow version (levels 1..30).
    static const std::vector<SelectorRule>& SelectorRules();
    static const std::vector<std::string>& SelectorKeys();

    // The plan of the level at level number `orderLevel` with level id `realLevel` (0 for a
    // leaderboard level). Loads the candidate template to check that it exists.
    static LevelDesignPlan Resolve(int32_t orderLevel, int32_t realLevel);

    // The selector value of a rule key: the developer tools' values in level-validation mode; the
    // catalogue's design-set number for "level_design_set" (so the template follows the same
    // design set as the order); else the remote int.
    static int32_t ReadSelectorValue(std::string_view key);
    static bool TryResolveRule(const SelectorRule& rule, int32_t value, int32_t orderLevel, int32_t realLevel,
                               LevelSet& set, std::string& path, LevelDesignReason& reason);
    static bool IsInRange(const SelectorRule& rule, int32_t orderLevel);
    // "Levels/Level" + id + suffix.
    static std::string PrefabPath(int32_t levelId, std::string_view suffix);
    // Whether the scoring variant may act on this level: inside the scoring order range, and with
    // "apply_score_on_hard_levels" only on Hard and VeryHard levels.
    static bool IsScoringInScope(int32_t orderLevel, int32_t realLevel);
};

// Switches the catalogue to a changed design-set number only while the player stands on a level
// not yet started, so a new design never replaces the order or templates of a level in play.
class LevelDesignSetSync {
  public:
    // True when the catalogue was mapped again.
    static bool TrySync(int32_t orderLevel);
};
