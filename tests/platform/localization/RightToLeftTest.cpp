#include <gtest/gtest.h>

#include "platform/localization/RightToLeft.h"

using namespace platform;

namespace {

TEST(RightToLeftFix, PutsLinesInVisualOrder) {
    struct Case {
        const char* label;
        const char* text;
        const char* expected;
    } cases[] = {
        {"left-to-right text untouched", "Hello (world) 12", "Hello (world) 12"},
        {"letters reversed", "שלום", "םולש"},
        {"Arabic", "مرحبا", "ابحرم"},
        {"number kept", "שלום 123", "123 םולש"},
        {"time kept", "זמן 12:30", "12:30 ןמז"},
        {"Arabic-Indic digits kept", "عدد ١٢", "١٢ ددع"},
        {"Latin word kept, trailing mark moves", "שלום Tanglory!", "!Tanglory םולש"},
        {"placeholder kept", "רמה {[PARAM_0]}", "{[PARAM_0]} המר"},
        {"format item kept", "{0:D2} ימים", "םימי {0:D2}"},
        {"brackets mirrored", "(שלום)", "(םולש)"},
        {"tag pair stays open-first", "<b>שלום</b> עולם", "םלוע <b>םולש</b>"},
        {"tag with value", "<color=#ff0>5</color> שלום", "םולש <color=#ff0>5</color>"},
        {"lines keep their order", "שלום\nעולם", "םולש\nםלוע"},
        {"written line break", "שלום\\nעולם", "םולש\\nםלוע"},
        {"crlf", "שלום\r\nOK", "םולש\r\nOK"},
        {"mixed lines", "Hello\nשלום", "Hello\nםולש"},
        {"invalid byte kept", "\xFFשלום", "םולש\xFF"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FixRightToLeft(c.text), c.expected) << c.label;
}

TEST(RightToLeftFix, FixingTwiceRestoresPlainLetters) {
    const char* text = "שלום עולם";
    EXPECT_EQ(FixRightToLeft(FixRightToLeft(text)), text);
}

}  // namespace
