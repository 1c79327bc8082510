#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "analytics/Metricove.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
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

// Whether the given number of hours has passed since the player's first start, by trusted time.
bool GracePeriodOver(int32_t hours) {
    // Looked for, never made: asking whether an ad may show must not start the trusted clock (and
    // its requests). Without it, or before the server answered, the period counts as over.
    TrustTimeProvider* clock =
        TrustTimeProvider::Exists() ? TrustTimeProvider::Instance() : platform::FindObjectOfType<TrustTimeProvider>();
    if (!clock || !clock->IsTrusted()) return true;
    const GameData* data = GameData::Instance();
    if (!data) return true;
    // The first start is kept in the device's local time; both clocks are read in it. A start that
    // lies ahead of either clock (or was never recorded: the maximum date) cannot be measured from,
    // nor can one that does not read as a date.
    platform::DateTime started;
    try {
        started = data->TimeUserStartGame();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[Configs] the first start time cannot be read: ") + e.what());
        return true;
    }
    if (started.Kind() == platform::DateTimeKind::Utc) started = started.ToLocalTime();
    const platform::DateTime trustedNow = clock->Now().LocalDateTime();
    if (started > trustedNow || started > platform::DateTime::Now()) return true;
    return trustedNow - started >= platform::TimeSpan::FromHours(std::max(0, hours));
}

}  // namespace

bool Configs::CanShowRewarded(std::string_view /*placement*/) {
    if (CV_Data::GetBoolData("show_rw_rrday_based"))
        return Metricove::Data().ActiveDay >= CV_Data::GetIntData("show_rw_rrday");
    return GracePeriodOver(CV_Data::GetIntData("rw_grace_period"));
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
