#pragma once
// The shop entry's banner slot: the banner look of a set and tier from the bundled asset, or the
// entry's fallback object when none can be had. Rebuilt on every enable. Main thread only.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Transform;
}  // namespace platform

class PurchaseBonusShopBannerDisplayer : public platform::Behaviour {
  public:
    static constexpr const char* StageErrorFormat = "Error loading PurchaseBonusShopBannerStage for set {0} tier {1}: {2}";

    int32_t set = 0;
    int32_t tier = 0;
    platform::Ref<platform::Transform> shopBannerParent;
    platform::Ref<platform::GameObject> shopBannerFallback;

    // Stores the pair only.
    void SetupShopBanner(int32_t newSet, int32_t newTier) {
        set = newSet;
        tier = newTier;
    }
    void ResetDisplay();
    void InitDisplay();
    void ForceRefresh() {
        ResetDisplay();
        InitDisplay();
    }

    void OnEnable() override { ForceRefresh(); }
    void OnDisable() override { ResetDisplay(); }
};
