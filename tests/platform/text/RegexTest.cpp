#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/text/Regex.h"

using namespace platform;

TEST(Regex, GamePatterns) {
    const Regex email("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$");
    EXPECT_TRUE(email.IsMatch("a@b.com"));
    EXPECT_TRUE(email.IsMatch("first.last@mail.example.org"));
    EXPECT_FALSE(email.IsMatch("a@bcom"));
    EXPECT_FALSE(email.IsMatch("a@@b.com"));
    EXPECT_FALSE(email.IsMatch("a b@c.de"));
    EXPECT_FALSE(email.IsMatch("a\u00A0b@c.de"));  // a no-break space is white space too
    EXPECT_FALSE(email.IsMatch("a@b..com"));

    const Regex tier("\\\"?(tier\\s*\\d+)\\\"?\\s*:\\s*(-?\\d+)",
                     RegexOptions::IgnoreCase | RegexOptions::Compiled);
    const auto matches = tier.Matches("{\"Tier 1\": 30, tier2:-5, TIER3 : 7}");
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].Group(1).value, "Tier 1");
    EXPECT_EQ(matches[1].Group(2).value, "-5");
    EXPECT_EQ(matches[2].Group(1).value, "TIER3");

    const Regex rangeNote("^\\[(\\w+)\\] order \\[(\\d+), (\\d+)\\]: (.*)$");
    const RegexMatch m = rangeNote.Match("[B] order [3, 9]: kho\u1EA3ng b\u1ECB lo\u1EA1i");
    ASSERT_TRUE(m.Success());
    EXPECT_EQ(m.Group(1).value, "B");
    EXPECT_EQ(m.Group(3).value, "9");
    EXPECT_EQ(m.Group(4).value, "kho\u1EA3ng b\u1ECB lo\u1EA1i");
    EXPECT_FALSE(m.Group(7).success);
}

TEST(Regex, PriceNumberWithUnicodeSeparators) {
    const Regex price("\\d[\\d\\s\u2019.,]*");
    const std::string text = "Gi\u00E1: 1\u202F234,56\u00A0\u20AB";
    const RegexMatch m = price.Match(text);
    ASSERT_TRUE(m.Success());
    EXPECT_EQ(m.Value(), "1\u202F234,56\u00A0");
    EXPECT_EQ(m.Index(), text.find('1'));  // byte offsets into the UTF-8 text
    EXPECT_EQ(price.Match("CHF 1\u2019234.50").Value(), "1\u2019234.50");
    // Arabic-Indic digits are digits.
    EXPECT_EQ(price.Match("\u0661\u0662\u0663").Value(), "\u0661\u0662\u0663");
}

TEST(Regex, MatchesCodePointsNotBytes) {
    EXPECT_TRUE(Regex::IsMatch("\u1EC5", "^.$"));
    EXPECT_TRUE(Regex::IsMatch("\u2019", "^[\u2019x]$"));
    EXPECT_FALSE(Regex::IsMatch("\xE2\x80", "^[\u2019]+$"));
    EXPECT_TRUE(Regex::IsMatch("caf\u00E9", "^\\w+$"));
    // Vietnamese letters are word characters, so no boundary inside "5ạ".
    const Regex level("\\blevelId 5\\b");
    EXPECT_TRUE(level.IsMatch("[K] difficulty hard levelId 5 ok"));
    EXPECT_FALSE(level.IsMatch("levelId 5\u1EA1"));
    EXPECT_FALSE(level.IsMatch("levelId 55"));
    EXPECT_TRUE(Regex::IsMatch("\u0110\u1EB6NG Vi\u1EC6T", "đặng việt", RegexOptions::IgnoreCase));
    EXPECT_TRUE(Regex::IsMatch("MIN", "[a-z]+", RegexOptions::IgnoreCase));
    // Invalid UTF-8 reads as replacement characters and does not break matching.
    EXPECT_TRUE(
        Regex::IsMatch("a\xFF"
                       "b",
                       "^a.b$"));
}

TEST(Regex, ReplaceAndEvaluator) {
    const Regex colored("(<color=[^>]*>)\\d+(</color>)");
    const std::string text = "x <color=#FFF>12</color> y <color=#000>3</color>";
    EXPECT_EQ(colored.Replace(text, "${1}99$2", 1), "x <color=#FFF>99</color> y <color=#000>3</color>");
    EXPECT_EQ(colored.Replace(text, "[$0|$&|$$|$9]"),
              "x [<color=#FFF>12</color>|<color=#FFF>12</color>|$|$9] y "
              "[<color=#000>3</color>|<color=#000>3</color>|$|$9]");
    EXPECT_EQ(Regex("\\d+").Replace("a1b22c", [](const RegexMatch& m) { return "<" + m.Value() + ">"; }),
              "a<1>b<22>c");
    EXPECT_EQ(Regex("x*").Replace("abc", "-"), "-a-b-c-");
    EXPECT_EQ(Regex("x*").Matches("abc").size(), 4u);
    EXPECT_EQ(Regex("b").Match("abcb", 2).Index(), 3u);
}

TEST(Regex, EscapeMatchesLiterally) {
    const std::string literal = "lv.1 (a+b)*[c]{2}^$|#\\ \t?";
    EXPECT_EQ(Regex::Escape("a.b (c)"), "a\\.b\\ \\(c\\)");
    const Regex exact("^(?:levels\\[\\d+\\] )?" + Regex::Escape(literal) + ":");
    EXPECT_TRUE(exact.IsMatch("levels[4] " + literal + ": dropped"));
    EXPECT_FALSE(exact.IsMatch("lvx1 (a+b)*[c]{2}^$|#\\ \t?:"));
}

