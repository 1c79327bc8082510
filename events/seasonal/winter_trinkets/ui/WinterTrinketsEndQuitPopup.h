#pragma once
// Asks, when the Winter Trinkets time is up, whether to give up the pickaxes left ("x" + count):
// stay keeps the board open, quit ends the session and drops the pickaxes to 0. Each button
// works once per show.
#include <functional>

#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
namespace platform {
class Text;
}

class WinterTrinketsEndQuitPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "WinterTrinketsEndQuitPopup";
    static constexpr const char* QuitEvent = "christmas_trinket_quit";
    static void RegisterTemplates();

    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnStay;
    platform::Ref<KitButton> btnQuit;
    platform::Ref<platform::Text> txtPickaxesAmount;

    void Init(std::function<void()> closeAction, std::function<void()> quitAction);
    void OnStay();
    void OnClose();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

  private:
    std::function<void()> closeAction_;
    std::function<void()> quitAction_;
    bool isClicked_ = false;
    KitClickHook hookClose_;
    KitClickHook hookStay_;
    KitClickHook hookQuit_;
};
