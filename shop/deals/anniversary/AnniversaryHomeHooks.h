#pragma once
// The anniversary deal's share in home's menu bar: an expired offer is settled when the bar comes
// back to the home tab. Filled into HomeFeatureHooks at boot.
void RegisterAnniversaryHomeHooks();
