#pragma once
// Sells the premium track of the season pass: the premium pass offer, and the ultimate pass offer
// (premium plus a skip of up to ten stages) while the skip can still move the player. Its buy
// buttons belong to the purchase subsystem; it is opened with a purchase placement (the board's
// activate button and tutorial, the locked premium reward of stage 0, the shop's pass item and
// the unlock popup). Halloween and Summer use their own subclasses.
#include "analytics/Metricove.h"
#include "ui_kit/frames/FrameBase.h"

class MasterPassActivatePopup : public FrameBase {
  public:
    // The activate popups of the four skins (idempotent).
    static void RegisterTemplates();

    // Hands the placement to every buy button for its next click.
    virtual void SetPlacement();
    // Prepares the popup for one opening: the placement, the layout, the skip texts, analytics.
    virtual void Init(IAPPlacement placement);

    IAPPlacement Placement() const { return placement; }

  protected:
    IAPPlacement placement = IAPPlacement::none;
};
