#pragma once
// Thanks the player for a piggy-bank purchase (pushed by the purchase manager) and leads back to
// the piggy-bank popup: over an open one its unlock sequence runs, else a new one opens and plays
// it when shown. Main thread only.
#include <functional>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;

class PiggyBankPurchaseSuccessPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "PiggyBankPurchaseSuccessPopup";
    static void RegisterTemplate();

    platform::Ref<KitButton> btnClose;

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;
    void OnClose();

  private:
    KitClickHook hookClose_;
    bool closing_ = false;
};
