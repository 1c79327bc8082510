#pragma once
// The profile cosmetics' reward-type handlers (level_flow/rewards/RewardTypeHandlers.h),
// registered at boot: an avatar or frame reward unlocks it, and its picture comes from the
// profile's catalogue.
void RegisterProfileRewardHandlers();
void UnregisterProfileRewardHandlers();
