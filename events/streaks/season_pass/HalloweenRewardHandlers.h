#pragma once
// The Halloween event's answer to "hallo_ween" rewards (level_flow/rewards/RewardEventRouting.h),
// registered at boot.
void RegisterHalloweenRewardHandlers();
void UnregisterHalloweenRewardHandlers();
