// Revive costs, the advertisement revive and booster gates, and the segment thresholds that keep
// advertisements away from players who can pay with coins.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "events/nightmare/DizivUdedaruveService.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "remote_config/UserSegmentUtils.h"

namespace {

int32_t PlayerLevel() {
    const GameData* data = GameData::Instance();
    return data ? data->Level() : 0;
}

int32_t NormalReviveCost() {
    const int64_t base = std::max(0, CV_Data::GetIntData("revive_cost"));
    const int64_t increment = std::max(0, CV_Data::GetIntData("revive_coin_increment"));
    const int64_t steps = std::clamp<int64_t>(TempData::TotalRevive, 0, Configs::MAX_REVIVE_INCREASE);
    // Large remote values must not wrap into a cheap (or negative) revive.
    return static_cast<int32_t>(
        std::min<int64_t>(base + steps * increment, std::numeric_limits<int32_t>::max()));
}

UserSegmentType currentSegment = UserSegmentType::Undefined;

std::string JoinList(const std::vector<int32_t>& list) {
    std::string text = "[";
    for (size_t i = 0; i < list.size(); ++i) text += (i ? "," : "") + std::to_string(list[i]);
    return text + "]";
}

std::vector<int32_t> ThresholdOf(const char* key) {
    return UserSegmentUtils::ParseThresholdList(CV_Data::GetStringData(key).value_or(""));
}

bool ListAppliesToSegment(const std::vector<int32_t>& list, int32_t segment) {
    if (list.empty() || std::find(list.begin(), list.end(), 0) != list.end()) return false;
    return std::find(list.begin(), list.end(), segment) != list.end();
}

}  // namespace

// ------------------------------------------------------------------ revive

int32_t Configs::REVIVE_COST() {
    if (TempData::IsNightmareLevel) {
        int32_t cost = 0;
        if (DizivUdedaruveService::GetConfig().TryGetReviveCost(TempData::TotalRevive, cost))
            return std::max(0, cost);
        // No event costs known: charge the normal price rather than revive for nothing.
        platform::Debug::LogWarning("[Revive] no Nightmare revive costs; using the normal cost");
    }
    return NormalReviveCost();
}

int32_t Configs::REVIVE_FULL_COST() {
    if (TempData::IsNightmareLevel) {
        const int32_t full = DizivUdedaruveService::GetConfig().GetFullReviveCost();
        if (full > 0) return full;
    }
    return REVIVE_COST();
}

bool Configs::CanShowRwRevive() {
    if (PlayerLevel() < std::max(1, CV_Data::GetIntData("level_show_rw_revive"))) return false;
    if (!CanShowRewarded("revive_level")) return false;
    const GameData* data = GameData::Instance();
    const int32_t usedToday = data ? data->CountUseReviveAdsCurrentDay() : 0;
    return usedToday < CV_Data::GetIntData("revive_rw_daily_limit");
}

bool Configs::CanShowRwBooster() {
    return PlayerLevel() >= std::max(1, CV_Data::GetIntData("level_show_rw_booster")) &&
           CanShowRewarded("buy_booster");
}

// ------------------------------------------------------------------ segments

UserSegmentType UserSegmentUtils::CurrentSegmentType() {
    return currentSegment;
}

void UserSegmentUtils::SetCurrentSegmentType(UserSegmentType type) {
    currentSegment = type;
}

std::vector<int32_t> UserSegmentUtils::ParseThresholdList(std::string_view text) {
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text)
        if (c != '[' && c != ']') cleaned.push_back(c);
    std::vector<int32_t> list;
    size_t start = 0;
    while (start <= cleaned.size()) {
        size_t end = cleaned.find(',', start);
        if (end == std::string::npos) end = cleaned.size();
        std::string_view item(cleaned.data() + start, end - start);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front()))) item.remove_prefix(1);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back()))) item.remove_suffix(1);
        int32_t value = 0;
        const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        // Whole numbers only: "3x" or an empty item is skipped, not read as 3 or 0.
        if (!item.empty() && ec == std::errc() && ptr == item.data() + item.size()) list.push_back(value);
        start = end + 1;
    }
    return list;
}

bool UserSegmentUtils::CanApplyReviveAdThresholdForCurrentUserSegmentType() {
    const std::vector<int32_t> list = ThresholdOf("revive_ad_coin_threshold");
    if (list.empty() || std::find(list.begin(), list.end(), 0) != list.end()) return false;
    const auto segment = static_cast<int32_t>(CurrentSegmentType());
    if (segment < 1 || segment > 6) {
        platform::Debug::Log("revive ads logic undefined");
        return false;
    }
    return ListAppliesToSegment(list, segment);
}

bool UserSegmentUtils::CanApplyBoosterAdThresholdForCurrentUserSegmentType() {
    const std::vector<int32_t> list = ThresholdOf("booster_ad_coin_threshold");
    const auto segment = static_cast<int32_t>(CurrentSegmentType());
    platform::Debug::Log("booster ads logic: " + std::to_string(segment) + " : " + JoinList(list));
    if (segment < 1 || segment > 6) return false;
    return ListAppliesToSegment(list, segment);
}
