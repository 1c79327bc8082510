#pragma once
// Opened by the start step once per session: starts the mini-game and leads into the board.
#include <functional>

#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;

class AnniversaryStartPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "AnniversaryStartPopUp";
    static void RegisterTemplates();

    // The home flow's step this popup is opened by, known by its class name, and the reasons of
    // its pause while the board shows.
    static constexpr const char* StartStepName = "AnniversaryStartStepSO";
    static constexpr const char* PauseReason = "open_birthday_box_main";
    static constexpr const char* ResumeReason = "birthday_box_main_closed";

    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnStartPlay;

    // Starts the mini-game session (the 5 starting pickaxes) and clears the latch.
    void Init();
    void OnClose();
    void OnStartPlay();

    bool IsClicked() const { return _isClicked; }

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

  private:
    bool _isClicked = false;
    KitClickHook hookClose_;
    KitClickHook hookStartPlay_;
};
