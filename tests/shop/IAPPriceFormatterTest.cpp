#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/widgets/IAPPriceFormatter.h"

using platform::Decimal;
using platform::Font;
using platform::FontLibrary;
using platform::GlyphRange;

namespace {

// Two price labels: one whose font draws ASCII only, one whose font falls back to a font of
// currency signs and to a dynamic font whose file holds Cyrillic and Arabic.
struct PriceLabels {
    platform::Engine engine;
    FontLibrary::Registration latin{std::make_shared<Font>("PriceLatin", std::vector<GlyphRange>{{0x20, 0x7E}})};
    FontLibrary::Registration full{std::make_shared<Font>("PriceFull", std::vector<GlyphRange>{{0x20, 0x7E}})};
    FontLibrary::Registration signs{std::make_shared<Font>(
        "PriceSigns", std::vector<GlyphRange>{{0xA0, 0xFF}, {0x20A0, 0x20CF}})};
    FontLibrary::Registration scripts{std::make_shared<Font>("PriceScripts", std::vector<GlyphRange>{},
                                                             platform::FontPopulationMode::Dynamic,
                                                             std::vector<GlyphRange>{{0x400, 0x4FF}, {0x600, 0x6FF}})};
    platform::Text* latinLabel = MakeLabel("latinPrice", "PriceLatin");
    platform::Text* fullLabel = MakeLabel("fullPrice", "PriceFull");

    PriceLabels() { full.font().fallbackFontNames = {"PriceSigns", "PriceScripts"}; }

    static platform::Text* MakeLabel(const std::string& name, const std::string& font) {
        auto* go = platform::GameObject::CreateWith<platform::RectTransform>(name);
        auto* text = go->AddComponent<platform::Text>();
        text->SetFont(font);
        return text;
    }
};

IAPPriceMetadata Price(std::optional<std::string> store, std::string iso, Decimal price = Decimal()) {
    return IAPPriceMetadata{std::move(store), price, std::move(iso)};
}

// Restores the trace switch whatever the test does.
struct TraceOn {
    TraceOn() { IAPPriceFormatter::LogEnabled = true; }
    ~TraceOn() { IAPPriceFormatter::LogEnabled = false; }
};

}  // namespace

