#pragma once
// The home icon's one template slot: the icon look of a set and tier from the bundled asset, or
// the icon's fallback object when none can be had. Rebuilt on every enable. Main thread only.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Transform;
}  // namespace platform

class PurchaseBonusHomeIconDisplayer : public platform::Behaviour {
  public:
    static constexpr const char* StageErrorFormat = "Error loading PurchaseBonusHomeIconStage for set {0} tier {1}: {2}";
    static constexpr const char* NoDataFormat = "No data found for set {0} tier {1}";

    int32_t set = 0;
    int32_t tier = 0;
    platform::Ref<platform::Transform> homeIconParent;
    platform::Ref<platform::GameObject> homeIconFallback;

    // Stores the pair only.
    void SetupHomeIcon(int32_t newSet, int32_t newTier) {
        set = newSet;
        tier = newTier;
    }
    void ResetHomeIcon();
    void InitHomeIcon();
    void ForceRefresh() {
        ResetHomeIcon();
        InitHomeIcon();
    }

    void OnEnable() override { ForceRefresh(); }
    void OnDisable() override { ResetHomeIcon(); }
};
