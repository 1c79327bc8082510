#pragma once
// The pick-your-poison popup. Only what its buy guard and callers read is here: the placement it
// was opened for and its clock test. The slots, the picking and the screens come with the deal.
#include "analytics/Metricove.h"
#include "home/frames/FrameBase.h"

class NightmareIapPopup : public FrameBase {
  public:
    // Stores the placement and whether the popup opened by itself, and makes the placement the
    // one the next purchase reports.
    void Init(IAPPlacement placement, bool autoOpen) {
        placement_ = placement;
        autoOpen_ = autoOpen;
        Metricove::Data().IAPPlacement = placement;
    }
    IAPPlacement Placement() const { return placement_; }
    bool AutoOpen() const { return autoOpen_; }

    // Trusted time is known and lies outside the pack's sale window. Trusted time for the pack
    // comes with the leaderboard's server clock, which it does not read yet: without trusted time
    // the clock counts as not cheated.
    static bool IsTimeCheated() { return false; }

  private:
    IAPPlacement placement_ = IAPPlacement::none;
    bool autoOpen_ = false;
};
