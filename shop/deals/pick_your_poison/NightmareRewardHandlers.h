#pragma once
// The nightmare token doubler's reward-type handler (level_flow/rewards/RewardTypeHandlers.h),
// registered at boot.
void RegisterNightmareRewardHandlers();
void UnregisterNightmareRewardHandlers();
