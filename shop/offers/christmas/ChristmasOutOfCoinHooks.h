#pragma once
// The Christmas purchase bonus's turn in the out-of-coin chain (level_flow/lives/OutOfCoinChain.h), filled at boot.
void RegisterChristmasOutOfCoinHooks();
void UnregisterChristmasOutOfCoinHooks();
