/*
 * Lists a difficulty class once per phase, while RuviCount grows on every call.
 */
#include "gameplay/level/PhaseInfo.h"

#include <algorithm>

void PhaseInfo::AddPhaseDiffcult(PhaseDiffcult difficulty, int32_t count) {
    if (std::find(Difficults.begin(), Difficults.end(), difficulty) == Difficults.end())
        Difficults.push_back(difficulty);
    RuviCount += count;
}
