/*
 * Registers label fonts and checks how the characters they cover decide the price text a label
 * shows. The first test loads the fonts from the resources and formats store prices against a real
 * label: a currency symbol the fonts can draw is kept, otherwise the ISO code takes its place. The
 * second feeds in broken JSON to show that a bad row costs only itself, while a bad table
 * registers nothing. Registered fonts are reached through static calls, so each test ends by
 * unregistering them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui_kit/widgets/LabelFonts.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Font.h"
#include "platform/ui/Text.h"
#include "ui_kit/widgets/IAPPriceFormatter.h"
#include "support/TempDir.h"

namespace {

// The shipped label fonts on a label that names the default one, as the boot registers them.
class LabelFontsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        label = platform::GameObject::Create("Price")->AddComponent<platform::Text>();
        // Sets a name whose font is registered only later, inside the test, so the label must cope
        // with a name that cannot be found yet.
        label->SetFont(LabelFonts::DefaultFontName);
    }
    // Unregisters the fonts while the engine still exists. The first test has already done so by
    // then, so UnregisterAll() must accept having nothing left to remove.
    void TearDown() override {
        LabelFonts::UnregisterAll();
        engine.reset();
    }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    platform::Text* label = nullptr;
};

TEST_F(LabelFontsTest, TheShippedFontsDecideWhichStoreSymbolsAPriceLabelKeeps) {
    ASSERT_EQ(LabelFonts::RegisterFromResources(), 2);
    const auto extended = platform::FontLibrary::Find("DefaultExtended");
    // Stops the test here if the font is absent, because it is dereferenced after the loop.
    ASSERT_TRUE(extended);

    struct Case {
        const char* store;
        const char* iso;
        const char* shown;
    };
    // When a symbol cannot be drawn, the whole symbol goes, including the dot between the two
    // Arabic letters, and the code plus a space is put in front of the amount. So the baht price
    // becomes "THB 35.00".
    const std::vector<Case> cases = {
        {"$4.99", "USD", "$4.99"},                       // in the label font's atlas
        {"4,99\u00a0\u20ac", "EUR", "4,99\u00a0\u20ac"},  // the euro sign too
        {"\u20a96,500", "KRW", "\u20a96,500"},            // from the dynamic fallback, added on demand
        {"\u0e3f35.00", "THB", "THB 35.00"},              // the baht sign is drawn by none: the code
        {"\u0631.\u064a 99", "YER", "YER 99"},            // neither is Arabic script
    };
    for (const Case& c : cases) {
        IAPPriceMetadata metadata;
        metadata.localizedPriceString = c.store;
        metadata.isoCurrencyCode = c.iso;
        // The label is passed along because the answer depends on its font: the same price could
        // keep its symbol on one label and lose it on another.
        EXPECT_EQ(IAPPriceFormatter::Format(&metadata, label), c.shown) << c.store;
    }
    EXPECT_EQ(extended->AddedGlyphCount(), 1u) << "only the won sign joined the fallback's atlas";

    // Both names must be gone from the library even though this test still holds the extended font
    // in a local.
    LabelFonts::UnregisterAll();
    EXPECT_FALSE(platform::FontLibrary::Find(LabelFonts::DefaultFontName));
    EXPECT_FALSE(platform::FontLibrary::Find("DefaultExtended"));
}

// Five of the six rows are broken, each in its own way: no name, a range that runs backwards, a
// code point above the Unicode limit of 10FFFF, an unknown population word, and a G among hex
// digits. The count and the names list cover only the row that registered.
TEST_F(LabelFontsTest, BrokenRowsAreLoggedAndSkippedAndABrokenTableRegistersNothing) {
    platform::ScopedLogCapture log;
    std::vector<std::string> names;
    const int count = LabelFonts::RegisterFromJson(R"({"fonts": [
        {"name": "Good", "atlas": ["0041-005A"]},
        {"atlas": ["0041"]},
        {"name": "Backwards", "atlas": ["005A-0041"]},
        {"name": "TooHigh", "atlas": ["110000"]},
        {"name": "Odd", "population": "Sometimes"},
        {"name": "NotHex", "atlas": ["00G1"]}
    ]})",
                                                   &names);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(names, (std::vector<std::string>{"Good"}));
    ASSERT_TRUE(platform::FontLibrary::Find("Good"));
    // The range 0041-005A is A to Z, so "AZ" is covered while "a", at 0061, lies outside it.
    EXPECT_TRUE(platform::FontLibrary::Find("Good")->HasCharacters("AZ"));
    EXPECT_FALSE(platform::FontLibrary::Find("Good")->HasCharacters("a"));
    for (const char* name : {"Backwards", "TooHigh", "Odd", "NotHex"})
        EXPECT_FALSE(platform::FontLibrary::Find(name)) << name;
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[LabelFonts] font skipped: a font needs a name"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[LabelFonts] font skipped: Odd: population must be"));

    // Valid JSON of the wrong shape and text that does not parse end the same way: a logged error
    // and a count of 0, with no exception.
    EXPECT_EQ(LabelFonts::RegisterFromJson("[1, 2]"), 0);
    EXPECT_EQ(LabelFonts::RegisterFromJson("not json"), 0);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[LabelFonts] the font table is not"));
}

}  // namespace
