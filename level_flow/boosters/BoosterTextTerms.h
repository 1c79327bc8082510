#pragma once
// Localization terms that change with the scissors variant: the new scissors have their own
// description and tutorial tooltip; every other booster, and the old scissors, keep the term the
// caller passes.
#include <string>

#include "player_data/record/GameDataRecords.h"

class BoosterTextTerms {
  public:
    static constexpr const char* ScissorsNewDesc = "DESC_BOOSTER_SCISSORS_NEW";
    static constexpr const char* ScissorsNewTutorial = "TOOLTIP_BOOSTER_SCISSORS_NEW";

    // ScissorsNewDesc for MagicBox while the new scissors are in force, else defaultTerm.
    static std::string Desc(BoosterType type, const std::string& defaultTerm, bool scissorsNew);
    // The same with the variant read from the current remote switches.
    static std::string Desc(BoosterType type, const std::string& defaultTerm);
    // ScissorsNewTutorial while the new scissors are in force, else defaultTerm.
    static std::string ScissorsTutorial(const std::string& defaultTerm, bool scissorsNew);
    // The type's declared name ("AddSlot", "Clean", ...): the title a popup shows when its title
    // list has no entry for the type.
    static const char* TypeName(BoosterType type);
};
