#pragma once
// Opened by the start step once per session: starts the mini-game and leads into the board.
#include "ui_kit/frames/FrameBase.h"

class AnniversaryStartPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "AnniversaryStartPopUp";
    static void RegisterTemplates();

    // Starts the mini-game session (the 5 starting pickaxes) and clears the latch.
    void Init();
    void OnClose();
    void OnStartPlay();
};
