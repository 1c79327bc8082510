#pragma once
// One row of the language popup: the language's own name (the term "LANGUAGE_NAME" in that
// language, so each player finds theirs), selected or normal art, and a click that reports the
// row's language.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
class Text;
}  // namespace platform
class KitButton;

class LanguageButton : public platform::Behaviour {
  public:
    static constexpr const char* LanguageNameTerm = "LANGUAGE_NAME";

    platform::Ref<KitButton> kitButton;
    platform::Ref<platform::Image> backgroundImage;
    platform::Ref<platform::Text> labelText;
    std::string normalSprite = "Language_Row_Normal";
    std::string selectedSprite = "Language_Row_Selected";

    // Sets the row's language, its label, its click report and the two label materials.
    void Initialize(const std::string& language, std::function<void(const std::string&)> onSelected,
                    const std::string& selectedMaterial, const std::string& normalMaterial);
    void SetSelected(bool selected);

    const std::string& Language() const { return language_; }
    bool IsSelected() const { return selected_; }

    void OnDestroy() override;

  private:
    void OnClick();

    std::string language_;
    std::function<void(const std::string&)> onSelected_;
    std::string selectedMaterial_;
    std::string normalMaterial_;
    bool selected_ = false;
    platform::Ref<KitButton> hooked_;
};
