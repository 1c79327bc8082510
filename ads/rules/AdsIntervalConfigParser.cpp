#include "ads/rules/AdsIntervalConfigParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "platform/text/Regex.h"

namespace {

using platform::OrderedJson;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsBlank(const std::optional<std::string>& raw) {
    return !raw || Trim(*raw).empty();
}

std::string_view StripEnds(std::string_view text, std::string_view chars) {
    while (!text.empty() && chars.find(text.front()) != std::string_view::npos) text.remove_prefix(1);
    while (!text.empty() && chars.find(text.back()) != std::string_view::npos) text.remove_suffix(1);
    return text;
}

// The patterns are compiled once; each refuses input over the hand-written cap itself, and its
// matching stops at the platform's step budget, so no text can hang the frame or run the stack out.
const platform::Regex& MakePattern(const char* pattern) {
    // Leaked on purpose: used until the process ends, never destroyed while another static runs.
    return *new platform::Regex(pattern,
                                platform::RegexOptions::IgnoreCase | platform::RegexOptions::Compiled |
                                    platform::RegexOptions::CultureInvariant,
                                AdsIntervalConfigParser::kMaxPatternTextLength);
}
const platform::Regex& RangeRegex() {
    static const platform::Regex& regex = MakePattern(
        R"re([\{\[]\s*"?min"?\s*:\s*(-?\d+)\s*,\s*"?max"?\s*:\s*(-?\d+)\s*,\s*"?interval"?\s*:\s*(-?\d+)\s*[\}\]])re");
    return regex;
}
const platform::Regex& TierIntervalRegex() {
    static const platform::Regex& regex = MakePattern(R"re("?(tier\s*\d+)"?\s*:\s*(-?\d+))re");
    return regex;
}
const platform::Regex& TierCountriesRegex() {
    static const platform::Regex& regex = MakePattern(R"re("?(tier\s*\d+)"?\s*:\s*([^\]\}]+))re");
    return regex;
}

// The matches of the hand-written form, or none (with an error) for a text over the cap.
std::vector<platform::RegexMatch> ScanHandWritten(const platform::Regex& regex, const std::string& text) {
    if (text.size() > AdsIntervalConfigParser::kMaxPatternTextLength) {
        platform::Debug::LogError(
            "[AdsInterval] hand-written table of " + std::to_string(text.size()) + " bytes is over the " +
            std::to_string(AdsIntervalConfigParser::kMaxPatternTextLength) + "-byte limit; not read");
        return {};
    }
    return regex.Matches(text);
}

std::optional<OrderedJson> ParseJson(const std::string& text) {
    try {
        return platform::TryParseOrderedJson(text);
    } catch (...) {
        return std::nullopt;  // a reader failure counts as nothing read
    }
}

// The text a JSON value stands for: a string's characters, anything else as written.
std::string JsonText(const OrderedJson& value) {
    if (value.is_string()) return value.get<std::string>();
    return platform::CompactText(value);
}

bool ParseGroupInt(const platform::RegexMatch& match, size_t group, int32_t& out) {
    return AdsIntervalConfigParser::TryParseInt(match.Group(group).value, out);
}

void TryParseJsonRanges(const std::string& text, AdsIntervalRanges& out) {
    const auto doc = ParseJson(text);
    if (!doc || !doc->is_array()) return;
    for (const OrderedJson& element : *doc) {
        if (!element.is_object()) continue;
        const auto member = [&](const char* name) -> const OrderedJson* {
            const auto it = element.find(name);
            return it == element.end() ? nullptr : &*it;
        };
        int32_t min = 0, max = 0, interval = 0;
        if (AdsIntervalConfigParser::TryReadInt(member("min"), min) &&
            AdsIntervalConfigParser::TryReadInt(member("max"), max) &&
            AdsIntervalConfigParser::TryReadInt(member("interval"), interval))
            AdsIntervalConfigParser::AddRangeIfValid(out, min, max, interval);
    }
}

void ParsePseudoRanges(const std::string& text, AdsIntervalRanges& out) {
    for (const auto& match : ScanHandWritten(RangeRegex(), text)) {
        int32_t min = 0, max = 0, interval = 0;
        if (ParseGroupInt(match, 1, min) && ParseGroupInt(match, 2, max) && ParseGroupInt(match, 3, interval))
            AdsIntervalConfigParser::AddRangeIfValid(out, min, max, interval);
    }
}

void AddTierInterval(AdsTierIntervals& out, const std::string& tier, int32_t interval) {
    if (tier.empty() || interval <= 0) return;
    out.emplace(tier, interval);  // the first interval of a tier wins
}

void TryParseJsonTierIntervals(const std::string& text, AdsTierIntervals& out) {
    const auto doc = ParseJson(text);
    if (!doc || !doc->is_object()) return;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        int32_t interval = 0;
        if (AdsIntervalConfigParser::TryReadInt(&it.value(), interval))
            AddTierInterval(out, AdsIntervalConfigParser::NormalizeTier(it.key()), interval);
    }
}

void ParsePseudoTierIntervals(const std::string& text, AdsTierIntervals& out) {
    for (const auto& match : ScanHandWritten(TierIntervalRegex(), text)) {
        int32_t interval = 0;
        if (ParseGroupInt(match, 2, interval))
            AddTierInterval(out, AdsIntervalConfigParser::NormalizeTier(match.Group(1).value), interval);
    }
}

