#pragma once
// What the seasonal events take of the rewards, registered at boot: the token doubler's
// reward-type handler, and the token collection's and the anniversary's answers to "Event"
// rewards (level_flow/rewards/RewardEventRouting.h).
void RegisterSeasonalRewardHandlers();
void UnregisterSeasonalRewardHandlers();
