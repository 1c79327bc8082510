#pragma once
// The popup that announces a new pass cycle. Its Play button starts the cycle (the record is
// started and saved, "master_pass_start" is sent) and opens the pass board; while the board is
// open the home flow stays at the pass start step. Without a board the flow goes on at once.
#include <string>

#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;

class MasterPassUnlockPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "MasterPassUnlockPopup";
    // Registers the template: the description and "BtnStartPlay" (idempotent).
    static void RegisterTemplate();

    platform::Ref<KitButton> btnStartPlay;

    void OnClickPlay();
    bool IsClicked() const { return isClicked; }

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

  private:
    bool isClicked = false;
    KitClickHook hookPlay_;
};
