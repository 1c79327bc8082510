#pragma once
// The ad-choice and no-ads bundle steps resumed when a purchase-success showing closes in the home
// screen, unless the no-ads pass holds the flow (its own purchase flow decides what comes next).
// The boot's shop-page wiring calls these once; removing the feature removes the calls.
void RegisterNoAdsPurchaseSuccessContinuations();
void UnregisterNoAdsPurchaseSuccessContinuations();
