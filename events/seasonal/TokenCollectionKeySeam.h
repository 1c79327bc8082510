#pragma once
// The token collection's side of the level's key tokens (KeyTokenPools): its key types' pools,
// the player's current key type, its double keys and its end. Installed at boot (wiring::Gameplay).
void InstallTokenCollectionKeySeam();
void UninstallTokenCollectionKeySeam();
