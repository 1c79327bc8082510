#pragma once
// The card-treasures countdown: the time left of the offer's event window, on the home icon and in
// the popup, with a clock icon aligned to the countdown's whole seconds. It follows the manager's
// tick and session events and decides nothing about the offer.
//
// While the device clock is behind the last valid login it keeps showing the window's remaining
// time with the clock icon stopped, and resumes on the next tick once the clock is valid again.
// Expiry shows "FINISHED" while the manager keeps the offer on show, else an empty text. A
// reconciliation after a clock rollback redoes the alignment and shows an expiry it finds without
// raising onFinishedTime. The clock icon is the deals' shared countdown clock. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "platform/time/TimeSpan.h"
#include "shop/deals/DealCountdownClock.h"

namespace platform {
class LocalizationManager;
class Text;
}  // namespace platform

class BirthdayIap2Manager;
enum class BirthdayIap2EndReason : int32_t;

class BirthdayIap2Timer : public DealCountdownClock {
  public:
    static constexpr const char* FinishedTerm = "FINISHED";

    // ---- template data ----
    platform::Ref<platform::Text> timerText;
    // Raised once when an expiry is shown (not during a rollback reconciliation).
    platform::Event<> onFinishedTime;

    void OnEnable() override;
    void OnDisable() override;

    void UpdateTimer() override;
    // The window's time left (or empty), then waits for a session start.
    void ForceForceResetTimer();
    void ReconcileVisualStateAfterRollback(bool restoredRuntimeActive);
    void RefreshNow(bool resumeWaitingForStartSession);
    void Bind(platform::Text* text);
    static std::string FormatTimerText(double seconds);
    // The home icon releases a waiting countdown.
    void ClearWaitForStartSession() { _waitForStartSession = false; }

    // ---- handlers ----
    void OnSessionStart();
    void OnSessionEnd(BirthdayIap2EndReason reason);
    void RefreshLocalizeText();

    // ---- state, for the screens and tests ----
    bool IsWaitingForStartSession() const { return _waitForStartSession; }
    bool IsFinished() const { return _finished; }
    bool IsPausedByClockRollback() const { return _pausedByClockRollback; }

  protected:
    // The normal speed unless the expiry is shown or a rolled-back clock holds the icon still.
    std::optional<float> NormalRunSpeed() const override;

  private:
    void UpdateDisplayedTime(platform::TimeSpan remaining);
    void SetFinishedState(BirthdayIap2EndReason reason);
    void PrepareRollbackVisualState();
    void SetText(const std::string& text);
    void SetClockSpeed(float speed);
    void Unsubscribe();

    bool _waitForStartSession = false;
    bool _finished = false;
    bool _pausedByClockRollback = false;
    bool _suppressFinishedCallback = false;

    platform::Ref<BirthdayIap2Manager> subscribedManager_;
    platform::LocalizationManager* languageSource_ = nullptr;
};
