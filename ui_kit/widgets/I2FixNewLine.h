#pragma once
// Localized texts arrive with line breaks written as the two characters backslash and n; this turns
// them into real breaks once at start and again at every language change.
#include <string>

#include "platform/engine/Component.h"

namespace platform {
class LocalizationManager;
}

class I2FixNewLine : public platform::Behaviour {
  public:
    // Every backslash followed by n becomes a line break.
    static std::string FixNewLines(const std::string& text);

    // Fixes the text of the object's text component; nothing without one.
    void OnLocalize();

    void Start() override;
    void OnDestroy() override;

  private:
    platform::LocalizationManager* languageSource_ = nullptr;
};
