/*
 * Listens to the language change event from start to destruction and rewrites the text component
 * beside it in place; the manager it joined is remembered, so that leaving goes to the same one.
 */
#include "ui_kit/widgets/I2FixNewLine.h"

#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Text.h"

std::string I2FixNewLine::FixNewLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound check keeps a lone backslash at the very end as it is. The extra step skips
        // the n, so the four characters a, backslash, n, b come out as three.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void I2FixNewLine::OnLocalize() {
    platform::Text* text = GetComponent<platform::Text>();
    if (!text) return;
    std::string fixed = FixNewLines(text->text());
    // A text without the pair is left alone, which spares the component a needless set.
    if (fixed != text->text()) text->SetText(std::move(fixed));
}

void I2FixNewLine::Start() {
    languageSource_ = &platform::LocalizationManager::Instance();
    languageSource_->LanguageChanged().Add(this, &I2FixNewLine::OnLocalize);
    OnLocalize();
}

void I2FixNewLine::OnDestroy() {
    // Only while the manager it joined is still the installed one: a replaced manager may be gone.
    if (languageSource_ && languageSource_ == &platform::LocalizationManager::Instance())
        languageSource_->LanguageChanged().Remove(this, &I2FixNewLine::OnLocalize);
    languageSource_ = nullptr;
}
