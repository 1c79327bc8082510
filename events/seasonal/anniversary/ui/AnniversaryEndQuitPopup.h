#pragma once
// Asks whether to stay for a last go on the board or to quit the session; its close button quits.
#include <functional>

#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Text;
}  // namespace platform
class KitButton;

class AnniversaryEndQuitPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "AnniversaryEndQuitPopup";
    static void RegisterTemplates();

    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnStay;
    platform::Ref<KitButton> btnQuit;
    // "x" and the pickaxes left, written at each showing.
    platform::Ref<platform::Text> txtPickaxesAmount;

    void Init(std::function<void()> stayAction, std::function<void()> quitAction);
    void OnStay();
    void OnQuit();
    bool IsClicked() const { return _isClicked; }

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

  private:
    bool _isClicked = false;
    std::function<void()> _stayAction;
    std::function<void()> _quitAction;
    KitClickHook hookClose_;
    KitClickHook hookStay_;
    KitClickHook hookQuit_;
};
