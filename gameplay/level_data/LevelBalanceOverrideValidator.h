#pragma once
// Whether a balance entry fits the loaded template: its Random colours must cover exactly the
// template's Random inner layers, and every colour must still fill whole boxes of three.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gameplay/level_data/BalanceOverrideConfig.h"
#include "gameplay/model/RuviColor.h"

class LevelRuviInfoHolder;

// What the loaded template holds.
struct LevelBalanceProfile {
    // Surface pieces and Fixed inner layers, per colour.
    std::map<RuviColor, int32_t> FixedColorCounts;
    int32_t RandomSlotCount = 0;
    std::vector<int32_t> Thresholds;
    std::vector<ColorCountEntry> RandomColors;

    static LevelBalanceProfile FromHolder(const LevelRuviInfoHolder& holder);
};

class LevelBalanceOverrideValidator {
  public:
    static constexpr int32_t PiecesPerBox = 3;

    // True when the entry may be applied; else false with the reason. No entry or no profile is
    // valid. The entry's thresholds are not compared with the template.
    static bool Validate(const BalanceOverrideEntry* entry, const LevelBalanceProfile* profile, std::string& reason);
};
