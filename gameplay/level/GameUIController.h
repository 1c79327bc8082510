#pragma once
// The play screen of a level: the lose warning the waiting area drives and the end-of-level flows
// (the win popup, the continue popup). The HUD itself (counters, boosters, buttons, the warning's
// look) comes with the play screen.
#include <functional>

#include "gameplay/LevelModeType.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

class Slot;

class GameUIController : public platform::Behaviour {
  public:
    static GameUIController* Instance() { return instance_.Get(); }

    // Shows (true) or hides the warning that one waiting slot is left.
    void PlayWarningLose(bool show) { isWarningLose = show; }
    bool IsWarningLose() const { return isWarningLose; }

    // ---- end of a level ----
    // Set while an end-of-level flow runs (the settings and no-ads buttons ignore clicks).
    bool isLockClick = false;
    // Win: level-end analytics, lock, the mode's Thanksgiving progress, then once every box has
    // closed the interstitial and the win popup.
    void HandleWinDelayed();
    // The developer win: the same without waiting for the boxes or fading the HUD.
    void HandleWinForCheat();
    // Loss: lock, then the continue popup 0.25 s later (no slot), or 0.18 s after the slot's
    // arrival animation has ended.
    void HandleLoseDelayed(Slot* slot);
    void HandleLose();
    void ShowPopupRevive(float waitTime);
    platform::Routine ShowWinPopupFlow(LevelModeType mode);
    // Calls onFinish after the interstitial, or at once when none may show.
    void OpenWinLevelInterstitial(std::function<void()> onFinish);
    // Normal for a leaderboard level, else the catalogue's mode of the level played.
    static LevelModeType GetWinLevelModeType();
    void CheckThanksGivingFirstTryWin();
    void ReleaseLockClickUI() { isLockClick = false; }
    // The zoom slider comes with the HUD; its interactivity is kept for it.
    void EnableSliderInteract(bool value) { sliderInteractable = value; }
    bool sliderInteractable = true;
    // The HUD fade comes with the HUD: the wait keeps the flow's pacing.
    platform::Routine FadeOutAllUI(float duration);
    // The level's last win was its first try (no counted loss after the win's compensation).
    bool firstTryWin = false;
    // The play screen of the scene; until the scene holds one, the end-of-level side lives on the
    // given object (the level manager's).
    static GameUIController& Ensure(platform::GameObject& fallbackHost);

    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_.Get() == this) instance_.Reset();
    }

  private:
    // The win flow's one-shot wait for every box to close.
    platform::Event<>::Callback pendingWinHandler_;
    // The lose flow's one-shot wait for the last piece's arrival.
    platform::Event<>::Callback pendingLoseHandler_;
    static inline platform::Ref<GameUIController> instance_;
    bool isWarningLose = false;
};
