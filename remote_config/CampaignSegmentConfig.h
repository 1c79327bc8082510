#pragma once
// The campaign rules and scripts, both remote JSON texts. Parsing never throws: every problem is
// one "[CampaignSegment] " warning and the faulty element is skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "remote_config/CampaignSegmentService.h"

struct CampaignSegmentRule {
    std::string Id;
    std::string SegmentName;
    std::vector<std::string> NetworkList;       // empty rather than absent
    std::vector<std::string> CampaignNameList;  // empty rather than absent
    std::vector<std::string> CampaignIdList;    // empty rather than absent
    int32_t ScriptKey = 0;
};

class CampaignSegmentConfig {
  public:
    static constexpr const char* CampaignInfoProperty = "campaign_segment_info";
    static constexpr const char* CampaignScriptProperty = "campaign_segment_script";

    // Rules in list order; blank text gives none silently.
    static std::vector<CampaignSegmentRule> ParseRules(std::string_view json);

    // The network pass first (a rule's normalised network entry contained in the normalised
    // network), then the campaign pass (equal normalised campaign name or id). Inputs that
    // normalise to empty or "unknown" take no part. Nothing when no rule matches.
    static std::optional<CampaignSegmentMatch> TryResolve(const std::vector<CampaignSegmentRule>& rules,
                                                          std::string_view network,
                                                          std::string_view campaignName,
                                                          std::string_view campaignId);
    // The rule whose id equals the trimmed id exactly.
    static const CampaignSegmentRule* TryResolveById(const std::vector<CampaignSegmentRule>& rules,
                                                     std::string_view id);

    enum class ScriptLookup { Found, NotObject, Missing };
    // The first element of the scripts text with that "script_key"; when its "script_detail" is
    // an object, *detail gets it as compact JSON (members in their given order).
    static ScriptLookup TryGetScriptDetail(std::string_view scriptsJson, int32_t scriptKey, std::string* detail);

    // Trimmed, lower case, " " and "-" as "_"; blank gives empty. "Summer Push-2" -> "summer_push_2".
    static std::string NormalizeMatchValue(std::string_view value);
    // Normalised, neither empty nor "unknown".
    static bool IsKnown(std::string_view value);
};
