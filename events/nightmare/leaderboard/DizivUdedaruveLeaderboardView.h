#pragma once
// The group board as the event's screens see it. Only the lookup of the player's row is here; the
// cached board, the player's profile and the milestone progress come with the leaderboard client.
#include <vector>

#include "events/nightmare/leaderboard/DizivUdedaruveLbTypes.h"

class DizivUdedaruveLeaderboardView {
  public:
    // The first row marked as the player's; a default row (rank 0, empty fields) when none is.
    static DizivUdedaruveLeaderboardEntry FindPlayer(const std::vector<DizivUdedaruveLeaderboardEntry>& entries) {
        for (const auto& entry : entries)
            if (entry.IsPlayer) return entry;
        return {};
    }

    // Drops the cached group board, as when the player's identity at the service changes. No board
    // is cached yet (the cache comes with the leaderboard client), so there is nothing to drop.
    static void InvalidateCache() {}
};
