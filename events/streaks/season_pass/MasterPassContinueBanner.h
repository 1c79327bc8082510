#pragma once
// The pass pack on the continue screen: when offered, the pass manager builds its item for the
// revive placement. It has no item to hand over yet, so no pass banner is added. Registered at boot.
void RegisterMasterPassContinueBanner();
void UnregisterMasterPassContinueBanner();
