/*
 * Turns the raw text into a config in narrowing steps: the types of the root members, then the
 * grouping of elements by target set, then the difficulty and order lists of each set. A failure
 * at the root goes through Rejected and ends the parse, while a failure further down drops one
 * entry, range or set and adds its issue. Level ids in both lists pass through TryValidateLevelId,
 * which asks the set data and the template check. Conflicts between entries, such as repeated ids
 * or overlapping ranges, are settled after the whole list is read, so the outcome does not depend
 * on which entry came first.
 */
#include "gameplay/level_data/LevelProgressionOverrideParser.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>

#include "gameplay/level_data/OverrideJson.h"
#include "platform/text/Format.h"

namespace {

using OverrideJson::Json;
using OverrideJson::Member;

// Starts each issue that turns down the text as a whole, as opposed to a single entry.
constexpr const char* WholeTextRejected = "JSON lỗi, bỏ toàn bộ: ";

// The level id check shared by difficulty entries and order ranges: a positive integer, in the
// set's level table, and (when a check is given) with a template. False with the reason.
bool TryValidateLevelId(const Json* token, const IProgressionSetData& setData,
                        const LevelProgressionOverrideParser::PrefabExists& prefabExists, int32_t& id,
                        std::string& reason) {
    // A missing token and one that does not read as an int32 both end as an empty value, so one
    // branch reports both.
    const std::optional<int32_t> value = token ? OverrideJson::ReadInt32(*token) : std::nullopt;
    if (!value || *value <= 0) {
        reason = "levelId phải là số nguyên dương (" + OverrideJson::CompactOrMissing(token) + ")";
        return false;
    }
    // `id` is set before the table and template checks, so callers may use it only when the result
    // is true.
    id = *value;
    if (!setData.HasLevel(id)) {
        reason = platform::Format("levelId {0} không có trong bảng levels của bộ", id);
        return false;
    }
    // Asked last, so the template lookup runs only for ids the set really has. An empty function
    // skips the check.
    if (prefabExists && !prefabExists(id)) {
        reason = platform::Format("levelId {0} không có prefab Levels/Level{1}", id, id);
        return false;
    }
    return true;
}

std::string ElementLabel(const std::string& listLabel, size_t index) {
    return platform::Format("{0}[{1}]", listLabel, static_cast<int64_t>(index));
}

void ParseDifficulty(const Json* list, const std::string& setName, const IProgressionSetData& setData,
                     const LevelProgressionOverrideParser::PrefabExists& prefabExists,
                     ProgressionSetOverride& target, std::vector<std::string>& issues) {
    const std::string listLabel = "[" + setName + "] difficulty";
    if (!list || list->is_null()) return;
    if (!list->is_array()) {
        issues.push_back(listLabel + ": không phải mảng, bỏ");
        return;
    }

    // An id written twice is dropped in all its entries, valid or not, so the counts include
    // entries rejected for another reason.
    std::map<int32_t, int32_t> counts;
    // Keeps the ids in text order for the duplicate reports; walking the map would give them in
    // numeric order.
    std::vector<int32_t> firstSeen;
    ProgressionDifficultyList kept;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& element = (*list)[i];
        const std::string label = ElementLabel(listLabel, i);
        // Counting comes before any check that can skip the element. If level 40 appears once with
        // a good mode and once with a bad one, its count is 2 and the good entry goes as well.
        if (const Json* idToken = Member(element, "levelId")) {
            const std::optional<int32_t> id = OverrideJson::ReadInt32(*idToken);
            // The postfix increment yields the old count, so an id joins firstSeen only on its
            // first appearance.
            if (id && *id > 0 && counts[*id]++ == 0) firstSeen.push_back(*id);
        }
        if (!element.is_object()) {
            issues.push_back(label + ": không phải object, bỏ");
            continue;
        }
        int32_t id = 0;
        std::string reason;
        if (!TryValidateLevelId(Member(element, "levelId"), setData, prefabExists, id, reason)) {
            issues.push_back(label + ": " + reason + ", bỏ");
            continue;
        }
        const Json* modeToken = Member(element, "mode");
        std::optional<LevelModeType> mode;
        if (modeToken && modeToken->is_string()) mode = TryParseLevelModeType(modeToken->get<std::string>());
        // Covers a missing mode, a mode that is not a string and a name TryParseLevelModeType does
        // not know.
        if (!mode) {
            issues.push_back(label + ": mode không hợp lệ (" + OverrideJson::CompactOrMissing(modeToken) + "), bỏ");
            continue;
        }
        kept.emplace_back(id, *mode);
    }

    // Entries move to the target only now, when the counts cover the whole list; an earlier entry
    // cannot know that its id comes again later.
    for (const auto& [id, mode] : kept)
        if (counts[id] == 1) target.Difficulty.emplace_back(id, mode);
    for (int32_t id : firstSeen) {
        const int32_t count = counts[id];
        if (count > 1)
            issues.push_back(
                platform::Format("{0}: levelId {1} bị trùng {2} lần, bỏ tất cả entry trùng", listLabel, id, count));
    }
}

