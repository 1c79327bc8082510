/*
 * Loads language tables from a folder of JSON files, picks a current language and turns terms into
 * text with parameters filled in. LoadFrom builds a list of languages and a list of term tables
 * that share one index, and current_ is an index into both, so the three change together. Lookups
 * try the wanted language first and then the enabled ones in load order. Loading and switching the
 * language both end by firing languageChanged_, after the new state is in place. Instance hands
 * out an installed manager if there is one, else a built-in one that loads itself on first use.
 */
#include "platform/localization/LocalizationManager.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/localization/RightToLeft.h"
#include "platform/localization/TextUtil.h"

namespace platform {
namespace {

// Means "no language" in current_ and in index results. Test for it before indexing languages_ or
// tables_, since it is the largest size_t and lies past any real index.
constexpr size_t kNone = static_cast<size_t>(-1);
constexpr const char* kTag = "[Localization] ";

// Not owned: SetInstance stores the pointer and the destructor clears it.
LocalizationManager* g_installed = nullptr;
bool g_builtInAsked = false;

// Primary subtags of scripts written right to left, for tables that do not say.
bool IsRightToLeftCode(std::string_view code) {
    // Only the part before the first separator counts, so "ar-EG" gives "ar". Without a separator
    // the whole code is compared, and an empty code matches nothing.
    const std::string primary = ToLowerAscii(code.substr(0, code.find_first_of("-_")));
    for (const char* rtl : {"ar", "he", "iw", "fa", "ur", "yi", "ps", "sd", "ug", "dv", "ckb"}) {
        if (primary == rtl) return true;
    }
    return false;
}

// "pt-BR" and "pt_PT" both give "pt", which lets regional variants match each other when a
// language is chosen.
std::string PrimarySubtag(std::string_view code) {
    return ToLowerAscii(code.substr(0, code.find_first_of("-_")));
}

// One parsed file before it is merged into the manager. A table without "order" keeps the largest
// value and so sorts behind those that give a smaller one.
struct LoadedLanguage {
    LanguageInfo info;
    int64_t order = std::numeric_limits<int64_t>::max();
    std::string fileName;
    std::vector<std::pair<std::string, std::string>> terms;
};

void LogBroken(const std::filesystem::path& file, std::string_view reason) {
    Debug::LogError(std::string(kTag) + "table " + file.string() + " skipped: " + std::string(reason));
}

// Returns nullopt, after logging the reason, when the file as a whole is unusable. A single term
// of the wrong type is only left out. An empty "terms" object is accepted and gives a language
// without texts.
std::optional<LoadedLanguage> ReadTable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LogBroken(file, "cannot be read");
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();

    nlohmann::json root;
    try {
        root = nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::exception& error) {
        LogBroken(file, std::string("not valid JSON (") + error.what() + ")");
        return std::nullopt;
    }
    if (!root.is_object()) {
        LogBroken(file, "the top level is not an object");
        return std::nullopt;
    }

