#pragma once
// One phase of the phase-paced box-colour choice: the pieces it still has to hand out and the
// difficulty classes it wants (the first is the target).
#include <cstdint>
#include <vector>

#include "gameplay/level_data/LevelRuviInfoConfig.h"
#include "platform/json/Record.h"

class PhaseInfo {
  public:
    PhaseInfo() = default;
    PhaseInfo(int32_t phaseId, int32_t ruviCount) : PhaseId(phaseId), RuviCount(ruviCount) {}

    // Appends the class when it is not listed yet and adds count to RuviCount.
    void AddPhaseDiffcult(PhaseDiffcult difficulty, int32_t count);

    int32_t PhaseId = 0;
    int32_t RuviCount = 0;
    std::vector<PhaseDiffcult> Difficults;
};
PLATFORM_RECORD(PhaseInfo, PhaseId, RuviCount, Difficults)
