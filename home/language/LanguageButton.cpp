/*
 * Initialize fills a row and hooks its button, SetSelected swaps sprite and label material
 * together, and a click passes the row's language to the callback given by the owner. A click does
 * not change the row's own look; the owner does that through SetSelected.
 */
#include "home/language/LanguageButton.h"

#include <utility>

#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"

void LanguageButton::Initialize(const std::string& language, std::function<void(const std::string&)> onSelected,
                                const std::string& selectedMaterial, const std::string& normalMaterial) {
    language_ = language;
    onSelected_ = std::move(onSelected);
    selectedMaterial_ = selectedMaterial;
    normalMaterial_ = normalMaterial;
    if (platform::Text* label = labelText.Get()) {
        std::string name =
            platform::LocalizationManager::Instance().GetTranslationInLanguage(LanguageNameTerm, language, true);
        // A table without the term still shows a row the player can read.
        label->SetText(name.empty() ? language : name);
    }
    // Initialize may run again for another language: hooked_ keeps the click from being subscribed
    // twice.
    if (KitButton* button = kitButton.Get(); button && !hooked_) {
        button->OnClicked.Add(this, &LanguageButton::OnClick);
        hooked_ = button;
    }
    // Needs the materials stored above, since it applies the normal one to the label.
    SetSelected(false);
}

void LanguageButton::SetSelected(bool selected) {
    selected_ = selected;
    if (platform::Image* image = backgroundImage.Get()) image->SetSprite(selected ? selectedSprite : normalSprite);
    if (platform::Text* label = labelText.Get()) label->SetMaterial(selected ? selectedMaterial_ : normalMaterial_);
}

void LanguageButton::OnClick() {
    if (onSelected_) onSelected_(language_);
}

void LanguageButton::OnDestroy() {
    // Unhooks from the button that was actually subscribed, even if kitButton was reassigned
    // since.
    if (KitButton* button = hooked_.Get()) button->OnClicked.Remove(this, &LanguageButton::OnClick);
    hooked_.Reset();
}
