/*
 * Gives the coin bar a callback that looks up the menu bar at each call and answers false when
 * there is none.
 */
#include "home/widgets/CoinBarHomeShop.h"

#include "home/widgets/MenuBarManager.h"
#include "ui_kit/widgets/ResourcesBar.h"

void InstallCoinBarHomeShop() {
    ResourcesBar::openHomeShop = [] {
        MenuBarManager* bar = MenuBarManager::Instance();
        if (!bar) return false;
        bar->OpenShop();
        return true;
    };
}

void UninstallCoinBarHomeShop() {
    ResourcesBar::openHomeShop = nullptr;
}
