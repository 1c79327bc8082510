#pragma once
// The anniversary one-plus-two deal's countdown, on its home icon and in its popup: the time left of
// the current session, a finished text once it is up, and a small clock icon whose cycle is aligned
// to the countdown's whole seconds. It decides nothing about the offer: it follows the manager's
// session events and one-second tick, and reads the remaining time from the manager.
//
// While the device clock is behind the last valid login the manager reports no remaining time, so
// the countdown derives one itself (session start + lifetime - now), and when no start is recorded it
// counts down from the full lifetime on a local one-second ticker. That fallback start is one value
// shared by every anniversary countdown, so the icon and the popup show the same time. The clock icon
// and that fallback are the deals' shared countdown clock.
//
// Finished text: the offer's expiry and a language change both write the one term "LAST_CHANCE", so
// the text never switches wording when the player changes language. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/bus/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "shop/deals/DealCountdownClock.h"

namespace platform {
class GameObject;
class LocalizationManager;
class Text;
}  // namespace platform

class Anniversary1Plus2Manager;
enum class Anniversary1Plus2EndReason : int32_t;

class Anniversary1Plus2Timer : public DealCountdownClock {
  public:
    // The one term a finished countdown shows, on expiry and after a language change alike.
    static constexpr const char* FinishedTerm = "LAST_CHANCE";

    // The countdown's template under `parent`: a "Timer" object holding the text "TxtTime" and the
    // clock icon "Clock" (state "Icon_Clock", bool "IsFinished"; the art's clip replaces the empty
    // one), found by the countdown at creation. For the home screen's icon and any other screen.
    static Anniversary1Plus2Timer* Build(platform::GameObject& parent, platform::Vector2 position,
                                         platform::Vector2 size);

    // ---- template data ----
    // Taken from the children at creation when not set.
    platform::Ref<platform::Text> timerText;
    // Raised once when the session's expiry is shown.
    platform::Event<> onFinishedTime;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateTimer() override;
    // The same, for screens that want the text right now (the popup on show, the icon).
    void RefreshNow() { UpdateTimer(); }

    // ---- handlers ----
    void OnSessionStart();
    void OnSessionEnd(Anniversary1Plus2EndReason reason);
    void RefreshLocalizeText();

    // ---- state, for the screens that hold it and for tests ----
    bool IsFinished() const { return _finished; }
    bool IsPausedByClockRollback() const { return _pausedByClockRollback; }
    static const std::optional<platform::DateTime>& RollbackFallbackDisplayStartTime() {
        return s_rollbackFallbackDisplayStartTime;
    }
    // Forgets the shared fallback start.
    static void ResetForTests() { s_rollbackFallbackDisplayStartTime.reset(); }

  protected:
    // A clock rollback keeps the icon still (the text counts on); a finished look is left alone.
    std::optional<float> NormalRunSpeed() const override;

  private:
    void UpdateDisplayedTime(platform::TimeSpan remaining);
    void SetFinishedState(Anniversary1Plus2EndReason reason);
    void PrepareRollbackVisualState();
    void ResumePausedAnimation();
    void SetText(const std::string& text);
    void Unsubscribe();

    bool _waitForStartSession = false;
    bool _finished = false;
    bool _pausedByClockRollback = false;
    static inline std::optional<platform::DateTime> s_rollbackFallbackDisplayStartTime;

    // What OnEnable subscribed to, so OnDisable removes it from the same sources.
    platform::Ref<Anniversary1Plus2Manager> subscribedManager_;
    platform::LocalizationManager* languageSource_ = nullptr;
};
