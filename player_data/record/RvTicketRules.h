#pragma once
// The count rules of rewarded-ad tickets, free of any state. The stock is a 32-bit count in the
// player record; a negative stored count (a hand-edited or damaged save) reads as none, and a
// grant near the largest count stops there instead of wrapping into a debt.
#include <cstdint>
#include <string>
#include <string_view>

class RvTicketRules {
  public:
    // Tickets spent per rewarded request, and the reason of the spend event.
    static constexpr int32_t Cost = 1;
    static constexpr const char* SpendReason = "use";

    static int32_t Sanitize(int32_t count) { return count < 0 ? 0 : count; }
    // The sanitized count when amount < 1; else the sanitized count plus amount, or 2147483647
    // when that sum overflows.
    static int32_t Add(int32_t count, int32_t amount);
    static bool CanConsume(int32_t count) { return count > 0; }
    // count - 1 when count >= 1, else 0.
    static int32_t Consume(int32_t count) { return count < 1 ? 0 : count - 1; }
    // "reward_" + the rewarded placement, lower-cased (ASCII only, whatever the device's locale).
    static std::string SpendPlacement(std::string_view rewardedPlacement);
};
