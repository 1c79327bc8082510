#pragma once
// The pass pack on the continue screen: while the pass can be bought, the carousel's pass manager
// (made on the carousel the first time) makes its item for the revive placement and the carousel
// takes it as its pass banner; the banner leaves when the manager removes the item (the pass
// bought, the cycle over, another skin). Registered at boot.
void RegisterMasterPassContinueBanner();
void UnregisterMasterPassContinueBanner();
