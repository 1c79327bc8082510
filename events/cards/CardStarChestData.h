#pragma once
// The star chests: stars buy a chest of rewards.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "ui_kit/rewards/Reward.h"

class CardConfigSO;

enum class StarChestType : int32_t { Bronze = 0, Silver = 1, Gold = 2 };

struct StarChestUnit {
    int32_t starRequire = 0;
    StarChestType type = StarChestType::Bronze;
    std::vector<Reward> rewards;
};
PLATFORM_RECORD(StarChestUnit, starRequire, type, rewards)

class CardStarChestData {
  public:
    std::vector<StarChestUnit> starChestDatas;
    // Set when the configuration links its parts.
    CardConfigSO* cardConfig = nullptr;

    // The first unit of that type; else an error and the first unit (nullptr for an empty list).
    const StarChestUnit* GetStarChestByType(StarChestType type) const;
    // Grants each reward of the unit, in order, with reason "exchange". Paying the stars is the
    // caller's.
    void ClaimStarChest(const StarChestUnit& starChestUnit, const std::string& placement) const;
};
PLATFORM_RECORD(CardStarChestData, starChestDatas)
