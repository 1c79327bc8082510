/*
 * Captures engine log output and compares the exact rich text that the three logging helpers
 * produce. Each capturing test opens a scoped capture, logs through a helper, then reads the
 * entries back in order, so the position of an entry matters as much as its text. Colour
 * conversion is checked on its own as well, because LogUtils rounds channels while KitLog cuts
 * them off, and the same colour can give different digits.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "framework/util/DevLogExtensions.h"
#include "framework/util/KitLog.h"
#include "framework/util/LogUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

// An empty component that lends its class name to the prefix test, which expects it bare in the
// brackets.
class ProbeOrigin : public platform::Behaviour {};

namespace {

using platform::Color;
using platform::LogType;

// Returns a copy of the entries, so lines logged after the call do not appear in the result.
std::vector<platform::CaptureLogSink::Entry> Lines(platform::ScopedLogCapture& log) {
    return log->Entries();
}

struct HexCase {
    Color color;
    const char* hex;
};

TEST(LogUtilsTest, HexRoundsHalfToEvenAndClamps) {
    // Channels are scaled by 255, then rounded: 0.85 gives 216.75, so 217 or D9, and 0.35 gives
    // 89.25, so 89 or 59. Values outside 0 to 1 are clamped first, as 2 and -1 show.
    const HexCase cases[] = {
        {{1, 0, 1}, "FF00FF"},
        {{0.5f, 0.5f, 0.5f}, "808080"},  // 127.5 -> 128, the even neighbour
        {{1, 0.92156863f, 0.015686275f}, "FFEB04"},
        {{2.0f, -1.0f, 0.0f}, "FF0000"},
        {{0.6f, 0.9f, 1.0f, 0.0f}, "99E6FF"},  // alpha ignored
        {{1.0f, 0.85f, 0.2f}, "FFD933"},
        {{1.0f, 0.35f, 0.35f}, "FF5959"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogUtils::ToHex(c.color), c.hex) << c.hex;

    // A tie with an even lower neighbour stays down (away-from-zero would go up).
    int exactTies = 0;
    for (int k = 0; k <= 20; k += 2) {
        float channel = (k + 0.5f) / 255.0f;
        // Float division may miss the exact tie, and such a value would test ordinary rounding
        // instead, so it is skipped. For a true tie at k = 2, 2.5 must give 02 and not 03.
        if (channel * 255.0f != k + 0.5f) continue;
        ++exactTies;
        char expected[8];
        std::snprintf(expected, sizeof expected, "%02X0000", k);
        EXPECT_EQ(LogUtils::ToHex(Color(channel, 0, 0)), expected) << k;
    }
    // Without this check the loop could skip each candidate and still pass.
    EXPECT_GT(exactTies, 0);
}

TEST(LogUtilsTest, LogColoursEveryLineOnItsOwnWarningWrapsTheWhole) {
    platform::ScopedLogCapture log;
    const Color magenta(1, 0, 1);
    LogUtils::Log("A\nB", magenta);
    LogUtils::Log("end\n", magenta);
    LogUtils::Log("single", magenta);
    LogUtils::LogWarning("A\nB", magenta);
    LogUtils::LogError("bad", Color(1, 0, 0));
    auto lines = Lines(log);
    // Five calls give five entries: Log colours the lines of its text separately but still sends
    // them as one message. A trailing newline leaves an empty last line, which gets its own pair
    // of tags.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].message, "<color=#FF00FF>A</color>\n<color=#FF00FF>B</color>");
    EXPECT_EQ(lines[1].message, "<color=#FF00FF>end</color>\n<color=#FF00FF></color>");
    EXPECT_EQ(lines[2].message, "<color=#FF00FF>single</color>");
    EXPECT_EQ(lines[3].type, LogType::Warning);
    EXPECT_EQ(lines[3].message, "<color=#FF00FF>A\nB</color>");
    EXPECT_EQ(lines[4].type, LogType::Error);
    EXPECT_EQ(lines[4].message, "<color=#FF0000>bad</color>");
    EXPECT_EQ(lines[0].type, LogType::Log);
}

TEST(LogUtilsTest, PrefixAndTagForms) {
    platform::ScopedLogCapture log;
    LogUtils::Log("Boot", "ready", Color::white());
    LogUtils::LogTag("HOMEFLOW", "Run step: x", Color::white());
    auto lines = Lines(log);
    ASSERT_EQ(lines.size(), 2u);
    // The prefix form joins bracket and text directly, while the tag form puts a space between
    // them.
    EXPECT_EQ(lines[0].message, "<color=#FFFFFF>[Boot]ready</color>");
    EXPECT_EQ(lines[1].message, "<color=#FFFFFF>[HOMEFLOW] Run step: x</color>");
}

TEST(LogUtilsTest, ListAndDictionaryDumps) {
    platform::ScopedLogCapture log;
    const Color white = Color::white();
    const std::vector<int> items{4, 5};
    const std::vector<int> empty;
    // The element type is spelled out because it cannot be deduced from a bare nullptr.
    LogUtils::LogList<int>(nullptr, white);
    LogUtils::LogList(&empty, white);
    LogUtils::LogList(&items, white);
    LogUtils::LogListInline(&items, white);
    LogUtils::LogListInline(&empty, white);
    const std::map<std::string, int> sums{{"red", 3}, {"blue", 1}};
    LogUtils::LogDictionaryInline(&sums, white);
    LogUtils::LogDictionaryInline<std::string, int>(nullptr, white);
    std::vector<std::string> texts;
    for (const auto& e : Lines(log)) texts.push_back(e.message);
    // LogList writes one entry per item, so two items fill two places here, while the inline forms
    // write one. A null list and an empty list read differently, but a null dictionary reads as
    // empty. The map iterates in key order, which puts blue before red.
    const std::vector<std::string> expected{
        "<color=#FFFFFF><List is null></color>",
        "<color=#FFFFFF><Empty List></color>",
        "<color=#FFFFFF>[0] 4</color>",
        "<color=#FFFFFF>[1] 5</color>",
        "<color=#FFFFFF>List → [ 4, 5 ]</color>",
        "<color=#FFFFFF><Empty List></color>",
        "<color=#FFFFFF>[Dictionary Color Sum] → { blue:1, red:3 }</color>",
        "<color=#FFFFFF><Empty Dictionary></color>",
    };
    EXPECT_EQ(texts, expected);
}

TEST(LogUtilsTest, PriorityAndPieceDumpsSkipEmptyColours) {
    platform::ScopedLogCapture log;
    LogUtils::LogNonEmptyPriorityLists(
        std::map<std::string, std::vector<int>>{{"Blue", {}}, {"Red", {3, 1}}});
    LogUtils::LogPiecesByColor(std::map<std::string, std::vector<int>>{{"Green", {9, 2, 5}}, {"Pink", {}}});
    std::vector<std::string> texts;
    for (const auto& e : Lines(log)) texts.push_back(e.message);
    // The header and footer are coloured and the data lines are plain. Priorities keep their given
    // order, 3 then 1, whereas pieces are sorted, so 9, 2, 5 becomes 2, 5, 9.
    const std::vector<std::string> expected{
        "<color=#00FF00>---- DEBUG priLists (chưa xử lý skip) ----</color>",
        "Color=Red → Priorities=[3, 1]",
        "<color=#00FF00>------------------------</color>",
        "<color=#FF00FF>---- DEBUG: Load Level | piecesByColor after BuildAllPartData() ----</color>",
        "Color=Green | Count=3 | Priorities=[2, 5, 9]",
        "<color=#FF00FF>-------------------------------------------------------------</color>",
    };
    EXPECT_EQ(texts, expected);
}

TEST(DevLogExtensionsTest, PrefixNamesTheOriginAndADestroyedOriginReadsNull) {
    platform::Engine engine;
    auto* origin = platform::GameObject::Create("Host")->AddComponent<ProbeOrigin>();
    // Taken while the object is alive; after the destruction below it reads as null, and the
    // prefix becomes [null] instead of a class name.
    platform::Ref<ProbeOrigin> ref(origin);
    platform::ScopedLogCapture log;
    DevLogExtensions::LogError(origin, "broke");
    platform::Object::Destroy(&origin->gameObject());
    DevLogExtensions::LogError(ref, "late", Color(1, 0, 0));
    DevLogExtensions::LogError(static_cast<const ProbeOrigin*>(nullptr), "none");
    auto lines = Lines(log);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].type, LogType::Error);
    // The outer colour is the caller's, white when none is given, while the prefix keeps its own
    // error colour even inside a red message.
    EXPECT_EQ(lines[0].message, "<color=#FFFFFF><color=#FF5959>[ProbeOrigin]</color> broke</color>");
    EXPECT_EQ(lines[1].message, "<color=#FF0000><color=#FF5959>[null]</color> late</color>");
    EXPECT_EQ(lines[2].message, "<color=#FFFFFF><color=#FF5959>[null]</color> none</color>");
    // Built once per (class, kind).
    EXPECT_EQ(&DevLogExtensions::GetPrefix("ProbeOrigin", PrefixKind::Error),
              &DevLogExtensions::GetPrefix("ProbeOrigin", PrefixKind::Error));
}

TEST(DevLogExtensionsTest, InfoAndWarningFormsFollowTheBuildSwitch) {
    // The origin need not be an engine component; a local struct is enough to supply a name.
    struct Plain {};
    Plain plain;
    platform::ScopedLogCapture log;
    DevLogExtensions::Log(&plain, "a\nb");
    DevLogExtensions::LogWarning(&plain, "w");
    if constexpr (DevLogExtensions::kEnabled) {
        auto lines = Lines(log);
        ASSERT_EQ(lines.size(), 2u);
        // The prefix is joined on before the text is split into lines, so it appears on the first
        // line alone while both lines are coloured.
        EXPECT_EQ(lines[0].message,
                  "<color=#FFFFFF><color=#99E6FF>[Plain]</color> a</color>\n<color=#FFFFFF>b</color>");
        EXPECT_EQ(lines[1].type, LogType::Warning);
        EXPECT_EQ(lines[1].message, "<color=#FFFFFF><color=#FFD933>[Plain]</color> w</color>");
    } else {
        EXPECT_TRUE(Lines(log).empty());
    }
}

TEST(KitLogTest, TruncatesChannelsAndLogsByType) {
    // Channels are cut, not rounded: 0.5 gives 127.5 and then 7F, where LogUtils gives 80.
    // Likewise 0.999 gives 254.745 and then FE.
    EXPECT_EQ(KitLog::Message("x", Color(0.5f, 1.0f, 0.0f)), "<color=#7FFF00>x</color>");
    EXPECT_EQ(KitLog::Message("y", Color(0.999f, 0.01f, 0.2f)), "<color=#FE0233>y</color>");
    platform::ScopedLogCapture log;
    KitLog::Log("e", Color::white(), LogType::Error);
    KitLog::Log("x", Color::white(), LogType::Exception);
    KitLog::Log("i", Color::white(), LogType::Log);
    KitLog::Log("w", Color::white(), LogType::Warning);
    auto lines = Lines(log);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].type, LogType::Error);
    // An exception type is logged as a plain error.
    EXPECT_EQ(lines[1].type, LogType::Error);
    EXPECT_EQ(lines[2].type, LogType::Log);
    EXPECT_EQ(lines[3].type, LogType::Warning);
    EXPECT_EQ(lines[2].message, "<color=#FFFFFF>i</color>");
}

}  // namespace
