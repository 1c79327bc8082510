#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

TEST(RightToLeftFix, BytesThatAreNotShortestFormUtf8AreNotReadAsCharacters) {
    // Overlong forms of ")" and "<", a surrogate, a value past U+10FFFF and a lead byte that
    // starts no character: copied as bytes, never mirrored or taken for a tag, so the text
    // keeps its length and its brackets (an overlong ")" read as one would come out as "(").
    for (const std::string text : {"\xD7\xA9(\xC0\xA9", "\xD7\xA9\xE0\x80\xBC\x62>x", "\xD7\xA9\xED\xA0\x80",
                                   "\xD7\xA9\xF4\x90\x80\x80", "\xD7\xA9\xF8\x88\x80\x80\x80"}) {
        const std::string fixed = FixRightToLeft(text);
        EXPECT_EQ(fixed.size(), text.size());
        // A real bracket may be mirrored, so count both halves of each pair.
        const auto pairs = [](const std::string& s, char open, char close) {
            return std::count(s.begin(), s.end(), open) + std::count(s.begin(), s.end(), close);
        };
        EXPECT_EQ(pairs(fixed, '(', ')'), pairs(text, '(', ')'));
        EXPECT_EQ(pairs(fixed, '<', '>'), pairs(text, '<', '>'));
    }
}

TEST(RightToLeftFix, FixingTwiceRestoresPlainLetters) {
    const char* text = "שלום עולם";
    EXPECT_EQ(FixRightToLeft(FixRightToLeft(text)), text);
}

}  // namespace
