#pragma once
// The live-ops event switches, joining and payload storage. The event framework comes later;
// until then no event is enabled and nobody has joined any.
#include <string>

class EventService {
  public:
    // Whether the event "starterpack_option" is enabled.
    static bool IsStarterPackIapEnabled() { return false; }
    // Whether the event "token_collection" is enabled.
    static bool IsTokenCollectionEnabled() { return false; }
    // Whether the events "master_pass" and "piggy_bank" are enabled.
    static bool IsMasterPassEnabled() { return false; }
    static bool IsPiggyBankEnabled() { return false; }
    // The Christmas mini-game is switched off in this version of the game (not a stand-in).
    static bool IsChristmasMinigame() { return false; }
    // Whether the event index records the player as joined to the event.
    static bool HasJoined(const std::string& /*eventId*/) { return false; }
};
