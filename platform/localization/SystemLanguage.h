#pragma once
// The device's system language, as an enumeration whose names are the texts the game compares with
// its language names ("English"). On the headless host it comes from the locale environment
// (LC_ALL, then LC_MESSAGES, then LANG, POSIX order); tests set it on the manager instead.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

enum class SystemLanguage : int32_t {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bengali,
    Bulgarian,
    Catalan,
    ChineseSimplified,
    ChineseTraditional,
    Croatian,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Filipino,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Malay,
    Norwegian,
    Persian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Serbian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Urdu,
    Vietnamese,
    Unknown,
};

// "English", "ChineseSimplified", "Unknown".
const char* SystemLanguageName(SystemLanguage language);
// A language tag for matching table codes: "en", "zh-CN", "zh-TW"; "" for Unknown.
const char* SystemLanguageCode(SystemLanguage language);
// By enumeration name, ignoring case.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);
// From a POSIX locale ("pt_BR.UTF-8", "zh_TW", "sr@latin") or a language tag ("en-US").
// "C", "POSIX", an empty text or an unknown language give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);
// The locale environment read now (LC_ALL, LC_MESSAGES, LANG: the first one set and not empty).
SystemLanguage SystemLanguageFromEnvironment();

}  // namespace platform
