#pragma once
// The shop page's feature cards and groups, registered at boot by the features that sell them:
// the special deal's card, the feature pack managers of the limited-offer carousel (season pass,
// Christmas bonus, rotations, guaranteed card packs, level kits, piggy bank, purchase bonus) and
// the no-ads VIP pass group. The page builds, initialises, fills and describes them in page order
// (registration order) without knowing which features there are; a feature left out leaves no
// card, no manager and no group behind.
//
// The limited-offer group shows while any of its conditions holds; the conditions are asked in
// their stated order (each entry's order value) and the first that holds ends the asking.
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "framework/bases/Registry.h"
#include "shop/HomeShop.h"

namespace platform {
class GameObject;
class RectTransform;
class ScrollSnap;
}  // namespace platform

// Where an entry builds while the page's template is built: the limited-offer group (its pack
// managers sit on it), the carousel and its panels, and the page's column for groups of their own
// (built after the limited-offer group, before the no-ads group).
struct HomeShopBuild {
    HomeShop& shop;
    platform::GameObject& limitedOffer;
    platform::ScrollSnap& carousel;
    platform::RectTransform& panels;
    platform::GameObject& content;
};

struct HomeShopEntry {
    // Builds the entry's card, manager or group into the page.
    std::function<void(const HomeShopBuild&)> build;
    // The page's Init with its placement: the entry's manager places its cards.
    std::function<void(HomeShop&, IAPPlacement)> init;
    // Once, when the page fills its fixed cards (after the bundle and coin cards, before the
    // no-ads card).
    std::function<void(HomeShop&)> fill;
    // Follows (true, on the page's Awake) or stops following (false, on its destruction) the
    // entry's changes; a change calls HomeShop::OnOffersChanged.
    std::function<void(HomeShop&, bool follow)> follow;
    // Adds the entry's own group to the page's description, after the limited-offer group.
    std::function<void(const HomeShop&, std::vector<HomeShop::GroupInfo>&)> describe;
};

// Keyed by feature name, in page order.
Registry<std::string, HomeShopEntry>& HomeShopEntries();

// The limited-offer group's conditions, keyed by name and asked in this order: the special deal
// (10), the season pass (20), the piggy bank (30), the Christmas bonus (40), the registered extra
// conditions (50), the level kits (60), the rotation packages (70), the guaranteed card packs (80).
Registry<std::string, std::function<bool()>>& LimitedOfferConditions();
