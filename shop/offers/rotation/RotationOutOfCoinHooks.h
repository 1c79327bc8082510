#pragma once
// The rotating boost packs' turns in the out-of-coin chain (level_flow/lives/OutOfCoinChain.h), filled at boot.
void RegisterRotationOutOfCoinHooks();
void UnregisterRotationOutOfCoinHooks();
