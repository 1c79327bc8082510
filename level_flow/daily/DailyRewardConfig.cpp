/*
 * Spells out the built-in week in code, one inner list per day in calendar order, and copies it
 * into a newly created asset; the lists are rebuilt on each call, so changing one result leaves
 * others alone.
 */
#include "level_flow/daily/DailyRewardConfig.h"

std::vector<DailyRewardDay> DailyRewardConfig::DefaultDays() {
    using T = Reward::Type;
    return {
        {{Reward(T::Coins, 50)}},
        {{Reward(T::AddSlot, 1)}},
        {{Reward(T::Coins, 100)}},
        {{Reward(T::Clean, 1)}},
        {{Reward(T::Coins, 150), Reward(T::HeartTime, 30)}},
        {{Reward(T::MagicBox, 1)}},
        {{Reward(T::Coins, 300), Reward(T::AddSlot, 1), Reward(T::Clean, 1), Reward(T::MagicBox, 1)}},
    };
}

DailyRewardConfig* DailyRewardConfig::CreateDefault() {
    auto* config = platform::ScriptableObject::CreateInstance<DailyRewardConfig>();
    config->days = DefaultDays();
    return config;
}
