#pragma once
// The pair of buttons of an offer that unlocks step by step: the locked button shows the price and
// shakes when pressed, the unlocked one buys, and a tick marks a completed step. The change from
// locked to unlocked plays an animation once the purchase popup in front of it has closed.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Animator;
class GameObject;
class Text;
struct StoreProduct;
}  // namespace platform
class KitButton;

enum class LockButtonState : int32_t { Locked = 0, Unlocked = 1, Completed = 2 };

class LockButtonContainer : public platform::Behaviour {
  public:
    static constexpr const char* ShakeThenUnlock = "shakeThenUnlock";
    static constexpr const char* Shake = "shake";
    static constexpr const char* Reset = "reset";
    static constexpr const char* LockedTooltipTerm = "CHAIN_OFFER_LOCKED_TOOLTIP";
    static constexpr float LockedTooltipSeconds = 3.f;
    // The animation starts at least this long after the change, so the player sees it.
    static constexpr float UnlockDelaySeconds = 1.f;
    // The fade of the locked button ends this long before the animator's state does.
    static constexpr float StateTailSeconds = 0.3f;
    static constexpr float FadeSeconds = 0.2f;
    static constexpr float UnlockSoundDelaySeconds = 0.5f;
    // The longest the unlock waits for the animator to enter its state: a controller without it
    // must not hold the routine for ever.
    static constexpr float StateEnterTimeoutSeconds = 2.f;
    // Whether the purchase popup in front is showing: the purchase presentation installs it at
    // boot (wiring::ShopPage); without it nothing holds the unlock.
    static inline std::function<bool()> isPurchasePopupShowing;

    platform::Ref<platform::GameObject> tick;
    platform::Ref<KitButton> unlockedButton;
    platform::Ref<KitButton> lockedButton;
    platform::Ref<platform::Animator> lockAnimator;

    void Awake() override;
    void OnDestroy() override;

    // Both buttons interactable, then only the state's part shown (Completed: the tick alone).
    void SetLockedState(LockButtonState state);
    // The animated change: Unlocked shows both buttons and starts the unlock animation.
    void UpdateLockedState(LockButtonState state);
    platform::Routine PlayUnlockAnimation();
    // The locked button's text becomes the product's price.
    void OnProductFetched(const platform::StoreProduct& product);

    KitButton* GetUnlockedButton() const { return unlockedButton.Get(); }
    KitButton* GetLockedButton() const { return lockedButton.Get(); }
    platform::Text* GetUnlockedButtonTMP() const { return unlockedTMP.Get(); }
    platform::Text* GetLockedButtonTMP() const { return lockedTMP.Get(); }

  private:
    void OnLockedPressed();
    void Show(bool locked, bool unlocked, bool tickShown);

    platform::Ref<platform::Text> lockedTMP;
    platform::Ref<platform::Text> unlockedTMP;
    platform::Ref<KitButton> listenedLocked_;
    platform::RoutineHandle unlock_;
};
