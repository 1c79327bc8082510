#pragma once
// The purchase bonus's share in home's menu bar: an expired offer is settled whenever the bar
// changes tab. Filled into HomeFeatureHooks at boot.
void RegisterPurchaseBonusHomeHooks();
