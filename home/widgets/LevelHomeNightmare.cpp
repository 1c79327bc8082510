#include "home/widgets/LevelHomeNightmare.h"

namespace {

// The source of a game without the event: no slots, times or flows, nothing revealed.
class AbsentNightmareSource final : public LevelHomeNightmare {
  public:
    std::optional<std::vector<DizivUdedaruveHomeSlot>> GetHomeSlots(int32_t, int32_t) override {
        return std::nullopt;
    }
    bool IsHomeSlotsRevealed() override { return false; }
    void MarkHomeSlotsRevealed() override {}
    void RecoverInterruptedNightmare() override {}
    bool CanJoin(int32_t) override { return false; }
    bool TryGetTimeUntilStart(int32_t, double&) override { return false; }
    bool TryGetTimeUntilEnd(double&) override { return false; }
    bool IsWaitingForEndFlow() override { return false; }
    bool CanRunEndFlow() override { return false; }
    bool IsRunningEnd() override { return false; }
    bool IsAutoEndBlockedThisVisit() override { return false; }
    bool IsEndDeferredThisVisit() override { return false; }
    platform::Routine RunStart() override { co_return; }
    platform::Routine RunEnd() override { co_return; }
    platform::Routine RunEndFromClick() override { co_return; }
};

}  // namespace

LevelHomeNightmare& LevelHomeNightmare::Current() {
    if (installed_) return *installed_;
    if (default_) return *default_;
    static AbsentNightmareSource absent;
    return absent;
}

void LevelHomeNightmare::Install(LevelHomeNightmare* source) { installed_ = source; }

void LevelHomeNightmare::InstallDefault(LevelHomeNightmare* source) { default_ = source; }
