/*
 * Shows at most one of two tags, recomputing both from the stored mode and from whether a pass
 * session is running.
 */
#include "home/widgets/MasterPassButtonPlay.h"

#include "events/EventService.h"
#include "home/HomeFeatureHooks.h"

void MasterPassButtonPlay::ChangeMode(LevelModeType mode) {
    modeType = mode;
    Refresh();
}

void MasterPassButtonPlay::Refresh() {
    bool seasonRuns = false;
    // The hook is asked only while the pass is enabled, and an unset hook counts as no running
    // season.
    if (EventService::IsMasterPassEnabled())
        seasonRuns = HomeFeatureHooks::passSessionRunning && HomeFeatureHooks::passSessionRunning();
    if (auto* tag = tagX2.Get()) tag->SetActive(seasonRuns && modeType == LevelModeType::Hard);
    if (auto* tag = tagX3.Get()) tag->SetActive(seasonRuns && modeType == LevelModeType::VeryHard);
}
