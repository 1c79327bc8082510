#pragma once
// The win-streak button on the home screen: a round button with a progress ring, a badge with the
// number of rewards waiting and a streak effect; its tap opens the board of the current theme. The
// home screen holds two (plain and Halloween-themed) and decides which one is active.
//
// The ring shows the milestone being worked towards: the ring value is the number of milestones
// reached plus the share of the way to the next one, and the ring fills each segment from
// startFillAmount to endFillAmount (a full ring at the last milestone). What the button last showed
// (ring value, streak, reward count) is cached for the run, shared by both buttons, -1 while unset;
// a home visit animates from the cache to the present state and caches it.
//
// A refresh with the gate holds the home auto-popup gate under "win_streak" until its animation has
// played, so the home flow's popups wait for it. Each hold lives inside its own progression
// routine: whatever ends the routine (its end, the button hidden or destroyed, a rollback) gives
// the hold back, once.
//
// Init, UpdateProgression, CheckShowButton, OnClick and ReconcileRuntimeAfterRollback are virtual
// so that a test can record what the home screen and the manager ask.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Animator;
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace platform
class KitButton;
class WinStreakManager;

class WinStreakHomeBtn : public platform::Behaviour {
  public:
    // ---- scene settings (the home screen's template sets them) ----
    platform::Ref<KitButton> button;
    // The progress ring (a filled image).
    platform::Ref<platform::Image> progressionImage;
    // The number of rewards waiting, on the badge; the badge scaled to 0 is hidden.
    platform::Ref<platform::Text> rewardText;
    platform::Ref<platform::GameObject> rewardIcon;
    float startFillAmount = 0.1f;
    float endFillAmount = 0.9f;
    float progressionUpdateDuration = 0.8f;
    float streakCountUpdateDuration = 0.5f;
    platform::Ref<platform::Animator> streakEffectAnimator;
    std::string streakAnimationName;
    // Hidden, and emptied, by every progression routine.
    platform::Ref<platform::GameObject> xIcon;
    platform::Ref<platform::Text> animText;
    // Played after the streak effect.
    platform::Ref<platform::ParticleSystem> getCoin;

    // The gate's tag while the button animates.
    static constexpr const char* GateTag = "win_streak";
    // How long a refresh with nothing changed holds the gate, in seconds.
    static constexpr float kUnchangedWaitSeconds = 0.05f;
    // Added to the streak effect's state length before the coin particles play.
    static constexpr float kEffectTailSeconds = 0.3f;

    // ---- the cache shared by both buttons ----
    static void ResetProgressionCache();
    static float CachedProgression() { return _oldProgression; }
    static int32_t CachedWinStreak() { return _oldWinStreak; }
    static int32_t CachedReward() { return _oldReward; }

    // The manager, looked up once and kept while it lives; none when there is none.
    WinStreakManager* Manager();

    // Called by the home screen when it is made: hidden without an enabled manager; otherwise the
    // unset cached values are taken from the present state and the tap is bound.
    virtual void Init();
    // Milestones reached plus the share of the way to the next (0 without a strategy).
    float GetCurrentProgression();
    // Rewards waiting: the larger of the unclaimed milestones up to max(previous, current streak)
    // and the milestones ready to claim (0 without a strategy).
    int32_t GetCurrentReward();
    // The ring's fill for the cached ring value.
    float GetFillAmount();
    // Refreshes the button, animating from the cached values; getGate: hold the gate meanwhile.
    virtual void UpdateProgression(bool getGate);
    // The manager exists and is on, the win streak is on and the player has joined it.
    bool CheckValid();
    // Shown while valid, the joined cycle is active now and the event is not completed.
    virtual void CheckShowButton();
    void ForceCheckShowButton() { CheckShowButton(); }
    void SeedProgressionCacheFromCurrentState();
    // The cached values, without animation.
    void RenderCachedProgression();
    void OnStreakUpdated(int32_t newWinStreak);
    void OnMilestoneClaimed();
    // Opens the board unless the interaction clock check fails (it shows its own tooltip).
    virtual void OnClick();
    // After a rollback of the cycle: stops every animation, gives back every gate hold, caches
    // and shows the present state.
    virtual void ReconcileRuntimeAfterRollback();

    // Whether there is a streak to show: the win-streak payload is stored.
    static bool HasStreakPayload();

    // Gate holds taken by this button and not yet given back.
    int32_t PendingGateHolds() const { return counters_->pendingGateHolds; }
    // Progression routines still running, and those that ran to their end since the button was made.
    int32_t RunningProgressions() const { return counters_->running; }
    int32_t FinishedProgressions() const { return counters_->finished; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // Shared with the routines, which may end while the button itself goes away.
    struct Counters {
        int32_t pendingGateHolds = 0;
        int32_t running = 0;
        int32_t finished = 0;
    };
    // One gate hold, given back when the routine that owns it ends, however it ends.
    struct GateHold;

    platform::Routine ProgressionRoutine(float newProgression, int32_t newWinStreak, int32_t newReward,
                                         std::unique_ptr<GateHold> hold);
    platform::Tween BadgeAnimation(int32_t newReward, std::string newText);
    platform::Tween RingAnimation(float newProgression);
    void ShowBadge(int32_t count);
    void ApplyFill();
    void Subscribe(WinStreakManager& manager);
    void Unsubscribe(WinStreakManager& manager);

    static inline float _oldProgression = -1.f;
    static inline int32_t _oldWinStreak = -1;
    static inline int32_t _oldReward = -1;

    platform::Ref<WinStreakManager> _wsm;
    platform::Sequence _sequence;
    std::shared_ptr<Counters> counters_ = std::make_shared<Counters>();
    KitClickHook hookClick_;
    platform::Delegate<> onMilestoneClaimed_{this, &WinStreakHomeBtn::OnMilestoneClaimed};
    platform::Delegate<int32_t> onStreakUpdated_{this, &WinStreakHomeBtn::OnStreakUpdated};
    bool subscribed_ = false;
};

// Makes the button's parts on a home-screen button object (its face and label already there): the
// kit button, the ring, the reward badge with its text, xIcon, animText, the streak-effect
// animator and the coin particles; answers the component, wired to them.
WinStreakHomeBtn* AddWinStreakHomeBtn(platform::GameObject& face);
