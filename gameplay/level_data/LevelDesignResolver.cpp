/*
 * Turns a level number and a level id into one plan: level set, template path, pacing and scoring.
 * Resolve walks the selector rules in order, hands each non-zero value to TryResolveRule and takes
 * the default set when no rule succeeds. It then looks up the scoring version, which may replace
 * the set's pacing where IsScoringInScope allows it. The plan's reason comes from the last rule
 * tried, unless an unknown scoring version overwrites it. LevelDesignSetSync stands apart from
 * Resolve and updates the configuration that the design-set rule reads.
 */
#include "gameplay/level_data/LevelDesignResolver.h"

#include <charconv>
#include <exception>

#include "analytics/Metricove.h"
#include "gameplay/TempData.h"
#include "gameplay/level_data/LevelDesignText.h"
#include "gameplay/level_data/LevelRuviInfoConfig.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/text/Format.h"
#include "remote_config/CV_Data.h"

using LevelDesignText::Quoted;
using LevelDesignText::Trim;

// ---------------------------------------------------------------- scoring variants

const std::vector<ScoringVariant>& ScoringVariants::Table() {
    // Columns are version, active, pacing and phase override. Version 0 is listed although it is
    // off, so that TryGet accepts it as known and Resolve gives no warning for it.
    static const std::vector<ScoringVariant> table{
        {0, false, LevelPacing::Unset, false},
        {1, true, LevelPacing::Threshold, false},
        {2, true, LevelPacing::Phase, true},
    };
    return table;
}

bool ScoringVariants::TryGet(int32_t ver, ScoringVariant& variant) {
    for (const ScoringVariant& known : Table())
        if (known.Ver == ver) {
            variant = known;
            return true;
        }
    variant = Off;
    return false;
}

std::string ScoringVariants::KnownVersionsText() {
    std::string text;
    for (const ScoringVariant& variant : Table()) {
        if (!text.empty()) text += ", ";
        text += variant.Active ? platform::Format("{0} = {1}", variant.Ver, LevelPacingName(variant.Pacing))
                               : platform::Format("{0} = tat", variant.Ver);
    }
    return text;
}

// ---------------------------------------------------------------- order range

namespace {

// A decimal int32 with an optional sign and blanks around it; nothing else.
bool TryParseInt(std::string_view text, int32_t& value) {
    std::string trimmed = Trim(text);
    std::string_view digits = trimmed;
    // from_chars accepts a minus but no plus, so one plus is removed by hand. A second sign is
    // refused, or "+-5" would be read as -5.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() == '-' || digits.front() == '+') return false;
    }
    if (digits.empty()) return false;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // The parse must reach the end of the text, or "12abc" would pass as 12. A number outside
    // int32 sets the error code and fails too.
    return ec == std::errc() && ptr == end;
}

}  // namespace

// The outputs are set only after both bounds have parsed and are in order, so half a range never
// gets out. Example: " [ 5 , 20 ] " gives 5 and 20, while "[5]", "[5,20,30]" and "[20,5]" fail.
bool LevelDesignConfigParser::TryParseOrderRange(std::string_view text, int32_t& from, int32_t& to) {
    from = 0;
    to = 0;
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) return false;
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return false;
    const std::string_view inside = std::string_view(trimmed).substr(1, trimmed.size() - 2);
    const size_t comma = inside.find(',');
    if (comma == std::string_view::npos || inside.find(',', comma + 1) != std::string_view::npos)
        return false;
    int32_t first = 0, second = 0;
    if (!TryParseInt(inside.substr(0, comma), first) || !TryParseInt(inside.substr(comma + 1), second) ||
        second < first)
        return false;
    from = first;
    to = second;
    return true;
}

// ---------------------------------------------------------------- resolver

const std::vector<LevelDesignResolver::SelectorRule>& LevelDesignResolver::SelectorRules() {
    // The first rule that succeeds wins, so row order is priority. Only the design-set rule ends
    // the search when it fails: a non-zero but unusable design set leads to the default set
    // without asking the flow versions. The two flow ranges do not overlap, so level 30 can match
    // only the last row and level 31 only the one before it.
    static const std::vector<SelectorRule> rules{
        {KeyDesignSet, true, std::string(KeyRangeApplyDesignSet), 1, 99999},
        {KeyFlowVer2, false, std::nullopt, 31, 100},
        {KeyFlowVer, false, std::nullopt, 1, 30},
    };
    return rules;
}

