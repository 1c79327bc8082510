#pragma once
// The star-chest panel the opening screens slide in while duplicate stars fly into it: it slides
// in by its own width, bumps the chest at each arrival, and slides back out when it was shown.
// The chest itself is bought in the star count popup (CardStarChestPopup).
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class RectTransform;
}

class PanelStarChest : public platform::Behaviour {
  public:
    platform::Ref<platform::RectTransform> rect;
    platform::Ref<platform::RectTransform> chest;
    float durationMove = 0.3f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void CallShow(std::function<void()> onComplete);
    void ShowVFX();
    // Slides out (when it was shown) and then calls onComplete; never shown: at once.
    void CallHide(std::function<void()> onComplete);
    bool IsShown() const { return _isShow; }
    // How many times the chest bumped since the panel was made.
    int BumpCount() const { return bumps_; }

  private:
    platform::Vector2 _oriAchoredPos{};
    float _rectWidth = 0.f;
    platform::Vector2 anchoredPosStart{};
    bool _isShow = false;
    int bumps_ = 0;
    platform::Tween move_;
    platform::Sequence bump_;
};
