#pragma once
// The out-of-coin offer's turn in the out-of-coin chain (level_flow/lives/OutOfCoinChain.h), filled at boot.
void RegisterOOCSOOCOutOfCoinHooks();
void UnregisterOOCSOOCOutOfCoinHooks();
