#pragma once
// The analytics name of a mediation ad format: "rewarded" is "video_reward", "inter" is
// "interstitial" (compared without case); any other format keeps its own text.
#include <string>
#include <string_view>

namespace AdFormatNames {
std::string ToMetricove(std::string_view format);
}