    LoadedLanguage language;
    language.fileName = file.filename().string();
    // The default when the table has no "name": French.json becomes "French".
    language.info.name = file.stem().string();
    // A missing key is fine and keeps the default already in out; false means the key is there
    // with the wrong type.
    auto stringField = [&](const char* key, std::string& out) {
        auto it = root.find(key);
        if (it == root.end()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    auto boolField = [&](const char* key, bool& out) {
        auto it = root.find(key);
        if (it == root.end()) return true;
        if (!it->is_boolean()) return false;
        out = it->get<bool>();
        return true;
    };
    if (!stringField("name", language.info.name) || language.info.name.empty()) {
        LogBroken(file, "\"name\" must be a non-empty text");
        return std::nullopt;
    }
    if (!stringField("code", language.info.code)) {
        LogBroken(file, "\"code\" must be a text");
        return std::nullopt;
    }
    // Must come after the code is read and before "rightToLeft" is: the guess from the code is the
    // default, and a value in the table overrides it.
    language.info.rightToLeft = IsRightToLeftCode(language.info.code);
    if (!boolField("enabled", language.info.enabled) ||
        !boolField("rightToLeft", language.info.rightToLeft)) {
        LogBroken(file, "\"enabled\" and \"rightToLeft\" must be true or false");
        return std::nullopt;
    }
    if (auto it = root.find("order"); it != root.end()) {
        if (!it->is_number_integer()) {
            LogBroken(file, "\"order\" must be an integer");
            return std::nullopt;
        }
        language.order = it->get<int64_t>();
    }
    auto terms = root.find("terms");
    if (terms == root.end() || !terms->is_object()) {
        LogBroken(file, "\"terms\" must be an object of term to text");
        return std::nullopt;
    }
    language.terms.reserve(terms->size());
    for (auto it = terms->begin(); it != terms->end(); ++it) {
        if (!it.value().is_string()) {
            // One bad entry should not cost the player the whole language.
            Debug::LogError(std::string(kTag) + file.string() + ": term \"" + it.key() +
                            "\" skipped: its text is not a string");
            continue;
        }
        language.terms.emplace_back(it.key(), it.value().get<std::string>());
    }
    return language;
}

}  // namespace

LocalizationManager::LocalizationManager() : systemLanguage_(SystemLanguageFromEnvironment()) {}

LocalizationManager::~LocalizationManager() {
    // Another manager may have been installed since, and that one must stay. Clearing our own
    // pointer keeps Instance from returning a destroyed object.
    if (g_installed == this) g_installed = nullptr;
}

// An installed manager wins and the built-in one is then neither made nor loaded. Otherwise the
// built-in manager is loaded on the first call and looked at again only when the engine's root has
// changed.
LocalizationManager& LocalizationManager::Instance() {
    if (g_installed != nullptr) return *g_installed;
    static LocalizationManager builtIn;
    // The tables follow the running engine's folder: an engine started on another folder gets that
    // folder's texts, not those of whichever engine asked first. A folder without tables (an engine
    // run on a folder of its own) reads the binary's own tables instead of leaving texts as keys.
    // The engine's root is compared first so a lookup costs no file system call while it stays.
    static std::filesystem::path askedRoot;
    // The last folder that gave at least one language, which is where the built-in manager's
    // present tables came from.
    static std::filesystem::path loadedFolder;
    std::filesystem::path root = Resources::Root();
    if (!g_builtInAsked || root != askedRoot) {
        // Flag and root are recorded before loading, so a languageChanged_ handler that calls
        // Instance during the load gets the manager back instead of starting a second load. It
        // also means a folder that gave nothing is not tried again until the root changes.
        g_builtInAsked = true;
        askedRoot = std::move(root);
        std::error_code error;
        std::filesystem::path folder = DefaultFolder();
        if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
            const std::filesystem::path fallback = Resources::DefaultRoot();
            if (!fallback.empty()) folder = fallback / "Localization";
        }
        // The cheap path comparison comes first; equivalent then catches the same folder spelled
        // differently, such as through a link, and saves a needless reload.
        const bool same = !loadedFolder.empty() &&
                          (folder == loadedFolder || std::filesystem::equivalent(folder, loadedFolder, error));
        if (!same && builtIn.LoadFrom(folder) > 0) loadedFolder = std::move(folder);
    }
    return builtIn;
}

bool LocalizationManager::BuiltInAsked() {
    return g_builtInAsked;
}

// Takes no ownership. Passing null goes back to the built-in manager.
void LocalizationManager::SetInstance(LocalizationManager* manager) {
    g_installed = manager;
}

std::filesystem::path LocalizationManager::DefaultFolder() {
    // The running engine's folder (the host may have been given another), else the one a binary
    // finds for itself; never a path compiled into the binary, which a copied game would not have.
    std::filesystem::path root = Resources::Root();
    if (root.empty()) root = Resources::DefaultRoot();
    return root.empty() ? std::filesystem::path() : root / "Localization";
}

// Returns the number of languages loaded, or 0 when none was usable, in which case languages,
// tables and current language stay as they were and no event fires. New lists are built in locals
// first to make that possible.
size_t LocalizationManager::LoadFrom(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder, error)) {
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            // The extension is compared exactly, so a file ending in ".JSON" is not picked up.
            if (it->path().extension() == ".json" && it->is_regular_file(error)) files.push_back(it->path());
        }
        if (error)
            Debug::LogError(std::string(kTag) + "cannot list " + folder.string() + ": " + error.message());
    } else {
        Debug::LogError(std::string(kTag) + "no table folder at " + folder.string());
    }

    std::vector<LoadedLanguage> loaded;
    for (const auto& file : files) {
        if (auto language = ReadTable(file)) loaded.push_back(std::move(*language));
    }
    // Directory listing order is unspecified, so sorting makes the result repeatable. The order
    // matters later: it decides which duplicate wins and which language is asked first as a
    // fallback. Equal orders are settled by file name.
    std::sort(loaded.begin(), loaded.end(), [](const LoadedLanguage& a, const LoadedLanguage& b) {
        return a.order != b.order ? a.order < b.order : a.fileName < b.fileName;
    });
    std::vector<LanguageInfo> languages;
    std::vector<TermTable> tables;
    for (auto& language : loaded) {
        // Names are compared without case, so "english" after "English" is dropped. Codes may
        // repeat; IndexOf then finds the first.
        const bool duplicate = std::any_of(languages.begin(), languages.end(), [&](const LanguageInfo& info) {
            return EqualsIgnoreCase(info.name, language.info.name);
        });
        if (duplicate) {
            Debug::LogError(std::string(kTag) + "table " + language.fileName + " skipped: language \"" +
                            language.info.name + "\" is already loaded");
            continue;
        }
        TermTable table;
        table.reserve(language.terms.size());
        for (auto& [term, text] : language.terms) table.insert_or_assign(std::move(term), std::move(text));
        // Both lists grow together, which keeps languages_[i] and tables_[i] the same language.
        languages.push_back(std::move(language.info));
        tables.push_back(std::move(table));
    }

    if (languages.empty()) {
        // A reload that finds nothing usable keeps the tables the game already shows.
        Debug::LogError(std::string(kTag) + "no language could be loaded from " + folder.string() +
                        (languages_.empty() ? "" : "; keeping the tables loaded before"));
        return 0;
    }
    // A copy is needed: CurrentLanguage returns a reference into languages_, which the next line
    // replaces.
    const std::string previous = CurrentLanguage();
    languages_ = std::move(languages);
    tables_ = std::move(tables);
    // The old index means nothing in the new list, and ChooseLanguageAfterLoad relies on starting
    // from kNone.
    current_ = kNone;
    // A term missing from the old tables may be missing from the new ones too, and is then worth
    // one more warning.
    reportedMissing_.clear();
    ChooseLanguageAfterLoad(previous);
    Debug::Log(std::string(kTag) + std::to_string(languages_.size()) + " languages loaded from " +
               folder.string());
    // Fires even if the same language stays current, because its texts may have changed.
    languageChanged_->Invoke();
    return languages_.size();
}

