#pragma once
// The special deal's card in the shop page's carousel and its limited-offer condition (the deal
// can still be bought and is not in its last chance). Registered at boot; Unregister takes both out.
void RegisterSpecialDealShopEntries();
void UnregisterSpecialDealShopEntries();
