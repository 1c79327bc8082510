/*
 * Answers whether a font, alone or with its fallbacks, can draw a text, and keeps the process-wide
 * table of fonts by name. HasCharacters decodes the text one code point at a time, asks this font
 * through Covers, then walks the fallback names, resolving each through FontLibrary::Find. Each
 * font guards its added characters with its own mutex, and the table has another. Lookups hand out
 * shared pointers, so a font in use outlives its removal from the table.
 */
#include "platform/text/Font.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "platform/text/Utf8.h"

namespace platform {
namespace {

// Linear scan with both bounds inclusive, so the ranges may be unsorted or overlap; an empty list
// matches nothing.
bool InRanges(const std::vector<GlyphRange>& ranges, char32_t codePoint) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const GlyphRange& r) { return codePoint >= r.first && codePoint <= r.last; });
}

struct Library {
    std::mutex mutex;
    // The transparent comparator lets find take a string_view without building a std::string.
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
};

Library& TheLibrary() {
    // Built on first use, so fonts can be registered while other static objects are still being
    // initialised.
    static Library library;
    return library;
}

}  // namespace

Font::Font(std::string name, std::vector<GlyphRange> atlasGlyphs, FontPopulationMode mode,
           std::vector<GlyphRange> fileGlyphs)
    : name_(std::move(name)), mode_(mode), atlas_(std::move(atlasGlyphs)), file_(std::move(fileGlyphs)) {}

bool Font::HasGlyph(char32_t codePoint) const {
    // The mutex is not recursive, so a caller must not already hold it.
    std::lock_guard lock(mutex_);
    return InRanges(atlas_, codePoint) ||
           std::find(added_.begin(), added_.end(), codePoint) != added_.end();
}

bool Font::TryAddCharacter(char32_t codePoint) {
    if (HasGlyph(codePoint)) return true;
    // Refusal leaves the font unchanged: a static font never grows, and a dynamic one takes only
    // characters within its file ranges.
    if (mode_ != FontPopulationMode::Dynamic || !InRanges(file_, codePoint)) return false;
    std::lock_guard lock(mutex_);
    added_.push_back(codePoint);
    return true;
}

size_t Font::AddedGlyphCount() const {
    std::lock_guard lock(mutex_);
    return added_.size();
}

bool Font::Covers(char32_t codePoint, bool tryAdd) {
    return tryAdd ? TryAddCharacter(codePoint) : HasGlyph(codePoint);
}

// Stops at the first character nobody covers; characters added before that point stay added.
bool Font::HasCharacters(std::string_view text, bool searchFallbacks, bool tryAddCharacters) {
    for (size_t pos = 0; pos < text.size();) {
        const char32_t codePoint = Utf8::Next(text, pos);
        if (Covers(codePoint, tryAddCharacters)) continue;
        if (!searchFallbacks) return false;
        // Depth first through the fallback chain; each font once, so a cycle of fallbacks ends.
        std::unordered_set<std::string> seen{name_};
        // Names go in reversed because the search pops from the back. With fallbacks A and B,
        // where A falls back to C, the order tried is A, C, B.
        std::vector<std::string> pending(fallbackFontNames.rbegin(), fallbackFontNames.rend());
        bool found = false;
        while (!pending.empty() && !found) {
            std::string next = std::move(pending.back());
            pending.pop_back();
            if (!seen.insert(next).second) continue;
            std::shared_ptr<Font> fallback = FontLibrary::Find(next);
            if (!fallback) continue;
            if (fallback->Covers(codePoint, tryAddCharacters)) {
                found = true;
                break;
            }
            pending.insert(pending.end(), fallback->fallbackFontNames.rbegin(), fallback->fallbackFontNames.rend());
        }
        if (!found) return false;
    }
    return true;
}

void FontLibrary::Register(std::shared_ptr<Font> font) {
    if (!font) return;
    Library& library = TheLibrary();
    std::lock_guard lock(library.mutex);
    library.fonts[font->Name()] = std::move(font);
}

bool FontLibrary::Unregister(std::string_view name) {
    Library& library = TheLibrary();
    std::lock_guard lock(library.mutex);
    auto it = library.fonts.find(name);
    if (it == library.fonts.end()) return false;
    library.fonts.erase(it);
    return true;
}

std::shared_ptr<Font> FontLibrary::Find(std::string_view name) {
    Library& library = TheLibrary();
    std::lock_guard lock(library.mutex);
    auto it = library.fonts.find(name);
    return it == library.fonts.end() ? nullptr : it->second;
}

void FontLibrary::Clear() {
    Library& library = TheLibrary();
    std::lock_guard lock(library.mutex);
    library.fonts.clear();
}

FontLibrary::Registration::Registration(std::shared_ptr<Font> font) : font_(std::move(font)) {
    FontLibrary::Register(font_);
}

FontLibrary::Registration::~Registration() {
    // Only take out the font if it is still the one registered under its name.
    if (font_ && FontLibrary::Find(font_->Name()) == font_) FontLibrary::Unregister(font_->Name());
}

}  // namespace platform
