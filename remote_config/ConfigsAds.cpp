// Remote switches of interstitial placements and the daily reward.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Debug.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"

namespace {

bool DefaultForMissing(std::string_view placement) {
    return placement != "retry_level" && placement != "quit_level";
}

std::map<std::string, bool, std::less<>> InterPlacementMap() {
    std::map<std::string, bool, std::less<>> map{{"win_level", true}, {"lose_level", true}};
    const std::optional<std::string> text = CV_Data::GetStringData(Configs::INTER_PLACEMENT_REMOTE);
    if (!text || text->find_first_not_of(" \t\r\n") == std::string::npos) return map;
    const nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_object()) return map;  // unreadable or not an object: the defaults, silently
    for (const char* key : {"win_level", "lose_level", "retry_level", "quit_level"}) {
        auto it = parsed.find(key);
        if (it != parsed.end() && it->is_boolean()) map[key] = it->get<bool>();
    }
    return map;
}

}  // namespace

bool Configs::CanShowInterPlacement(std::string_view placement) {
    const auto map = InterPlacementMap();
    auto it = map.find(placement);
    platform::Debug::Log("Inter placement config for " + std::string(placement) + ": " +
                         ((it == map.end() || it->second) ? "True" : "False"));
    return it == map.end() ? DefaultForMissing(placement) : it->second;
}

bool Configs::ENABLE_DAILY_REWARD() {
    return CV_Data::GetBoolData(DAILY_REWARD_REMOTE);
}