const std::vector<std::string>& LevelDesignResolver::SelectorKeys() {
    // Built from the rules on first use, so the keys cannot drift from the rules or their order.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        for (const SelectorRule& rule : SelectorRules()) list.push_back(rule.Key);
        return list;
    }();
    return keys;
}

std::string LevelDesignResolver::PrefabPath(int32_t levelId, std::string_view suffix) {
    return LevelTemplates::Prefix + std::to_string(levelId) + std::string(suffix);
}

int32_t LevelDesignResolver::ReadSelectorValue(std::string_view key) {
    // In validation mode these three keys are answered from TempData alone, and zero there still
    // means an unused rule to Resolve. Another key goes on to the remote read.
    if (TempData::IsLevelValidate) {
        if (key == KeyFlowVer) return TempData::ValidateLevelFlow;
        if (key == KeyFlowVer2) return TempData::ValidateLevelFlow2;
        if (key == KeyDesignSet) return TempData::ValidateLevelDesignSet;
    }
    // Without a configuration object, the design set too is read as the remote int under its key.
    if (key == KeyDesignSet)
        if (GeneralConfig* config = LevelSetCatalog::ResolveConfig()) return config->ActiveDesignSet();
    return CV_Data::GetIntData(key);
}

// The fallback bounds hold unless the rule names a remote range that parses. An absent or blank
// text keeps them silently, an unreadable one with a warning. Both ends belong to the range: with
// [31, 100], levels 31 and 100 match, 30 and 101 do not.
bool LevelDesignResolver::IsInRange(const SelectorRule& rule, int32_t orderLevel) {
    int32_t from = rule.FallbackFrom;
    int32_t to = rule.FallbackTo;
    if (rule.RemoteRangeKey) {
        const std::string text = CV_Data::GetStringData(*rule.RemoteRangeKey).value_or("");
        int32_t remoteFrom = 0, remoteTo = 0;
        if (LevelDesignConfigParser::TryParseOrderRange(text, remoteFrom, remoteTo)) {
            from = remoteFrom;
            to = remoteTo;
        } else if (!Trim(text).empty()) {
            platform::Debug::LogWarning("[LevelDesign] " + *rule.RemoteRangeKey +
                                        " khong doc duoc: " + Quoted(text) +
                                        platform::Format(" — dung fallback [{0}, {1}]", from, to));
        }
    }
    return from <= orderLevel && orderLevel <= to;
}

// The order of the checks decides the reason: an unknown value is reported as such even at a level
// outside the range, and the template is loaded only once set and range have passed. After a
// failure, set and path may already be filled, so they count only when the result is true.
bool LevelDesignResolver::TryResolveRule(const SelectorRule& rule, int32_t value, int32_t orderLevel,
                                         int32_t realLevel, LevelSet& set, std::string& path,
                                         LevelDesignReason& reason) {
    if (!LevelSetCatalog::TryGetBySelector(rule.Key, value, set)) {
        reason = LevelDesignReason::UnknownSelectorValue;
        return false;
    }
    if (!IsInRange(rule, orderLevel)) {
        reason = LevelDesignReason::OutOfDeclaredRange;
        return false;
    }
    path = PrefabPath(realLevel, set.PrefabSuffix);
    if (!platform::Resources::Load<platform::GameObject>(path)) {
        reason = LevelDesignReason::NoPrefabForSet;
        return false;
    }
    return true;
}

// The level number is compared with the scoring range, both ends included, while the level id
// finds the catalogue entry that tells the mode. With the hard-level switch off, the range alone
// decides.
bool LevelDesignResolver::IsScoringInScope(int32_t orderLevel, int32_t realLevel) {
    int32_t from = 0, to = 0;
    LevelRuviInfoConfig::GetScoringOrderRange(from, to);
    if (orderLevel < from || orderLevel > to) return false;
    if (!CV_Data::GetBoolData(KeyApplyScoreOnHardLevels)) return true;
    // Only Hard and VeryHard levels; a level the catalogue lacks (a leaderboard level, id 0) is
    // not known to be hard, so scoring stays off there.
    const GeneralConfig* config = LevelSetCatalog::ResolveConfig();
    const GeneralConfig::LevelData* level = config ? config->GetLevelData(realLevel) : nullptr;
    return level && level->LevelModeType() != 0;
}

