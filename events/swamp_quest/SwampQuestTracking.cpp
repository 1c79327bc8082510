// Placeholder: the analytics reports are being built.
#include "events/swamp_quest/SwampQuestTracking.h"

void SwampQuestTracking::TrackStep(const SwampQuestState*, int64_t, int64_t) {}
void SwampQuestTracking::TrackStage(const SwampQuestState*, int64_t) {}
void SwampQuestTracking::TrackStartPopupShown(SwampQuestEvent*, bool) {}
void SwampQuestTracking::TrackStartPopupClosed(bool) {}
void SwampQuestTracking::TrackMainOpened(bool) {}
void SwampQuestTracking::TrackMainAction(MainAction) {}
void SwampQuestTracking::TrackMainInspect() {}
void SwampQuestTracking::TrackMainClosed() {}
void SwampQuestTracking::ResetForTests() {}
