/*
 * Switches text formatting by language without letting one language's values leak into the next. A
 * single snapshot is taken of the text component and the rectangle, and Apply writes that snapshot
 * back before it lays the matching rule on top. Enabling joins the language change event and
 * applies at once; disabling leaves the event but keeps the values last applied. Either component
 * may be absent, and its half of the work is then skipped.
 */
#include "ui_kit/widgets/I2TextFormatOverride.h"

#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/TextUtil.h"
#include "platform/text/Unicode.h"
#include "platform/ui/RectTransform.h"

void I2TextFormatOverride::CaptureDefaults() {
    // The flag protects the snapshot: a second capture after a rule was applied would store that
    // rule's values as the defaults.
    if (captured) return;
    captured = true;
    text = GetComponent<platform::Text>();
    // The cast gives null for an object with a plain transform; the rectangle values are then
    // neither saved nor written.
    rect = dynamic_cast<platform::RectTransform*>(&transform());
    if (platform::Text* t = text.Get()) {
        defaults.fontSize = t->fontSize();
        defaults.fontSizeMin = t->fontSizeMin();
        defaults.fontSizeMax = t->fontSizeMax();
        defaults.characterSpacing = t->characterSpacing();
        defaults.autoSize = t->enableAutoSizing();
        defaults.wrappingMode = t->textWrappingMode();
        defaults.margin = t->margin();
    }
    if (platform::RectTransform* r = rect.Get()) {
        defaults.sizeDelta = r->sizeDelta();
        defaults.anchoredPosition = r->anchoredPosition();
    }
}

void I2TextFormatOverride::Restore() {
    if (platform::Text* t = text.Get()) {
        t->SetFontSize(defaults.fontSize);
        t->SetFontSizeMin(defaults.fontSizeMin);
        t->SetFontSizeMax(defaults.fontSizeMax);
        t->SetCharacterSpacing(defaults.characterSpacing);
        t->SetEnableAutoSizing(defaults.autoSize);
        t->SetTextWrappingMode(defaults.wrappingMode);
        t->SetMargin(defaults.margin);
    }
    if (platform::RectTransform* r = rect.Get()) {
        r->SetSizeDelta(defaults.sizeDelta);
        r->SetAnchoredPosition(defaults.anchoredPosition);
    }
}

const I2TextFormatOverride::Rule* I2TextFormatOverride::FindRule(const std::string& code,
                                                                  const std::string& name) const {
    for (const Rule& rule : rules) {
        for (const std::string& entry : rule.languages) {
            const std::string trimmed = platform::Unicode::Trim(entry);
            if (trimmed.empty()) continue;
            // An empty code or name matches nothing. Rule order comes before the kind of match: if
            // the first rule lists the name and the second the code, the first one wins.
            if ((!code.empty() && platform::EqualsIgnoreCase(trimmed, code)) ||
                (!name.empty() && platform::EqualsIgnoreCase(trimmed, name)))
                return &rule;
        }
    }
    return nullptr;
}

void I2TextFormatOverride::Apply() {
    // Needed when Apply runs before Awake: the component references and the defaults are filled in
    // here.
    CaptureDefaults();
    // Must come before the early return below. With a default size of 32 and a rule that set 24,
    // changing to a language without a rule brings back 32.
    Restore();
    const platform::LocalizationManager& localization = platform::LocalizationManager::Instance();
    const Rule* rule = FindRule(localization.CurrentLanguageCode(), localization.CurrentLanguage());
    if (!rule) return;
    if (platform::Text* t = text.Get()) {
        if (rule->overrideFontSize) t->SetFontSize(rule->fontSize);
        // The size limits go with the auto size switch; a rule that fills in the limits but leaves
        // the switch off changes neither.
        if (rule->overrideAutoSize) {
            t->SetEnableAutoSizing(rule->autoSize);
            t->SetFontSizeMin(rule->fontSizeMin);
            t->SetFontSizeMax(rule->fontSizeMax);
        }
        if (rule->overrideCharacterSpacing) t->SetCharacterSpacing(rule->characterSpacing);
        if (rule->overrideWrapping) t->SetTextWrappingMode(rule->wrappingMode);
        if (rule->overrideMargin) t->SetMargin(rule->margin);
    }
    if (platform::RectTransform* r = rect.Get()) {
        if (rule->overrideSizeDelta) r->SetSizeDelta(rule->sizeDelta);
        if (rule->overrideAnchoredPosition) r->SetAnchoredPosition(rule->anchoredPosition);
    }
}

void I2TextFormatOverride::OnEnable() {
    languageSource_ = &platform::LocalizationManager::Instance();
    languageSource_->LanguageChanged().Add(this, &I2TextFormatOverride::Apply);
    Apply();
}

void I2TextFormatOverride::OnDisable() {
    // Only while the manager it joined is still the installed one: a replaced manager may be gone.
    if (languageSource_ && languageSource_ == &platform::LocalizationManager::Instance())
        languageSource_->LanguageChanged().Remove(this, &I2TextFormatOverride::Apply);
    languageSource_ = nullptr;
}
