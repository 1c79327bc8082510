// Rewarded advertisements, the win popup's coin multiplier, the booster tutorial grant, the
// hard-level kit and the week-parity reference dates.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "remote_config/PlayerFacts.h"
#include "platform/json/Json.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/DateTime.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"

namespace {

constexpr size_t kMultiplierCount = Configs::RW_COIN_MULTIPLIER_COUNT;

// Five finite, positive numbers, or nothing. Infinity is refused too: a multiplier that large
// would overflow the coin count it multiplies.
std::optional<std::vector<float>> ParseMultipliers(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    auto doc = platform::TryParseJson(*text);
    // All or nothing: a list that is one entry short or long is refused whole, never padded or
    // cut.
    if (!doc || !doc->is_array() || doc->size() != kMultiplierCount) return std::nullopt;
    std::vector<float> values;
    values.reserve(kMultiplierCount);
    for (const auto& item : *doc) {
        if (!item.is_number()) return std::nullopt;
        const auto value = static_cast<float>(item.get<double>());
        // Tested after narrowing to float, so a tiny double such as 1e-60, which becomes 0, is
        // refused too.
        if (!std::isfinite(value) || !(value > 0.f)) return std::nullopt;
        values.push_back(value);
    }
    return values;
}

}  // namespace

// The two gates are alternatives: with the active-day switch on, the grace period is not consulted
// at all. The placement has no influence on the answer.
bool Configs::CanShowRewarded(std::string_view /*placement*/) {
    if (ENABLE_SHOW_RW_BY_RRDAY()) return PlayerFacts::ActiveDay() >= TARGET_RRDAY_SHOW_RW();
    return CanShowRewardPeriod();
}

int32_t Configs::COIN_REWARD_ENDGAME() {
    const int32_t value = CV_Data::GetIntData("coin_reward_endgame");
    // Zero and negative values fall back as well, so a win pays at least 1 coin whenever
    // WIN_REWARD does.
    return value < 1 ? WIN_REWARD : value;
}

int32_t Configs::LEVEL_SHOW_REWARD_ENDGAME() {
    return CV_Data::GetIntData("level_show_reward_endgame");
}

int32_t Configs::COIN_MULT_RW_MODE() {
    return NormalizeCoinMultRwMode(CV_Data::GetIntData(COIN_MULT_RW_REMOTE));
}

// Any number other than the disabled and limited modes reads as unlimited, so an unknown remote
// value leaves the feature on.
int32_t Configs::NormalizeCoinMultRwMode(int32_t mode) {
    return mode == COIN_MULT_RW_DISABLED || mode == COIN_MULT_RW_LIMITED ? mode : COIN_MULT_RW_UNLIMITED;
}

int32_t Configs::COIN_MULT_RW_LIMIT() {
    return std::max(0, CV_Data::GetIntData(COIN_MULT_RW_LIMIT_REMOTE));
}

std::vector<float> Configs::RW_COIN_MULTIPLIERS() {
    // One bad entry drops the whole remote list; remote and default multipliers are never mixed.
    return ParseMultipliers(CV_Data::GetStringData(RW_COIN_MULTIPLIER_REMOTE))
        .value_or(std::vector<float>(DEFAULT_RW_COIN_MULTIPLIERS.begin(), DEFAULT_RW_COIN_MULTIPLIERS.end()));
}

int32_t Configs::RW_COIN_MULT_OPTION() {
    return NormalizeRwCoinMultOption(CV_Data::GetIntData(RW_COIN_MULT_OPTION_REMOTE));
}

int32_t Configs::NormalizeRwCoinMultOption(int32_t option) {
    // The range test relies on the option constants being consecutive from the slider to the fixed
    // x2.
    return option >= RW_COIN_MULT_OPTION_SLIDER && option <= RW_COIN_MULT_OPTION_FIXED_X2 ? option
                                                                                        : RW_COIN_MULT_OPTION_SLIDER;
}

bool Configs::CanUseCoinMultRwToday(int32_t mode, int32_t limit, int32_t usedToday) {
    if (mode == COIN_MULT_RW_DISABLED) return false;
    // With a limit of 3, uses 0, 1 and 2 pass and the next is refused; a limit of 0 or less
    // refuses from the start.
    if (mode == COIN_MULT_RW_LIMITED) return std::max(0, usedToday) < std::max(0, limit);
    return true;
}

bool Configs::CanUseCoinMultRwToday() {
    const PlayerFacts::Record* data = PlayerFacts::LiveRecord();
    // Without a live player record the day counts as unused.
    return CanUseCoinMultRwToday(COIN_MULT_RW_MODE(), COIN_MULT_RW_LIMIT(), data ? data->TotalCoinMultRwUsed() : 0);
}

int32_t Configs::TUT_BOOSTER_AFTER_TUTORIAL_COUNT() {
    // Clamped at 0, so the grant count built on it is at least 1.
    return std::max(0, CV_Data::GetIntData(TUT_BOOSTER_REMOTE));
}

int32_t Configs::TUT_BOOSTER_GRANT_COUNT() {
    // The tutorial spends one booster, so it grants what should be left plus that one.
    return TUT_BOOSTER_AFTER_TUTORIAL_COUNT() + 1;
}

int32_t Configs::HardLevelKitDuration(int32_t packIndex) {
    switch (packIndex) {
        case 1:
            return 300;
        case 2:
            return 600;
        case 3:
            return 900;
        default:
            // Also the answer for 0 and negative indexes, not just for packs above 3.
            return 1200;
    }
}

// The cases are bare numbers, so reordering the tier enum would silently shift the durations. An
// unlisted tier gets the shortest one, unlike the pack overload, whose default is the longest.
int32_t Configs::HardLevelKitDuration(UserSegmentTier tier) {
    // F 0, D 1, C 2, B 3, A 4, S 5, SS 6.
    switch (static_cast<int32_t>(tier)) {
        case 2:
            return 600;
        case 3:
        case 4:
            return 900;
        case 5:
        case 6:
            return 1200;
        default:
            return 300;
    }
}

platform::DateTime Configs::BASE_WEEK_ODD_DATE() {
    return platform::DateTime(2025, 12, 22);
}

platform::DateTime Configs::PURCHASE_BONUS_BASE_WEEK_EVEN_DATE() {
    return platform::DateTime(2026, 8, 5);
}

std::string Configs::FormatMultiplier(float multiplier) {
    // 2 gives "x2" and 1.5 gives "x1.5"; at most two decimals are kept.
    return "x" + platform::ToString(multiplier, "0.##");
}
