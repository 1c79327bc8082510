#pragma once
// The women's-day gift's purchase route (route 14), added to the purchase routes at boot.
void RegisterWomenDayPurchaseRoute();
void UnregisterWomenDayPurchaseRoute();
