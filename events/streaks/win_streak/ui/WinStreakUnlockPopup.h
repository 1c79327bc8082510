#pragma once
// The popup that announces the win streak: the first time the player meets it, or after joining a
// new cycle. The win-streak start step of the home flow pushes it under
// WinStreakPopupNames::CurrentUnlock and calls Init. Play opens the board (pausing the home flow
// on the start step, which the board's Close resumes); Close just hides it.
//
// Least form: the announcement is a title, a line of text and the two buttons. It lacks the
// themed art and the entrance animation of a finished popup; the Halloween template differs only
// in its title and colour. Init hides Close and no logic shows it again (only a template's own
// presentation could): the way on is Play, which opens the board, whose Close leaves.
#include <cstdint>

#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;

enum class WinStreakUnlockDataEventType : int32_t { FirstTime = 0, ReJoined = 1 };

class WinStreakUnlockPopup : public FrameBase {
  public:
    // "WinStreakUnlockPopup" and "WinStreakHalloweenUnlockPopup" (idempotent).
    static void RegisterTemplates();

    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnStartPlay;

    void Awake() override;
    void OnDestroy() override;

    // Stores the event type, frees the latch, counts the open as automatic and hides Close.
    void Init(WinStreakUnlockDataEventType eventType);
    void ResetData() { _isClicked = false; }
    // Once per opening (latched): the close report, then hide.
    void OnClose();
    // Only when the interaction clock check passes and the latch is free.
    void OnStartPlay();
    // Pauses the flow on the start step, hides, reports "proceed" and opens the board.
    void OnBtnPlayClick();

    WinStreakUnlockDataEventType EventType() const { return _eventType; }
    bool IsClicked() const { return _isClicked; }

  private:
    WinStreakUnlockDataEventType _eventType = WinStreakUnlockDataEventType::FirstTime;
    bool _isClicked = false;
    KitClickHook hookClose_;
    KitClickHook hookPlay_;
};
