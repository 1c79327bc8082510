#pragma once
// The Nightmare leaderboard event's remote configuration, read from the JSON text under
// "diziv_udedaruve_config" with the engine's rules for plain records, for example
// {"enable":true,"unlock_level":50,"diziv_udedaruve_cadence":[0,2,3,4,5],"nightmare_revive_cost":[280,380]}.
// Malformed text never reaches the callers: it gives the default configuration, in which the
// event is off.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"

struct DizivUdedaruveConfig {
    static constexpr int32_t DefaultUnlockLevel = 50;
    // Fresh copies each call: changing a parsed configuration never changes the defaults.
    static std::vector<int32_t> DefaultCadence() { return {0, 2, 3, 4, 5}; }
    static std::vector<int32_t> DefaultReviveCost() { return {280, 380}; }

    // The event is on ("enable").
    bool enable = false;
    // Unlocked for a level greater than this ("unlock_level").
    int32_t unlockLevel = DefaultUnlockLevel;
    // Normal wins needed before the n-th nightmare of the event, the last entry for every later
    // one ("diziv_udedaruve_cadence").
    std::vector<int32_t> cadence = DefaultCadence();
    // Coin price of the (n+1)-th revive in a nightmare level, the last entry for every later one
    // ("nightmare_revive_cost").
    std::vector<int32_t> reviveCosts = DefaultReviveCost();

    // Blank, malformed or non-object text: the default. An unlock level below 1 (a missing key
    // too) becomes 50; each list is sanitized against its default; "enable" stays as read.
    static DizivUdedaruveConfig Parse(std::string_view text);
    static DizivUdedaruveConfig CreateDefault() { return {}; }
    // Present and non-empty values: the same list with negative entries raised to 0; otherwise a
    // copy of the fallback (so an empty remote list stands for the default).
    static std::vector<int32_t> Sanitize(const std::vector<int32_t>& values, const std::vector<int32_t>& fallback);
    // 0 for an empty list; else the entry at the index, a negative index as 0 and one past the
    // end as the last entry.
    static int32_t AtOrLast(const std::vector<int32_t>& list, int32_t index);

    bool IsUnlocked(int32_t level) const { return unlockLevel < level; }
    int32_t GetRequiredNormalWins(int32_t nightmaresPlayed) const { return AtOrLast(cadence, nightmaresPlayed); }
    // The price of the next revive after `revivesSoFar` revives in the level.
    int32_t GetReviveCost(int32_t revivesSoFar) const { return AtOrLast(reviveCosts, revivesSoFar); }
    // The undiscounted price shown struck through next to a cheaper revive: the last entry.
    int32_t GetFullReviveCost() const;
};
PLATFORM_RECORD(DizivUdedaruveConfig, enable, (unlockLevel, "unlock_level"), (cadence, "diziv_udedaruve_cadence"),
                (reviveCosts, "nightmare_revive_cost"))
