/*
 * Turns override text into checked entries in layers: Parse judges the whole text, TryParseEntry
 * one element, ReadThresholds and ReadColors one list each. A failure travels up as false plus a
 * reason; Parse records it as an issue and goes on with the next element, while TryParseEntryJson
 * hands it to its caller. An accepted entry carries the text made by EntryJson, which the service
 * stores and later reads back through TryParseEntryJson, so the keys written and read must stay
 * the same.
 */
#include "gameplay/level_data/LevelBalanceOverrideParser.h"

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text/Format.h"

namespace {

using OverrideJson::Json;
using OverrideJson::Member;

bool Fail(std::string& error, std::string reason) {
    error = std::move(reason);
    return false;
}

// The token's own text for the colour message: a string without its quotes, nothing when absent.
std::string PlainValue(const Json* token) {
    if (!token) return {};
    if (token->is_string()) return token->get<std::string>();
    return platform::CompactText(*token);
}

// Appends while it reads, so a list refused halfway leaves values in thresholds; TryParseEntry
// passes a local vector and drops it on failure.
bool ReadThresholds(const Json& list, std::vector<int32_t>& thresholds, std::string& error) {
    using Parser = LevelBalanceOverrideParser;
    if (!list.is_array() || list.size() != static_cast<size_t>(Parser::ThresholdCount))
        return Fail(error, platform::Format("boxSpawnThresholds phải là mảng đúng {0} số nguyên", Parser::ThresholdCount));
    // Summed in 64 bits because four values near the int32 limit would overflow a 32-bit sum. For
    // instance [40, 30, 20, 10] passes, while [40, 30, 20, 20] gives 110 and is refused.
    int64_t sum = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::optional<int32_t> value = OverrideJson::ReadInt32(list[i]);
        if (!value || *value < 0)
            return Fail(error, platform::Format("boxSpawnThresholds[{0}] phải là số nguyên ≥ 0", static_cast<int64_t>(i)));
        thresholds.push_back(*value);
        sum += *value;
    }
    if (sum != Parser::ThresholdSum)
        return Fail(error, platform::Format("tổng boxSpawnThresholds = {0}, phải = {1}", sum, Parser::ThresholdSum));
    return true;
}

// An empty array passes and gives an empty list, which differs from no list: TryParseEntry then
// sets RandomColors, only without items in it.
bool ReadColors(const Json& list, std::vector<ColorCountEntry>& colors, std::string& error) {
    if (!list.is_array()) return Fail(error, "randomColorEntries phải là mảng");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& element = list[i];
        const int64_t index = static_cast<int64_t>(i);
        if (!element.is_object()) return Fail(error, platform::Format("randomColorEntries[{0}] không phải object", index));
        const Json* colorToken = Member(element, "color");
        std::optional<RuviColor> color;
        if (colorToken && colorToken->is_string())
            color = LevelBalanceOverrideParser::TryParseColorName(colorToken->get<std::string>());
        if (!color)
            return Fail(error, platform::Format("randomColorEntries[{0}].color \"{1}\" không phải tên RuviColor hợp lệ "
                                                "(phân biệt hoa thường, không nhận None/Rainbow)",
                                                index, PlainValue(colorToken)));
        const Json* countToken = Member(element, "count");
        const std::optional<int32_t> count = countToken ? OverrideJson::ReadInt32(*countToken) : std::nullopt;
        if (!count || *count <= 0)
            return Fail(error, platform::Format("randomColorEntries[{0}].count phải là số nguyên > 0", index));
        // A colour may appear once, so Blue 3 followed by Blue 2 is refused rather than added up
        // to 5.
        for (const ColorCountEntry& earlier : colors)
            if (earlier.color == *color)
                return Fail(error, "randomColorEntries: màu " + RuviColorName(*color) + " bị trùng");
        colors.push_back({*color, *count});
    }
    return true;
}

