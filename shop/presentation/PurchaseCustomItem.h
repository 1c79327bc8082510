#pragma once
// An extra picture of a purchase-success presentation (avatar, frame, event picture) with an
// optional caption. Pops in and out like a reward item; putting its detached pop effect back also
// puts the item away.
#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"
#include "shop/presentation/PurchaseItemBase.h"

namespace platform {
class Image;
class Text;
class RectTransform;
class ParticleSystem;
class Transform;
}  // namespace platform

class PurchaseCustomItem : public PurchaseItemBase {
  public:
    static constexpr float DefaultIconMaxSize = 230.f;
    // Where a reward item's picture and amount text sit, for custom items shown among them.
    static constexpr float RewardItemIconY = 25.f;
    static constexpr float RewardItemTextY = -88.f;

    platform::Ref<platform::Text> tmp;  // optional caption

    // sprite: a sprite name (empty: none, the item stays hidden). forcedIconSize > 0 makes the
    // picture that square; otherwise it keeps the sprite's aspect with its shorter side at
    // iconMaxSize (230 when 0 or less). iconPivot (0, 0) means the centre.
    void Init(const std::string& sprite, const std::string& text, float forcedIconSize = 0.f,
              float iconMaxSize = 0.f, bool alignWithRewardItem = false,
              platform::Vector2 iconPivot = {0.f, 0.f});
    void ApplyAlignment(bool alignWithRewardItem);
    static void SetIconWithMaxSize(platform::Image* image, const std::string& sprite, float maxSize);

    // Puts a detached pop effect back and deactivates the item.
    void RestorePopFxParent() override;

  private:
    bool hasDefaultPositions_ = false;
    platform::Vector2 defaultIconPos_{};
    platform::Vector2 defaultTextPos_{};
};

