// Nightmare runs, home slots and the event end.
#include "events/nightmare/DizivUdedaruveService.h"

// Placeholder: runs are being built on the real join; until then the stand-in answers hold.
void DizivUdedaruveService::OnLevelStarted() { HasWonNormalLevelSinceLevelStart = false; }
void DizivUdedaruveService::OnNormalLevelWon() { HasWonNormalLevelSinceLevelStart = true; }
bool DizivUdedaruveService::IsNextLevelNightmare() { return cadenceOverride_ && cadenceOverride_->nextIsNightmare; }
bool DizivUdedaruveService::TryStartNightmare(int32_t& nightmareIndex) {
    nightmareIndex = cadenceOverride_ ? cadenceOverride_->startIndex : 0;
    return cadenceOverride_ && cadenceOverride_->startAccepted;
}
bool DizivUdedaruveService::TryGetInProgressNightmare(int32_t& nightmareIndex) {
    nightmareIndex = 0;
    return false;
}
void DizivUdedaruveService::RecoverInterruptedNightmare() {}
void DizivUdedaruveService::FinishNightmare() {}
int32_t DizivUdedaruveService::ResolveFinalRewardRank(int32_t, int32_t, const std::string&) { return 0; }
