#pragma once
// The animated explanation of the season pass; its close button shows only once the animation
// has played. The board's info and progress-bar buttons open it, and the unlock popup opens it in
// the first cycle of a skin (over the board, whose first-time presentation starts when it hides).
#include "ui_kit/frames/FrameBase.h"

class MasterPassTutorialPopup : public FrameBase {
  public:
    // The explanation popups of the four skins (idempotent).
    static void RegisterTemplates();
};
