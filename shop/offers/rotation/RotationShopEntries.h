#pragma once
// The rotations' live packages on the shop page: one item manager per type sold in the shop (the
// ladder is not), and their limited-offer condition (a package that may show without the
// clock-cheat test). Registered at boot.
void RegisterRotationShopEntries();
void UnregisterRotationShopEntries();
