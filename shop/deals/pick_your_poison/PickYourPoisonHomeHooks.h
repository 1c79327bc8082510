#pragma once
// The nightmare offer's share in home's Play button (its clock, on which a nightmare attempt's start
// is stamped, and its double-token badge), filled into HomeFeatureHooks at boot.
void RegisterPickYourPoisonHomeHooks();
