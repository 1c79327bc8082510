#pragma once
// What the clock-driven countdowns (TimerEvent, TimerCustom) share: the time left is read once from
// the widget's source (baseRemainSec at baseRealtime) and from then on counted down on the
// real-time clock, which ignores time scale and device-clock changes, polled every 0.2 s. The text
// is written only when the whole seconds change, and the clock icon's animator is aligned once so
// that its tick falls on the second boundary. At zero the finished text shows, onFinishedTime is
// raised (once, when canResetCallback is set) and the clock stops.
#include <cstdint>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Text;
class LocalizationManager;
}  // namespace platform

class CountdownClock : public platform::Behaviour {
  public:
    static constexpr float TickSeconds = 0.2f;
    static constexpr const char* FinishedTerm = "TOKEN_TIMER_FINISHED";
    static inline const int32_t IsFinishedHash = platform::Animator::StringToHash("IsFinished");

    platform::Event<> onFinishedTime;
    bool canResetCallback = true;
    platform::Ref<platform::Animator> clockAnim;
    platform::Ref<platform::Text> txt;
    bool enableClockAnim = true;
    std::string clockStateName = "Icon_Clock";
    float runSpeed = 1;

    // Stops the tick routine if one runs and starts a new one (while active and enabled), so a
    // tick that ended at zero runs again after a refresh.
    void PlayAgainCoUITick();

    bool IsFinished() const { return finished; }
    // The whole seconds last written.
    int32_t RemainSec() const { return remainSec; }
    // How many times the text was written (the benchmark checks it changes only per second).
    int64_t TextWrites() const { return textWrites; }

    void Awake() override;

  protected:
    bool ClockAnimOn() const { return enableClockAnim && clockAnim; }
    // The text at the end of the countdown (localized in the current language).
    virtual std::string FinishedText() const { return FinishedTermText(FinishedTerm); }
    // The running text for a number of whole seconds.
    virtual std::string TimeText(int32_t seconds) const;

    void WriteText(const std::string& text);
    void WriteRemainText() { WriteText(TimeText(remainSec)); }
    // Raises onFinishedTime from a copy (a listener may add a new one while it runs), dropping it
    // first when canResetCallback is set.
    void RaiseFinished();
    void SetClockFinished(bool stopSpeed);
    void StopTick();
    // Aligns the clock animation to the fraction of a second left, once per enable.
    void StartClockAlignment();
    void StopClockAlign();
    void ListenLanguage();
    void UnlistenLanguage();
    // Re-writes the finished text in the new language.
    void OnLanguageChanged();
    static std::string FinishedTermText(const char* term);

  public:
    // max(0, ceiling of the seconds), held inside 32 bits (an end decades away must not overflow).
    static int32_t CeilSeconds(double seconds);

  protected:

    platform::RoutineHandle uiTick;
    platform::RoutineHandle clockAlign;
    int32_t remainSec = 0;
    bool finished = false;
    bool hasSnapshot = false;
    bool initialAligned = false;
    float initialFracDelay = 0;
    double baseRemainSec = 0;
    // Seconds of the real-time clock; a double, so a long-running session keeps sub-second steps.
    double baseRealtime = 0;
    int64_t textWrites = 0;

  private:
    platform::Routine CoUITick();
    platform::Routine CoFastAlign(float frac);
    void NormalRun();

    platform::LocalizationManager* languageSource_ = nullptr;
};
