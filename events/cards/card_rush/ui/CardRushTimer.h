#pragma once
// The card rush countdown: the time left of the chosen manager's open session (eventId
// "card_rush_bd" the birthday manager, anything else the normal one), rounded up to whole seconds,
// and a small clock icon whose cycle lines up with the countdown's whole seconds: one fast cycle of
// the first fractional second, then the normal run. It follows the manager's one-second tick and
// session end, the application's focus and language changes; it decides nothing about the session.
// Without a manager, or once no time is left, it shows the finished text ("TOKEN_TIMER_FINISHED"),
// raises onFinishedTime once per enabling and stops the clock. Main thread only.
#include <cstdint>
#include <string>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/time/TimeSpan.h"

namespace platform {
class Animator;
class GameObject;
class LocalizationManager;
class Text;
}  // namespace platform

class CardRushManager;
class CardRushBirthdayManager;

class CardRushTimerFormatter {
  public:
    // Nothing and false for no time left; else the whole seconds rounded up, in the default timer
    // form (mm:ss below an hour, hh:mm:ss up to 48 hours, "Nd Nh" beyond).
    static bool TryFormat(platform::TimeSpan timeRemaining, std::string& text);
};

class CardRushTimer : public platform::Behaviour {
  public:
    static constexpr float RunSpeed = 1.f;
    static constexpr const char* ClockStateName = "Icon_Clock";
    static constexpr const char* IsFinishedParameter = "IsFinished";
    static constexpr const char* FinishedTerm = "TOKEN_TIMER_FINISHED";
    static constexpr const char* BirthdayEventId = "card_rush_bd";
    static int32_t IsFinishedHash();

    // The countdown's template under parent: a "Timer" object with the text "TxtTime" and the clock
    // icon "Clock" (state "Icon_Clock", bool "IsFinished").
    static CardRushTimer* Build(platform::GameObject& parent, const std::string& eventId, platform::Vector2 position,
                                platform::Vector2 size);

    // ---- template data ----
    std::string eventId = "card_rush";
    platform::Ref<platform::Text> timerText;
    platform::Event<> onFinishedTime;
    bool canResetCallback = true;
    // Taken from the children at creation when not set; none found switches enableClockAnim off.
    platform::Ref<platform::Animator> clockAnim;
    bool enableClockAnim = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

    void UpdateTimer();
    void HandleFinished();
    void RefreshLocalizeText();

    // ---- state, for the screens that hold it and for tests ----
    bool IsFinished() const { return _finished; }
    bool IsInitialAligned() const { return _initialAligned; }
    float InitialFracDelay() const { return _initialFracDelay; }
    double BaseRemainSeconds() const { return _baseRemainSec; }
    bool IsAligning() const { return _clockAlign.IsRunning(); }

  private:
    bool IsBirthday() const { return eventId == BirthdayEventId; }
    bool TryGetTimeRemaining(platform::TimeSpan& remaining) const;
    void UpdateDisplayedTime();
    void AlignClockAnimation();
    void StopAlignment();
    void StartNormalRun();
    platform::Routine FastAlign(float frac);
    void SetText(const std::string& text);
    void Unsubscribe();
    bool ClockOn() const;

    platform::RoutineHandle _clockAlign;
    bool _finished = false;
    bool _initialAligned = false;
    float _initialFracDelay = 0.f;
    double _baseRemainSec = 0;

    // What OnEnable subscribed to, so OnDisable removes it from the same sources.
    platform::Ref<CardRushManager> subscribedNormal_;
    platform::Ref<CardRushBirthdayManager> subscribedBirthday_;
    platform::LocalizationManager* languageSource_ = nullptr;
};
