#pragma once
// Coloured log lines for a console that renders rich-text colour tags. The message is wrapped
// in "<color=#RRGGBB>" ... "</color>"; area tags ("[HOMEFLOW] ...") are part of the message
// texts, this class adds none. Keeps no state.
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

class LogUtils {
  public:
    using Color = platform::Color;

    // Six upper-case hex digits, red first: each channel times 255 in single precision,
    // rounded half to even, clamped to 0..255. Alpha is ignored.
    static std::string ToHex(Color color);
    // "<color=#" + hex + ">" + text + "</color>", no line treatment.
    static std::string Wrap(std::string_view text, Color color);
    // Every line (split at each line feed, a trailing one included) wrapped on its own.
    static std::string WrapLines(std::string_view text, Color color);

    static void Log(std::string_view message, Color color = Color::white());
    static void Log(std::string_view prefix, std::string_view message, Color color);
    static void LogTag(std::string_view tag, std::string_view message, Color color = Color::white());
    static void LogWarning(std::string_view message, Color color = Color::white());
    static void LogError(std::string_view message, Color color = Color::white());

    // nullptr stands for a missing list.
    template <class T>
    static void LogList(const std::vector<T>* items, Color color = Color::white()) {
        if (!items) return LogListTexts(nullptr, color);
        auto texts = Texts(*items);
        LogListTexts(&texts, color);
    }
    template <class T>
    static void LogListInline(const std::vector<T>* items, Color color = Color::white()) {
        if (!items) return LogListInlineTexts(nullptr, color);
        auto texts = Texts(*items);
        LogListInlineTexts(&texts, color);
    }
    template <class K, class V>
    static void LogDictionaryInline(const std::map<K, V>* map, Color color = Color::white()) {
        std::vector<std::pair<std::string, std::string>> entries;
        if (map)
            for (const auto& [key, value] : *map) entries.emplace_back(ToText(key), ToText(value));
        LogDictionaryInlineTexts(entries, color);
    }
    // Colour -> priorities; only colours with a non-empty list get a line.
    template <class K, class V>
    static void LogNonEmptyPriorityLists(const std::map<K, std::vector<V>>& lists) {
        std::vector<std::pair<std::string, std::vector<std::string>>> entries;
        for (const auto& [key, list] : lists) entries.emplace_back(ToText(key), Texts(list));
        LogNonEmptyPriorityListsTexts(entries);
    }
    // Colour -> the priorities of its pieces (the pieces' own type lives with the puzzle).
    template <class K>
    static void LogPiecesByColor(const std::map<K, std::vector<int>>& piecesByColor) {
        std::vector<std::pair<std::string, std::vector<int>>> entries;
        for (const auto& [key, list] : piecesByColor) entries.emplace_back(ToText(key), list);
        LogPiecesByColorTexts(entries);
    }

    static void LogListTexts(const std::vector<std::string>* items, Color color);
    static void LogListInlineTexts(const std::vector<std::string>* items, Color color);
    static void LogDictionaryInlineTexts(const std::vector<std::pair<std::string, std::string>>& entries,
                                         Color color);
    static void LogNonEmptyPriorityListsTexts(
        const std::vector<std::pair<std::string, std::vector<std::string>>>& lists);
    static void LogPiecesByColorTexts(const std::vector<std::pair<std::string, std::vector<int>>>& pieces);

    template <class T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_enum_v<T>) {
            return std::to_string(static_cast<std::underlying_type_t<T>>(value));
        } else {
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }

  private:
    template <class T>
    static std::vector<std::string> Texts(const std::vector<T>& items) {
        std::vector<std::string> texts;
        texts.reserve(items.size());
        for (const auto& item : items) texts.push_back(ToText(item));
        return texts;
    }
};
