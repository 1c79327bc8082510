/*
 * Supplies the event's default answers and chooses the source that the home path reads. The base
 * methods report no event, so a derived source need only replace what it supports. Current picks
 * the installed source, then the default, then a built-in absent one.
 */
#include "home/widgets/LevelHomeNightmare.h"

namespace {

// The source of a game without the event: no slots, times or flows, nothing revealed.
class AbsentNightmareSource final : public LevelHomeNightmare {};

}  // namespace

std::optional<std::vector<DizivUdedaruveHomeSlot>> LevelHomeNightmare::GetHomeSlots(int32_t, int32_t) {
    return std::nullopt;
}
bool LevelHomeNightmare::IsHomeSlotsRevealed() {
    return false;
}
void LevelHomeNightmare::MarkHomeSlotsRevealed() {}
void LevelHomeNightmare::RecoverInterruptedNightmare() {}
bool LevelHomeNightmare::CanJoin(int32_t) {
    return false;
}
// The seconds argument is left untouched on false, so callers may read it only after true.
bool LevelHomeNightmare::TryGetTimeUntilStart(int32_t, double&) {
    return false;
}
bool LevelHomeNightmare::TryGetTimeUntilEnd(double&) {
    return false;
}
bool LevelHomeNightmare::IsWaitingForEndFlow() {
    return false;
}
bool LevelHomeNightmare::CanRunEndFlow() {
    return false;
}
bool LevelHomeNightmare::IsRunningEnd() {
    return false;
}
bool LevelHomeNightmare::IsAutoEndBlockedThisVisit() {
    return false;
}
bool LevelHomeNightmare::IsEndDeferredThisVisit() {
    return false;
}
platform::Routine LevelHomeNightmare::RunStart() {
    co_return;
}
platform::Routine LevelHomeNightmare::RunEnd() {
    co_return;
}
platform::Routine LevelHomeNightmare::RunEndFromClick() {
    co_return;
}

LevelHomeNightmare& LevelHomeNightmare::Current() {
    // Looked up on each call, so a newly installed source takes effect at the next one.
    if (installed_) return *installed_;
    if (default_) return *default_;
    static AbsentNightmareSource absent;
    return absent;
}

// Passing null removes the source, and Current falls back to the default.
void LevelHomeNightmare::Install(LevelHomeNightmare* source) {
    installed_ = source;
}

void LevelHomeNightmare::InstallDefault(LevelHomeNightmare* source) {
    default_ = source;
}
