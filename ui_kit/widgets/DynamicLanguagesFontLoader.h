#pragma once
// Keeps in the default font's fallback table only the fonts the current language needs. Fallback
// fonts for scripts the default font lacks are large, so they are loaded by resource path when a
// language that lists them is applied and dropped when the next language does not list them; a
// dropped font leaves memory at the next unused-asset clean-up. One component for the run, kept
// across scene loads, reached through its singleton instance.
#include <map>
#include <string>
#include <vector>

#include "framework/bases/Singleton.h"
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "platform/json/Record.h"
#include "ui_kit/widgets/FontAsset.h"

// One row of the language table.
struct LanguageFontData {
    std::string language;  // as the localization manager names it
    // Resource paths of the fonts the language needs, in the order they join the fallback table.
    std::vector<std::string> pathFontLoads;
};
PLATFORM_RECORD(LanguageFontData, language, pathFontLoads)

class DynamicLanguagesFontLoader : public Quickfen::Singleton<DynamicLanguagesFontLoader> {
  public:
    // The font whose fallback table is managed. Without one a default font is made on first use.
    platform::Ref<FontAsset> defaultFontAsset;
    std::vector<LanguageFontData> languageFontData;
    // Raised with the language after the fallback table changed.
    platform::Event<std::string> OnUpdateFallback;

    // Rows for the languages of resources/Localization/. Their scripts are all covered by the
    // default font, so none lists a fallback font; a language whose letters the default font
    // lacks gets its font paths here.
    static std::vector<LanguageFontData> DefaultLanguages();

    void OnAwake() override;

    // Applies a language: an unknown one (no row with exactly this name) is warned about and
    // changes nothing. Fonts of the previous language the new one does not list leave the table
    // and the cache; the new row's fonts are loaded (a missing one is logged and skipped) and
    // appended when not yet in the table. Raises OnUpdateFallback when the table changed.
    void UpdateNewLanguage(const std::string& language);

    const std::string& CurrentLanguage() const { return currentLanguage; }
    // The fonts this loader holds, by path.
    const std::map<std::string, platform::Ref<FontAsset>>& CachedFonts() const { return cachefontAssets; }

  private:
    const LanguageFontData* FindRow(const std::string& language) const;
    FontAsset& DefaultFont();

    std::string currentLanguage;
    std::map<std::string, platform::Ref<FontAsset>> cachefontAssets;
};
