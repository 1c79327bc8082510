#pragma once
// A reward cell: one reward's icon and amount, the thing the reward fly-outs copy or move. The
// cell keeps what it was asked to show; the icon art per reward kind, the amount text and the
// layout variants (moved up, native size, the larger coin pile, the small cell) come with the
// kit's reward cells and their templates.
#include <cstdint>

#include "events/Reward.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

class ResourcesItem : public platform::Behaviour {
  public:
    // Set on the template; either may be absent.
    platform::Ref<platform::RectTransform> iconRectTransform;
    platform::Ref<platform::RectTransform> amountTextRectTransform;

    // Shows one reward in the cell.
    void SetSingle(Reward::Type type, int32_t amount, float iconScale = 1.f, bool isMoveUp = false,
                   bool setNativeSize = false, bool useMoreCoin = false, bool isSmallSize = false);
    // Anchored positions of the icon and the amount text; nothing when the rectangle is absent.
    void SetIconPos(platform::Vector2 position);
    void SetTextPos(platform::Vector2 position);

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
    bool HasShown() const { return hasShown_; }
    // Makes another cell show the same reward (a copy rebuilt from the template starts empty).
    void CopyShownTo(ResourcesItem& other) const;

  private:
    Shown shown_;
    bool hasShown_ = false;
};
