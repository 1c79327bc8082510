#include <gtest/gtest.h>

#include <memory>

#include "platform/text/Culture.h"
#include "platform/text/NumberFormat.h"

using namespace platform;

// Lookups by currency take the first region culture of the table, never the invariant one.
TEST(Culture, FindByCurrencyAndItsCurrencyFormat) {
    struct Case {
        const char* iso;
        const char* culture;  // nullptr: no culture uses it
        const char* formatted;
    };
    const Case cases[] = {
        {"USD", "en-US", "$1,234.56"},
        {"EUR", "de-DE", "1.234,56 \u20AC"},
        {"JPY", "ja-JP", "\u00A51,235"},
        {"KRW", "ko-KR", "\u20A91,235"},
        {"INR", "en-IN", "\u20B91,23,456.56"},
        {"BRL", "pt-BR", "R$ 1.234,56"},
        {"RUB", "ru-RU", "1\u00A0234,56 \u20BD"},
        {"VND", "vi-VN", "1.235 \u20AB"},
        {"CHF", nullptr, nullptr},
        {"usd", nullptr, nullptr},  // store codes are upper case; no folding
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const CultureInfo* culture = CultureInfo::FindByCurrency(c.iso);
        if (c.culture == nullptr) {
            EXPECT_EQ(culture, nullptr) << c.iso;
            continue;
        }
        ASSERT_NE(culture, nullptr) << c.iso;
        EXPECT_EQ(culture->Name(), c.culture);
        const double value = std::string(c.iso) == "INR" ? 123456.56 : 1234.56;
        EXPECT_EQ(ToString(value, "C", *culture), c.formatted) << c.iso;
    }
}

// What was worked out from the current culture may be kept while its generation stays: every set
// moves it, an unknown name (nothing set) does not, and a culture made later at the address of one
// gone still comes with a new generation.
TEST(Culture, TheGenerationMovesWithEverySet) {
    const CultureInfo& before = CultureInfo::CurrentCulture();
    const uint64_t start = CultureInfo::CurrentGeneration();
    EXPECT_NE(start, 0u);
    ASSERT_TRUE(CultureInfo::SetCurrentCulture("de-DE"));
    const uint64_t german = CultureInfo::CurrentGeneration();
    EXPECT_NE(german, start);
    EXPECT_EQ(CultureInfo::CurrentGeneration(), german) << "asking does not move it";
    EXPECT_FALSE(CultureInfo::SetCurrentCulture("xx-YY"));
    EXPECT_EQ(CultureInfo::CurrentGeneration(), german);
    ASSERT_TRUE(CultureInfo::SetCurrentCulture("de-DE"));
    EXPECT_NE(CultureInfo::CurrentGeneration(), german) << "the same culture set again";
    uint64_t last = CultureInfo::CurrentGeneration();
    for (const char* name : {"fr-FR", "ja-JP"}) {
        auto made = std::make_unique<CultureInfo>(name, "", NumberFormatInfo{});
        CultureInfo::SetCurrentCulture(*made);
        EXPECT_NE(CultureInfo::CurrentGeneration(), last) << name;
        last = CultureInfo::CurrentGeneration();
        CultureInfo::SetCurrentCulture(before);
        EXPECT_NE(CultureInfo::CurrentGeneration(), last) << name;
        last = CultureInfo::CurrentGeneration();
    }
}