void TryParseJsonCountryTiers(const std::string& text, AdsCountryTiers& out) {
    const auto doc = ParseJson(text);
    if (!doc || !doc->is_object()) return;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const std::string tier = AdsIntervalConfigParser::NormalizeTier(it.key());
        if (tier.empty()) continue;
        if (it.value().is_array()) {
            for (const OrderedJson& element : it.value())
                AdsIntervalConfigParser::AddCountry(out, JsonText(element), tier);
        } else {
            AdsIntervalConfigParser::AddCountries(out, JsonText(it.value()), tier);
        }
    }
}

void ParsePseudoCountryTiers(const std::string& text, AdsCountryTiers& out) {
    for (const auto& match : ScanHandWritten(TierCountriesRegex(), text))
        AdsIntervalConfigParser::AddCountries(out, match.Group(2).value,
                                              AdsIntervalConfigParser::NormalizeTier(match.Group(1).value));
}

// The common frame of the three readers: JSON first, the hand-written form only when JSON read nothing.
template <typename Table, typename Json, typename Pseudo>
bool ParseTable(const std::optional<std::string>& raw, Table& out, Json json, Pseudo pseudo) {
    out.clear();
    if (IsBlank(raw)) return false;
    const std::string text = AdsIntervalConfigParser::TrimTrailingPeriod(*raw);
    json(text, out);
    if (out.empty()) pseudo(text, out);
    return !out.empty();
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

bool AdsIntervalKeyLess::operator()(const std::string& a, const std::string& b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char x = Lower(a[i]), y = Lower(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    return a.size() < b.size();
}

bool AdsIntervalConfigParser::TryParseRanges(const std::optional<std::string>& raw, AdsIntervalRanges& out) {
    return ParseTable(raw, out, TryParseJsonRanges, ParsePseudoRanges);
}

bool AdsIntervalConfigParser::TryParseTierIntervals(const std::optional<std::string>& raw,
                                                    AdsTierIntervals& out) {
    return ParseTable(raw, out, TryParseJsonTierIntervals, ParsePseudoTierIntervals);
}

bool AdsIntervalConfigParser::TryParseCountryTiers(const std::optional<std::string>& raw,
                                                   AdsCountryTiers& out) {
    return ParseTable(raw, out, TryParseJsonCountryTiers, ParsePseudoCountryTiers);
}

std::string AdsIntervalConfigParser::TrimTrailingPeriod(std::string_view text) {
    text = Trim(text);
    while (!text.empty() && text.back() == '.') text = Trim(text.substr(0, text.size() - 1));
    return std::string(text);
}

std::string AdsIntervalConfigParser::NormalizeTier(std::string_view text) {
    std::string result;
    for (const char c : Trim(text))
        if (!IsSpace(c)) result += Lower(c);
    return result;
}

std::string AdsIntervalConfigParser::NormalizeCountryCode(std::string_view text) {
    std::string result;
    for (const char c : Trim(text)) result += Upper(c);
    return result == "GB" ? "UK" : result;
}

bool AdsIntervalConfigParser::TryParseInt(std::string_view text, int32_t& out) {
    out = 0;
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return false;
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    const uint64_t limit = negative ? uint64_t{1} << 31 : uint64_t{std::numeric_limits<int32_t>::max()};
    if (magnitude > limit) return false;
    out = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    return true;
}

bool AdsIntervalConfigParser::TryReadInt(const nlohmann::ordered_json* value, int32_t& out) {
    out = 0;
    if (value == nullptr) return false;
    // A float's text always carries a point or an exponent, so 30.5 (and 30.0) fail the parse.
    return TryParseInt(JsonText(*value), out);
}

void AdsIntervalConfigParser::AddRangeIfValid(AdsIntervalRanges& list, int32_t min, int32_t max,
                                              int32_t interval) {
    if (max >= min && interval >= 1) list.push_back({min, max, interval});
}

void AdsIntervalConfigParser::AddCountry(AdsCountryTiers& map, std::string_view rawCountry,
                                         const std::string& tier) {
    // Blanks and quotes go from both ends together ("' 'US" is US): a code left with a quote at an
    // end would match no country.
    std::string_view bare = rawCountry;
    for (std::string_view before; before != bare;) {
        before = bare;
        bare = StripEnds(Trim(bare), "'\"");
    }
    const std::string code = NormalizeCountryCode(bare);
    if (code.empty()) return;
    const auto [it, inserted] = map.emplace(code, tier);
    if (inserted) return;
    // Listed under two tiers: the country belongs to neither, whatever follows.
    if (!it->second.empty() &&
        !(!AdsIntervalKeyLess{}(it->second, tier) && !AdsIntervalKeyLess{}(tier, it->second)))
        it->second.clear();
}

void AdsIntervalConfigParser::AddCountries(AdsCountryTiers& map, std::string_view rawCountries,
                                           const std::string& tier) {
    std::string_view list = StripEnds(Trim(rawCountries), "[]{}'\"");
    while (true) {
        const size_t comma = list.find(',');
        AddCountry(map, list.substr(0, comma), tier);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}
