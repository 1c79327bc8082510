#pragma once
// The localization manager: term tables per language, the current language and its change notice,
// term lookup, and the game's parameter convention "{[NAME]}" ("{[PARAM_0]}", "{[PARAM_1]}", ...).
//
// Tables come from a folder, one JSON file per language (resources/Localization/README.md has the
// format). Lookups:
//   - a term missing or empty in the asked language falls back to the first enabled language, in
//     table order, that has it (the default language: English in the shipped tables);
//   - a term missing everywhere answers an empty text (callers test for it and show their own
//     fallback) and is logged once as a warning;
//   - right-to-left fixing (RightToLeft.h) applies only to a text taken from a right-to-left
//     language, so an English fallback inside an Arabic session is never reversed.
// Main thread only, like the rest of the game state.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/localization/SystemLanguage.h"

namespace platform {

struct LanguageInfo {
    std::string name;  // what the game stores and compares: "English"
    std::string code;  // language tag: "en", "pt-BR"
    bool enabled = true;
    bool rightToLeft = false;
};

// Answers parameter values by name: a text's own parameter holder, or a global source that game
// code registers (a "SACSLevel" answered from a feature's settings). nullopt: no value for that name.
class ILocalizationParamsSource {
  public:
    virtual ~ILocalizationParamsSource() = default;
    virtual std::optional<std::string> GetParameterValue(std::string_view name) const = 0;
};

class LocalizationManager {
  public:
    // Empty (no languages) until LoadFrom; the system language comes from the locale environment.
    LocalizationManager();
    ~LocalizationManager();
    LocalizationManager(const LocalizationManager&) = delete;
    LocalizationManager& operator=(const LocalizationManager&) = delete;

    // The manager the game's static helpers reach. The engine installs its own with SetInstance
    // (not owned; nullptr goes back to the built-in one). The built-in one loads DefaultFolder()
    // on first use and again whenever the running engine's folder changes (a folder without
    // tables reads those of Resources::DefaultRoot()); the current language is kept across reloads.
    static LocalizationManager& Instance();
    static void SetInstance(LocalizationManager* manager);
    // Whether anything asked the built-in manager for its tables yet (a reset of the process's
    // state has no language to put back before that, and need not load them).
    static bool BuiltInAsked();

    // "Localization" in the running engine's resource folder, else in Resources::DefaultRoot();
    // empty when there is no resource folder.
    static std::filesystem::path DefaultFolder();

    // Replaces every table with the *.json files of folder. A file that cannot be read, is not
    // JSON, or has the wrong shape is logged as an error and its language skipped; a missing
    // folder is logged and leaves no languages. The current language stays when it is still
    // enabled, else becomes the enabled language matching the system language (name ignoring
    // case, then code), else the first enabled one. Raises LanguageChanged when anything loaded.
    // Answers the number of languages loaded.
    size_t LoadFrom(const std::filesystem::path& folder = DefaultFolder());

    // ---- Languages ----
    // Every loaded language, enabled or not, in table order.
    const std::vector<LanguageInfo>& Languages() const { return languages_; }
    // Names (codes) of the enabled languages, in table order.
    std::vector<std::string> EnabledLanguages() const;
    std::vector<std::string> EnabledLanguageCodes() const;
    // By exact name, then name ignoring case, then code ignoring case; nullptr when not loaded.
    const LanguageInfo* FindLanguage(std::string_view nameOrCode) const;
    bool IsLanguageEnabled(std::string_view nameOrCode) const;

    // ---- Current language ----
    // Empty while no language is loaded.
    const std::string& CurrentLanguage() const;
    const std::string& CurrentLanguageCode() const;
    bool IsRightToLeft() const;
    // Makes an enabled language current (matched as FindLanguage does) and raises LanguageChanged
    // when it differs from the current one. An unknown or disabled language logs a warning,
    // changes nothing and answers false.
    bool SetCurrentLanguage(std::string_view nameOrCode);
    // Raised after the current language changed and after tables were (re)loaded: shown texts
    // translate again.
    Event<>& LanguageChanged() { return *languageChanged_; }

    // ---- Lookup ----
    // The term in the current language, with fallback; right-to-left fixing on by default.
    std::string GetTranslation(std::string_view term, bool fixForRightToLeft = true) const;
    // The term in the named language (name or code), with fallback; fixing off by default. An
    // unknown language answers the fallback languages' text.
    std::string GetTranslationInLanguage(std::string_view term, std::string_view language,
                                         bool fixForRightToLeft = false) const;
    // True when the language itself has a non-empty text for the term (no fallback). An empty
    // language means the current one.
    bool HasTranslation(std::string_view term, std::string_view language = {}) const;

    // ---- Parameters ----
    // Every "{[name]}" in text replaced by value; inserted values are not searched again.
    static std::string ReplaceParameter(std::string_view text, std::string_view name, std::string_view value);
    // For i from 0 in order, every "{[PARAM_i]}" replaced by values[i]. Extra values change nothing.
    static std::string ApplyIndexedParameters(std::string_view text, const std::vector<std::string>& values);
    // Every "{[name]}" whose value the local source, else a global source (in registration
    // order), gives; a placeholder nobody answers stays as it is.
    std::string ApplyParameters(std::string_view text,
                                const ILocalizationParamsSource* local = nullptr) const;
    // Global sources, not owned: remove one before destroying it. Adding twice keeps one entry.
    void AddParamsSource(const ILocalizationParamsSource* source);
    void RemoveParamsSource(const ILocalizationParamsSource* source);

    // ---- System language ----
    SystemLanguage GetSystemLanguage() const { return systemLanguage_; }
    void SetSystemLanguage(SystemLanguage language) { systemLanguage_ = language; }
    // The enumeration name: "English".
    std::string GetSystemLanguageName() const;

  private:
    struct TermHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using TermTable = std::unordered_map<std::string, std::string, TermHash, std::equal_to<>>;

    friend class LocalizedText;  // reaches the liveness of languageChanged_

    // Index of the language by FindLanguage's rules, or npos.
    size_t IndexOf(std::string_view nameOrCode) const;
    // The text and the index of the language it came from, walking the fallback order.
    const std::string* Lookup(std::string_view term, size_t preferred, size_t* from) const;
    std::string Translate(std::string_view term, size_t preferred, bool fixForRightToLeft) const;
    void ChooseLanguageAfterLoad(const std::string& previous);

    std::vector<LanguageInfo> languages_;
    std::vector<TermTable> tables_;  // parallel to languages_
    size_t current_ = static_cast<size_t>(-1);
    SystemLanguage systemLanguage_;
    std::vector<const ILocalizationParamsSource*> paramsSources_;
    // Shared so a text holder can tell, at its own destruction, whether the manager is still there.
    std::shared_ptr<Event<>> languageChanged_ = std::make_shared<Event<>>();
    mutable std::unordered_set<std::string, TermHash, std::equal_to<>> reportedMissing_;
};

}  // namespace platform
