#pragma once
// Hands out the stage-zero rewards of a pass purchase. The golden frame is not stored (the pass
// entitlement makes it available), only reported once; hearts are filled up to the reward's
// amount, never beyond it; the rest goes through the common reward path.
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"

class PassPurchaseRewardGranter {
  public:
    // Nothing for none. Rewards below 1 are skipped; an unsupported frame is logged and skipped.
    // placement: the pass's analytics feature name ("master_pass", "summer_pass", ...).
    static void Grant(const std::vector<Reward>* rewards, const std::string& placement);
    static void Grant(const std::vector<Reward>& rewards, const std::string& placement) {
        Grant(&rewards, placement);
    }
};
