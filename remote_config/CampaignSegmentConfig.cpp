/*
 * Turns the remote campaign texts into rules, picks the rule that fits an install's network and
 * campaign, and finds the script belonging to a rule. ParseRules yields the list that TryResolve
 * and TryResolveById search, and the script key of the chosen rule is what TryGetScriptDetail
 * looks for in the scripts text. Rules and scripts read their keys through the same helper, so 7,
 * 7.0 and "7" name the same script. No state is kept between calls: each lookup of a script parses
 * its text again.
 */
#include "remote_config/CampaignSegmentConfig.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/engine/Debug.h"
#include "platform/text/Unicode.h"

namespace {

using Json = nlohmann::ordered_json;

void Warn(const std::string& message) { platform::Debug::LogWarning("[CampaignSegment] " + message); }

// A JSON null reads as empty; a number is taken as its text.
std::string TextOf(const Json& value) {
    // Booleans, objects and arrays fall through to empty like null. Numbers keep their JSON form,
    // so an id of 12 becomes "12" but 12.0 becomes "12.0", and the two do not match.
    if (value.is_string()) return platform::Unicode::Trim(value.get<std::string>());
    if (value.is_number_integer() || value.is_number_unsigned() || value.is_number_float()) return value.dump();
    return {};
}

// A missing or non-array member gives an empty list without a warning, and entries that read as
// empty are left out.
std::vector<std::string> ListOf(const Json& object, const char* name) {
    std::vector<std::string> list;
    auto it = object.find(name);
    if (it == object.end() || !it->is_array()) return list;
    for (const auto& entry : *it) {
        std::string text = TextOf(entry);
        if (!text.empty()) list.push_back(std::move(text));
    }
    return list;
}

// A non-negative 32-bit integer, given as a number or as a text holding one.
std::optional<int32_t> ScriptKeyOf(const Json& object) {
    auto it = object.find("script_key");
    if (it == object.end()) return std::nullopt;
    long long value = -1;
    if (it->is_number_integer() || it->is_number_unsigned()) {
        // Checked while still unsigned, so the conversion to long long below cannot change the
        // value.
        if (it->is_number_unsigned() && it->get<unsigned long long>() > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        value = it->get<long long>();
    } else if (it->is_number_float()) {
        // Range first: casting a double beyond long long (or NaN, or an infinity) is undefined.
        const double d = it->get<double>();
        // The negated range test also catches NaN, for which each comparison is false. 7.0 is
        // accepted as 7, while 7.5 is refused.
        if (!(d >= 0 && d <= std::numeric_limits<int32_t>::max()) || d != std::trunc(d)) return std::nullopt;
        value = static_cast<long long>(d);
    } else if (it->is_string()) {
        std::string text = platform::Unicode::Trim(it->get<std::string>());
        // At most ten characters reach std::stoll, so it cannot overflow; "9999999999" gets
        // through here and fails the final range check.
        if (text.empty() || text.size() > 10) return std::nullopt;
        size_t i = text[0] == '+' ? 1 : 0;
        if (i == text.size()) return std::nullopt;
        // Digits only, which keeps out "-5", "1e3" and "0x10" and means std::stoll cannot throw.
        for (size_t j = i; j < text.size(); ++j)
            if (!std::isdigit(static_cast<unsigned char>(text[j]))) return std::nullopt;
        value = std::stoll(text.substr(i));
    } else {
        return std::nullopt;
    }
    if (value < 0 || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

std::string CampaignSegmentConfig::NormalizeMatchValue(std::string_view value) {
    // Trimming comes first so that outer blanks do not turn into underscores. Inner characters map
    // one to one, without merging: "A - B" gives "a___b".
    std::string text = platform::Unicode::Trim(value);
    for (char& c : text) {
        if (c == ' ' || c == '-') c = '_';
        else c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool CampaignSegmentConfig::IsKnown(std::string_view value) {
    std::string text = NormalizeMatchValue(value);
    // The comparison follows normalisation, so " Unknown " is ruled out too.
    return !text.empty() && text != "unknown";
}

// Trouble with the text as a whole gives an empty list, while trouble with one element costs only
// that element. A rule needs an id and a valid script key; a missing name or missing lists are
// accepted.
std::vector<CampaignSegmentRule> CampaignSegmentConfig::ParseRules(std::string_view json) {
    std::vector<CampaignSegmentRule> rules;
    if (platform::Unicode::IsNullOrWhiteSpace(json)) return rules;
    Json root;
    try {
        root = Json::parse(json);
    } catch (const std::exception& e) {
        Warn(std::string("Cannot parse config JSON: ") + e.what());
        return rules;
    }
    if (!root.is_object()) {
        Warn("Config root must be an object.");
        return rules;
    }
    auto list = root.find(CampaignInfoProperty);
    if (list == root.end() || !list->is_array()) {
        Warn(std::string("Config has no '") + CampaignInfoProperty + "' array.");
        return rules;
    }
    std::set<std::string> taken;
    for (size_t index = 0; index < list->size(); ++index) {
        const Json& element = (*list)[index];
        if (!element.is_object()) {
            Warn("Rule at index " + std::to_string(index) + " is not an object.");
            continue;
        }
        CampaignSegmentRule rule;
        if (auto it = element.find("id"); it != element.end()) rule.Id = TextOf(*it);
        if (auto it = element.find("name"); it != element.end()) rule.SegmentName = TextOf(*it);
        if (rule.Id.empty()) {
            Warn("Rule at index " + std::to_string(index) + " has no id.");
            continue;
        }
        auto key = ScriptKeyOf(element);
        if (!key) {
            Warn("Rule '" + rule.SegmentName + "' has an invalid script_key.");
            continue;
        }
        // The id is claimed only after the script key has passed, so a rule with a bad key does
        // not block a later valid rule with the same id.
        if (!taken.insert(rule.Id).second) {
            Warn("Duplicate campaign segment id '" + rule.Id + "'. Keep the first valid rule.");
            continue;
        }
        rule.ScriptKey = *key;
        // A rule whose three lists are all empty is still kept: TryResolve cannot match it, but
        // TryResolveById can find it.
        rule.NetworkList = ListOf(element, "network_list");
        rule.CampaignNameList = ListOf(element, "campaign_name_list");
        rule.CampaignIdList = ListOf(element, "campaign_id_list");
        rules.push_back(std::move(rule));
    }
    return rules;
}

std::optional<CampaignSegmentMatch> CampaignSegmentConfig::TryResolve(const std::vector<CampaignSegmentRule>& rules,
                                                                      std::string_view network,
                                                                      std::string_view campaignName,
                                                                      std::string_view campaignId) {
    // Empty and "unknown" both become an empty string, which the passes below treat as taking no
    // part.
    auto known = [](std::string_view value) { return IsKnown(value) ? NormalizeMatchValue(value) : std::string(); };
    const std::string net = known(network);
    const std::string name = known(campaignName);
    const std::string id = known(campaignId);
    auto matchOf = [](const CampaignSegmentRule& rule) {
        return CampaignSegmentMatch{rule.Id, rule.SegmentName, rule.ScriptKey};
    };
    // This pass runs over all rules before any campaign is compared, so a network match in the
    // last rule beats a campaign match in the first. Within the pass, list order decides.
    if (!net.empty()) {
        for (const auto& rule : rules) {
            for (const auto& entry : rule.NetworkList) {
                std::string wanted = NormalizeMatchValue(entry);
                // The entry is sought inside the network, not the reverse: "ads" matches
                // "my_ads_int", but "my_ads_int" does not match "ads". An empty entry is skipped
                // because it would be found in every network.
                if (!wanted.empty() && net.find(wanted) != std::string::npos) return matchOf(rule);
            }
        }
    }
    auto holds = [](const std::vector<std::string>& list, const std::string& value) {
        // Without this, an unknown campaign would equal an entry that normalises to empty.
        if (value.empty()) return false;
        for (const auto& entry : list)
            if (NormalizeMatchValue(entry) == value) return true;
        return false;
    };
    for (const auto& rule : rules) {
        // Either the name or the id is enough, but each is compared only with its own list and
        // must be equal in full: "summer" does not match "summer_push".
        if (holds(rule.CampaignNameList, name) || holds(rule.CampaignIdList, id)) return matchOf(rule);
    }
    return std::nullopt;
}

// The comparison is case-sensitive, unlike the matching in TryResolve. The result points into the
// caller's vector and holds only while that vector is unchanged.
const CampaignSegmentRule* CampaignSegmentConfig::TryResolveById(const std::vector<CampaignSegmentRule>& rules,
                                                                 std::string_view id) {
    const std::string wanted = platform::Unicode::Trim(id);
    for (const auto& rule : rules)
        if (rule.Id == wanted) return &rule;
    return nullptr;
}

CampaignSegmentConfig::ScriptLookup CampaignSegmentConfig::TryGetScriptDetail(std::string_view scriptsJson,
                                                                              int32_t scriptKey,
                                                                              std::string* detail) {
    if (platform::Unicode::IsNullOrWhiteSpace(scriptsJson)) return ScriptLookup::Missing;
    Json root;
    try {
        root = Json::parse(scriptsJson);
    } catch (const std::exception& e) {
        Warn(std::string("Cannot parse config JSON: ") + e.what());
        return ScriptLookup::Missing;
    }
    if (!root.is_object()) {
        Warn("Config root must be an object.");
        return ScriptLookup::Missing;
    }
    auto list = root.find(CampaignScriptProperty);
    if (list == root.end() || !list->is_array()) {
        Warn(std::string("Config has no '") + CampaignScriptProperty + "' array.");
        return ScriptLookup::Missing;
    }
    for (const auto& element : *list) {
        if (!element.is_object()) continue;
        auto key = ScriptKeyOf(element);
        // Elements without a valid key are passed over silently, whereas ParseRules warns about
        // them.
        if (!key || *key != scriptKey) continue;
        auto it = element.find("script_detail");
        // The first element with the key decides: if its detail is absent or not an object, a
        // later element with the same key is not tried.
        if (it == element.end() || !it->is_object()) return ScriptLookup::NotObject;
        // The detail pointer may be null when only the outcome matters; the string is written on
        // Found alone.
        if (detail) *detail = it->dump();
        return ScriptLookup::Found;
    }
    return ScriptLookup::Missing;
}
