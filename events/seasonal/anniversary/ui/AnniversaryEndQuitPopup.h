#pragma once
// Asks whether to stay for a last go on the board or to quit the session; its close button quits.
#include <functional>

#include "ui_kit/frames/FrameBase.h"

class AnniversaryEndQuitPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "AnniversaryEndQuitPopup";
    static void RegisterTemplates();

    void Init(std::function<void()> stayAction, std::function<void()> quitAction);
    void OnStay();
    void OnQuit();
};
