// The rows the game reads out of remote values: the campaign-segment rules and scripts, the coin
// thresholds of the segment rules, and the table of remote defaults (a configuration asset that
// a build or a hand edit may break). The first byte picks the reader (its value modulo 4), the
// rest is the text:
// - 0, rules: parsing never throws; the rules kept have trimmed, distinct, non-empty ids and a
//   script key in the 32-bit range, and written back as a rules text they parse to the same
//   rules, each found again by its id;
// - 1, scripts: the detail found for a key is compact JSON of an object, and a scripts text made
//   of that key and detail answers the same detail;
// - 2, coin thresholds: the list read, written back with or without brackets, reads the same;
// - 3, defaults: read over a known good table. A refused text leaves the table as it was; a
//   read one writes a text that reads back to the very same table, and a number default either
//   refuses with a format error or reads a value that prints back to itself.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Record.h"
#include "remote_config/CV_Data.h"
#include "remote_config/CV_RemoteConfig.h"
#include "remote_config/CampaignSegmentConfig.h"
#include "remote_config/Configs.h"
#include "support/FuzzCheck.h"

namespace {

using Json = nlohmann::ordered_json;

bool SameRule(const CampaignSegmentRule& a, const CampaignSegmentRule& b) {
    return a.Id == b.Id && a.SegmentName == b.SegmentName && a.ScriptKey == b.ScriptKey &&
           a.NetworkList == b.NetworkList && a.CampaignNameList == b.CampaignNameList &&
           a.CampaignIdList == b.CampaignIdList;
}

void CheckRules(std::string_view text) {
    const auto rules = CampaignSegmentConfig::ParseRules(text);
    std::set<std::string> ids;
    Json list = Json::array();
    for (const auto& rule : rules) {
        FUZZ_CHECK(!rule.Id.empty() && ids.insert(rule.Id).second);
        FUZZ_CHECK(rule.ScriptKey >= 0);
        FUZZ_CHECK(CampaignSegmentConfig::TryResolveById(rules, rule.Id) == &rule);
        for (const auto* names : {&rule.NetworkList, &rule.CampaignNameList, &rule.CampaignIdList}) {
            for (const auto& name : *names) {
                FUZZ_CHECK(!name.empty());
                const std::string normal = CampaignSegmentConfig::NormalizeMatchValue(name);
                FUZZ_CHECK(CampaignSegmentConfig::NormalizeMatchValue(normal) == normal);
            }
        }
        Json row = Json::object();
        row["id"] = rule.Id;
        row["name"] = rule.SegmentName;
        row["script_key"] = rule.ScriptKey;
        row["network_list"] = rule.NetworkList;
        row["campaign_name_list"] = rule.CampaignNameList;
        row["campaign_id_list"] = rule.CampaignIdList;
        list.push_back(std::move(row));
    }
    Json root = Json::object();
    root[CampaignSegmentConfig::CampaignInfoProperty] = std::move(list);
    const std::string written = root.dump();
    const auto again = CampaignSegmentConfig::ParseRules(written);
    FUZZ_CHECK_MSG(again.size() == rules.size(), "%zu rules wrote \"%s\", read back as %zu", rules.size(),
                   written.c_str(), again.size());
    for (size_t i = 0; i < rules.size(); ++i)
        FUZZ_CHECK_MSG(SameRule(rules[i], again[i]), "rule %zu reads back otherwise from \"%s\"", i, written.c_str());
    // A match is one of the rules.
    if (!rules.empty() && !rules[0].NetworkList.empty()) {
        const auto match = CampaignSegmentConfig::TryResolve(rules, rules[0].NetworkList[0], "", "");
        FUZZ_CHECK(match && CampaignSegmentConfig::TryResolveById(rules, match->Id));
    }
}

void CheckScripts(std::string_view text) {
    for (int32_t key : {0, 1, 2, 3, 2147483647}) {
        std::string detail = "\x01";
        const auto found = CampaignSegmentConfig::TryGetScriptDetail(text, key, &detail);
        if (found != CampaignSegmentConfig::ScriptLookup::Found) {
            FUZZ_CHECK(detail == "\x01");  // nothing written unless found
            continue;
        }
        const Json object = Json::parse(detail);
        FUZZ_CHECK(object.is_object() && object.dump() == detail);
        Json root = Json::object();
        root[CampaignSegmentConfig::CampaignScriptProperty] =
            Json::array({Json::object({{"script_key", key}, {"script_detail", object}})});
        std::string again;
        FUZZ_CHECK(CampaignSegmentConfig::TryGetScriptDetail(root.dump(), key, &again) ==
                   CampaignSegmentConfig::ScriptLookup::Found);
        FUZZ_CHECK_MSG(again == detail, "\"%s\" read back as \"%s\"", detail.c_str(), again.c_str());
    }
}

void CheckThresholds(std::string_view text) {
    const std::vector<int32_t> list = Configs::ParseCoinThresholds(text);
    std::string joined;
    for (size_t i = 0; i < list.size(); ++i) joined += (i ? "," : "") + std::to_string(list[i]);
    FUZZ_CHECK_MSG(Configs::ParseCoinThresholds(joined) == list, "\"%s\" reads otherwise", joined.c_str());
    FUZZ_CHECK(Configs::ParseCoinThresholds("[" + joined + "]") == list);
}

void CheckDefaults(std::string_view text) {
    CV_RemoteConfig::EnsureRegistered();
    static const std::vector<RemoteConfigData> kGood = CV_RemoteConfig::BuiltInData();
    static const std::string kGoodText = [] {
        CV_RemoteConfig table;
        table.SetData(kGood);
        return platform::JsonUtility::ToJson(table);
    }();
    CV_RemoteConfig table;
    table.SetData(kGood);
    try {
        platform::JsonUtility::FromJsonOverwrite(text, table);
    } catch (const platform::ArgumentException&) {
        FUZZ_CHECK_MSG(platform::JsonUtility::ToJson(table) == kGoodText, "a refused table text changed the table");
        return;
    }
    const std::string written = platform::JsonUtility::ToJson(table);
    CV_RemoteConfig again;
    platform::JsonUtility::FromJsonOverwrite(written, again);
    FUZZ_CHECK_MSG(platform::JsonUtility::ToJson(again) == written, "the table wrote a text that reads otherwise");
    FUZZ_CHECK(again.Data().size() == table.Data().size());
    for (const auto& row : table.Data()) {
        try {
            const int32_t value = CV_Data::ParseDefaultInt(row.DefaultValue);
            FUZZ_CHECK(CV_Data::ParseDefaultInt(std::to_string(value)) == value);
        } catch (const platform::FormatException&) {
        }
        (void)CV_Data::ParseDefaultBool(row.DefaultValue);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Debug::SetLogEnabled(false);  // every bad row is logged
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 64 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0:
            CheckRules(text);
            break;
        case 1:
            CheckScripts(text);
            break;
        case 2:
            CheckThresholds(text);
            break;
        default:
            CheckDefaults(text);
            break;
    }
    return 0;
}
