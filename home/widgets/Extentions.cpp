#include "home/widgets/Extentions.h"

#include <cctype>
#include <cstdio>

#include "level_flow/boosters/BoosterToggleConfig.h"
#include "platform/ui/Text.h"

bool Extentions::CheckSetString(platform::Text* text, std::string_view value) {
    if (!text || value.empty()) return false;
    text->SetText(std::string(value));
    return true;
}

std::string Extentions::GetHoursBySeconds(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buffer[40];
    std::snprintf(buffer, sizeof(buffer), "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return buffer;
}

std::string Extentions::ExAdFormat2Metricove(std::string_view format) {
    std::string lower(format);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "rewarded") return "video_reward";
    if (lower == "inter") return "interstitial";
    return std::string(format);
}

std::string Extentions::ExBoosterTypeToMetricove(BoosterType type) {
    switch (type) {
        case BoosterType::AddSlot: return "add_hole";
        case BoosterType::Clean: return "clean";
        case BoosterType::MagicBox: return BoosterToggleConfig::IsScissorsNewActive() ? "scissors_new" : "magic_box";
        case BoosterType::KnitPicker: return "knit_picker";
        case BoosterType::PaintBrush: return "paint_brush";
    }
    return std::to_string(static_cast<int32_t>(type));
}
