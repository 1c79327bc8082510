/*
 * Steps through a private copy of the manager's language list and shows the chosen entry's own
 * string as the label. EnsureLanguages fills the copy and picks the starting index; Start and Step
 * call it before ShowLabel, which indexes the list without a check of its own.
 */
#include "home/language/LanguageSwitcher.h"

#include <algorithm>

#include "home/language/LanguageManager.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"

bool LanguageSwitcher::EnsureLanguages() {
    if (languages_.empty()) {
        LanguageManager* manager = LanguageManager::Instance();
        if (!manager) return false;
        // Copied only while empty: once filled, later changes to the manager's list are not picked
        // up here.
        languages_ = manager->SupportedLanguages();
        if (languages_.empty()) return false;
        const std::string& current = platform::LocalizationManager::Instance().CurrentLanguage();
        const auto it = std::find(languages_.begin(), languages_.end(), current);
        currentIndex_ = it == languages_.end() ? 0 : static_cast<int32_t>(it - languages_.begin());
    }
    return true;
}

void LanguageSwitcher::Start() {
    if (KitButton* button = prevButton.Get()) {
        button->OnClicked.Add(this, &LanguageSwitcher::Previous);
        // Remembers the button that was hooked, so OnDestroy unhooks that one even if prevButton
        // has been reassigned since.
        hookedPrev_ = button;
    }
    if (KitButton* button = nextButton.Get()) {
        button->OnClicked.Add(this, &LanguageSwitcher::Next);
        hookedNext_ = button;
    }
    if (EnsureLanguages()) ShowLabel();
}

void LanguageSwitcher::OnDestroy() {
    if (KitButton* button = hookedPrev_.Get()) button->OnClicked.Remove(this, &LanguageSwitcher::Previous);
    if (KitButton* button = hookedNext_.Get()) button->OnClicked.Remove(this, &LanguageSwitcher::Next);
    hookedPrev_.Reset();
    hookedNext_.Reset();
}

void LanguageSwitcher::Previous() {
    Step(-1);
}

void LanguageSwitcher::Next() {
    Step(1);
}

void LanguageSwitcher::Step(int32_t delta) {
    // An empty list would make the wrap-around a division by zero.
    if (!EnsureLanguages()) return;
    const auto count = static_cast<int32_t>(languages_.size());
    // Adding count keeps the dividend from going negative, since % keeps its sign: with 5
    // languages at index 0, Previous gives (0 + 5 - 1) % 5 = 4, and Next from 4 gives 10 % 5 = 0.
    currentIndex_ = (currentIndex_ + count + delta) % count;
    if (LanguageManager* manager = LanguageManager::Instance()) manager->SetLanguage(languages_[currentIndex_]);
    ShowLabel();
}

void LanguageSwitcher::ShowLabel() {
    if (platform::Text* label = languageLabel.Get()) label->SetText(languages_[currentIndex_]);
}
