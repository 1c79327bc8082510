#pragma once
// The seven days of the daily reward calendar: what each day gives. The asset set on the daily
// popup is the fallback; a sound remote "daily_reward_config" replaces it as a whole.
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "platform/engine/ScriptableObject.h"

struct DailyRewardDay {
    std::vector<Reward> rewards;
};

class DailyRewardConfig : public platform::ScriptableObject {
  public:
    // One entry per day cell, day 1 first.
    std::vector<DailyRewardDay> days;

    // The shipped week: coins and single boosters on the first six days, a bigger mix on day 7.
    static std::vector<DailyRewardDay> DefaultDays();
    // A new engine-owned asset holding DefaultDays.
    static DailyRewardConfig* CreateDefault();
};