// Rebuilt rather than copied from the remote text, so a snapshot holds exactly what was checked.
std::string EntryJson(const BalanceOverrideEntry& entry) {
    // Only the parts the entry has are written: with thresholds alone there is no
    // randomColorEntries key, and reading the text back leaves RandomColors unset again.
    Json json = Json::object();
    json["prefabName"] = entry.PrefabName;
    if (entry.Thresholds) json["boxSpawnThresholds"] = *entry.Thresholds;
    if (entry.RandomColors) {
        Json colors = Json::array();
        for (const ColorCountEntry& color : *entry.RandomColors) {
            Json item = Json::object();
            item["color"] = RuviColorName(color.color);
            item["count"] = color.count;
            colors.push_back(std::move(item));
        }
        json["randomColorEntries"] = std::move(colors);
    }
    return platform::CompactText(json);
}

// The element's non-empty string "prefabName", or nothing.
const std::string* NameOf(const Json& element, std::string& holder) {
    // The returned pointer refers to holder, so the caller's string must outlive its use.
    const Json* name = Member(element, "prefabName");
    if (!name || !name->is_string()) return nullptr;
    holder = name->get<std::string>();
    return holder.empty() ? nullptr : &holder;
}

// Sets JsonError on top of the disabled config, which lets the service tell a broken text from an
// override that is switched off.
BalanceOverrideConfig Rejected(std::string issue) {
    BalanceOverrideConfig config = BalanceOverrideConfig::Disabled();
    config.JsonError = true;
    config.Issues.push_back(std::move(issue));
    return config;
}

}  // namespace

const std::unordered_map<std::string, RuviColor>& LevelBalanceOverrideParser::ColorNames() {
    static const std::unordered_map<std::string, RuviColor> colorNames = [] {
        std::unordered_map<std::string, RuviColor> names;
        for (RuviColor color : RuviColorKeys())
            if (IsRealRuviColor(color)) names.emplace(RuviColorName(color), color);
        return names;
    }();
    return colorNames;
}

std::optional<RuviColor> LevelBalanceOverrideParser::TryParseColorName(const std::string& name) {
    auto found = ColorNames().find(name);
    if (found == ColorNames().end()) return std::nullopt;
    return found->second;
}

// The result is built in a local and moved to entry at the end, so a failed parse leaves the
// caller's value as it was. A name with neither list is accepted.
bool LevelBalanceOverrideParser::TryParseEntry(const Json& token, BalanceOverrideEntry& entry, std::string& error) {
    if (!token.is_object()) return Fail(error, "entry không phải object");
    const Json* name = Member(token, "prefabName");
    if (!name || !name->is_string() || OverrideJson::IsBlank(name->get<std::string>()))
        return Fail(error, "thiếu prefabName (string, không rỗng)");
    BalanceOverrideEntry parsed;
    parsed.PrefabName = name->get<std::string>();
    // A null list counts as an absent one and leaves the field unset. Any other wrong type reaches
    // ReadThresholds, which refuses the whole entry; the colours below follow the same rule.
    if (const Json* thresholds = Member(token, "boxSpawnThresholds"); thresholds && !thresholds->is_null()) {
        std::vector<int32_t> values;
        if (!ReadThresholds(*thresholds, values, error)) return false;
        parsed.Thresholds = std::move(values);
    }
    if (const Json* colors = Member(token, "randomColorEntries"); colors && !colors->is_null()) {
        std::vector<ColorCountEntry> values;
        if (!ReadColors(*colors, values, error)) return false;
        parsed.RandomColors = std::move(values);
    }
    // Must follow both lists, because EntryJson reads them from parsed.
    parsed.RawJson = EntryJson(parsed);
    entry = std::move(parsed);
    return true;
}

bool LevelBalanceOverrideParser::TryParseEntryJson(std::string_view json, BalanceOverrideEntry& entry,
                                                   std::string& error) {
    if (OverrideJson::IsBlank(json)) return Fail(error, "entry rỗng");
    std::string syntax;
    const std::optional<Json> parsed = platform::TryParseOrderedJson(json, &syntax);
    if (!parsed) return Fail(error, "JSON lỗi: " + syntax);
    return TryParseEntry(*parsed, entry, error);
}

