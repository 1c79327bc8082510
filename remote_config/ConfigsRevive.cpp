// Revive costs, the advertisement revive and booster gates, and the coin-threshold lists. The
// segment rules over those lists, which keep advertisements away from players who can pay with
// coins, are UserSegmentUtils'.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/engine/Debug.h"
#include "remote_config/PlayerFacts.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "remote_config/RemoteConfigHooks.h"

namespace {

int32_t PlayerLevel() {
    const PlayerFacts::Record* data = PlayerFacts::LiveRecord();
    return data ? data->Level() : 0;
}

int32_t TotalRevive() {
    return RemoteConfigHooks::TotalRevive ? RemoteConfigHooks::TotalRevive() : 0;
}

bool IsNightmareLevel() {
    return RemoteConfigHooks::IsNightmareLevel && RemoteConfigHooks::IsNightmareLevel();
}

int32_t NormalReviveCost() {
    const int64_t base = std::max(0, CV_Data::GetIntData(Configs::REVIVE_COST_REMOTE));
    const int64_t increment = std::max(0, Configs::REVIVE_INCREASE_COST());
    const int64_t steps = std::clamp<int64_t>(TotalRevive(), 0, Configs::MAX_REVIVE_INCREASE);
    // Large remote values must not wrap into a cheap (or negative) revive.
    return static_cast<int32_t>(
        std::min<int64_t>(base + steps * increment, std::numeric_limits<int32_t>::max()));
}

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool RewardedLevelGate(const char* key) {
    return PlayerLevel() >= std::max(1, CV_Data::GetIntData(key));
}

}  // namespace

// ------------------------------------------------------------------ revive

int32_t Configs::REVIVE_INCREASE_COST() {
    return CV_Data::GetIntData(REVIVE_COINT_INCREMENT_REMOTE);
}

int32_t Configs::REVIVE_COST() {
    if (IsNightmareLevel()) {
        const std::optional<int32_t> cost = RemoteConfigHooks::NightmareReviveCost
                                                ? RemoteConfigHooks::NightmareReviveCost(TotalRevive())
                                                : std::nullopt;
        if (cost) return std::max(0, *cost);
        // A parsed configuration always has costs; only one written over in place can lack them.
        // Charge the normal price rather than revive for nothing.
        platform::Debug::LogWarning("[Revive] no Nightmare revive costs; using the normal cost");
    }
    return NormalReviveCost();
}

int32_t Configs::REVIVE_FULL_COST() {
    if (IsNightmareLevel()) {
        const int32_t full =
            RemoteConfigHooks::NightmareFullReviveCost ? RemoteConfigHooks::NightmareFullReviveCost() : 0;
        if (full > 0) return full;
    }
    return REVIVE_COST();
}

bool Configs::CanShowRwRevive() {
    if (!CanShowRwReviveUnlimitDay()) return false;
    const PlayerFacts::Record* data = PlayerFacts::LiveRecord();
    const int32_t usedToday = data ? data->CountUseReviveAdsCurrentDay() : 0;
    return usedToday < CV_Data::GetIntData("revive_rw_daily_limit");
}

bool Configs::CanShowRwReviveUnlimitDay() {
    return RewardedLevelGate(LEVEL_SHOW_RW_REVIVE_REMOTE) && CanShowRewarded("revive_level");
}

bool Configs::CanShowRwBooster() {
    return RewardedLevelGate(LEVEL_SHOW_RW_BOOSTER_REMOTE) && CanShowRewarded("buy_booster");
}

// ------------------------------------------------------------------ coin thresholds

std::vector<int32_t> Configs::ArrayReviveAdCoinThreshold() {
    return ParseCoinThresholds(CV_Data::GetStringData(REVIVE_AD_COIN_THRESHOLD).value_or(std::string()));
}

std::vector<int32_t> Configs::ArrayBoosterAdCoinThreshold() {
    return ParseCoinThresholds(CV_Data::GetStringData(BOOSTER_AD_COIN_THRESHOLD).value_or(std::string()));
}

std::vector<int32_t> Configs::ParseCoinThresholds(std::string_view text) {
    while (!text.empty() && (text.front() == '[' || text.front() == ']')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '[' || text.back() == ']')) text.remove_suffix(1);
    std::vector<int32_t> list;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view item = text.substr(start, end - start);
        start = end + 1;
        while (!item.empty() && IsBlank(item.front())) item.remove_prefix(1);
        while (!item.empty() && IsBlank(item.back())) item.remove_suffix(1);
        // A leading "+" is part of a number too; "+-3" is not one.
        if (item.size() > 1 && item.front() == '+' && item[1] != '-') item.remove_prefix(1);
        int32_t value = 0;
        const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        // Whole numbers only: "3x" or a blank piece is skipped, not read as 3 or 0; a number out
        // of the 32-bit range is skipped too.
        if (!item.empty() && ec == std::errc() && ptr == item.data() + item.size()) list.push_back(value);
    }
    return list;
}
