/*
 * Finds the region code from an override or, without one, from the locale environment. SetCurrent
 * fills the override and Current reads it, both under one mutex; the environment is parsed again
 * on each call that finds the override empty.
 */
#include "platform/localization/Region.h"

#include <cstdlib>
#include <mutex>

#include "platform/engine/Debug.h"

namespace platform {

namespace {

std::mutex& OverrideMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& Override() {
    static std::string code;
    return code;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

std::string Region::FromLocale(std::string_view locale) {
    const size_t end = locale.find_first_of(".@");
    if (end != std::string_view::npos) locale = locale.substr(0, end);
    // Subtags after the language: a script (four letters) may come before the region.
    size_t start = locale.find_first_of("_-");
    // For "zh-Hant-TW" the first pass sees "Hant", four characters, and moves on; the second sees
    // "TW" and returns it. The language itself is never tested, as the search starts at the first
    // separator.
    while (start != std::string_view::npos) {
        const size_t next = locale.find_first_of("_-", start + 1);
        const std::string_view subtag =
            locale.substr(start + 1, next == std::string_view::npos ? std::string_view::npos : next - start - 1);
        if (subtag.size() == 2 && IsAsciiLetter(subtag[0]) && IsAsciiLetter(subtag[1])) return Upper(subtag);
        start = next;
    }
    return {};
}

std::string Region::FromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides even when it names no region: LC_ALL "C" with LANG
        // "en_US.UTF-8" gives an empty code.
        if (value != nullptr && *value != '\0') return FromLocale(value);
    }
    return {};
}

std::string Region::Current() {
    {
        std::lock_guard<std::mutex> lock(OverrideMutex());
        if (!Override().empty()) return Override();
    }
    return FromEnvironment();
}

bool Region::SetCurrent(std::string_view code) {
    if (!code.empty() && (code.size() != 2 || !IsAsciiLetter(code[0]) || !IsAsciiLetter(code[1]))) {
        Debug::LogError("[Region] not a two-letter region code: \"" + std::string(code.substr(0, 16)) + "\"");
        return false;
    }
    std::lock_guard<std::mutex> lock(OverrideMutex());
    // An empty code has passed the check above and clears the override here.
    Override() = Upper(code);
    return true;
}

}  // namespace platform