BalanceOverrideConfig LevelBalanceOverrideParser::Parse(std::string_view raw, const PrefabExists& prefabExists) {
    if (OverrideJson::IsBlank(raw)) return BalanceOverrideConfig::Disabled();

    const std::string wholeText = "JSON lỗi, bỏ toàn bộ: ";
    std::string syntax;
    const std::optional<Json> parsed = platform::TryParseOrderedJson(raw, &syntax);
    if (!parsed) return Rejected(wholeText + syntax);
    const Json& root = *parsed;
    if (!root.is_object()) return Rejected(wholeText + "root không phải object");
    // The three top-level members are type-checked before any is used, so a levels value of the
    // wrong type rejects the text even when enabled is false. Null is accepted for version and
    // levels, but not for enabled.
    const Json* enabled = Member(root, "enabled");
    if (enabled && !enabled->is_boolean()) return Rejected(wholeText + "enabled không phải bool");
    const Json* version = Member(root, "version");
    if (version && !version->is_string() && !version->is_null()) return Rejected(wholeText + "version không phải string");
    const Json* levels = Member(root, "levels");
    if (levels && !levels->is_array() && !levels->is_null()) return Rejected(wholeText + "levels không phải mảng");

    BalanceOverrideConfig config;
    // Read before the early returns, so a switched-off override still shows its version in the
    // service's log and snapshot.
    if (version && version->is_string()) config.Version = version->get<std::string>();
    if (!enabled) return config;
    config.Enabled = enabled->get<bool>();
    if (!config.Enabled || !levels || levels->is_null()) return config;

    // Valid entries wait here instead of going straight into config.Levels, because a duplicate
    // further down can still drop them.
    std::vector<BalanceOverrideEntry> candidates;
    for (size_t i = 0; i < levels->size(); ++i) {
        const Json& element = (*levels)[i];
        const int64_t index = static_cast<int64_t>(i);
        BalanceOverrideEntry entry;
        std::string error;
        if (!TryParseEntry(element, entry, error)) {
            std::string holder;
            const std::string* name = NameOf(element, holder);
            config.Issues.push_back(platform::Format("levels[{0}]{1}: {2}", index, name ? " " + *name : std::string(), error));
            continue;
        }
        if (prefabExists && !prefabExists(entry.PrefabName)) {
            config.Issues.push_back(platform::Format("levels[{0}] {1}: không tìm thấy prefab Resources/Levels/{2}", index,
                                                     entry.PrefabName, entry.PrefabName));
            continue;
        }
        candidates.push_back(std::move(entry));
    }

    // A name written twice drops all its entries, also the broken ones: which was meant is unknown.
    std::map<std::string, int32_t> counts;
    // Keeps the duplicate issues in the order of the text; walking counts would sort them by name.
    std::vector<std::string> firstSeen;
    // Counts the raw elements, not the candidates: with a valid Level12 at index 0 and a broken
    // one at index 3 the count is 2, so the valid one is dropped too. Elements without a usable
    // name are skipped.
    for (const Json& element : *levels) {
        std::string holder;
        if (const std::string* name = NameOf(element, holder))
            if (counts[*name]++ == 0) firstSeen.push_back(*name);
    }
    for (const std::string& name : firstSeen)
        if (counts[name] > 1) config.Issues.push_back(name + ": prefabName bị trùng, bỏ tất cả entry trùng");

    for (BalanceOverrideEntry& entry : candidates) {
        if (counts[entry.PrefabName] > 1) continue;
        // The key is copied out first, so it does not depend on entry once that is moved from.
        // Names left here have a count of 1, so no two candidates compete for a key.
        std::string name = entry.PrefabName;
        config.Levels.emplace(std::move(name), std::move(entry));
    }
    return config;
}