// One element of "order"; none with the reason at the first broken rule.
std::optional<ProgressionOrderRange> TryParseRange(const Json& element, const IProgressionSetData& setData,
                                                   const LevelProgressionOverrideParser::PrefabExists& prefabExists,
                                                   std::string& reason) {
    if (!element.is_object()) {
        reason = "không phải object";
        return std::nullopt;
    }
    const Json* rangeToken = Member(element, "range");
    std::optional<int32_t> from;
    std::optional<int32_t> to;
    // The size is tested before the two elements are read. Any other shape leaves both ends empty
    // and falls into the rejection below.
    if (rangeToken && rangeToken->is_array() && rangeToken->size() == 2) {
        from = OverrideJson::ReadInt32((*rangeToken)[0]);
        to = OverrideJson::ReadInt32((*rangeToken)[1]);
    }
    if (!from || !to) {
        reason = "range phải là đúng 2 số nguyên (" + OverrideJson::CompactOrMissing(rangeToken) + ")";
        return std::nullopt;
    }
    const int32_t total = setData.TotalLevel();
    // Positions are 1-based and both ends are included, so [5, 5] is a valid range of one level.
    // The upper bound keeps a range within the set's existing positions.
    if (!(1 <= *from && *from <= *to && *to <= total)) {
        reason = platform::Format("range [{0}, {1}] phải thỏa 1 ≤ from ≤ to ≤ {2}", *from, *to, total);
        return std::nullopt;
    }
    const Json* ids = Member(element, "levelIds");
    if (!ids || !ids->is_array()) {
        reason = platform::Format("range [{0}, {1}]: levelIds không phải mảng", *from, *to);
        return std::nullopt;
    }
    // Both ends count: [5, 7] needs 7 - 5 + 1 = 3 ids. The sum is done in 64 bits, so the widest
    // range cannot overflow and the result compares directly with the array size.
    const int64_t expected = static_cast<int64_t>(*to) - *from + 1;
    if (static_cast<int64_t>(ids->size()) != expected) {
        reason = platform::Format("range [{0}, {1}]: {2} index nhưng levelIds có {3} phần tử", *from, *to, expected,
                                  static_cast<int64_t>(ids->size()));
        return std::nullopt;
    }
    std::vector<int32_t> levelIds;
    levelIds.reserve(ids->size());
    std::unordered_set<int32_t> seen;
    for (size_t k = 0; k < ids->size(); ++k) {
        int32_t id = 0;
        std::string idReason;
        // One bad id rejects the whole range. Dropping just that id would shift the later ids to
        // wrong positions, since each id belongs to a position by its index.
        if (!TryValidateLevelId(&(*ids)[k], setData, prefabExists, id, idReason)) {
            reason = platform::Format("range [{0}, {1}]: levelIds[{2}] {3}", *from, *to, static_cast<int64_t>(k),
                                      idReason);
            return std::nullopt;
        }
        // insert reports false when the id is already there. The set lives for one range, so this
        // compares ids within that range only.
        if (!seen.insert(id).second) {
            reason = platform::Format("range [{0}, {1}]: levelId {2} bị trùng trong khoảng", *from, *to, id);
            return std::nullopt;
        }
        levelIds.push_back(id);
    }
    return ProgressionOrderRange(*from, *to, std::move(levelIds));
}

void ParseOrder(const Json* list, const std::string& setName, const IProgressionSetData& setData,
                const LevelProgressionOverrideParser::PrefabExists& prefabExists, ProgressionSetOverride& target,
                std::vector<std::string>& issues) {
    const std::string listLabel = "[" + setName + "] order";
    if (!list || list->is_null()) return;
    if (!list->is_array()) {
        issues.push_back(listLabel + ": không phải mảng, bỏ");
        return;
    }
    std::vector<ProgressionOrderRange> read;
    for (size_t i = 0; i < list->size(); ++i) {
        std::string reason;
        // Only ranges that parsed take part in the overlap test below, so a broken range cannot
        // knock out a good one.
        if (std::optional<ProgressionOrderRange> range = TryParseRange((*list)[i], setData, prefabExists, reason))
            read.push_back(std::move(*range));
        else
            issues.push_back(ElementLabel(listLabel, i) + ": " + reason + ", bỏ khoảng này");
    }
    // Which of two overlapping ranges was meant cannot be told: both go.
    for (size_t i = 0; i < read.size(); ++i) {
        bool overlaps = false;
        // Compares against all the read ranges, including those already dropped. With 1-4, 3-8 and
        // 7-9, all three go, although 1-4 and 7-9 do not touch; testing only against kept ranges
        // would make the result depend on text order. The range is copied into the target because
        // later passes still compare with `read`.
        for (size_t j = 0; j < read.size() && !overlaps; ++j)
            overlaps = j != i && read[j].Overlaps(read[i].From(), read[i].To());
        if (overlaps)
            issues.push_back(
                platform::Format("{0}: khoảng {1} chồng lên khoảng khác, bỏ", listLabel, read[i].ToString()));
        else
            target.Ranges.push_back(read[i]);
    }
    // Gives ascending order by start, whatever the order in the text. The kept ranges do not
    // overlap, so no two share a start.
    std::stable_sort(target.Ranges.begin(), target.Ranges.end(),
                     [](const ProgressionOrderRange& a, const ProgressionOrderRange& b) { return a.From() < b.From(); });
}

