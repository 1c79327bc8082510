/*
 * Maps a system language to its name and tag, and turns a name, a locale text or the process
 * environment back into a language. One table, kRows, drives the lookups: Row() finds the row for
 * an enumeration value, while the parsers scan the same rows by name or by subtag.
 * SystemLanguageFromEnvironment() only picks the variable and leaves the reading to
 * SystemLanguageFromLocale(). The table is constant and nothing is cached, so calls need no order
 * and the returned texts stay valid for the whole run.
 */
#include "platform/localization/SystemLanguage.h"

#include <array>
#include <cstdlib>
#include <string>

#include "platform/localization/TextUtil.h"

namespace platform {
namespace {

struct LanguageRow {
    SystemLanguage language;
    const char* name;
    const char* code;
    // Primary locale subtags that mean this language (old and new ISO codes alike).
    std::array<const char*, 3> subtags;
};

// The Unknown row must stay last, because Row() falls back to the final element. Slots a row
// leaves out of subtags are null pointers, so a scan has to test for them. ChineseTraditional
// lists none, since the zh case is decided before the subtag scan.
constexpr LanguageRow kRows[] = {
    {SystemLanguage::Afrikaans, "Afrikaans", "af", {"af"}},
    {SystemLanguage::Arabic, "Arabic", "ar", {"ar"}},
    {SystemLanguage::Basque, "Basque", "eu", {"eu"}},
    {SystemLanguage::Belarusian, "Belarusian", "be", {"be"}},
    {SystemLanguage::Bengali, "Bengali", "bn", {"bn"}},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg", {"bg"}},
    {SystemLanguage::Catalan, "Catalan", "ca", {"ca"}},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh-CN", {"zh"}},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", "zh-TW", {}},
    {SystemLanguage::Croatian, "Croatian", "hr", {"hr"}},
    {SystemLanguage::Czech, "Czech", "cs", {"cs"}},
    {SystemLanguage::Danish, "Danish", "da", {"da"}},
    {SystemLanguage::Dutch, "Dutch", "nl", {"nl"}},
    {SystemLanguage::English, "English", "en", {"en"}},
    {SystemLanguage::Estonian, "Estonian", "et", {"et"}},
    {SystemLanguage::Filipino, "Filipino", "fil", {"fil", "tl"}},
    {SystemLanguage::Finnish, "Finnish", "fi", {"fi"}},
    {SystemLanguage::French, "French", "fr", {"fr"}},
    {SystemLanguage::German, "German", "de", {"de"}},
    {SystemLanguage::Greek, "Greek", "el", {"el"}},
    {SystemLanguage::Hebrew, "Hebrew", "he", {"he", "iw"}},
    {SystemLanguage::Hindi, "Hindi", "hi", {"hi"}},
    {SystemLanguage::Hungarian, "Hungarian", "hu", {"hu"}},
    {SystemLanguage::Icelandic, "Icelandic", "is", {"is"}},
    {SystemLanguage::Indonesian, "Indonesian", "id", {"id", "in"}},
    {SystemLanguage::Italian, "Italian", "it", {"it"}},
    {SystemLanguage::Japanese, "Japanese", "ja", {"ja"}},
    {SystemLanguage::Korean, "Korean", "ko", {"ko"}},
    {SystemLanguage::Latvian, "Latvian", "lv", {"lv"}},
    {SystemLanguage::Lithuanian, "Lithuanian", "lt", {"lt"}},
    {SystemLanguage::Malay, "Malay", "ms", {"ms"}},
    {SystemLanguage::Norwegian, "Norwegian", "no", {"no", "nb", "nn"}},
    {SystemLanguage::Persian, "Persian", "fa", {"fa"}},
    {SystemLanguage::Polish, "Polish", "pl", {"pl"}},
    {SystemLanguage::Portuguese, "Portuguese", "pt", {"pt"}},
    {SystemLanguage::Romanian, "Romanian", "ro", {"ro"}},
    {SystemLanguage::Russian, "Russian", "ru", {"ru"}},
    {SystemLanguage::Serbian, "Serbian", "sr", {"sr"}},
    {SystemLanguage::Slovak, "Slovak", "sk", {"sk"}},
    {SystemLanguage::Slovenian, "Slovenian", "sl", {"sl"}},
    {SystemLanguage::Spanish, "Spanish", "es", {"es"}},
    {SystemLanguage::Swedish, "Swedish", "sv", {"sv"}},
    {SystemLanguage::Thai, "Thai", "th", {"th"}},
    {SystemLanguage::Turkish, "Turkish", "tr", {"tr"}},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk", {"uk"}},
    {SystemLanguage::Urdu, "Urdu", "ur", {"ur"}},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi", {"vi"}},
    {SystemLanguage::Unknown, "Unknown", "", {}},
};

const LanguageRow& Row(SystemLanguage language) {
    for (const auto& row : kRows) {
        if (row.language == language) return row;
    }
    return kRows[std::size(kRows) - 1];
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
    return Row(language).name;
}

const char* SystemLanguageCode(SystemLanguage language) {
    return Row(language).code;
}

// The text "Unknown" is a name like the others and gives SystemLanguage::Unknown, whereas a text
// that matches no row gives nullopt.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
    for (const auto& row : kRows) {
        if (EqualsIgnoreCase(row.name, name)) return row.language;
    }
    return std::nullopt;
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or a tag with '-' separators.
    const size_t end = locale.find_first_of(".@");
    if (end != std::string_view::npos) locale = locale.substr(0, end);
    const size_t sep = locale.find_first_of("_-");
    // When no separator was found, sep is npos and substr takes the whole text, so "en" works like
    // "en_US". "pt_BR.UTF-8" was cut to "pt_BR" above, sep is 2, and the parts become "pt" and
    // "br". The region needs its own npos test, as npos + 1 wraps to 0 and would repeat the
    // language.
    const std::string language = ToLowerAscii(locale.substr(0, sep));
    const std::string region =
        sep == std::string_view::npos ? std::string() : ToLowerAscii(locale.substr(sep + 1));
    if (language.empty() || language == "c" || language == "posix") return SystemLanguage::Unknown;

    // region is all that follows the first separator, so "zh-Hant-HK" gives "hant-hk", which the
    // prefix test catches; plain "zh" has an empty region and counts as simplified.
    if (language == "zh") {
        // Traditional script where the region or the script tag says so.
        if (region == "tw" || region == "hk" || region == "mo" || region.starts_with("hant")) {
            return SystemLanguage::ChineseTraditional;
        }
        return SystemLanguage::ChineseSimplified;
    }
    for (const auto& row : kRows) {
        for (const char* subtag : row.subtags) {
            if (subtag != nullptr && language == subtag) return row.language;
        }
    }
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides even when it names no known language: LC_ALL=C
        // gives Unknown although LANG may be fr_FR.UTF-8.
        if (value != nullptr && *value != '\0') return SystemLanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

}  // namespace platform
