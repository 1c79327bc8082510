#pragma once
// The win-streak button on the home screen (one plain, one Halloween-themed; the home screen
// decides which one is active). Least form: the board it opens and its progression animation are
// not built yet. Until then the button stays hidden, even with a streak running (a button that
// opened nothing would be a lie), Init binds nothing, and UpdateProgression has nothing to
// animate, so it never holds the home auto-popup gate.
//
// The operations are virtual so that a test can record what the home screen and the manager ask.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class WinStreakHomeBtn : public platform::Behaviour {
  public:
    // Binds the button's tap (to the win-streak popup, which comes with the feature).
    virtual void Init();
    // Animates the progress gained since the last visit; getGate: hold the gate "win_streak"
    // while it animates. Nothing to animate without a streak payload.
    virtual void UpdateProgression(bool getGate);
    // Shows the button while the streak is live; hidden without a payload.
    virtual void CheckShowButton();
    // Forgets the progression the button last showed, so the next update starts from the
    // strategy now in use (the manager calls it when the strategy id changes). Least form: the
    // button keeps no progression cache yet, so there is nothing to forget.
    virtual void ResetProgressionCache();
    // Clears the button's run-time state after the cycle was rolled back against trusted time.
    // Least form: the button holds no animation or gate yet, so there is nothing to clear.
    virtual void ReconcileRuntimeAfterRollback();

    // Whether the button has a board to open and a streak to show: not before the board exists.
    static bool HasStreakPayload() { return false; }
};
