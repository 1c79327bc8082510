#pragma once
// The special deal's banner on the continue screen, offered while the deal can still be bought and
// is not in its last chance. Registered at boot.
void RegisterSpecialDealContinueBanner();
void UnregisterSpecialDealContinueBanner();
