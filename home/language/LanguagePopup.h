#pragma once
// The language chooser of the settings popup. Least form: the storage of the chosen language
// and the switch of the localization manager; the list of language rows comes with the settings
// screens. The chosen language is stored by name under "SelectedLanguage" (a cloud-synced key):
// a restored save brings the player's language with it.
#include <string>

#include "home/frames/FrameBase.h"

class LanguagePopup : public FrameBase {
  public:
    static constexpr const char* SelectedLanguageKey = "SelectedLanguage";

    // The stored language name; empty when the player never chose one.
    static std::string SelectedLanguage();
    // Makes the language current and stores the manager's name for it. An unknown or disabled
    // language logs an error and changes nothing (neither the store nor the current language).
    static bool SelectLanguage(const std::string& nameOrCode);
    // The stored choice, applied again (after a cloud restore, say); false when none is stored or
    // the stored one is not offered any more (then the current language stays).
    static bool ApplySelectedLanguage();
};
