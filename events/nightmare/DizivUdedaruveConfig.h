#pragma once
// The Nightmare leaderboard event's configuration as the level outcome reads it: the coin cost of
// each revive of an attempt. Least form: the event's configuration download comes with the event;
// until then the list is empty (no Nightmare level can be played) and tests fill it.
#include <cstdint>
#include <vector>

struct DizivUdedaruveConfig {
    // Cost of the first, second, ... revive of an attempt.
    std::vector<int32_t> reviveCosts;
    // The undiscounted price shown struck through next to a cheaper revive; 0 stands for the
    // first entry of the list.
    int32_t fullReviveCost = 0;

    // The entry for `revivesSoFar` (negative counts as 0), the last one past the end; none (false)
    // while the list is empty.
    bool TryGetReviveCost(int32_t revivesSoFar, int32_t& cost) const {
        if (reviveCosts.empty()) return false;
        const auto index = static_cast<size_t>(revivesSoFar < 0 ? 0 : revivesSoFar);
        cost = index < reviveCosts.size() ? reviveCosts[index] : reviveCosts.back();
        return true;
    }
    int32_t GetFullReviveCost() const {
        if (fullReviveCost > 0) return fullReviveCost;
        return reviveCosts.empty() ? 0 : reviveCosts.front();
    }
};
