/*
 * Wraps text in colour tags and hands it to the platform's debug log. Log tags each line
 * separately through WrapLines, while LogTag, LogWarning and LogError put one pair of tags round
 * the whole message through Wrap. The list and dictionary printers receive elements already turned
 * into text by the header's templates and write through Log; the rows of the two per-colour dumps
 * go to the debug log directly, without tags.
 */
#include "framework/util/LogUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"

namespace {

int Channel(float value) {
    float scaled = value * 255.0f;
    // NaN compares false with both bounds, so clamp would pass it on to the cast.
    if (std::isnan(scaled)) return 0;
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    float rounded = std::nearbyint(scaled);
    // The clamp comes before the cast because converting a float outside the range of int is
    // undefined; infinities end at 0 or 255 as well. A channel of 0.5 scales to 127.5 and rounds
    // to the even 128, hex 80.
    return static_cast<int>(std::clamp(rounded, 0.0f, 255.0f));
}

void AppendHex2(std::string& out, int value) {
    static const char digits[] = "0123456789ABCDEF";
    // High digit first: 180 gives B, then 4.
    out.push_back(digits[(value >> 4) & 0xF]);
    out.push_back(digits[value & 0xF]);
}

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i];
    }
    return out;
}

}  // namespace

std::string LogUtils::ToHex(Color color) {
    std::string out;
    out.reserve(6);
    AppendHex2(out, Channel(color.r));
    AppendHex2(out, Channel(color.g));
    AppendHex2(out, Channel(color.b));
    return out;
}

std::string LogUtils::Wrap(std::string_view text, Color color) {
    std::string out = "<color=#" + ToHex(color) + ">";
    out += text;
    out += "</color>";
    return out;
}

std::string LogUtils::WrapLines(std::string_view text, Color color) {
    if (text.find('\n') == std::string_view::npos) return Wrap(text, color);
    const std::string open = "<color=#" + ToHex(color) + ">";
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        out += open;
        out += text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        out += "</color>";
        // After a trailing line feed the loop runs once more with start equal to the text's
        // length, where substr is still valid and gives an empty piece. So "a" plus a line feed
        // becomes a tagged "a" and then an empty pair of tags.
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

void LogUtils::Log(std::string_view message, Color color) {
    platform::Debug::Log(WrapLines(message, color));
}

void LogUtils::Log(std::string_view prefix, std::string_view message, Color color) {
    // The prefix goes before the first line only; every line keeps its own tags.
    std::string lines = WrapLines(message, color);
    const std::string open = "<color=#" + ToHex(color) + ">";
    std::string bracket = "[" + std::string(prefix) + "]";
    // The wrapped text begins with this same opening tag, even for an empty message, so the tag's
    // length is the offset just inside it. Prefix "A" and message "b" give "[A]b" between the
    // tags.
    lines.insert(open.size(), bracket);
    platform::Debug::Log(lines);
}

void LogUtils::LogTag(std::string_view tag, std::string_view message, Color color) {
    platform::Debug::Log(Wrap("[" + std::string(tag) + "] " + std::string(message), color));
}

void LogUtils::LogWarning(std::string_view message, Color color) {
    platform::Debug::LogWarning(Wrap(message, color));
}

void LogUtils::LogError(std::string_view message, Color color) {
    platform::Debug::LogError(Wrap(message, color));
}

void LogUtils::LogListTexts(const std::vector<std::string>* items, Color color) {
    // Null and empty lists get different texts, so the log tells them apart.
    if (!items) return Log("<List is null>", color);
    if (items->empty()) return Log("<Empty List>", color);
    for (size_t i = 0; i < items->size(); ++i) Log("[" + std::to_string(i) + "] " + (*items)[i], color);
}

void LogUtils::LogListInlineTexts(const std::vector<std::string>* items, Color color) {
    if (!items) return Log("<List is null>", color);
    if (items->empty()) return Log("<Empty List>", color);
    Log("List → [ " + Join(*items, ", ") + " ]", color);
}

void LogUtils::LogDictionaryInlineTexts(const std::vector<std::pair<std::string, std::string>>& entries,
                                        Color color) {
    // LogDictionaryInline passes no entries for a null map, so null and empty maps print the same
    // text here, unlike lists.
    if (entries.empty()) return Log("<Empty Dictionary>", color);
    std::vector<std::string> parts;
    parts.reserve(entries.size());
    for (const auto& [key, value] : entries) parts.push_back(key + ":" + value);
    Log("[Dictionary Color Sum] → { " + Join(parts, ", ") + " }", color);
}

void LogUtils::LogNonEmptyPriorityListsTexts(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& lists) {
    Log("---- DEBUG priLists (chưa xử lý skip) ----", Color::green());
    for (const auto& [colour, priorities] : lists) {
        // Colours without priorities are skipped, but the header and footer lines are printed even
        // when no row is.
        if (priorities.empty()) continue;
        platform::Debug::Log("Color=" + colour + " → Priorities=[" + Join(priorities, ", ") + "]");
    }
    Log("------------------------", Color::green());
}

void LogUtils::LogPiecesByColorTexts(const std::vector<std::pair<std::string, std::vector<int>>>& pieces) {
    const Color magenta(1, 0, 1, 1);
    Log("---- DEBUG: Load Level | piecesByColor after BuildAllPartData() ----", magenta);
    for (const auto& [colour, priorities] : pieces) {
        if (priorities.empty()) continue;
        // Sorting works on a copy because the input is const. Duplicates stay, so Count matches
        // the number of values listed: 3, 1, 3 prints Count=3 and 1, 3, 3.
        std::vector<int> sorted = priorities;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string> texts;
        for (int p : sorted) texts.push_back(std::to_string(p));
        platform::Debug::Log("Color=" + colour + " | Count=" + std::to_string(priorities.size()) +
                             " | Priorities=[" + Join(texts, ", ") + "]");
    }
    Log("-------------------------------------------------------------", magenta);
}
