/*
 * Supplies the name checks and lookups behind the progression overrides. Names extends the base
 * list with the design-set table's suffixes, All feeds it the catalogue's current table, and
 * IsValid searches the result, so validity follows that table at the time of the call. GetSet
 * finds the override stored under a set's name.
 */
#include "gameplay/level_data/ProgressionOverrideConfig.h"

#include <algorithm>

#include "gameplay/level_data/LevelSetCatalog.h"
#include "platform/text/Format.h"

const std::vector<std::string>& ProgressionTargetSets::BaseList() {
    static const std::vector<std::string> base{Default, H, K};
    return base;
}

std::vector<std::string> ProgressionTargetSets::Names(const LevelDesignSetTable* designSets) {
    std::vector<std::string> names = BaseList();
    if (!designSets) return names;
    for (const auto& [number, suffix] : designSets->Entries()) {
        // The search covers the growing list, so it catches base names as well as repeated
        // suffixes: entries "B", "H", "", "B" add a single "B".
        if (suffix.empty() || std::find(names.begin(), names.end(), suffix) != names.end()) continue;
        names.push_back(suffix);
    }
    return names;
}

std::vector<std::string> ProgressionTargetSets::All() {
    const std::optional<LevelDesignSetTable> table = LevelSetCatalog::CurrentDesignSetTable();
    return Names(table ? &*table : nullptr);
}

bool ProgressionTargetSets::IsValid(const std::string& name) {
    const std::vector<std::string> all = All();
    return std::find(all.begin(), all.end(), name) != all.end();
}

std::string ProgressionTargetSets::ResolveRunningSet(const LevelDesignSetTable* designSets, int32_t designSet) {
    std::string suffix;
    if (!designSets || designSet == 0 || !designSets->TryGetSuffix(designSet, suffix)) return Default;
    return suffix;
}

std::string LevelModeTypeName(LevelModeType mode) {
    switch (mode) {
        case LevelModeType::Normal:
            return "Normal";
        case LevelModeType::Hard:
            return "Hard";
        case LevelModeType::VeryHard:
            return "VeryHard";
    }
    return std::to_string(static_cast<int32_t>(mode));
}

std::string LevelModeTypeName(int32_t mode) {
    return LevelModeTypeName(static_cast<LevelModeType>(mode));
}

std::optional<LevelModeType> TryParseLevelModeType(const std::string& text) {
    // Matching against LevelModeTypeName keeps parsing and printing on the same words. A mode
    // added to that switch has to join this list too, or its name won't parse.
    for (LevelModeType mode : {LevelModeType::Normal, LevelModeType::Hard, LevelModeType::VeryHard})
        if (text == LevelModeTypeName(mode)) return mode;
    return std::nullopt;
}

std::string ProgressionOrderRange::ToString() const {
    return platform::Format("[{0}, {1}]", from_, to_);
}

const ProgressionSetOverride* ProgressionOverrideConfig::GetSet(const std::string& targetSet) const {
    // The result points into Sets, so it holds until that entry is removed or the config is
    // destroyed.
    if (!Enabled || targetSet.empty()) return nullptr;
    auto found = Sets.find(targetSet);
    return found == Sets.end() ? nullptr : &found->second;
}
