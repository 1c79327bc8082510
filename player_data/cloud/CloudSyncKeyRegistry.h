#pragma once
// The device-store entries the cloud copy of a player's progress carries, in their fixed order:
// the fixed keys, one payload per live-ops event, the season-pass counters, the card album last.
// Records under one key each (the player record, the scoring record) travel as their stored text.
// The remote level snapshots ("LevelDifficultySnapshot", "LevelBalanceOverrideSnapshot") are left
// out on purpose: they freeze what one device has entered and must not follow the player.
#include <array>
#include <string_view>
#include <vector>

#include "player_data/cloud/PrefEntry.h"

class CloudSyncKeyRegistry {
  public:
    // Built once, never changed.
    static const std::vector<PrefEntry>& Entries();
    static constexpr std::array<int, 4> MasterPassIds{0, 1, 2, 3};
    // The event ids whose payloads ("event_" + id) are synced, in the event list's order.
    static const std::vector<std::string_view>& EventIds();
    static bool Contains(std::string_view key);
};