TEST(Regex, OptionsAndRefusedPatterns) {
    EXPECT_FALSE(Regex::IsMatch("a\nb", "^b"));
    EXPECT_TRUE(Regex::IsMatch("a\nb", "^b", RegexOptions::Multiline));
    for (const char* pattern : {"(a", "[a", "(?<name>a)", "(?<=a)b", "(?i)a", "a{2,1}"}) {
        EXPECT_THROW(Regex{pattern}, ArgumentException) << pattern;
    }
}

TEST(Regex, InputOverTheCapIsRefusedWithAWarning) {
    ScopedLogCapture log;
    const Regex small("a+", RegexOptions::None, 4);
    EXPECT_TRUE(small.IsMatch("aaaa"));
    EXPECT_FALSE(small.IsMatch("aaaaa"));
    EXPECT_FALSE(small.Match("aaaaa").Success());
    EXPECT_TRUE(small.Matches("aaaaa").empty());
    EXPECT_EQ(small.Replace("aaaaa", "b"), "aaaaa");
    EXPECT_EQ(log->Count(LogType::Warning), 4);
    EXPECT_TRUE(log->Contains(LogType::Warning, "over the cap of 4"));

    // At the default cap a pattern with a repeated group of alternatives still runs.
    std::string longInput;
    while (longInput.size() < Regex::kDefaultMaxInputLength) longInput += "ab";
    const Regex heavy("^((a|b)(?:x?))*$");
    EXPECT_TRUE(heavy.IsMatch(longInput));
    EXPECT_FALSE(heavy.IsMatch(longInput + "a"));
    EXPECT_EQ(log->Count(LogType::Warning), 5);
}

TEST(Regex, OversizedQuantifiersAndPatternsAreRefused) {
    // Counts past the cap, however many digits, are refused rather than wrapped.
    for (const char* pattern : {"a{6666666666666666666}", "a{1001}", "a{2,1001}", "a{1001,}", "(ab){99999}x",
                                "a{18446744073709551617}", "[]{5000}", "(a{1000}){1000}"}) {
        EXPECT_THROW(Regex{pattern}, ArgumentException) << pattern;
    }
    // At the cap, escaped braces and braces inside a class are ordinary text.
    EXPECT_TRUE(Regex("^a{1000}$").IsMatch(std::string(1000, 'a')));
    EXPECT_FALSE(Regex("^a{1000}$").IsMatch(std::string(999, 'a')));
    EXPECT_TRUE(Regex("\\{123456789\\}").IsMatch("{123456789}"));
    EXPECT_TRUE(Regex("[{1234567]").IsMatch("7"));

    EXPECT_THROW(Regex(std::string(Regex::kMaxPatternLength + 1, 'a')), ArgumentException);
    EXPECT_TRUE(Regex(std::string(Regex::kMaxPatternLength, 'a'))
                    .IsMatch(std::string(Regex::kMaxPatternLength, 'a')));
}

TEST(Regex, BackReferencesToGroupsThePatternLacksAreRefused) {
    // However many digits: the engine would read them into an integer that overflows.
    for (const char* pattern : {"(a)\\2", "a\\1", "(?:a)\\1", "(a)\\22222222222222222222222W9", "[(](a)\\2"}) {
        EXPECT_THROW(Regex{pattern}, ArgumentException) << pattern;
    }
    EXPECT_TRUE(Regex("(a)(b)\\2\\1").IsMatch("abba"));
    EXPECT_TRUE(Regex("(a)[\\d(]\\1").IsMatch("a(a"));  // a "(" in a class is no group
    EXPECT_TRUE(Regex("\\(a\\)\\0").IsMatch(std::string("(a)\0", 4)));
}

TEST(Regex, DeeplyNestedPatternsCompileOffTheCallersStack) {
    // Unbalanced: refused by the engine, after it recursed 1600 levels deep.
    EXPECT_THROW(Regex(std::string(1600, '(')), ArgumentException);
    const Regex nested(std::string(1000, '(') + "a" + std::string(1000, ')'));
    EXPECT_TRUE(nested.IsMatch("xa"));
    EXPECT_EQ(nested.Match("xa").Group(1000).value, "a");
}

TEST(Regex, BacktrackingPastTheStepBudgetFailsWithAnError) {
    ScopedLogCapture log;
    const std::string run(30, 'a');
    // The default budget stops a match that would take about 2^30 steps.
    EXPECT_FALSE(Regex("(a+)+b").IsMatch(run));
    EXPECT_EQ(log->Count(LogType::Error), 1);
    EXPECT_TRUE(log->Contains(LogType::Error, "steps; treated as no match"));

    // Every way in stops the same; a smaller budget keeps the test short.
    const Regex catastrophic("(a+)+b", RegexOptions::None, Regex::kDefaultMaxInputLength, 100000);
    EXPECT_FALSE(catastrophic.Match(run).Success());
    EXPECT_TRUE(catastrophic.Matches("aab" + run).empty());  // never a partial list
    EXPECT_EQ(catastrophic.Replace(run, "x"), run);
    EXPECT_EQ(log->Count(LogType::Error), 4);

    // Where few steps are needed the same pattern still answers, and a search
    // that rescans from every start over a few hundred characters fits the default.
    EXPECT_TRUE(catastrophic.IsMatch("aaab"));
    EXPECT_EQ(catastrophic.Match("xaab").Index(), 1u);
    EXPECT_FALSE(catastrophic.IsMatch("aaaa"));
    EXPECT_FALSE(Regex("a.*b").IsMatch(std::string(500, 'a')));
    EXPECT_TRUE(Regex("a.*b").IsMatch(std::string(500, 'a') + "b"));
    EXPECT_EQ(log->Count(LogType::Error), 4);
}
