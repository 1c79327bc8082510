/*
 * Guards text setting, formats a duration and forwards the analytics names to the classes that own
 * them.
 */
#include "home/widgets/Extentions.h"

#include <cstdio>

#include "ads/AdFormatNames.h"
#include "level_flow/boosters/MoreBoosterPopup.h"
#include "platform/ui/Text.h"

bool Extentions::CheckSetString(platform::Text* text, std::string_view value) {
    if (!text || value.empty()) return false;
    text->SetText(std::string(value));
    return true;
}

std::string Extentions::GetHoursBySeconds(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buffer[40];
    // Minutes and seconds wrap at 60, hours do not: 90061 seconds gives 25 hours, 1501 % 60 = 1
    // minute and 1 second, so "25:01:01".
    std::snprintf(buffer, sizeof(buffer), "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return buffer;
}

std::string Extentions::ExAdFormat2Metricove(std::string_view format) {
    return AdFormatNames::ToMetricove(format);
}

std::string Extentions::ExBoosterTypeToMetricove(BoosterType type) {
    return MoreBoosterPopup::BoosterMetricoveName(type);
}
