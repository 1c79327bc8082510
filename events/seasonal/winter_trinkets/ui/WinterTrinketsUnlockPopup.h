#pragma once
// The Winter Trinkets unlock popup of the start step: Init starts the mini-game (payload started,
// board set up with 3 pickaxes); close lets the flow go on, play opens the board with the flow
// paused until it hides. Each button works once per show.
#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;

class WinterTrinketsUnlockPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "WinterTrinketsUnlockPopup";
    static void RegisterTemplates();

    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnStartPlay;

    void Init();
    void ResetData() { isClicked_ = false; }
    void OnClose();
    void OnStartPlay();

    void Awake() override;
    void OnDestroy() override;

  private:
    bool isClicked_ = false;
    KitClickHook hookClose_;
    KitClickHook hookPlay_;
};
