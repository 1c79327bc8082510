#pragma once
// The purchase bonus's countdown: the time left of the current pack, on the home icon and wherever a
// template places it, with a small clock icon whose cycle is aligned to the countdown's whole
// seconds. It decides nothing about the pack: it follows the manager's session events and one-second
// tick, and reads the remaining time from the manager.
//
// While the device clock is behind the last valid login the manager reports no remaining time, so
// the countdown derives one itself (pack start + lifetime - now), and when no start is recorded it
// counts down from the full lifetime on a local one-second ticker. That fallback start is one value
// shared by every purchase-bonus countdown, so all of them show the same time. The clock icon and
// that fallback are the deals' shared countdown clock. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "shop/deals/DealCountdownClock.h"

namespace platform {
class LocalizationManager;
class Text;
}  // namespace platform

class PurchaseBonusManager;
enum class PurchaseBonusEndReason : int32_t;

class PurchaseBonusTimer : public DealCountdownClock {
  public:
    static constexpr const char* LastChanceTerm = "LAST_CHANCE";

    // ---- template data ----
    platform::Ref<platform::Text> timerText;
    // Raised once when the pack's expiry is shown.
    platform::Event<> onFinishedTime;

    void OnEnable() override;
    void OnDisable() override;

    void UpdateTimer() override;
    // Shows the full lifetime and waits for the next session start (the home icon calls it).
    void ForceForceResetTimer();

    // ---- handlers ----
    void OnSessionStart();
    void OnSessionEnd(PurchaseBonusEndReason reason);
    void RefreshLocalizeText();

    // ---- state, for the screens that hold it and for tests ----
    bool IsWaitingForStartSession() const { return _waitForStartSession; }
    bool IsFinished() const { return _finished; }
    static const std::optional<platform::DateTime>& RollbackFallbackDisplayStartTime() {
        return s_rollbackFallbackDisplayStartTime;
    }
    // Forgets the shared fallback start.
    static void ResetForTests() { s_rollbackFallbackDisplayStartTime.reset(); }

  protected:
    // The normal speed unless the expiry is shown.
    std::optional<float> NormalRunSpeed() const override;

  private:
    void UpdateDisplayedTime(platform::TimeSpan remaining);
    void SetFinishedState(PurchaseBonusEndReason reason);
    void PrepareRollbackVisualState();
    void SetText(const std::string& text);
    std::string LifetimeText(const PurchaseBonusManager& manager) const;
    void Unsubscribe();

    bool _waitForStartSession = false;
    bool _finished = false;
    static inline std::optional<platform::DateTime> s_rollbackFallbackDisplayStartTime;

    // What OnEnable subscribed to, so OnDisable removes it from the same sources.
    platform::Ref<PurchaseBonusManager> subscribedManager_;
    platform::LocalizationManager* languageSource_ = nullptr;
};
