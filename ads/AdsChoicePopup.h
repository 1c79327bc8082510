#pragma once
// The ad-choice prompt the home flow opens once for a player who has seen ads but not bought
// no-ads. Here only its frame: a close button; the no-ads offers it leads to come with the no-ads
// offer screens.
#include <functional>

#include "home/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;

class AdsChoicePopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "AdsChoicePopup";
    // Registers the template: "BtnClose" (idempotent).
    static void RegisterTemplate();

    platform::Ref<KitButton> btnClose;

    void OnClickClose();

    void Awake() override;
    void OnDestroy() override;

  private:
    KitClickHook hookClose_;
};
