#pragma once
// The win-streak button on the home screen (one plain, one Halloween-themed; the home screen
// decides which one is active). Least form: it shows while a streak payload exists and its tap
// opens the board of the current theme (WinStreakPopupNames::CurrentBoard). Its progress ring,
// reward badge and streak effect come with a later issue: until then UpdateProgression has nothing
// to animate, so it never holds the home auto-popup gate, and the button keeps no progression
// cache to forget or reconcile.
//
// The operations are virtual so that a test can record what the home screen and the manager ask.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

class WinStreakHomeBtn : public platform::Behaviour {
  public:
    // Binds the tap of the kit button on the button's object to OnClick (again on every call).
    virtual void Init();
    // Animates the progress gained since the last visit; getGate: hold the gate "win_streak"
    // while it animates. Least form: nothing to animate, the gate is never held.
    virtual void UpdateProgression(bool getGate);
    // Shows the button while a streak payload exists; hidden without one.
    virtual void CheckShowButton();
    // Forgets the progression the button last showed, so the next update starts from the
    // strategy now in use (the manager calls it when the strategy id changes). Least form: the
    // button keeps no progression cache yet, so there is nothing to forget.
    virtual void ResetProgressionCache();
    // Clears the button's run-time state after the cycle was rolled back against trusted time.
    // Least form: the button holds no animation or gate yet, so there is nothing to clear.
    virtual void ReconcileRuntimeAfterRollback();
    // Opens the board unless the interaction clock check fails (it shows its own tooltip).
    virtual void OnClick();

    void OnDestroy() override;

    // Whether there is a streak to show: the win-streak payload is stored.
    static bool HasStreakPayload();

  private:
    KitClickHook hookClick_;
};
