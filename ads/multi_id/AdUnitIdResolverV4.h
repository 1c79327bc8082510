#pragma once
// The ad-unit id of every pair and the way back from an ad-unit id to its id slot. Each placement
// has four texts indexed by the id's value (Id3, Id1, Id2, Id4); an empty text is an id that is
// not configured and never matches.
#include <array>
#include <string>

#include "ads/multi_id/AdTypesV4.h"

namespace NewSDKV4 {

class AdUnitIdResolverV4 {
  public:
    AdUnitIdResolverV4() = default;
    // The controller's eight configured ids, Id1..Id4 of each placement.
    AdUnitIdResolverV4(std::string interId1, std::string interId2, std::string interId3, std::string interId4,
                       std::string rewardId1, std::string rewardId2, std::string rewardId3, std::string rewardId4);

    // Empty for an id outside the four slots (or one not configured).
    std::string GetAdUnitId(AdPlacementV4 placement, AdIdV4 adId) const;
    // adId starts as Id3. The first id in AdIdHelperV4::All order whose non-empty ad-unit id equals
    // adUnitId exactly; false for an empty text or one of no id of this placement.
    bool TryGetAdId(AdPlacementV4 placement, const std::string& adUnitId, AdIdV4& adId) const;

  private:
    std::array<std::string, 4> _interIds;
    std::array<std::string, 4> _rewardIds;
};

}  // namespace NewSDKV4
