// Localization tables (shipped, and any that arrive later) and the right-to-left fixing of their
// texts. The input is one table file. A table that loads answers each of its terms with its own
// text, fixed when the language reads right to left; fixing never changes a text's length, keeps
// valid UTF-8 valid and leaves a text with no right-to-left letter as it is. The raw input is
// fixed as a text too.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/RightToLeft.h"
#include "support/FuzzCheck.h"

namespace {

// Strict UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF); sets *rightToLeft when a
// right-to-left letter is in it. False for anything else.
bool StrictUtf8(std::string_view text, bool* rightToLeft) {
    *rightToLeft = false;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t size = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (size == 0 || i + size > text.size()) return false;
        char32_t value = size == 1 ? lead : lead & (0x7F >> size);
        for (size_t k = 1; k < size; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < kLeast[size] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        if (platform::IsRightToLeftLetter(value)) *rightToLeft = true;
        i += size;
    }
    return true;
}

void CheckFixed(std::string_view text) {
    const std::string fixed = platform::FixRightToLeft(text);
    FUZZ_CHECK_MSG(fixed.size() == text.size(), "fixing changed the length: %zu -> %zu", text.size(), fixed.size());
    bool rightToLeft = false;
    if (!StrictUtf8(text, &rightToLeft)) return;
    bool ignored = false;
    FUZZ_CHECK_MSG(StrictUtf8(fixed, &ignored), "fixing broke valid UTF-8");
    if (!rightToLeft) FUZZ_CHECK_MSG(fixed == text, "a text with no right-to-left letter was changed");
}

struct Folder {
    std::filesystem::path path;
    Folder() {
        path = std::filesystem::temp_directory_path() / ("fuzz_localization_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::filesystem::path& TableFolder() {
    static Folder folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Debug::SetLogEnabled(false);  // broken tables and missing terms are logged
    TableFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckFixed(text);

    {
        std::ofstream out(TableFolder() / "Fuzzed.json", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        FUZZ_CHECK(out.good());
    }
    platform::LocalizationManager manager;
    const size_t loaded = manager.LoadFrom(TableFolder());
    FUZZ_CHECK(loaded <= 1 && manager.Languages().size() == loaded);
    if (loaded == 0) {
        FUZZ_CHECK(manager.CurrentLanguage().empty());
        return 0;
    }
    const platform::LanguageInfo language = manager.Languages().front();
    FUZZ_CHECK(!language.name.empty());
    FUZZ_CHECK(manager.FindLanguage(language.name) != nullptr);
    const auto document = platform::TryParseJson(text);
    if (!document || !document->is_object() || !document->contains("terms")) return 0;
    for (const auto& [term, value] : (*document)["terms"].items()) {
        if (!value.is_string()) continue;
        const std::string own = value.get<std::string>();
        CheckFixed(own);
        FUZZ_CHECK(manager.HasTranslation(term, language.name) == !own.empty());
        if (!language.enabled) continue;
        FUZZ_CHECK(manager.GetTranslationInLanguage(term, language.name, false) == own);
        const std::string shown = manager.GetTranslationInLanguage(term, language.name, true);
        FUZZ_CHECK(shown == (language.rightToLeft ? platform::FixRightToLeft(own) : own));
        if (manager.CurrentLanguage() == language.name) FUZZ_CHECK(manager.GetTranslation(term) == shown);
    }
    return 0;
}
