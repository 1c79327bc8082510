#pragma once
// The special deal's step resumed once a purchase-success showing's flight has landed in the home
// screen (a purchase from the deal's popup pauses the flow at that step). The boot's shop-page
// wiring calls these once; removing the feature removes the calls.
void RegisterSpecialDealPurchaseSuccessContinuation();
void UnregisterSpecialDealPurchaseSuccessContinuation();
