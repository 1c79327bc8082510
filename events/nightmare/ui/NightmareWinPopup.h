#pragma once
// The win popup of a nightmare level: the tokens earned, and the player's row climbing the board
// from the rank before the run to the rank after it.
#include "ui_kit/frames/FrameBase.h"

class NightmareWinPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NightmareWinPopup";

    static void RegisterTemplates();
};
