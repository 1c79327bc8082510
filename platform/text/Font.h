#pragma once
// Fonts as the text layer sees them: which characters a font can draw. Nothing is rasterised;
// a font is its name, the glyphs its atlas holds, the fonts it falls back to (by name, in order)
// and, for a dynamic font, the characters of its font file that may be added to the atlas on
// demand. A label (`Text`) names its font; `FontLibrary` finds the font of that name.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct GlyphRange {
    char32_t first = 0;
    char32_t last = 0;  // inclusive
};

enum class FontPopulationMode {
    Static,   // the atlas holds what it was built with
    Dynamic,  // characters of the font file join the atlas when first asked for
};

class Font {
  public:
    Font(std::string name, std::vector<GlyphRange> atlasGlyphs,
         FontPopulationMode mode = FontPopulationMode::Static, std::vector<GlyphRange> fileGlyphs = {});

    const std::string& Name() const { return name_; }
    FontPopulationMode PopulationMode() const { return mode_; }

    // Fonts searched, in order, for characters this one lacks; each searches its own in turn
    // (depth first, every font at most once, so a cycle ends). Names no font has are skipped.
    std::vector<std::string> fallbackFontNames;

    // The glyph is in the atlas now.
    bool HasGlyph(char32_t codePoint) const;
    // A dynamic font adds the character when its file has it; answers whether the atlas holds it
    // afterwards. A static font only answers HasGlyph.
    bool TryAddCharacter(char32_t codePoint);
    // Every character of the UTF-8 text is drawable by this font or, when asked, by its
    // fallbacks, adding characters on demand where asked and allowed. The empty text is.
    bool HasCharacters(std::string_view text, bool searchFallbacks = true, bool tryAddCharacters = true);
    // Characters added on demand so far.
    size_t AddedGlyphCount() const;

  private:
    bool Covers(char32_t codePoint, bool tryAdd);

    std::string name_;
    FontPopulationMode mode_;
    std::vector<GlyphRange> atlas_;
    std::vector<GlyphRange> file_;
    std::vector<char32_t> added_;
    mutable std::mutex mutex_;
};

// The fonts known by name. Fonts are registered by whoever loads them (start-up, tests); a test
// unregisters what it registered, or holds a `FontLibrary::Registration`.
class FontLibrary {
  public:
    // Registers a font under its name, replacing one of the same name.
    static void Register(std::shared_ptr<Font> font);
    static bool Unregister(std::string_view name);
    static std::shared_ptr<Font> Find(std::string_view name);
    static void Clear();

    // Registers a font for its own lifetime and takes it out again when it ends.
    class Registration {
      public:
        explicit Registration(std::shared_ptr<Font> font);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        Font& font() const { return *font_; }

      private:
        std::shared_ptr<Font> font_;
    };
};

}  // namespace platform
