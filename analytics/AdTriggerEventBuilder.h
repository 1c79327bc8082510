#pragma once
// Builds the parameters of "ad_trigger". Only the placements the analysts follow are reported, so
// a show asked for anywhere else sends nothing; the placement must match exactly, letter case
// included, because the advertising code passes its own fixed texts.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "remote_config/SDKManager.h"

// An ad format in invariant lower case ("INTER" -> "inter"). Formats are ASCII identifiers of the
// advertising code, so only ASCII letters change.
std::string AdFormatLowerInvariant(std::string_view format);

class AdTriggerEventBuilder {
  public:
    static const std::set<std::string>& AllowedPlacements();

    // None when the placement is empty or not allowed. Otherwise "ad_format" (invariant lower
    // case), "ad_platform", "ad_source", "ad_unit_name" and "placement", in that order; a missing
    // format, source or unit name is sent as the empty text.
    static std::optional<TrackingParameters> TryBuild(const std::string& adFormat, const std::string& adPlatform,
                                                      const std::string& adSource, const std::string& adUnitName,
                                                      const std::string& placement);
};
