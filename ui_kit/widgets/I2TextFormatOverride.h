#pragma once
// Per-language text formatting: at each language change the text and its rectangle go back to the
// values captured once at creation, then the first rule naming the current language (its code or
// its name, ignoring case and surrounding blanks) applies the values it switches on.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

namespace platform {
class LocalizationManager;
class RectTransform;
}  // namespace platform

class I2TextFormatOverride : public platform::Behaviour {
  public:
    struct Rule {
        std::vector<std::string> languages;  // names or codes
        bool overrideFontSize = false;
        float fontSize = 32;
        bool overrideAutoSize = false;
        bool autoSize = true;
        float fontSizeMin = 16;
        float fontSizeMax = 32;
        bool overrideCharacterSpacing = false;
        float characterSpacing = 0;
        bool overrideWrapping = false;
        platform::TextWrappingMode wrappingMode = platform::TextWrappingMode::Normal;
        bool overrideMargin = false;
        platform::Vector4 margin{0, 0, 0, 0};
        bool overrideSizeDelta = false;
        platform::Vector2 sizeDelta{0, 0};
        bool overrideAnchoredPosition = false;
        platform::Vector2 anchoredPosition{0, 0};
    };
    struct Snapshot {
        float fontSize = 0;
        float fontSizeMin = 0;
        float fontSizeMax = 0;
        float characterSpacing = 0;
        bool autoSize = false;
        platform::TextWrappingMode wrappingMode = platform::TextWrappingMode::Normal;
        platform::Vector4 margin{0, 0, 0, 0};
        platform::Vector2 sizeDelta{0, 0};
        platform::Vector2 anchoredPosition{0, 0};
    };

    std::vector<Rule> rules;
    platform::Ref<platform::Text> text;
    platform::Ref<platform::RectTransform> rect;
    Snapshot defaults;
    bool captured = false;

    // Restores the captured defaults, then applies the current language's rule (if any).
    void Apply();
    // The first rule naming the language; nullptr when none does.
    const Rule* FindRule(const std::string& code, const std::string& name) const;

    void Awake() override { CaptureDefaults(); }
    void OnEnable() override;
    void OnDisable() override;

  private:
    void CaptureDefaults();
    void Restore();
    platform::LocalizationManager* languageSource_ = nullptr;
};
