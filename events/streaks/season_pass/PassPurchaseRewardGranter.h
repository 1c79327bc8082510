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
    // grantedOutside, when given, receives what was granted outside the common reward path (the
    // hearts actually added, the golden frame once), for the purchase's report.
    static void Grant(const std::vector<Reward>* rewards, const std::string& placement,
                      std::vector<Reward>* grantedOutside = nullptr);
    static void Grant(const std::vector<Reward>& rewards, const std::string& placement,
                      std::vector<Reward>* grantedOutside = nullptr) {
        Grant(&rewards, placement, grantedOutside);
    }
};
