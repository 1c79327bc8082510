#pragma once
// The controller's flow flags: per placement whether the default id has filled once this run
// (which starts the bid ids), per pair whether a fresh request is wanted once the running one
// ends (waiting to reset) and whether the pair was stopped after too many failures (overload).
// A flag never set reads false. The overload flags keep the order in which their pairs were
// first written (false counts too), which is the order stopped ids are revived in.
#include <map>
#include <utility>
#include <vector>

#include "ads/multi_id/AdTypesV4.h"

namespace NewSDKV4 {

class AdFlowStateV4 {
  public:
    void SetIsLoadedFirstTime(AdPlacementV4 placement, bool value);
    bool IsLoadedFirstTime(AdPlacementV4 placement) const;

    void SetWaitingToReset(AdPlacementV4 placement, AdIdV4 adId, bool value);
    bool IsWaitingToReset(AdPlacementV4 placement, AdIdV4 adId) const;

    void SetOverload(AdPlacementV4 placement, AdIdV4 adId, bool value);
    bool IsOverloadFlagged(AdPlacementV4 placement, AdIdV4 adId) const;
    // The ids of the placement whose overload flag is set, in first-written order.
    std::vector<AdIdV4> GetListOverLoadIds(AdPlacementV4 placement) const;

  private:
    using Pair = std::pair<AdPlacementV4, AdIdV4>;
    std::map<AdPlacementV4, bool> _isLoadedFirstTime;
    std::map<Pair, bool> _waitingToReset;
    // In first-written order; a pair appears once.
    std::vector<std::pair<Pair, bool>> _isOverload;
};

}  // namespace NewSDKV4