TEST(IAPPriceFormatter, EveryBranchGivesItsText) {
    PriceLabels labels;
    enum LabelKind { Latin, Full, NoLabel };
    struct Case {
        std::optional<std::string> store;
        const char* iso;
        Decimal price;
        LabelKind label;
        const char* expected;
        const char* branch;
    };
    const Case cases[] = {
        // The store's symbol is kept where the font draws it, on either side, trimmed.
        {" $4.99 ", "USD", 0, Latin, "$4.99", "store-verbatim(prefix)"},
        {"4,99\u00A0\u20AC", "EUR", 0, Full, "4,99\u00A0\u20AC", "store-verbatim(suffix)"},
        {"\u20AC4,99", "EUR", 0, NoLabel, "\u20AC4,99", "store-verbatim(prefix)"},
        // A symbol the font lacks gives way to the code on the same side.
        {"\u20AC4,99", "EUR", 0, Latin, "EUR 4,99", "font-missing-glyph->iso"},
        {"4,99 \u20AC", "EUR", 0, Latin, "4,99 EUR", "font-missing-glyph->iso"},
        {"\u20AC4,99", "", 0, Latin, "\u20AC4,99", "font-missing-glyph+no-iso"},
        // A bare number takes the table's symbol on the code's side, or the code.
        {"4.99", "USD", 0, Latin, "$4.99", "symbol-from-iso-table"},
        {"4.99", "SEK", 0, Latin, "4.99 kr", "symbol-from-iso-table"},
        {"4.99", "CHF", 0, Latin, "CHF 4.99", "symbol-from-iso-table"},
        {"4.99", "INR", 0, Latin, "INR 4.99", "symbol-from-iso-table"},
        {"4.99", "INR", 0, Full, "\u20B94.99", "symbol-from-iso-table"},
        {"4,99", "BGN", 0, Full, "4,99 \u043B\u0432", "symbol-from-iso-table"},
        {"4.99", "XYZ", 0, Full, "XYZ 4.99", "symbol-from-iso-table"},
        {"4.99", "", 0, Latin, "4.99", "no-symbol+no-iso"},
        // Codes are looked up ignoring case, in both tables.
        {"4.99", "usd", 0, Latin, "$4.99", "symbol-from-iso-table"},
        {"4.99", "sEk", 0, Latin, "4.99 kr", "symbol-from-iso-table"},
        // U+2019 groups digits: the whole number is kept, not just its first group.
        {"1\u2019000.00", "CHF", 0, Latin, "CHF 1\u2019000.00", "symbol-from-iso-table"},
        {"CHF\u00A01\u2019000.00", "CHF", 0, Latin, "CHF\u00A01\u2019000.00", "store-verbatim(prefix)"},
        // No number in the text: shown as the store gave it.
        {"  Free ", "USD", 0, Latin, "Free", "unparsable-store-string"},
        // No store text: built from the decimal price with every digit of its scale.
        {"", "JPY", 120, Full, "\u00A5120", "built-from-localizedPrice"},
        {std::nullopt, "JPY", 120, Latin, "JPY 120", "built-from-localizedPrice"},
        {" \u00A0", "EUR", Decimal::Parse("4.990"), Full, "4.990 \u20AC", "built-from-localizedPrice"},
        {std::nullopt, "", 120, Full, "", "no-store-string+no-iso"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store.value_or("<none>") + " / " + c.iso);
        const IAPPriceMetadata metadata = Price(c.store, c.iso, c.price);
        const platform::Text* label =
            c.label == Latin ? labels.latinLabel : c.label == Full ? labels.fullLabel : nullptr;
        std::string branch;
        EXPECT_EQ(IAPPriceFormatter::Build(&metadata, label, branch), c.expected);
        EXPECT_EQ(branch, c.branch);
    }
    std::string branch;
    EXPECT_EQ(IAPPriceFormatter::Build(nullptr, labels.fullLabel, branch), "");
    EXPECT_EQ(branch, "no-metadata");
}

// A space follows a leading symbol only when it ends in a letter, of whatever script.
TEST(IAPPriceFormatter, JoinSpacesAfterSymbolsEndingInALetter) {
    struct Case {
        const char* symbol;
        bool symbolFirst;
        const char* expected;
    };
    const Case cases[] = {
        {"$", true, "$4.99"},
        {"B/.", true, "B/.4.99"},
        {"Bds$", true, "Bds$4.99"},
        {"CHF", true, "CHF 4.99"},
        {"\u0441\u045E\u043C", true, "\u0441\u045E\u043C 4.99"},         // Cyrillic
        {"\u062F.\u0625", true, "\u062F.\u0625 4.99"},                   // Arabic letter last
        {"\u062F.\u0645.", true, "\u062F.\u0645.4.99"},                  // dot last
        {"\uFDFC", true, "\uFDFC4.99"},                                  // a currency sign, no letter
        {"\u20AC", false, "4.99 \u20AC"},
        {"", true, "4.99"},
        {"", false, "4.99"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IAPPriceFormatter::Join(c.symbol, "4.99", c.symbolFirst), c.expected) << c.symbol;
    }
}

