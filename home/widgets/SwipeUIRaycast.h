#pragma once
// Turns horizontal swipes over the home pages into tab switches of the menu bar. The page does
// not follow the finger: a swipe past the threshold switches the tab, a shorter one snaps the
// page back on release. Swipes that start on a shop offer item or under a popup are ignored.
#include <string>

#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

class MenuBarManager;
struct HomeBlockInputArgs;
struct HomeUnblockInputArgs;

namespace platform {
class GraphicRaycaster;
class RectTransform;
class ScrollRect;
}  // namespace platform

class SwipeUIRaycast : public platform::Behaviour {
  public:
    platform::Ref<MenuBarManager> menuBarManager;  // optional
    platform::Ref<platform::RectTransform> levelHome;
    platform::Ref<platform::RectTransform> homeShop;
    platform::Ref<platform::RectTransform> homeCard;
    platform::Ref<platform::RectTransform> swipeArea;
    platform::Ref<platform::ScrollRect> scrollRect;
    static constexpr const char* TAG_IGNORE_SWIPE = "ShopOfferItems";
    platform::Ref<platform::GraphicRaycaster> raycaster;
    platform::Vector2 startTouchPosition{0, 0};
    platform::Vector2 startContentPosition{0, 0};
    bool isDragging = false;
    platform::Ref<platform::RectTransform> currentContent;
    float swipeThresHold = 500.f;
    static constexpr float SWIPE_ANIMATION_DURATION = 0.2f;

    // Home → Shop, Card → Home; on Shop the page snaps back.
    void MoveRight();
    // Home → Card, Shop → Home; on Card, or on Home with no Card tab on the bar, the page snaps back.
    void MoveLeft();
    bool IsBlocking() const { return _isBlocking; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    enum class Phase { None, Press, Hold, Release };
    Phase ReadPointer(platform::Vector2& position) const;
    void OnPress(platform::Vector2 position);
    void OnHold(platform::Vector2 position);
    void OnRelease();
    bool IsOverIgnoredItem(platform::Vector2 position);
    platform::RectTransform* PageOfCurrentTab() const;
    bool SlideRuns() const;
    void SnapBack();
    void OnHomeBlockInput(HomeBlockInputArgs);
    void OnHomeUnblockInput(HomeUnblockInputArgs);

    platform::Tween _tween;
    bool _isBlocking = false;
};
