#include "home/widgets/MasterPassButtonPlay.h"

#include "events/EventService.h"
#include "events/streaks/season_pass/MasterPassService.h"

void MasterPassButtonPlay::ChangeMode(LevelModeType mode) {
    modeType = mode;
    Refresh();
}

void MasterPassButtonPlay::Refresh() {
    bool seasonRuns = false;
    if (EventService::IsMasterPassEnabled())
        if (const MasterPassPayload* payload = MasterPassService::FindPayload())
            seasonRuns = payload->startedSession && !payload->endedSession;
    if (auto* tag = tagX2.Get()) tag->SetActive(seasonRuns && modeType == LevelModeType::Hard);
    if (auto* tag = tagX3.Get()) tag->SetActive(seasonRuns && modeType == LevelModeType::VeryHard);
}
