#include <algorithm>
#include <cmath>

#include "analytics/Metricove.h"
#include "platform/json/Json.h"
#include "platform/text/NumberFormat.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"

namespace {

constexpr int32_t kDefaultWinReward = 20;
const std::vector<float> kDefaultMultipliers{2.f, 3.f, 5.f, 3.f, 2.f};
constexpr size_t kMultiplierCount = 5;

// Five finite, positive numbers, or nothing. Infinity is refused too: a multiplier that large
// would overflow the coin count it multiplies.
std::optional<std::vector<float>> ParseMultipliers(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    auto doc = platform::TryParseJson(*text);
    if (!doc || !doc->is_array() || doc->size() != kMultiplierCount) return std::nullopt;
    std::vector<float> values;
    values.reserve(kMultiplierCount);
    for (const auto& item : *doc) {
        if (!item.is_number()) return std::nullopt;
        const auto value = static_cast<float>(item.get<double>());
        if (!std::isfinite(value) || !(value > 0.f)) return std::nullopt;
        values.push_back(value);
    }
    return values;
}

}  // namespace

bool Configs::CanShowRewarded(std::string_view /*placement*/) {
    if (CV_Data::GetBoolData("show_rw_rrday_based"))
        return Metricove::Data().ActiveDay >= CV_Data::GetIntData("show_rw_rrday");
    // The grace period counts from the first start in trusted (server) time. No trusted time
    // source exists yet, and before trusted time has arrived rewarded ads are always allowed, so
    // "rw_grace_period" takes effect with the trusted clock.
    return true;
}

int32_t Configs::COIN_REWARD_ENDGAME() {
    const int32_t value = CV_Data::GetIntData("coin_reward_endgame");
    return value < 1 ? kDefaultWinReward : value;
}

int32_t Configs::LEVEL_SHOW_REWARD_ENDGAME() {
    return CV_Data::GetIntData("level_show_reward_endgame");
}

int32_t Configs::COIN_MULT_RW_MODE() {
    const int32_t mode = CV_Data::GetIntData("coin_mult_rw");
    return mode >= 0 && mode <= 2 ? mode : 2;
}

int32_t Configs::COIN_MULT_RW_LIMIT() {
    return std::max(0, CV_Data::GetIntData("coin_mult_rw_limit"));
}

std::vector<float> Configs::RW_COIN_MULTIPLIERS() {
    return ParseMultipliers(CV_Data::GetStringData("rw_coin_multiplier")).value_or(kDefaultMultipliers);
}

int32_t Configs::RW_COIN_MULT_OPTION() {
    const int32_t option = CV_Data::GetIntData("rw_coin_mult_option");
    return option >= 0 && option <= 2 ? option : 0;
}

bool Configs::CanUseCoinMultRwToday() {
    switch (COIN_MULT_RW_MODE()) {
        case 0:
            return false;
        case 1: {
            const GameData* data = GameData::Instance();
            const int32_t used = std::max(0, data ? data->TotalCoinMultRwUsed() : 0);
            return used < COIN_MULT_RW_LIMIT();
        }
        default:
            return true;
    }
}

std::string Configs::FormatMultiplier(float multiplier) {
    return "x" + platform::ToString(multiplier, "0.##");
}
