#pragma once
// The season pass's own purchase-success popup. Least form: it keeps the rewards it was given;
// its title, reward row, golden-frame item, skins and card-pack hand-over come with the pass
// popups, and no template is registered for it yet, so nothing pushes it.
#include <vector>

#include "events/Reward.h"
#include "home/frames/FrameBase.h"

class MasterPassPurchaseSuccessPopup : public FrameBase {
  public:
    virtual void Init(const std::vector<Reward>& rewards) { rewards_ = rewards; }
    const std::vector<Reward>& rewards() const { return rewards_; }

  private:
    std::vector<Reward> rewards_;
};
