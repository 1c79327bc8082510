/*
 * Looks the format up through a lower-cased copy: "INTER" gives "interstitial", while "Banner"
 * comes back unchanged.
 */
#include "ads/AdFormatNames.h"

#include <cctype>

namespace AdFormatNames {

std::string ToMetricove(std::string_view format) {
    std::string lower(format);
    // std::tolower needs an unsigned char value, as a plain char may be negative.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "rewarded") return "video_reward";
    if (lower == "inter") return "interstitial";
    return std::string(format);
}

}  // namespace AdFormatNames
