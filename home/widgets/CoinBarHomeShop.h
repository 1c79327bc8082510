#pragma once
// The coin bar's plus in the home screen opens the shop tab of the home's menu bar (the bar lives
// in the UI kit and knows no menu bar). Installed at boot (wiring::Cores).
void InstallCoinBarHomeShop();
void UninstallCoinBarHomeShop();
