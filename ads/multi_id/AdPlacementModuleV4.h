#pragma once
// What the multi-id controller asks of a placement unit (InterV4 for interstitials, RewardV4 for
// rewarded videos). The unit talks to the mediation service for the four ad-unit ids of its
// placement and hands fills, failures, closes and display failures back to the controller
// (AdControllerV4::OnAdLoaded / OnAdLoadFailed / OnAdHidden / OnAdDisplayFailed) with the pair
// resolved from the callback's ad-unit id; callbacks of other ad-unit ids are not its own.
#include <string>

#include "ads/multi_id/AdTypesV4.h"

namespace NewSDKV4 {

class AdControllerV4;

class AdPlacementModuleV4 {
  public:
    virtual ~AdPlacementModuleV4() = default;

    virtual AdPlacementV4 Placement() const = 0;
    // Only the first call counts: keeps the controller and the name of the extra request
    // parameter that carries the bid (the ads key; empty while the key is unknown, and a later
    // call with a key takes it up), registers the mediation callbacks of the placement.
    virtual void Initialize(AdControllerV4* controller, const std::string& bidExtraKey) = 0;
    // Id3 with the bid parameter "0".
    virtual void LoadDefault() = 0;
    // Without a bid (a bid left from an earlier request is reset to "0"); with requestAps the
    // header-bidding service is asked first.
    virtual void LoadWithoutFloor(AdIdV4 adId, bool requestAps) = 0;
    // With the bid written in general "G" text ("0" for 0).
    virtual void LoadWithBid(AdIdV4 adId, float bidEcpm) = 0;
    // The id's ad-unit id is set and the mediation service holds an ad for it.
    virtual bool IsReady(AdIdV4 adId) const = 0;
    // The bid of the last request of that ad-unit id, 0 when none.
    virtual double GetRequestedEcpm(const std::string& adUnitId) const = 0;
    // Real time since start-up when the current show was asked for.
    virtual void SetTimeCall(float timeCall) = 0;
};

}  // namespace NewSDKV4
