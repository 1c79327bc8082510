#pragma once
// The season pass on the shop page: its pack manager on the limited-offer group (placing the pass
// item in the carousel), its limited-offer condition (a started cycle, not ended nor over in real
// time, premium not bought), and the list item that takes the special deal's card away once the
// deal is bought or in its last chance. Registered at boot, after the special deal's card.
void RegisterMasterPassShopEntries();
void UnregisterMasterPassShopEntries();
