#include "boot/FeatureWiring.h"

#include "boot/wiring/Wiring.h"

namespace {
bool wired = false;
}

void WireFeatures() {
    if (wired) return;
    wired = true;
    // Lowest layer first, so a registration may rely on what a lower area registered.
    wiring::Foundation();
    wiring::Cores();
    wiring::PurchaseRoutes();
    wiring::ShopPage();
    wiring::Gameplay();
    wiring::LevelFlow();
    wiring::HomeScreen();
    wiring::HomeFlow();
}

void UnwireFeatures() {
    if (!wired) return;
    wired = false;
    wiring::UnwireHomeFlow();
    wiring::UnwireHomeScreen();
    wiring::UnwireLevelFlow();
    wiring::UnwireGameplay();
    wiring::UnwireShopPage();
    wiring::UnwirePurchaseRoutes();
    wiring::UnwireCores();
    wiring::UnwireFoundation();
}
