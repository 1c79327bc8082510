#pragma once
// The guaranteed card packs on the shop page: one page each (gold, rainbow), the manager instancing
// the registered item template, and their limited-offer condition. Registered at boot.
void RegisterCardPackShopEntries();
void UnregisterCardPackShopEntries();
