// Remote switches of banners, interstitials and their placements, and the plain remote switches
// and counts the features read through Configs.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "remote_config/PlayerFacts.h"
#include "platform/engine/Debug.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"

namespace {

// Decides for a placement without an entry in the map: retry and quit need an explicit true, while
// an unknown name passes.
bool DefaultForMissing(std::string_view placement) {
    return placement != Configs::INTER_PLACEMENT_RETRY_LEVEL && placement != Configs::INTER_PLACEMENT_QUIT_LEVEL;
}

std::map<std::string, bool, std::less<>> InterPlacementMap() {
    // Win and lose start as true, so only an explicit false turns them off. Retry and quit are
    // left out, so a missing entry still means "not configured".
    std::map<std::string, bool, std::less<>> map{{Configs::INTER_PLACEMENT_WIN_LEVEL, true},
                                                 {Configs::INTER_PLACEMENT_LOSE_LEVEL, true}};
    const std::optional<std::string> text = CV_Data::GetStringData(Configs::INTER_PLACEMENT_REMOTE);
    if (!text || text->find_first_not_of(" \t\r\n") == std::string::npos) return map;
    // The last argument turns exceptions off: malformed text yields a discarded value, which fails
    // the object test below.
    const nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_object()) return map;  // unreadable or not an object: the defaults, silently
    // Only these four keys are looked up. For example, {"win_level": false, "retry_level": 1}
    // turns win off and leaves retry without an entry, because 1 is not a JSON boolean.
    for (const char* key : {Configs::INTER_PLACEMENT_WIN_LEVEL, Configs::INTER_PLACEMENT_LOSE_LEVEL,
                            Configs::INTER_PLACEMENT_RETRY_LEVEL, Configs::INTER_PLACEMENT_QUIT_LEVEL}) {
        auto it = parsed.find(key);
        if (it != parsed.end() && it->is_boolean()) map[key] = it->get<bool>();
    }
    return map;
}

// Without a live record the level counts as 0, so a banner threshold of 0 or more keeps banners
// hidden outside active-day mode.
int32_t PlayerLevel() {
    const PlayerFacts::Record* data = PlayerFacts::LiveRecord();
    return data ? data->Level() : 0;
}

}  // namespace

// ------------------------------------------------------------------ switches and counts

bool Configs::SHOW_ALL_REWARD() {
    return CV_Data::GetBoolData(REWARD_GAMEPLAY_REMOTE);
}

bool Configs::ENABLE_DAILY_REWARD() {
    return CV_Data::GetBoolData(DAILY_REWARD_REMOTE);
}

bool Configs::ENABLE_SHOW_ADS_BY_RRDAY() {
    return CV_Data::GetBoolData("show_ads_rrday_based");
}

int32_t Configs::TARGET_RRDAY_SHOW_ADS() {
    return CV_Data::GetIntData("show_ads_rrday");
}

bool Configs::ENABLE_SHOW_RW_BY_RRDAY() {
    return CV_Data::GetBoolData("show_rw_rrday_based");
}

int32_t Configs::TARGET_RRDAY_SHOW_RW() {
    return CV_Data::GetIntData("show_rw_rrday");
}

int32_t Configs::PERIOD_TIME_SHOW_INTER_ADS() {
    return CV_Data::GetIntData("in_grace_period");
}

int32_t Configs::PERIOD_TIME_SHOW_BANNER_ADS() {
    return CV_Data::GetIntData("bn_grace_period");
}

int32_t Configs::PERIOD_TIME_SHOW_REWARD_ADS() {
    return CV_Data::GetIntData("rw_grace_period");
}

std::string Configs::DAILY_REWARD_CONFIG_JSON() {
    return CV_Data::GetStringData(DAILY_REWARD_CONFIG_REMOTE).value_or(std::string());
}

// ------------------------------------------------------------------ banners and interstitials

bool Configs::CanShowBanner() {
    // Active-day mode decides alone, without the level or the grace period. With a target of 3,
    // day 2 hides banners and day 3 shows them.
    if (ENABLE_SHOW_ADS_BY_RRDAY()) return PlayerFacts::ActiveDay() >= TARGET_RRDAY_SHOW_ADS();
    // The comparison is strict: with a threshold of 5, level 6 is the first that can show a
    // banner.
    return PlayerLevel() > CV_Data::GetIntData("lv_show_banner") && CanShowBannerPeriod();
}

bool Configs::CanNotShowInter(int32_t currentLevel) {
    // The exact opposite of the banner test on the same target, so both formats open on the same
    // active day.
    if (ENABLE_SHOW_ADS_BY_RRDAY()) return PlayerFacts::ActiveDay() < TARGET_RRDAY_SHOW_ADS();
    // The threshold level itself is still barred: with 10, level 10 returns true here and level 11
    // goes on to the grace period.
    if (currentLevel <= CV_Data::GetIntData("level_show_inter")) return true;
    return !CanShowInterPeriod();
}

bool Configs::CanShowInterPlacement(std::string_view placement) {
    const auto map = InterPlacementMap();
    auto it = map.find(placement);
    platform::Debug::Log("Inter placement config for " + std::string(placement) + ": " +
                         ((it == map.end() || it->second) ? "True" : "False"));
    return it == map.end() ? DefaultForMissing(placement) : it->second;
}