ProgressionOverrideConfig Rejected(std::string issue) {
    ProgressionOverrideConfig config = ProgressionOverrideConfig::Disabled();
    config.Issues.push_back(std::move(issue));
    return config;
}

}  // namespace

ProgressionOverrideConfig LevelProgressionOverrideParser::Parse(std::string_view raw,
                                                                const SetDataProvider& setDataProvider,
                                                                const PrefabExists& prefabExists,
                                                                bool checkDifficultyPrefab,
                                                                const std::vector<std::string>* knownSets) {
    // A blank text means no override rather than a broken one, so no issue is added.
    if (OverrideJson::IsBlank(raw)) return ProgressionOverrideConfig::Disabled();

    std::string error;
    const std::optional<Json> parsed = platform::TryParseOrderedJson(raw, &error);
    if (!parsed) return Rejected(WholeTextRejected + error);
    const Json& root = *parsed;
    if (!root.is_object()) return Rejected(std::string(WholeTextRejected) + "root không phải object");
    const Json* enabled = Member(root, "enabled");
    // `enabled` may be absent but not null, whereas `version` and `sets` accept null as absent.
    // These type checks all come before the config is filled, so a rejected text leaves nothing
    // half read.
    if (enabled && !enabled->is_boolean())
        return Rejected(std::string(WholeTextRejected) + "enabled không phải bool");
    const Json* version = Member(root, "version");
    if (version && !version->is_string() && !version->is_null())
        return Rejected(std::string(WholeTextRejected) + "version không phải string");
    const Json* sets = Member(root, "sets");
    if (sets && !sets->is_array() && !sets->is_null())
        return Rejected(std::string(WholeTextRejected) + "sets không phải mảng");

    ProgressionOverrideConfig config;
    if (version && version->is_string()) config.Version = version->get<std::string>();
    // Without `enabled` the sets are not read, and the config carries just the version.
    if (!enabled) return config;
    config.Enabled = enabled->get<bool>();
    if (!config.Enabled || !sets || sets->is_null()) return config;

    // Declared outside the `if` because knownSets may point to it until the function ends.
    std::vector<std::string> allSets;
    if (!knownSets) {
        allSets = ProgressionTargetSets::All();
        knownSets = &allSets;
    }

    // Elements grouped by set, in order of first appearance.
    std::vector<std::pair<std::string, std::vector<const Json*>>> groups;
    // Grouping first shows which sets are named twice before any of their content is parsed. The
    // groups hold pointers into `parsed`, which stays alive and unchanged until the return.
    for (size_t i = 0; i < sets->size(); ++i) {
        const Json& element = (*sets)[i];
        const Json* target = Member(element, "targetSet");
        const bool known = target && target->is_string() &&
                           std::find(knownSets->begin(), knownSets->end(), target->get<std::string>()) !=
                               knownSets->end();
        if (!known) {
            config.Issues.push_back(platform::Format("sets[{0}]: targetSet không hợp lệ ({1}), bỏ entry",
                                                     static_cast<int64_t>(i), OverrideJson::CompactOrMissing(target)));
            continue;
        }
        const std::string name = target->get<std::string>();
        auto group = std::find_if(groups.begin(), groups.end(), [&name](const auto& g) { return g.first == name; });
        if (group == groups.end())
            groups.emplace_back(name, std::vector<const Json*>{&element});
        else
            group->second.push_back(&element);
    }

    for (const auto& [name, elements] : groups) {
        // Entries for one set are not merged: two "Default" elements leave that set without any
        // override, even when their content does not conflict.
        if (elements.size() > 1) {
            config.Issues.push_back(platform::Format("[{0}] targetSet bị trùng {1} lần, bỏ tất cả entry của bộ này",
                                                     name, static_cast<int64_t>(elements.size())));
            continue;
        }
        // A set that cannot be changed now (not the running one) is no fault of the text.
        const IProgressionSetData* setData = setDataProvider ? setDataProvider(name) : nullptr;
        if (!setData) continue;
        ProgressionSetOverride set;
        set.TargetSet = name;
        // An empty function, which TryValidateLevelId takes as no template check. Difficulty
        // entries get it unless the caller asked for the check.
        const PrefabExists noCheck;
        ParseDifficulty(Member(*elements.front(), "difficulty"), name, *setData,
                        checkDifficultyPrefab ? prefabExists : noCheck, set, config.Issues);
        ParseOrder(Member(*elements.front(), "order"), name, *setData, prefabExists, set, config.Issues);
        // Stored even if all its entries were rejected, so the set can be present with empty
        // lists.
        config.Sets.emplace(name, std::move(set));
    }
    return config;
}
