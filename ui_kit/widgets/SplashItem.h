#pragma once
// The flight of reward icons into a resource bar: a handful of coin icons leave one object,
// fly to another one after the other and vanish there. Callers play their sounds and bar effects
// from the callbacks: the first arrival, every arrival (the first included, after the first
// callback), and a last callback `delayLast` seconds after the last arrival.
//
// Every arrival also plays the light haptic of a landing reward.
//
// The flight runs on unscaled time, so a paused game still finishes it. Its length is bounded:
// at most FlyDuration + (count - 1) x Stagger + delayLast seconds.
//
// A scene may carry one SplashItem component: its object is the spawn point of presentations
// that fly rewards "from the screen" rather than from a widget of their own (the purchase-success
// popup). Flights themselves do not need it and outlive the screen that started them.
#include <functional>

#include "framework/bases/Singleton.h"

namespace platform {
class GameObject;
}

class SplashItem : public Quickfen::Singleton<SplashItem> {
  public:
    static constexpr float FlyDuration = 0.5f;
    static constexpr float Stagger = 0.06f;
    // More icons than this are not worth drawing: the rest arrive with the last one drawn.
    static constexpr int MaxIcons = 30;

    // Without one of the two objects nothing can fly: the first callback, `count` arrivals and
    // (after the delay) the last callback still run, so the caller's flow goes on. A count below
    // 1 flies nothing and only runs the last callback.
    static void SplashCoin(int count, platform::GameObject* from, platform::GameObject* to, float delayLast,
                           std::function<void()> onEach, std::function<void()> onFirst,
                           std::function<void()> onLast);

    // Stops every flight under way: its icons are removed at once and its remaining callbacks
    // never run (a screen that clears them is going away or starting over).
    static void ClearSplashItem();
    // Icons flying now.
    static int FlyingIconCount();
    // Whether icons are on their way now.
    static bool IsSplashing() { return FlyingIconCount() > 0; }
    // The scene's spawn point: the object of the scene's SplashItem, none without one (a flight
    // from none lands at once).
    static platform::GameObject* SpawnPoint();
};