// Tries, in this order: the language used before, the system language by name, by full code, by
// primary subtag, then the first enabled one. Disabled languages are passed over at each step, so
// current_ stays kNone if none is enabled.
void LocalizationManager::ChooseLanguageAfterLoad(const std::string& previous) {
    auto enabledAt = [&](size_t index) {
        return index != kNone && languages_[index].enabled ? index : kNone;
    };
    if (!previous.empty()) current_ = enabledAt(IndexOf(previous));
    if (current_ != kNone) return;

    const std::string systemName = SystemLanguageName(systemLanguage_);
    const std::string systemCode = SystemLanguageCode(systemLanguage_);
    size_t byCode = kNone;
    size_t byPrimary = kNone;
    for (size_t i = 0; i < languages_.size(); ++i) {
        const LanguageInfo& info = languages_[i];
        if (!info.enabled) continue;
        // A name match ends the search at once, while code matches are only remembered, since a
        // better match may still follow in the list.
        if (systemLanguage_ != SystemLanguage::Unknown && EqualsIgnoreCase(info.name, systemName)) {
            current_ = i;
            return;
        }
        if (!systemCode.empty() && byCode == kNone && EqualsIgnoreCase(info.code, systemCode)) byCode = i;
        if (!systemCode.empty() && byPrimary == kNone && !info.code.empty() &&
            PrimarySubtag(info.code) == PrimarySubtag(systemCode)) {
            byPrimary = i;
        }
    }
    // With system code "pt-BR", no name match, and tables coded "pt" at 0 and "pt-BR" at 1,
    // byPrimary is 0 and byCode is 1, so index 1 is chosen although "pt" came first.
    current_ = byCode != kNone ? byCode : byPrimary;
    if (current_ != kNone) return;
    for (size_t i = 0; i < languages_.size() && current_ == kNone; ++i) {
        if (languages_[i].enabled) current_ = i;
    }
    if (current_ == kNone) Debug::LogWarning(std::string(kTag) + "every loaded language is disabled");
}

