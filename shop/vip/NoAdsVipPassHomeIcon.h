#pragma once
// The no-ads VIP pass's icon on the home screen: it sells the pass, or shows that it runs and how
// long is left. It holds no pass state: every refresh reads NoAdsVipPass, and while the pass runs
// one real-time wait until its expiry (at least a second) refreshes it into the sale state.
//
// The icon's own object stays active so its wait runs; `content` is what shows, and while hidden
// the layout element leaves the row so the home buttons close up.
#include <cstdint>
#include <string>

#include "framework/bases/AbstractHomeIcon.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Image;
class LayoutElement;
class RectTransform;
class Text;
}  // namespace platform
class KitButton;

class NoAdsVipPassHomeIcon : public AbstractHomeIcon {
  public:
    // The size passed with the remaining-time tooltip.
    static constexpr platform::Vector2 TooltipSize{0, 150};
    static constexpr float TooltipSeconds = 3.0f;

    platform::Ref<platform::GameObject> content;
    // Parent of the configuration's icon template.
    platform::Ref<platform::RectTransform> iconSlot;
    platform::Ref<platform::Image> slot;
    // Sprite names of the background while for sale / while running.
    std::string saleSlot = "vip_pass_slot_sale";
    std::string activeSlot = "vip_pass_slot_active";
    platform::Ref<platform::Text> stateLabel;
    platform::Ref<KitButton> button;

    void Refresh();
    void OnClick();
    bool IsWaitingForExpiry() const { return expiryWatch_.IsRunning(); }
    // The template key placed last and its instance (none before the first placement).
    const std::string& PlacedTemplate() const { return placedTemplate_; }
    platform::GameObject* PlacedInstance() const { return placedInstance_.Get(); }

    void InitHomeIcon() override { Refresh(); }
    void OnShowHomeIcon(HomeStartPhase) override { Refresh(); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    platform::Routine WaitForExpiry(float seconds);
    void PlaceTemplate(const std::string& key);
    void OnRemoveAds(RemoveAdsArgs) { Refresh(); }

    platform::RoutineHandle expiryWatch_;
    platform::Ref<platform::LayoutElement> layout_;
    platform::Ref<KitButton> hookedButton_;
    std::string placedTemplate_;
    platform::Ref<platform::GameObject> placedInstance_;
    bool subscribed_ = false;
};
