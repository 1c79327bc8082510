#pragma once
// The booster purchase popup. Least form: it records which booster it sells and whether the
// booster is used at once after the purchase; the price, bundle count and texts come with the
// booster purchases, and no template is registered yet, so pushing it makes nothing.
#include "home/frames/FrameBase.h"
#include "player_data/record/GameDataRecords.h"

class MoreBoosterPopup : public FrameBase {
  public:
    void Init(BoosterType type, bool useImmediately) {
        boosterType = type;
        this->useImmediately = useImmediately;
    }
    BoosterType boosterType = BoosterType::AddSlot;
    bool useImmediately = false;
};
