/*
 * Installs a callback through which the purchase popup finds the level's coin bar, giving null
 * when there is no level UI or its bar is not a ResourcesBar.
 */
#include "gameplay/level/PurchaseSuccessLevelHooks.h"

#include "gameplay/level/GameUIController.h"
#include "shop/presentation/PurchaseSuccessScreenHooks.h"
#include "ui_kit/widgets/ResourcesBar.h"

void InstallPurchaseSuccessLevelHooks() {
    PurchaseSuccessScreenHooks::levelCoinBar = []() -> ResourcesBar* {
        GameUIController* ui = GameUIController::Instance();
        return ui ? dynamic_cast<ResourcesBar*>(ui->CoinBar()) : nullptr;
    };
}

void UninstallPurchaseSuccessLevelHooks() {
    PurchaseSuccessScreenHooks::levelCoinBar = nullptr;
}
