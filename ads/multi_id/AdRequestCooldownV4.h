#pragma once
// The pairs that wait for a delayed load. The controller keeps at most one delayed load per pair:
// it stops the pending one before it starts another, and a pair leaves the set when its wait ends
// or its load is stopped.
#include <set>
#include <utility>

#include "ads/multi_id/AdTypesV4.h"

namespace NewSDKV4 {

class AdRequestCooldownV4 {
  public:
    bool IsWaiting(AdPlacementV4 placement, AdIdV4 adId) const;
    // Adds the pair when true, removes it when false.
    void SetWaiting(AdPlacementV4 placement, AdIdV4 adId, bool value);
    size_t WaitingCount() const { return _waitingToLoad.size(); }

  private:
    std::set<std::pair<AdPlacementV4, AdIdV4>> _waitingToLoad;
};

}  // namespace NewSDKV4
