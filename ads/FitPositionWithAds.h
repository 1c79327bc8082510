#pragma once
// Moves and resizes a rectangle for the layouts with and without a bottom banner: the bars and the
// level path sit above the banner while one is loaded. It re-fits when enabled and whenever the
// banner reloads or ads are removed.
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class RectTransform;
}
struct ReloadBanner;
struct RemoveAdsArgs;

class FitPositionWithAds : public platform::Behaviour {
  public:
    // The own rectangle when the template sets none.
    platform::Ref<platform::RectTransform> target;
    bool changePos = true;
    int positionYWithNoAds = 0;
    int positionYWithAds = 150;
    bool changeSize = false;
    int sizeYWithNoAds = 0;
    int sizeYWithAds = 300;
    bool changeSizeOffset = false;
    // Pairs of (bottom offset, top offset); the top one is applied negated.
    std::pair<int, int> sizeOffsetWithAds{0, 0};
    std::pair<int, int> sizeOffsetWithNoAds{0, 0};

    // Applies the placement of the banner state: anchored y, height and offsets, each when switched on.
    void UpdatePositionBarBottom();
    // The no-banner / with-banner anchored y at once.
    void MoveDown();
    void MoveUp();
    int GetPositionYWithAds() const { return positionYWithAds; }
    int GetPositionYWithNoAds() const { return positionYWithNoAds; }

    // No banner is loaded.
    static bool IsWithoutBanner();

    void OnEnable() override;
    void OnDisable() override;

  private:
    platform::RectTransform* Target();
    void OnReloadBanner(ReloadBanner);
    void OnRemoveAds(RemoveAdsArgs);

    bool listening_ = false;
};
