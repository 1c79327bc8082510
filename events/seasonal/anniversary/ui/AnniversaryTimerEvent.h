#pragma once
// The countdown to the anniversary session's end, on the guard's clock: it ticks on real time from
// a snapshot, so a clock turned back does not make it jump.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
class LocalizationManager;
class Text;
}  // namespace platform

class AnniversaryTimerEvent : public platform::Behaviour {
  public:
    static constexpr float TickSeconds = 0.2f;
    static constexpr const char* FinishedTerm = "TOKEN_TIMER_FINISHED";

    // A text with the countdown, built under parent; answers the countdown.
    static AnniversaryTimerEvent* Build(platform::GameObject& parent);

    platform::Ref<platform::Text> txt;
    // Runs once when the time is up (its listeners are forgotten then while canResetCallback).
    std::function<void()> onFinishedTime;
    bool canResetCallback = true;

    void ForceRefreshImmediate();

    bool IsFinished() const { return finished; }
    bool HasSnapshot() const { return hasSnapshot; }
    // The whole seconds last shown (-1 before the first).
    int32_t RemainSec() const { return remainSec; }
    // How many times the running text was written.
    int64_t TextWrites() const { return textWrites_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

  private:
    platform::Routine Tick();
    // The time left now on the guard's clock; false without a session end to count to.
    static bool ReadRemaining(double& remaining);
    void Finish();
    void WriteRemain();
    void OnLanguageChanged();
    void ListenLanguage();
    void UnlistenLanguage();

    platform::RoutineHandle tick_;
    int32_t remainSec = -1;
    bool finished = false;
    bool hasSnapshot = false;
    double baseRemainSec = 0;
    double baseRealtime = 0;
    int64_t textWrites_ = 0;
    platform::LocalizationManager* languageSource_ = nullptr;
};