std::vector<std::string> LocalizationManager::EnabledLanguages() const {
    std::vector<std::string> names;
    for (const auto& info : languages_) {
        if (info.enabled) names.push_back(info.name);
    }
    return names;
}

std::vector<std::string> LocalizationManager::EnabledLanguageCodes() const {
    std::vector<std::string> codes;
    for (const auto& info : languages_) {
        if (info.enabled) codes.push_back(info.code);
    }
    return codes;
}

// Separate passes give an exact name priority over one that differs in case, and any name priority
// over a code, wherever they stand in the list.
size_t LocalizationManager::IndexOf(std::string_view nameOrCode) const {
    // Without this an empty query would match a language whose code is empty.
    if (nameOrCode.empty()) return kNone;
    for (size_t i = 0; i < languages_.size(); ++i) {
        if (languages_[i].name == nameOrCode) return i;
    }
    for (size_t i = 0; i < languages_.size(); ++i) {
        if (EqualsIgnoreCase(languages_[i].name, nameOrCode)) return i;
    }
    for (size_t i = 0; i < languages_.size(); ++i) {
        if (EqualsIgnoreCase(languages_[i].code, nameOrCode)) return i;
    }
    return kNone;
}

// The pointer leads into languages_ and is no longer valid after the next successful LoadFrom.
const LanguageInfo* LocalizationManager::FindLanguage(std::string_view nameOrCode) const {
    const size_t index = IndexOf(nameOrCode);
    return index == kNone ? nullptr : &languages_[index];
}

bool LocalizationManager::IsLanguageEnabled(std::string_view nameOrCode) const {
    const LanguageInfo* info = FindLanguage(nameOrCode);
    return info != nullptr && info->enabled;
}

const std::string& LocalizationManager::CurrentLanguage() const {
    // Lives for the whole program so that a reference can be returned when there is no current
    // language.
    static const std::string none;
    return current_ == kNone ? none : languages_[current_].name;
}

const std::string& LocalizationManager::CurrentLanguageCode() const {
    static const std::string none;
    return current_ == kNone ? none : languages_[current_].code;
}

bool LocalizationManager::IsRightToLeft() const {
    return current_ != kNone && languages_[current_].rightToLeft;
}

// Accepts a name or a code. An unknown or disabled language is refused with a warning and changes
// nothing.
bool LocalizationManager::SetCurrentLanguage(std::string_view nameOrCode) {
    const size_t index = IndexOf(nameOrCode);
    if (index == kNone || !languages_[index].enabled) {
        Debug::LogWarning(std::string(kTag) + "language \"" + std::string(nameOrCode) +
                          (index == kNone ? "\" is not loaded" : "\" is disabled") + "; keeping \"" +
                          CurrentLanguage() + "\"");
        return false;
    }
    // Choosing the current language again succeeds without firing the event, so listeners do no
    // needless work.
    if (index == current_) return true;
    current_ = index;
    languageChanged_->Invoke();
    return true;
}

// Returns a pointer into the tables, good until they are replaced, and sets from to the language
// that supplied the text. When nothing is found it returns null and leaves from alone.
const std::string* LocalizationManager::Lookup(std::string_view term, size_t preferred, size_t* from) const {
    auto textIn = [&](size_t index) -> const std::string* {
        auto it = tables_[index].find(term);
        // An empty text counts as missing, so a term left blank in one table falls through to the
        // next language.
        return it != tables_[index].end() && !it->second.empty() ? &it->second : nullptr;
    };
    // The preferred language is not checked for being enabled: asking for a disabled one by name
    // still gets its texts. Only the fallbacks below must be enabled.
    if (preferred != kNone) {
        if (const std::string* text = textIn(preferred)) {
            *from = preferred;
            return text;
        }
    }
    for (size_t i = 0; i < languages_.size(); ++i) {
        if (i == preferred || !languages_[i].enabled) continue;
        if (const std::string* text = textIn(i)) {
            *from = i;
            return text;
        }
    }
    return nullptr;
}

std::string LocalizationManager::Translate(std::string_view term, size_t preferred,
                                           bool fixForRightToLeft) const {
    size_t from = kNone;
    const std::string* text = Lookup(term, preferred, &from);
    if (text == nullptr) {
        // insert reports true only for a new entry, so each missing term is logged once per load,
        // however often it is asked for. With no languages loaded there is no warning at all.
        if (!term.empty() && !languages_.empty() && reportedMissing_.insert(std::string(term)).second) {
            Debug::LogWarning(std::string(kTag) + "term \"" + std::string(term) + "\" has no translation");
        }
        return {};
    }
    // Goes by the language the text came from, not the one asked for: an English fallback shown
    // while Arabic is current must not be reordered.
    if (fixForRightToLeft && languages_[from].rightToLeft) return FixRightToLeft(*text);
    return *text;
}

