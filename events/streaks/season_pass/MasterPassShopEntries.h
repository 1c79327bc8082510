#pragma once
// The season pass's pack manager on the shop page's limited-offer group and its limited-offer
// condition (a started run, not over in real time, premium not bought). Registered at boot.
void RegisterMasterPassShopEntries();
void UnregisterMasterPassShopEntries();
