#include "events/nightmare/DizivUdedaruveCadence.h"

// Placeholder: the cadence rules.
bool DizivUdedaruveCadence::IsNextLevelNightmare(const Payload*, const Config*) { return false; }
void DizivUdedaruveCadence::OnNormalLevelWon(Payload*, const Config*) {}
bool DizivUdedaruveCadence::TryStartNightmare(Payload*, const Config*, int32_t& nightmareIndex) {
    nightmareIndex = 0;
    return false;
}
bool DizivUdedaruveCadence::TryGetInProgressNightmare(const Payload*, int32_t& nightmareIndex) {
    nightmareIndex = 0;
    return false;
}
void DizivUdedaruveCadence::FinishNightmare(Payload*) {}
bool DizivUdedaruveCadence::RecoverInterruptedNightmare(Payload*) { return false; }
int32_t DizivUdedaruveCadence::GetNextReviveCost(const Payload*, const Config*) { return 0; }
void DizivUdedaruveCadence::OnRevived(Payload*) {}
int32_t DizivUdedaruveCadence::GetLevelSlot(int32_t, int32_t) { return 0; }
bool DizivUdedaruveCadence::TryJoin(Payload*, int64_t, int32_t) { return false; }
bool DizivUdedaruveCadence::IsProvisionalJoin(const Payload*) { return false; }
bool DizivUdedaruveCadence::ConfirmJoin(Payload*, int64_t) { return false; }
DizivUdedaruveProvisionalJoinDecision DizivUdedaruveCadence::DecideProvisionalJoin(const Payload*,
                                                                                  DizivUdedaruvePhase) {
    return DizivUdedaruveProvisionalJoinDecision::None;
}
std::vector<DizivUdedaruveHomeSlot> DizivUdedaruveCadence::BuildHomeSlots(const Payload*, const Config*, int32_t,
                                                                          int32_t) {
    return {};
}
