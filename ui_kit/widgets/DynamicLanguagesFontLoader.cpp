/*
 * Switches the fallback fonts from one language's row to the next by applying only the difference.
 * UpdateNewLanguage first drops the previous row's fonts that the new row lacks, then loads and
 * appends the missing ones, and tells listeners only if the table really changed. The path cache
 * ties both steps together: it maps each path to the font object that has to be found in the table
 * again.
 */
#include "ui_kit/widgets/DynamicLanguagesFontLoader.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"

std::vector<LanguageFontData> DynamicLanguagesFontLoader::DefaultLanguages() {
    return {
        {"English", {}},
        {"French", {}},
        {"German", {}},
        {"Spanish", {}},
        {"Vietnamese", {}},
    };
}

void DynamicLanguagesFontLoader::OnAwake() {
    // The loader lives for the run; only a root object can be kept across scene loads.
    if (!transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
}

// The pointer goes into languageFontData, so it is valid only until that table changes; with
// duplicate names the first row wins.
const LanguageFontData* DynamicLanguagesFontLoader::FindRow(const std::string& language) const {
    for (const auto& row : languageFontData)
        if (row.language == language) return &row;
    return nullptr;
}

FontAsset& DynamicLanguagesFontLoader::DefaultFont() {
    if (!defaultFontAsset) {
        auto* font = platform::ScriptableObject::CreateInstance<FontAsset>();
        font->SetName("Default");
        font->familyName = "Default";
        defaultFontAsset = font;
    }
    return *defaultFontAsset;
}

void DynamicLanguagesFontLoader::UpdateNewLanguage(const std::string& language) {
    const LanguageFontData* next = FindRow(language);
    if (!next) {
        platform::Debug::LogWarning("Language data not found for language: " + language);
        return;
    }
    // Copied: the rows may be the same one, and nothing below may see the table change.
    const LanguageFontData nextRow = *next;
    auto& table = DefaultFont().fallbackFontTable;
    bool changed = false;

    if (const LanguageFontData* previous = currentLanguage.empty() ? nullptr : FindRow(currentLanguage)) {
        for (const auto& path : previous->pathFontLoads) {
            // With A and B listed before and B and C now, A is dropped, B stays in place and C is
            // loaded and appended below.
            if (std::find(nextRow.pathFontLoads.begin(), nextRow.pathFontLoads.end(), path) !=
                nextRow.pathFontLoads.end())
                continue;
            auto cached = cachefontAssets.find(path);
            // A path that failed to load was never cached, so it has nothing to remove.
            if (cached == cachefontAssets.end()) continue;
            FontAsset* font = cached->second.Get();
            std::erase_if(table,
                          [font](const platform::Ref<FontAsset>& entry) { return entry.Get() == font; });
            cachefontAssets.erase(cached);
            changed = true;
        }
    }

    FontAsset::EnsureRegistered();
    for (const auto& path : nextRow.pathFontLoads) {
        FontAsset* font = nullptr;
        if (auto cached = cachefontAssets.find(path); cached != cachefontAssets.end())
            font = cached->second.Get();
        // Also true for a cached font that has since been destroyed, which is then loaded again.
        if (!font) {
            font = platform::Resources::Load<FontAsset>(path);
            if (!font) {
                cachefontAssets.erase(path);
                platform::Debug::LogError("Font asset not found at path: " + path);
                continue;
            }
            cachefontAssets[path] = font;
        }
        bool listed = std::any_of(table.begin(), table.end(), [font](const platform::Ref<FontAsset>& entry) {
            return entry.Get() == font;
        });
        // Keeps a font from being added twice when two paths give the same font or the language is
        // applied again.
        if (!listed) {
            table.emplace_back(font);
            changed = true;
        }
    }

    // Set even when a font failed to load; applying the same language again retries that path.
    currentLanguage = language;
    if (changed) {
        OnUpdateFallback.Invoke(language);
        platform::Debug::Log("[FontLoader] Chuyển đổi thành công sang ngôn ngữ: " + language);
    }
}
