/*
 * Checks an ad placement against a fixed set and, when it is listed, packs the five ad texts into
 * tracking parameters.
 */
#include "analytics/AdTriggerEventBuilder.h"

#include "analytics/MetricoveParam.h"

// Plain ASCII arithmetic keeps the result independent of the C locale: 'I' (73) becomes 73 - 65 +
// 97 = 105, 'i'. Digits, underscores and non-ASCII bytes pass through unchanged.
std::string AdFormatLowerInvariant(std::string_view format) {
    std::string out(format);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

const std::set<std::string>& AdTriggerEventBuilder::AllowedPlacements() {
    // Built once, on the first call; the returned reference stays valid afterwards.
    static const std::set<std::string> placements{
        "game_open", "ads_break",    "daily_recover", "multi_daily", "level_end",
        "revive_level", "free_coin", "buy_booster",   "buy_heart",   "level_win_multi_coin",
    };
    return placements;
}

std::optional<TrackingParameters> AdTriggerEventBuilder::TryBuild(const std::string& adFormat,
                                                                  const std::string& adPlatform,
                                                                  const std::string& adSource,
                                                                  const std::string& adUnitName,
                                                                  const std::string& placement) {
    // "level_end" passes, "Level_End" does not.
    if (placement.empty() || !AllowedPlacements().contains(placement)) return std::nullopt;
    MetricoveParam param = MetricoveParam::Create();
    // Only the format is lower-cased; the other texts go out as given.
    param.AddParam("ad_format", AdFormatLowerInvariant(adFormat))
        .AddParam("ad_platform", adPlatform)
        .AddParam("ad_source", adSource)
        .AddParam("ad_unit_name", adUnitName)
        .AddParam("placement", placement);
    return param.Parameters();
}
