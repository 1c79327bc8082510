/*
 * Adds reward tickets without wrapping and builds the placement name reported for spending one.
 */
#include "player_data/record/RvTicketRules.h"

#include <limits>

int32_t RvTicketRules::Add(int32_t count, int32_t amount) {
    const int32_t held = Sanitize(count);
    if (amount < 1) return held;
    int32_t sum = 0;
    // The amount is at least 1 here, so an overflow can only be upward.
    if (__builtin_add_overflow(held, amount, &sum)) return std::numeric_limits<int32_t>::max();
    return sum;
}

std::string RvTicketRules::SpendPlacement(std::string_view rewardedPlacement) {
    std::string placement = "reward_";
    placement.reserve(placement.size() + rewardedPlacement.size());
    // Lowers ASCII letters only, whatever the locale: "Home_Top" gives "reward_home_top".
    for (const char c : rewardedPlacement)
        placement.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return placement;
}
