/*
 * Checks which characters a font can show, alone or through its fallbacks, and how long a
 * registered font stays findable. Fallbacks are held as names and looked up in the process-wide
 * FontLibrary, so each test keeps its Registration objects alive while it asks. Their destructors
 * then clear the names for the next test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/text/Font.h"

using namespace platform;

namespace {

const std::vector<GlyphRange> kBasicLatin{{0x20, 0x7E}};

}  // namespace

TEST(Font, CoverageSearchesFallbacksInOrderAndAddsOnDemand) {
    FontLibrary::Registration main(std::make_shared<Font>("TestMain", kBasicLatin));
    // A static fallback with the euro sign, then a dynamic one whose file holds Cyrillic.
    FontLibrary::Registration euro(std::make_shared<Font>("TestEuro", std::vector<GlyphRange>{{0x20AC, 0x20AC}}));
    // It starts with no glyphs; the last range is what its file can supply on demand.
    FontLibrary::Registration cyrillic(std::make_shared<Font>("TestCyrillic", std::vector<GlyphRange>{},
                                                              FontPopulationMode::Dynamic,
                                                              std::vector<GlyphRange>{{0x0400, 0x04FF}}));
    // TestMissing is never registered: an unknown name is passed over and the search goes on.
    main.font().fallbackFontNames = {"TestMissing", "TestEuro", "TestCyrillic"};

    EXPECT_TRUE(main.font().HasCharacters("$4.99"));
    EXPECT_TRUE(main.font().HasCharacters(""));
    EXPECT_FALSE(main.font().HasCharacters("\u20AC", /*searchFallbacks=*/false));
    EXPECT_TRUE(main.font().HasCharacters("4,99 \u20AC"));
    // Only the dynamic font adds, and only what its file holds; asking without adding adds nothing.
    EXPECT_FALSE(main.font().HasCharacters("\u043B\u0432", true, /*tryAddCharacters=*/false));
    EXPECT_EQ(cyrillic.font().AddedGlyphCount(), 0u);
    // Same text as before, but adding is now allowed by default, so both letters enter the
    // fallback's atlas, not the main font's.
    EXPECT_TRUE(main.font().HasCharacters("\u043B\u0432"));
    EXPECT_EQ(cyrillic.font().AddedGlyphCount(), 2u);
    EXPECT_TRUE(cyrillic.font().HasGlyph(U'\u043B'));
    EXPECT_TRUE(main.font().HasCharacters("\u043B\u0432", true, false));  // now in the atlas
    // One missing character fails the whole text.
    EXPECT_FALSE(main.font().HasCharacters("\u20B9"));
    EXPECT_FALSE(main.font().HasCharacters("\u20AC\u20B9"));
    // A font with fixed glyphs refuses to add.
    EXPECT_FALSE(euro.font().TryAddCharacter(U'\u20B9'));
}

TEST(Font, FallbackCyclesEndAndNestedFallbacksAreSearched) {
    FontLibrary::Registration a(std::make_shared<Font>("TestA", kBasicLatin));
    FontLibrary::Registration b(std::make_shared<Font>("TestB", std::vector<GlyphRange>{}));
    FontLibrary::Registration c(std::make_shared<Font>("TestC", std::vector<GlyphRange>{{0x20B9, 0x20B9}}));
    a.font().fallbackFontNames = {"TestB"};
    // Reaching C from A takes two steps, and the search must remember visited fonts: A leads to B,
    // and B leads back to A first.
    b.font().fallbackFontNames = {"TestA", "TestC"};  // back to A, then on to C
    EXPECT_TRUE(a.font().HasCharacters("\u20B9"));
    EXPECT_FALSE(a.font().HasCharacters("\u20AC"));  // ends despite the cycle
}

// A registration removes its name only while that name still leads to its own font.
TEST(Font, RegistrationEndsWithItsScopeAndLeavesAReplacementAlone) {
    auto replacement = std::make_shared<Font>("TestScoped", kBasicLatin);
    {
        FontLibrary::Registration scoped(std::make_shared<Font>("TestScoped", kBasicLatin));
        ASSERT_NE(FontLibrary::Find("TestScoped"), nullptr);
    }
    EXPECT_EQ(FontLibrary::Find("TestScoped"), nullptr);
    {
        FontLibrary::Registration scoped(std::make_shared<Font>("TestScoped", kBasicLatin));
        // Takes over the name while the scoped registration is alive, so the destructor that
        // follows must not remove it.
        FontLibrary::Register(replacement);
    }
    EXPECT_EQ(FontLibrary::Find("TestScoped"), replacement);
    // The replacement has no scope object, so it is removed by hand; the second call finds nothing
    // and answers false.
    EXPECT_TRUE(FontLibrary::Unregister("TestScoped"));
    EXPECT_FALSE(FontLibrary::Unregister("TestScoped"));
}
