#pragma once
// A small home label that shows the level a feature unlocks at: when enabled it fills the
// "PARAM_0" parameter of its localized text with the level number, so a term such as
// "Unlock at level {[PARAM_0]}" reads with the level.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class LocalizedText;
class Text;
}  // namespace platform

class IconUnlockLevel : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> textUnlock;
    // The localized term of textUnlock; without one the text has nothing to fill and is left alone.
    std::string termUnlock;
    int32_t levelUnlock = 0;

    IconUnlockLevel();
    ~IconUnlockLevel() override;

    void OnEnable() override;

    // The localization of textUnlock; nullptr until the first enable with a text and a term.
    platform::LocalizedText* Localized() const { return localized_.get(); }

  private:
    std::unique_ptr<platform::LocalizedText> localized_;
};
