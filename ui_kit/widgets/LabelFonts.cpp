/*
 * Turns the JSON font table into fonts of the font library, working up from code point to range,
 * row and whole table. The parsers report what they reject through an empty or false result and a
 * reason text, which the registering loop logs before it goes on to the next row. Registered names
 * also enter one process-wide list, and UnregisterAll works from that list alone.
 */
#include "ui_kit/widgets/LabelFonts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/text/Font.h"

namespace {

constexpr const char* kTag = "[LabelFonts] ";
constexpr char32_t kLastCodePoint = 0x10FFFF;

// Created on first use, so it does not depend on the order in which other statics are initialised.
std::vector<std::string>& Registered() {
    static std::vector<std::string> names;
    return names;
}

std::optional<char32_t> ParseCodePoint(std::string_view text) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value, 16);
    // The parse must reach the end of the text, which refuses "20ACx" and also "0x20", where it
    // stops at the x. A number too large for 32 bits comes back as an error, and 110000 is one
    // past the limit.
    if (text.empty() || error != std::errc() || at != end || value > kLastCodePoint) return std::nullopt;
    return static_cast<char32_t>(value);
}

// "0020-007E" or "20AC"; none for anything else (a range running backwards too).
std::optional<platform::GlyphRange> ParseRange(const nlohmann::json& item) {
    if (!item.is_string()) return std::nullopt;
    const std::string& text = item.get_ref<const std::string&>();
    const size_t dash = text.find('-');
    // Without a dash the position is npos, so the whole text is taken and the range holds one
    // character. "0020-007E" gives 32 to 126. A dash at either end leaves an empty half, which
    // ParseCodePoint refuses.
    const auto first = ParseCodePoint(std::string_view(text).substr(0, dash));
    const auto last = dash == std::string::npos ? first : ParseCodePoint(std::string_view(text).substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    return platform::GlyphRange{*first, *last};
}

bool ParseRanges(const nlohmann::json& row, const char* key, std::vector<platform::GlyphRange>& out,
                 std::string& why) {
    // The list is optional: a row without it succeeds and leaves out as it was.
    if (!row.contains(key)) return true;
    const nlohmann::json& list = row[key];
    if (!list.is_array()) {
        why = std::string("\"") + key + "\" is not a list";
        return false;
    }
    for (const auto& item : list) {
        auto range = ParseRange(item);
        if (!range) {
            // The offending value is cut to 40 bytes so that a large one does not flood the log.
            why = std::string("\"") + key + "\" holds " + item.dump().substr(0, 40) +
                  ", not a code point or range such as \"0020-007E\"";
            return false;
        }
        out.push_back(*range);
    }
    return true;
}

// One row as a font; none (and why) when the row is broken.
std::shared_ptr<platform::Font> ParseFont(const nlohmann::json& row, std::string& why) {
    // The order of these tests matters: a const JSON object may only be indexed with a key it has,
    // and get_ref needs a string.
    if (!row.is_object() || !row.contains("name") || !row["name"].is_string() ||
        row["name"].get_ref<const std::string&>().empty()) {
        why = "a font needs a name";
        return nullptr;
    }
    const std::string name = row["name"].get<std::string>();
    const std::string population = row.value("population", std::string("Static"));
    if (population != "Static" && population != "Dynamic") {
        why = name + ": population must be Static or Dynamic, not '" + population.substr(0, 40) + "'";
        return nullptr;
    }
    std::vector<platform::GlyphRange> atlas, file;
    if (!ParseRanges(row, "atlas", atlas, why) || !ParseRanges(row, "file", file, why)) {
        // The list that failed has already filled in the reason; the font's name is put in front
        // of it.
        why = name + ": " + why;
        return nullptr;
    }
    auto font = std::make_shared<platform::Font>(
        name, std::move(atlas),
        population == "Dynamic" ? platform::FontPopulationMode::Dynamic : platform::FontPopulationMode::Static,
        std::move(file));
    if (row.contains("fallbacks")) {
        if (!row["fallbacks"].is_array()) {
            why = name + ": \"fallbacks\" is not a list of font names";
            return nullptr;
        }
        // An entry that is not a string is passed over without failing the row. Only names are
        // stored, so a fallback may be registered later than the font that names it.
        for (const auto& fallback : row["fallbacks"])
            if (fallback.is_string()) font->fallbackFontNames.push_back(fallback.get<std::string>());
    }
    return font;
}

}  // namespace

int LabelFonts::RegisterFromJson(std::string_view text, std::vector<std::string>* names) {
    // With exceptions switched off, malformed text yields a discarded value instead of a throw,
    // and the test below catches it.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("fonts") || !doc["fonts"].is_array()) {
        platform::Debug::LogError(std::string(kTag) + "the font table is not {\"fonts\": [...]}; no label font "
                                                      "registered, price labels keep the store's text");
        return 0;
    }
    int count = 0;
    for (const auto& row : doc["fonts"]) {
        std::string why;
        std::shared_ptr<platform::Font> font = ParseFont(row, why);
        if (!font) {
            platform::Debug::LogError(std::string(kTag) + "font skipped: " + why);
            continue;
        }
        // Copied before the move, because the pointer is empty once it has been handed over.
        const std::string name = font->Name();
        platform::FontLibrary::Register(std::move(font));
        // A name that occurs in two rows is listed once here, while the caller's names and the
        // count take in both rows.
        if (std::find(Registered().begin(), Registered().end(), name) == Registered().end())
            Registered().push_back(name);
        if (names) names->push_back(name);
        ++count;
    }
    return count;
}

int LabelFonts::RegisterFromResources() {
    const std::filesystem::path file = platform::Resources::FileFor(ResourcePath);
    // Binary mode passes the bytes to the parser without line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
        platform::Debug::LogError(std::string(kTag) + "no font table at '" + std::string(ResourcePath) +
                                  "'; no label font registered, price labels keep the store's text");
        return 0;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return RegisterFromJson(buffer.str());
}

void LabelFonts::UnregisterAll() {
    // The list is emptied only after the walk, so a second call in a row finds nothing to take
    // out.
    for (const std::string& name : Registered()) platform::FontLibrary::Unregister(name);
    Registered().clear();
}

void LabelFonts::RegisterAtStartup() {
    // The count is not needed here: failures have been logged, and start-up goes on with the fonts
    // that were registered.
    RegisterFromResources();
}
