/*
 * Picks the localization term for a booster, swapping in the new scissors' texts when that variant
 * is in force, and supplies fallback type names.
 */
#include "level_flow/boosters/BoosterTextTerms.h"

#include "level_flow/boosters/BoosterToggleConfig.h"

std::string BoosterTextTerms::Desc(BoosterType type, const std::string& defaultTerm, bool scissorsNew) {
    return scissorsNew && type == BoosterType::MagicBox ? std::string(ScissorsNewDesc) : defaultTerm;
}

// Reads the switches at each MagicBox call, so callers already holding the variant can use the
// three-argument overload instead.
std::string BoosterTextTerms::Desc(BoosterType type, const std::string& defaultTerm) {
    // Only the scissors' term depends on the switches: the others skip the remote read.
    if (type != BoosterType::MagicBox) return defaultTerm;
    return Desc(type, defaultTerm, BoosterToggleConfig::IsScissorsNewActive());
}

std::string BoosterTextTerms::ScissorsTutorial(const std::string& defaultTerm, bool scissorsNew) {
    return scissorsNew ? std::string(ScissorsNewTutorial) : defaultTerm;
}

const char* BoosterTextTerms::TypeName(BoosterType type) {
    switch (type) {
        case BoosterType::AddSlot: return "AddSlot";
        case BoosterType::Clean: return "Clean";
        case BoosterType::MagicBox: return "MagicBox";
        case BoosterType::KnitPicker: return "KnitPicker";
        case BoosterType::PaintBrush: return "PaintBrush";
    }
    // Reached for a value outside the enumerators above, so callers always get a printable,
    // non-null name.
    return "Booster";
}
