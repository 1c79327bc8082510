#pragma once
// The ticket of one showing of the welcome-back popup, made by the service and shared with the
// popup. It is void once the player record it belongs to is replaced (a cloud restore).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/time/DateTime.h"
#include "player_data/record/WelcomeBackState.h"
#include "ui_kit/rewards/Reward.h"

class GameData;

struct WelcomeBackPresentation {
    std::string cycleId;
    WelcomeBackTier tier = WelcomeBackTier::None;
    int32_t step = 0;
    // The player record the ticket belongs to; compared, never dereferenced once replaced.
    const GameData* data = nullptr;
    bool shown = false;
    bool closed = false;
    bool claimed = false;
    bool inspected = false;
    int32_t openIndex = 0;
    platform::DateTime openedAt;
    // What the claim granted, for the reward popup afterwards.
    std::vector<Reward> claimedRewards;
};
