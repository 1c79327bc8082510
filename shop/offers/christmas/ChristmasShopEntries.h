#pragma once
// The Christmas bonus's pack manager on the shop page's limited-offer group (its card goes into
// the carousel) and its limited-offer condition. Registered at boot.
void RegisterChristmasShopEntries();
void UnregisterChristmasShopEntries();