std::string LocalizationManager::GetTranslation(std::string_view term, bool fixForRightToLeft) const {
    return Translate(term, current_, fixForRightToLeft);
}

std::string LocalizationManager::GetTranslationInLanguage(std::string_view term, std::string_view language,
                                                          bool fixForRightToLeft) const {
    // An unknown language gives kNone, so the search goes straight to the enabled languages in
    // load order; the current one gets no priority.
    return Translate(term, IndexOf(language), fixForRightToLeft);
}

// Looks in one language only, without the fallbacks Translate uses, so it can be false for a term
// that still translates. An empty language means the current one.
bool LocalizationManager::HasTranslation(std::string_view term, std::string_view language) const {
    const size_t index = language.empty() ? current_ : IndexOf(language);
    if (index == kNone) return false;
    auto it = tables_[index].find(term);
    return it != tables_[index].end() && !it->second.empty();
}

// Replaces each "{[name]}". For "Hi {[N]}!" with N as "Bo", the match is at 3 and five characters
// long, so copying resumes at 8 and gives "Hi Bo!". Inserted values are not searched again, so a
// value holding its own placeholder cannot loop.
std::string LocalizationManager::ReplaceParameter(std::string_view text, std::string_view name,
                                                  std::string_view value) {
    const std::string placeholder = "{[" + std::string(name) + "]}";
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (size_t found; (found = text.find(placeholder, at)) != std::string_view::npos;) {
        out.append(text.substr(at, found - at)).append(value);
        at = found + placeholder.size();
    }
    out.append(text.substr(at));
    return out;
}

// values[0] fills "{[PARAM_0]}", values[1] "{[PARAM_1]}" and so on. The closing "]}" is part of
// the match, so PARAM_1 does not touch PARAM_10.
std::string LocalizationManager::ApplyIndexedParameters(std::string_view text,
                                                        const std::vector<std::string>& values) {
    std::string out(text);
    for (size_t i = 0; i < values.size(); ++i)
        out = ReplaceParameter(out, "PARAM_" + std::to_string(i), values[i]);
    return out;
}

// Asks local first, then the registered sources in the order they were added; the first to return
// a value wins. An empty string is a value and removes the placeholder, while nullopt leaves it in
// the text.
std::string LocalizationManager::ApplyParameters(std::string_view text,
                                                 const ILocalizationParamsSource* local) const {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find("{[", at);
        if (open == std::string_view::npos) break;
        const size_t close = text.find("]}", open + 2);
        if (close == std::string_view::npos) break;
        const std::string_view name = text.substr(open + 2, close - open - 2);
        std::optional<std::string> value;
        if (local != nullptr) value = local->GetParameterValue(name);
        for (size_t i = 0; !value && i < paramsSources_.size(); ++i)
            value = paramsSources_[i]->GetParameterValue(name);
        if (value) {
            out.append(text.substr(at, open - at)).append(*value);
            at = close + 2;
        } else {
            // Keep "{[" and look again after it: the real placeholder may start further on.
            out.append(text.substr(at, open + 2 - at));
            // In "a {[b {[X]}" the first name read is "b {[X", which no source knows. The search
            // resumes at 4, finds "{[" at 6 and reads "X"; with X as "1" the result is "a {[b 1".
            at = open + 2;
        }
    }
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

// Sources are kept as plain pointers, so a source must be removed before it is destroyed. Null and
// repeated additions are ignored, and one removal is therefore enough.
void LocalizationManager::AddParamsSource(const ILocalizationParamsSource* source) {
    if (source == nullptr) return;
    if (std::find(paramsSources_.begin(), paramsSources_.end(), source) == paramsSources_.end()) {
        paramsSources_.push_back(source);
    }
}

void LocalizationManager::RemoveParamsSource(const ILocalizationParamsSource* source) {
    paramsSources_.erase(std::remove(paramsSources_.begin(), paramsSources_.end(), source),
                         paramsSources_.end());
}

std::string LocalizationManager::GetSystemLanguageName() const {
    return SystemLanguageName(systemLanguage_);
}

}  // namespace platform
