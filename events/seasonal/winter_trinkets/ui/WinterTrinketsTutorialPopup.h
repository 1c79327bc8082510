#pragma once
// The Winter Trinkets rules: the close button appears once the intro animation has played; the
// first close runs the board's close action (which turns the hint hand on).
#include <functional>

#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
namespace platform {
class Animator;
class CanvasGroup;
}  // namespace platform

class WinterTrinketsTutorialPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "WinterTrinketsTutorialPopup";
    static void RegisterTemplates();

    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::CanvasGroup> canvasGroup;

    void Init(std::function<void()> action) { closeAction_ = std::move(action); }
    void OnClose();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

  private:
    std::function<void()> closeAction_;
    bool isClicked_ = false;
    KitClickHook hookClose_;
};
