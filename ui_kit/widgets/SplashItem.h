#pragma once
// The flight of reward icons into a resource bar: icons burst out of one object, scatter, and fly
// one after another into another one. Callers count the bar up and play their effects from the
// callbacks: every arrival, the first arrival (right after its per-icon callback), and a last
// callback `timeDelayLastCallback` seconds after the last arrival. Every arrival also plays the
// light haptic of a landing coin. All callbacks may be absent.
//
// Everything runs on game time: a paused game holds the flight.
//
// A scene may carry one SplashItem component: its object holds the flying icons, its `prfCoin` is
// the coin icon's template and its curves ease the scatter and the flight. Without one, icons are
// plain objects beside the spawn object and the moves are linear. The icons come from, and go
// back to, the game-wide object pool.
//
// A splash lives as long as its icons' animations: nothing cancels it. `IsSplashing` is one flag
// for every splash under way: the first splash to see its last icon arrive clears it.
#include <cstdint>
#include <functional>

#include "framework/bases/Singleton.h"
#include "platform/engine/Object.h"
#include "platform/tween/AnimationCurve.h"

namespace platform {
class GameObject;
}

class SplashItem : public Quickfen::Singleton<SplashItem> {
  public:
    using Callback = std::function<void()>;

    // The coin splash: always this many icons, whatever the quantity.
    static constexpr int CoinIcons = 10;
    static constexpr float CoinStagger = 0.1f;
    static constexpr float CoinScatterDuration = 0.3f;
    static constexpr float CoinScatterRange = 100.f;
    static constexpr float CoinFlightDuration = 0.7f;
    // The general splash: one icon per unit of quantity.
    static constexpr float IconStagger = 0.05f;
    static constexpr float IconScatterDuration = 0.4f;
    static constexpr float IconScatterRange = 200.f;
    static constexpr float IconFlightDuration = 1.f;

    platform::Ref<platform::GameObject> prfCoin;
    platform::AnimationCurve coinSplashCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    platform::AnimationCurve coinToBarCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);

    // Ten coin icons from objSpawn to where objTarget is now. A quantity below 1 starts nothing
    // (no icon, no callback) and leaves IsSplashing as it was. Without either object nothing can
    // fly: the arrivals and callbacks still run, at once, so the caller's flow goes on.
    static void SplashCoin(int quantity, platform::GameObject* objSpawn, platform::GameObject* objTarget,
                           float timeDelayLastCallback, Callback callbackPerCoin, Callback firstCallback,
                           Callback lastCallback);
    // `quantity` icons of the template to where objTarget is now. Without a template a plain icon
    // flies (logged).
    static void SplashMasterPass(int quantity, platform::GameObject* prefab, platform::GameObject* objSpawn,
                                 platform::GameObject* objTarget, float timeDelayLastCallback,
                                 Callback callbackPerCoin, Callback firstCallback, Callback lastCallback);
    // The same with the current key's home effect as the template.
    static void SplashKeyToken(int quantity, platform::GameObject* objSpawn, platform::GameObject* objTarget,
                               float timeDelayLastCallback, Callback callbackPerCoin, Callback firstCallback,
                               Callback lastCallback);
    // The same as SplashMasterPass, but every icon follows the target while it moves (the last
    // known place once the target is gone).
    static void SplashFollowTarget(int quantity, platform::GameObject* prefab, platform::GameObject* objSpawn,
                                   platform::GameObject* objTarget, float timeDelayLastCallback,
                                   Callback callbackPerCoin, Callback firstCallback, Callback lastCallback);

    // Every flying icon goes back to the pool at once. Flights under way are not stopped: their
    // arrivals and callbacks still come; they only no longer move the returned icons.
    static void ClearSplashItem();

    static bool IsSplashing() { return isSplashing_; }
    // Icons handed out to flights and not yet returned.
    static int FlyingIconCount();
    // Icons that arrived since the process started (the host counts a reward's icons by it).
    static int64_t ArrivedIcons() { return arrivedIcons_; }
    // The scene's spawn point: the object of the scene's SplashItem, none without one.
    static platform::GameObject* SpawnPoint();
    // Forgets the flag and the icon records (tests, engine shutdown).
    static void ResetState();

  private:
    struct Run;
    static inline bool isSplashing_ = false;
    static inline int64_t arrivedIcons_ = 0;
};
