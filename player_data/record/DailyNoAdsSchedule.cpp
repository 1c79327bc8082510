/*
 * Splits the text at its single comma and parses each half separately; one bad half discards both,
 * so "5,x" gives 3 and 2, not 5 and 2.
 */
#include "player_data/record/DailyNoAdsSchedule.h"

#include <cctype>
#include <charconv>

namespace {

// The unsigned char casts matter: std::isspace is undefined for negative char values, which
// non-ASCII bytes can be.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A positive decimal integer with an optional sign, or nothing.
std::optional<int32_t> ParsePositive(std::string_view field) {
    field = Trim(field);
    // std::from_chars takes a minus but no plus, and skips no blanks, so "+ 5" still fails.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end check refuses "3x", where parsing stops after the 3; ec catches values beyond
    // int32_t.
    if (field.empty() || ec != std::errc() || end != field.data() + field.size() || value < 1)
        return std::nullopt;
    return value;
}

}  // namespace

DailyNoAdsSchedule DailyNoAdsSchedule::ParseOrDefault(std::optional<std::string_view> text) {
    if (!text || Trim(*text).empty()) return Default();
    const size_t comma = text->find(',');
    if (comma == std::string_view::npos || text->find(',', comma + 1) != std::string_view::npos)
        return Default();
    const auto first = ParsePositive(text->substr(0, comma));
    const auto repeat = ParsePositive(text->substr(comma + 1));
    if (!first || !repeat) return Default();
    return DailyNoAdsSchedule(*first, *repeat);
}
