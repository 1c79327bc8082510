#pragma once
// The strip of level thumbnails around the player's level: the two levels before it, the current
// one (enlarged) and the ones after. Each cell shows the thumbnail sprite of the level id played
// there, "Thumbnails/thumbnailLv<id>", or no icon when the level has none.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class CanvasGroup;
class Image;
class LayoutElement;
}  // namespace platform

class ThumbnailItem : public platform::Behaviour {
  public:
    // ---- editor values ----
    platform::Ref<platform::Image> frameImage;
    platform::Ref<platform::Image> iconImage;
    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Vector2 normalCellSize{0, 0};
    platform::Vector2 activeCellSize{0, 0};
    std::string normalSprite;
    std::string activeSprite;
    float normalScale = 1.f;
    float activeScale = 1.f;
    float normalAlpha = 1.f;
    float activeAlpha = 1.f;

    // Takes its layout element and the strip's fixed cell sizes and scales.
    void Awake() override;
    // Shows the thumbnail of the level id (or hides the icon when it has none) with the current
    // or the normal look: cell size, frame sprite, icon scale and alpha.
    void Setup(int32_t levelId, bool isCurrent);

    static std::string ThumbnailPath(int32_t levelId);

  private:
    platform::Ref<platform::LayoutElement> le_;
};

class LevelThumbnailController : public platform::Behaviour {
  public:
    std::vector<platform::Ref<ThumbnailItem>> thumbnailItems;  // editor value, left to right

    // Places the strip and sets its spacing.
    void Awake() override;
    // Fills every item for the player's level number, then lays the strip out at once. Item i
    // shows order number max(n - 2, 1) + i; the one equal to n is current.
    void SetupThumbnails(int32_t currentLevel);
};
