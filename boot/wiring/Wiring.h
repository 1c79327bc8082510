#pragma once
// One pair per area of the game a feature plugs into: Wire registers the features' entries in
// that area's registries and seams, Unwire removes them. FeatureWiring calls them in this order.
namespace wiring {

// The foundation's seams (records, remote values, analytics) that features fill.
void Foundation();
void UnwireFoundation();
// The framework's, the UI kit's and the cores' seams (events framework, ads).
void Cores();
void UnwireCores();
// The purchase routes by logic id and the purchase hooks.
void PurchaseRoutes();
void UnwirePurchaseRoutes();
// The shop page's groups and cards, the continue screen's banners, the purchase presentation.
void ShopPage();
void UnwireShopPage();
// The puzzle core's seams and the level-win feature grants.
void Gameplay();
void UnwireGameplay();
// The level flow's seams and the reward-type handlers.
void LevelFlow();
void UnwireLevelFlow();
// The home screen's entries: icons and buttons, dots, countdowns, live-ops starts on home entry.
void HomeScreen();
void UnwireHomeScreen();
// The home-flow step types and the rest of home's seams.
void HomeFlow();
void UnwireHomeFlow();
// A developer build's tools: the overlay with its scene pages (kept for the whole run), the
// presence query production asks, and the tester's trusted-time shift. Nothing in other builds.
void DevTools();

}  // namespace wiring
