#include "gameplay/level/NextBoxColorChooser.h"

#include <climits>

#include "gameplay/level/GameManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"

RuviColor NextBoxColorChooser::Choose(GameManager& gm, bool forceMinPriority) {
    if (forceMinPriority) return ChooseEasiest(gm);
    for (auto& [color, priorities] : gm.CollectPriorityLists()) {
        if (!IsRealRuviColor(color)) continue;
        if (static_cast<int32_t>(priorities.size()) >= gm.CountMissingSlotsInBoxes(color) + 3) return color;
    }
    return RuviColor::None;
}

RuviColor NextBoxColorChooser::ChooseEasiest(GameManager& gm) {
    RuviColor best = RuviColor::None;
    int32_t bestSum = INT32_MAX;
    for (auto& [color, priorities] : gm.CollectPriorityLists()) {
        if (!IsRealRuviColor(color)) continue;
        const size_t missing = static_cast<size_t>(gm.CountMissingSlotsInBoxes(color));
        if (priorities.size() < missing + 3) continue;
        const int32_t sum = priorities[missing] + priorities[missing + 1] + priorities[missing + 2];
        if (sum < bestSum) {
            bestSum = sum;
            best = color;
        }
    }
    return best;
}

RuviColor NextBoxColorChooser::ChooseRevive() {
    auto* area = WaitingAreaManager::Instance();
    return area ? area->GetColorToUnlockNextBoxRevive() : RuviColor::None;
}
