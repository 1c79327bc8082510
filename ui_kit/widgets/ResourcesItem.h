#pragma once
// A reward cell: one reward's icon and amount, the thing the reward fly-outs copy or move. The
// cell keeps what it was asked to show: a single reward, or a chest preview standing for its
// rewards, with the placement id it was shown for. The icon art per reward kind, the amount text
// and the layout variants (moved up, native size, the larger coin pile, the small cell) come with
// the kit's reward cells and their templates.
//
// A tap on the cell's button runs its click action, and only while the cell is clickable.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "events/Reward.h"
#include "events/RewardPreview.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class ResourcesItem : public platform::Behaviour {
  public:
    // Set on the template; either may be absent.
    platform::Ref<platform::RectTransform> iconRectTransform;
    platform::Ref<platform::RectTransform> amountTextRectTransform;
    // The cell's button (optional) and whether its taps do anything.
    platform::Ref<platform::Button> button;
    bool isClickable = false;
    // The amount label (optional): hidden for a chest.
    platform::Ref<platform::Text> amountText;

    void Awake() override;
    void OnDestroy() override;

    // Shows a preview for the placement id: a chest keeps its rewards (the cell stands for them,
    // the amount is hidden); any other preview shows its first reward with SetSingle (scale on
    // every axis, not moved up, not small). A non-chest preview without a reward is refused with
    // an error and leaves the cell as it was.
    void Set(const RewardPreview& preview, const std::string& id, bool setNativeSize = false,
             bool useMoreCoin = false, float scale = 1.f);

    // Shows one reward in the cell.
    void SetSingle(Reward::Type type, int32_t amount, float iconScale = 1.f, bool isMoveUp = false,
                   bool setNativeSize = false, bool useMoreCoin = false, bool isSmallSize = false);
    // Anchored positions of the icon and the amount text; nothing when the rectangle is absent.
    void SetIconPos(platform::Vector2 position);
    void SetTextPos(platform::Vector2 position);
    // The icon's local scale (x, y, 0); nothing when the rectangle is absent.
    void SetIconSize(platform::Vector2 size);
    // Enables or disables the button (and its kit button); nothing without a button.
    void SetEnableButton(bool enabled);
    void SetClickable(bool clickable) { isClickable = clickable; }
    // What a tap does while the cell is clickable.
    void SetClickAction(std::function<void()> action) { onClick_ = std::move(action); }
    // The button's click: the click action, when clickable.
    void OnClick();

    bool IsChest() const { return isChest_; }
    const std::vector<Reward>& Rewards() const { return rewards_; }
    // The placement id of the last Set.
    const std::string& EventId() const { return eventId_; }

    platform::RectTransform* IconRectTransform() const { return iconRectTransform.Get(); }
    platform::RectTransform* AmountTextRectTransform() const { return amountTextRectTransform.Get(); }

    // What the cell shows.
    struct Shown {
        Reward::Type type = Reward::Type::Coins;
        int32_t amount = 0;
        float iconScale = 1.f;
        bool isMoveUp = false;
        bool setNativeSize = false;
        bool useMoreCoin = false;
        bool isSmallSize = false;
    };
    const Shown& GetShown() const { return shown_; }
    // A single reward is shown (a chest preview clears it).
    bool HasShown() const { return hasShown_; }
    // Makes another cell show the same reward (a copy rebuilt from the template starts empty).
    void CopyShownTo(ResourcesItem& other) const;

  private:
    Shown shown_;
    bool hasShown_ = false;
    bool isChest_ = false;
    std::vector<Reward> rewards_;
    std::string eventId_;
    std::function<void()> onClick_;
    platform::Ref<platform::Button> hooked_;
};
