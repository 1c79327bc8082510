#pragma once
// The pick-your-poison pack's six reward slots, parsed from the remote text
// "IAP_pick_your_poison_pack_config". The text is strict: a JSON array of exactly six objects,
// each with a non-empty "item" array of {"type": string, "amount": integer in 1..2147483647}.
// Any fault anywhere rejects the whole text, and the built-in slots apply instead, so a broken
// remote value never shows a half-configured pack.
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui_kit/rewards/Reward.h"

class NightmareIapConfig {
  public:
    static constexpr const char* RemoteKey = "IAP_pick_your_poison_pack_config";
    static constexpr const char* LifecycleRemoteKey = "IAP_pick_your_poison_pack_lifecycle";
    static constexpr int32_t SlotCount = 6;
    static constexpr int32_t PickCount = 3;
    static constexpr int32_t MaxPurchases = 5;
    static constexpr const char* PackRainbowKey = "pack_rainbow";
    static constexpr const char* DoubleNightmareTokenKey = "double_nightmare_token";
    static const char* const DefaultJson;

    // Slot 0 to slot 5; the first reward of a slot is the one shown for it, all are granted.
    const std::vector<std::vector<Reward>>& Slots() const { return slots_; }

    // The text when it passes TryParse, else DefaultJson.
    static NightmareIapConfig Parse(std::string_view text);
    // False for blank text and for anything the format above rejects (never throws).
    static bool TryParse(std::string_view text, NightmareIapConfig& config);
    // Type text trimmed and matched ignoring case: the two pack keys, else the common reward keys.
    static bool TryMapType(std::string_view text, Reward::Type& type);

    // For each index in order that names a slot, a copy of every reward of that slot.
    std::vector<Reward> RewardsFor(const std::vector<int32_t>& slotIndices) const;

  private:
    std::vector<std::vector<Reward>> slots_;
};
