#pragma once
// The Christmas mini-game's answer to "christmas_minigame" rewards
// (level_flow/rewards/RewardEventRouting.h), registered at boot.
void RegisterChristmasRewardHandlers();
void UnregisterChristmasRewardHandlers();
