#pragma once
// The chest drop's step of the home auto-popup flow. Back on the home screen it either plays the
// completion of a tier on the home bar and opens the reward popup (an opening session waits), or
// only animates a changed win count on the bar (a win or a loss since the bar last showed); the
// latter stays outside the flow's show quota and counters. The flow is paused on this step and
// the menu bar blocked while it runs; both are released however the routine ends.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class CardChestDropConfig;
class CardConfigSO;
class StarDropChestData;

// What the step asks of the home chest-drop bar (ProgressBarWinStreak derives from it). A step
// handed none (ChestDropStepSO::Init) uses the bar on the home screen.
class ChestDropStepBar : public platform::Behaviour {
  public:
    // Shows the saved win count: animated when it went up, at once when it went down.
    virtual platform::Routine CoRevealPendingChange() = 0;
    // Fills the tier's cells from fromStreak to toStreak.
    virtual platform::Routine CoPlayAchieveSequence(const StarDropChestData* tier, int32_t fromStreak,
                                                    int32_t toStreak) = 0;
    // The current tier at its saved count.
    virtual void RefreshUI() = 0;
};

class ChestDropStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "ChestDropStepSO";
    enum class Reason : int32_t { TierCompleted = 0, StreakChangedOnly = 1 };

    // The configuration it reads; the game's own when left unset.
    CardConfigSO* cardConfig = nullptr;
    const CardChestDropConfig* chestDropConfig = nullptr;
    float delayBeforeShowPopup = 0.5f;

    // The category stays the flow's default (Utility), as every shipped step's: its place in the
    // profile is its order.
    ChestDropStepSO() = default;

    void Init(ChestDropStepBar* progressBarWinStreak) { _progressBarWinStreak = progressBarWinStreak; }
    // The bar handed to Init, else the one on the home screen, else none.
    ChestDropStepBar* Bar() const;

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;

  private:
    platform::Ref<ChestDropStepBar> _progressBarWinStreak;
};
