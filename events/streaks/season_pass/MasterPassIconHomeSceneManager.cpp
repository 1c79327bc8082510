#include "events/streaks/season_pass/MasterPassIconHomeSceneManager.h"

#include "events/streaks/season_pass/MasterPassService.h"

void MasterPassIconHomeSceneManager::SetIcon() {
    shown_ = -1;
    if (icons.empty()) return;
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    int index = payload ? MasterPassService::GetEffectiveEventId(payload) : 0;
    if (index < 0 || index >= static_cast<int>(icons.size()) || !icons[static_cast<size_t>(index)]) index = 0;
    for (size_t i = 0; i < icons.size(); ++i)
        if (icons[i]) icons[i]->SetActive(static_cast<int>(i) == index);
    shown_ = icons[static_cast<size_t>(index)] ? index : -1;
}
