#pragma once
// The card packs' reward-type handlers (level_flow/rewards/RewardTypeHandlers.h), registered at
// boot: a card-pack reward adds its packs to the waiting-to-open list.
void RegisterCardRewardHandlers();
void UnregisterCardRewardHandlers();