LevelDesignPlan LevelDesignResolver::Resolve(int32_t orderLevel, int32_t realLevel) {
    LevelDesignReason reason = LevelDesignReason::DefaultSet;
    std::optional<LevelSet> chosen;
    std::string path;
    for (const SelectorRule& rule : SelectorRules()) {
        const int32_t value = ReadSelectorValue(rule.Key);
        // Zero means the rule is not in use, and skipping it leaves the reason alone: with all
        // selectors at 0 the plan reports DefaultSet.
        if (value == 0) continue;
        LevelSet set;
        std::string candidatePath;
        LevelDesignReason failure = LevelDesignReason::DefaultSet;
        if (TryResolveRule(rule, value, orderLevel, realLevel, set, candidatePath, failure)) {
            chosen = std::move(set);
            path = std::move(candidatePath);
            reason = LevelDesignReason::Matched;
            break;
        }
        // Not final while rules remain. At level 20 a known level_flow_ver_2 value fails with
        // OutOfDeclaredRange, yet the plan ends as Matched if level_flow_ver then succeeds.
        reason = failure;
        if (rule.EarlyOut) break;
    }
    if (!chosen) {
        // The default set's path is not checked: the level manager reports a missing template.
        chosen = LevelSetCatalog::Default();
        path = PrefabPath(realLevel, chosen->PrefabSuffix);
    }

    const int32_t ver = CV_Data::GetIntData(KeyApplyScoreVer);
    ScoringVariant variant;
    // An unknown version turns scoring off but keeps the chosen set and path. Its reason replaces
    // even Matched, so that IsMisconfigured holds and the plan is logged below.
    if (!ScoringVariants::TryGet(ver, variant)) {
        platform::Debug::LogWarning(
            platform::Format("[LevelDesign] apply_score_ver = {0} ngoai tap build nay hieu ", ver) + "(" +
            ScoringVariants::KnownVersionsText() + "), coi nhu tat User Scoring.");
        variant = ScoringVariants::Off;
        reason = LevelDesignReason::UnknownScoringVer;
    }

    LevelDesignPlan plan;
    plan.OrderLevel = orderLevel;
    plan.RealLevel = realLevel;
    plan.SetId = chosen->Id;
    plan.PrefabPath = path;
    plan.DeclaredPacing = chosen->Pacing;
    // A set without a pacing plays Threshold, while DeclaredPacing keeps Unset, so the log still
    // shows that none was declared.
    plan.Pacing = chosen->Pacing == LevelPacing::Unset ? LevelPacing::Threshold : chosen->Pacing;
    // Applied after the set's pacing so that scoring wins: a Threshold set under version 2 plays
    // Phase when the level is in scope, and stays Threshold otherwise.
    if (variant.Active && IsScoringInScope(orderLevel, realLevel)) {
        plan.ScoringActive = true;
        plan.ScoringOverridesPhases = variant.OverridesPhases;
        if (variant.Pacing != LevelPacing::Unset) plan.Pacing = variant.Pacing;
    }
    // The remote number is kept as read, even when it is unknown or scoring does not act here, so
    // the log shows which value arrived.
    plan.ScoringVer = ver;
    plan.Reason = reason;
    if (plan.IsMisconfigured()) platform::Debug::LogWarning("[LevelDesign] " + plan.ToString());
    return plan;
}

// ---------------------------------------------------------------- design-set sync

bool LevelDesignSetSync::TrySync(int32_t orderLevel) {
    GeneralConfig* config = LevelSetCatalog::ResolveConfig();
    if (!config) return false;
    // A play count above 0 means the level was already started, so its design must stay. A level
    // with no record, or with a count of 0, goes on to the sync.
    for (const LevelDataInfo& info : Metricove::Data().LevelDataInfos)
        if (info.Level == orderLevel && info.CountPlay > 0) return false;
    // A std::exception from the sync is logged and reported as false, the same answer as when
    // nothing was mapped.
    try {
        return config->SyncDesignSet();
    } catch (const std::exception& e) {
        platform::Debug::LogError(
            platform::Format("[LevelDesign] Sync level_design_set failed: {0}", e.what()));
        return false;
    }
}
