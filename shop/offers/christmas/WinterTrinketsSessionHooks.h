#pragma once
// Hands the Winter Trinkets board its session (the mini-game record of the Christmas service).
void RegisterWinterTrinketsSessionHooks();
void UnregisterWinterTrinketsSessionHooks();
