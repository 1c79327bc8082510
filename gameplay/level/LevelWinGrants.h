#pragma once
// The grants a won normal level hands out, one entry per grant, walked by
// GameManager::GrantLevelWinFeatures after the record holds the next level number. The puzzle core
// registers its own (the forced popups it knows, the events it joins); each feature registers what
// it counts on a win from its own folder at boot (wiring::Gameplay). A feature that registers
// nothing grants nothing.
//
// The order values below keep the grants in the order the win has always run them: the forced
// popups first (a popup list keeps its marks in that order), then the events joined, then each
// feature's counters.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/bases/Registry.h"
#include "framework/events/LevelModeType.h"

class GameManager;

class LevelWinGrants {
  public:
    // One grant; it guards its own feature's switches and record, and a throw is caught and logged
    // under its key ("[GameManager] <key> failed: ...") without keeping the others back.
    using Grant = std::function<void(GameManager&)>;
    using Entries = Registry<std::string, Grant>;

    static Entries& All();

    enum Order : int32_t {
        RatingsPopup = 100,
        NotificationPrompt = 200,
        MilestonePopups = 300,
        WinStreakPopup = 400,
        JoinEvents = 500,
        KeyTokens = 600,
        HalloweenCandies = 700,
        Avatars = 800,
        MasterPassTokens = 900,
        WinterTrinkets = 1000,
        AnniversaryPickaxes = 1100,
        PiggyBank = 1200,
    };

    // The puzzle core's own grants.
    static void RegisterGameplayGrants();
    static void UnregisterGameplayGrants();

    // What the grants read of the win.
    // The order level after the win (the record already holds it); 0 without a record.
    static int32_t NextLevel();
    // The won level's mode (Normal without the level config).
    static LevelModeType WonMode(const GameManager& gm);
    // Whether the player has joined the event's current cycle.
    static bool HasJoinedSnapshot(const char* eventId);
};