TEST(IAPPriceFormatter, CanRenderAddsGlyphsThroughFallbacksAndTrustsUnknownFonts) {
    PriceLabels labels;
    EXPECT_TRUE(IAPPriceFormatter::CanRender(nullptr, "\u20AC"));
    EXPECT_TRUE(IAPPriceFormatter::CanRender(labels.latinLabel, ""));
    EXPECT_FALSE(IAPPriceFormatter::CanRender(labels.latinLabel, "\u20AC"));
    EXPECT_EQ(labels.scripts.font().AddedGlyphCount(), 0u);
    EXPECT_TRUE(IAPPriceFormatter::CanRender(labels.fullLabel, "\u062F.\u0625"));
    EXPECT_EQ(labels.scripts.font().AddedGlyphCount(), 2u);  // the dot was already drawable
    EXPECT_FALSE(IAPPriceFormatter::CanRender(labels.fullLabel, "\u17DB"));
    labels.latinLabel->SetFont("");
    EXPECT_TRUE(IAPPriceFormatter::CanRender(labels.latinLabel, "\u20AC"));
    labels.latinLabel->SetFont("NoSuchFont");
    EXPECT_TRUE(IAPPriceFormatter::CanRender(labels.latinLabel, "\u20AC"));
}

TEST(IAPPriceFormatter, TablesHoldEveryRow) {
    // Spot checks across the table, including the rows that share a symbol and the last one.
    struct Case {
        const char* iso;
        const char* symbol;
    };
    const Case cases[] = {{"USD", "$"},   {"BOB", "Bs"},         {"GIP", "\u00A3"}, {"PGK", "K"},
                          {"ETB", "Br"},  {"XAF", "FCFA"},       {"SAR", "\uFDFC"}, {"LYD", "\u0644.\u062F"},
                          {"mad", "\u062F.\u0645."}};
    for (const Case& c : cases) {
        const std::string* symbol = IAPPriceFormatter::FindSymbol(c.iso);
        ASSERT_NE(symbol, nullptr) << c.iso;
        EXPECT_EQ(*symbol, c.symbol) << c.iso;
    }
    EXPECT_EQ(IAPPriceFormatter::FindSymbol("XYZ"), nullptr);
    EXPECT_EQ(IAPPriceFormatter::FindSymbol(""), nullptr);
    EXPECT_TRUE(IAPPriceFormatter::IsSymbolBeforeNumber(""));
    EXPECT_TRUE(IAPPriceFormatter::IsSymbolBeforeNumber("XYZ"));
    EXPECT_FALSE(IAPPriceFormatter::IsSymbolBeforeNumber("mnt"));
    EXPECT_FALSE(IAPPriceFormatter::IsSymbolBeforeNumber("EUR"));
    EXPECT_TRUE(IAPPriceFormatter::IsSymbolBeforeNumber("GBP"));
}

TEST(IAPPriceFormatter, TraceLogsOnlyWhenSwitchedOn) {
    PriceLabels labels;
    platform::ScopedLogCapture log;
    const IAPPriceMetadata euro = Price("\u20AC4,99", "EUR", Decimal::Parse("4.99"));
    EXPECT_EQ(IAPPriceFormatter::Format(&euro, labels.latinLabel), "EUR 4,99");
    EXPECT_EQ(log->CountContaining("[IAPPrice]"), 0);
    {
        TraceOn trace;
        IAPPriceFormatter::Format(&euro, labels.latinLabel);
        const IAPPriceMetadata noText = Price(std::nullopt, "");
        IAPPriceFormatter::Format(&noText, nullptr);
        IAPPriceFormatter::Format(nullptr, nullptr);
    }
    EXPECT_TRUE(log->Contains("[IAPPrice] target=latinPrice font=PriceLatin raw='\u20AC4,99' rawLen=5 iso='EUR' "
                              "localizedPrice=4.99 branch=font-missing-glyph->iso -> 'EUR 4,99'"));
    EXPECT_TRUE(log->Contains("[IAPPrice] target=<null> font=<null> raw='' rawLen=-1 iso='' localizedPrice=0 "
                              "branch=no-store-string+no-iso -> ''"));
    EXPECT_TRUE(log->Contains("[IAPPrice] target=<null> metadata=<null> branch=no-metadata -> ''"));
    EXPECT_EQ(log->CountContaining("[IAPPrice]"), 3);
}
