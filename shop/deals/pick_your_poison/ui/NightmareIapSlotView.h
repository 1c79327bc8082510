#pragma once
// One reward slot of the pick-your-poison popup: a frame, the reward cell and a button. The popup
// uses six as the offered slots and three as the pick; a view only shows what it is given and
// reports its taps, the popup decides what they mean. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "ui_kit/rewards/Reward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Button;
class CanvasGroup;
class Image;
}  // namespace platform
class KitButton;
class ResourcesItem;

class NightmareIapSlotView : public platform::Behaviour {
  public:
    // ---- set on the template; any part may be missing ----
    platform::Ref<KitButton> button;
    platform::Ref<platform::Image> frameImage;
    std::string filledFrame;
    std::string emptyFrame;
    platform::Ref<ResourcesItem> resourcesItem;
    platform::Ref<platform::CanvasGroup> canvasGroup;
    float dimmedAlpha = 0.5f;

    int32_t Index() const { return index_; }
    bool HasReward() const { return hasReward_; }
    ResourcesItem* Item() const;

    // Takes the slot's index and the tap callback (the popup's handler for this row of slots).
    void Init(int32_t index, std::function<void(NightmareIapSlotView*)> onClicked);
    // No reward: the empty frame, the reward cell hidden.
    void ShowEmpty();
    // The reward in the cell with the filled frame; none shows the slot empty.
    void ShowReward(const Reward* reward);
    void SetInteractable(bool interactable);
    // The whole slot at dimmedAlpha, or fully shown.
    void SetDimmed(bool dimmed);
    // Hides or shows the reward cell while a flying copy stands in for it; a slot without a reward
    // is left alone.
    void SetContentVisible(bool visible);

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnButtonClicked();

    int32_t index_ = 0;
    bool hasReward_ = false;
    std::function<void(NightmareIapSlotView*)> _onClicked;
    // The toolkit button under `button`, taken when the view is created.
    platform::Ref<platform::Button> _uiButton;
    KitClickHook hookClick_;
};
