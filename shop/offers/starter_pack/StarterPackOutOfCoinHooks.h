#pragma once
// The starter pack's turns in the out-of-coin chain (level_flow/lives/OutOfCoinChain.h), filled at boot.
void RegisterStarterPackOutOfCoinHooks();
void UnregisterStarterPackOutOfCoinHooks();
