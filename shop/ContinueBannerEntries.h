#pragma once
// The continue screen's feature banners, registered at boot by the features that sell them (the
// Nightmare pick-your-poison pack, the hard and super-hard level kits, the special deal, the pass
// pack), keyed by their kind. The carousel builds the banners in kind order (the fail offer and
// the decorated pouch are its own, at their places in that order); a kind no feature registered is
// never offered and leaves nothing behind.
// Main thread only.
#include <functional>

#include "framework/bases/Registry.h"
#include "shop/ContinueBannerArea.h"

namespace platform {
class GameObject;
}  // namespace platform

struct ContinueBannerEntry {
    // Adds the feature's own values to the conditions being read (ContinueBannerConditions::Read).
    std::function<void(ContinueBannerConditions&)> read;
    // Whether the banner is offered under the conditions.
    std::function<bool(const ContinueBannerConditions&)> offered;
    // Registers the banner's template (the carousel's Awake).
    std::function<void()> registerTemplate;
    // The built banner, now in the carousel: its own set-up and its hooks into the carousel.
    std::function<void(ContinueBannerArea&, platform::GameObject& banner)> setUp;
    // Undoes setUp's hooks when the carousel lets the banner go (rebuilt, destroyed, or the
    // banner's own removal where the carousel follows it).
    std::function<void(ContinueBannerArea&, platform::GameObject& banner)> release;
    // Set for a kind whose banner is not built from a template: what an offer does instead.
    std::function<void(ContinueBannerArea&)> offerWithoutBanner;
};

// In carousel order (each entry's order is its kind's value).
Registry<ContinueBannerKind, ContinueBannerEntry>& ContinueBannerEntries();
